// The table engine: load a data packet, save it, load it again; both loads hold the same fields
// and cells, and saving the second gives the same bytes as the first save.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/table/DataSet.h"

namespace vx {

namespace {

// Every cell as text, floats by their bits: false when a cell does not read (a damaged value
// read lazily is a table error, as it would be at load).
bool Cells(vx::DataSet& ds, std::string& out) {
  try {
    for (ds.First(); !ds.Eof(); ds.Next()) {
      for (std::size_t i = 0; i < ds.FieldCount(); ++i) {
        vx::Field& f = ds.Fields(i);
        out += f.IsNull() ? "N" : "V";
        switch (f.Type()) {
          case vx::FieldType::Float:
          case vx::FieldType::DateTime: {
            const double v = f.AsFloat();
            uint64_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            out += std::to_string(bits);
            break;
          }
          default:
            out += f.AsString();
        }
        out += '\x1F';
      }
      out += '\x1E';
    }
  } catch (const vx::TableError&) {
    return false;
  }
  for (std::size_t i = 0; i < ds.FieldCount(); ++i) {
    const vx::FieldDef& d = ds.FieldDefAt(i);
    out += d.Name + '/' + std::to_string(int(d.Type)) + '/' + std::to_string(d.Size) + '\x1D';
  }
  return true;
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vx::DataSet first;
  try {
    first.LoadFromXml(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const vx::TableError&) {
    return 0;
  }
  std::string before;
  if (!Cells(first, before)) return 0;
  const std::string saved = first.ToXml();
  vx::DataSet second;
  second.LoadFromXml(saved);  // a table error here is a finding: the engine's own file
  std::string after;
  if (!Cells(second, after) || after != before) std::abort();
  if (second.ToXml() != saved) std::abort();
  return 0;
}
