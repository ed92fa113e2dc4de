// Writing a table as a data packet.
#include <charconv>
#include <string>

#include "platform/fs/AtomicFile.h"
#include "platform/table/DataSetImpl.h"

namespace vx {

namespace {

const char* TypeName(FieldType T) {
  switch (T) {
    case FieldType::Integer:
      return "i4";
    case FieldType::String:
      return "string";
    case FieldType::Boolean:
      return "boolean";
    case FieldType::Float:
      return "r8";
    case FieldType::DateTime:
      return "dateTime";
  }
  return "";
}

void AppendEscaped(std::string& Out, std::string_view T) {
  for (char c : T) {
    switch (c) {
      case '&':
        Out += "&amp;";
        break;
      case '<':
        Out += "&lt;";
        break;
      case '>':
        Out += "&gt;";
        break;
      case '"':
        Out += "&quot;";
        break;
      default:
        // Control characters (line ends, tabs, the rest) as character references, which the
        // loader reads back: what was loaded is saved whole.
        if (static_cast<unsigned char>(c) < 0x20) {
          Out += "&#";
          Out += std::to_string(int(c));
          Out += ';';
          break;
        }
        Out += c;
    }
  }
}

// A field name as a row's attribute name: every character that would end the name or is no
// name character is written as a reference, which the row scan decodes.
void AppendEscapedName(std::string& Out, std::string_view T) {
  for (char c : T) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' || c == '=' ||
        c == '/') {
      Out += "&#";
      Out += std::to_string(int(u));
      Out += ';';
    } else {
      Out += c;
    }
  }
}

// Attributes a file gave a field or its PARAMS, as they were read. Their names are names the
// parser took, which need no reference.
void AppendAttributes(std::string& Out,
                      const std::vector<std::pair<std::string, std::string>>& Attributes) {
  for (const auto& [name, value] : Attributes) {
    Out += ' ';
    Out += name;
    Out += "=\"";
    AppendEscaped(Out, value);
    Out += '"';
  }
}

}  // namespace

using table::AppendDouble;
using table::Column;

std::string DataSet::ToXml() const {
  std::string all;
  WritePacket([&all](std::string_view Piece) { all.append(Piece); });
  return all;
}

void DataSet::WritePacket(const std::function<void(std::string_view)>& Put) const {
  // Written in pieces of about a megabyte: a large table is never held twice in memory.
  constexpr size_t Piece = 1 << 20;
  std::string out;
  out.reserve(Piece + 64 * 1024);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  out += "<DATAPACKET Version=\"2.0\">\n<METADATA>\n<FIELDS>\n";
  for (const auto& c : D->Cols) {
    out += "<FIELD attrname=\"";
    AppendEscaped(out, c.Def.Name);
    out += "\" fieldtype=\"";
    if (c.FileType.empty())
      out += TypeName(c.Def.Type);
    else
      AppendEscaped(out, c.FileType);
    out += '"';
    if (c.Def.Type == FieldType::String) {
      out += " WIDTH=\"";
      out += std::to_string(c.Def.Size);
      out += '"';
    }
    AppendAttributes(out, c.FileAttributes);
    out += "/>\n";
  }
  out += "</FIELDS>\n<PARAMS";
  AppendAttributes(out, D->Params);
  out += "/>\n</METADATA>\n<ROWDATA>\n";
  std::vector<std::string> names;
  for (const auto& c : D->Cols) {
    std::string n = " ";
    AppendEscapedName(n, c.Def.Name);
    n += "=\"";
    names.push_back(std::move(n));
  }
  char buf[32];
  for (size_t r = 0; r < D->Rows; ++r) {
    out += "<ROW";
    for (size_t i = 0; i < D->Cols.size(); ++i) {
      const Column& c = D->Cols[i];
      if (c.Null[r] == 1) continue;
      if (c.Null[r] == 2) {  // as it was read (a value holding '"' was converted at load)
        out += names[i];
        out.append(D->RawText(c, r));
        out += '"';
        continue;
      }
      out += names[i];
      switch (c.Def.Type) {
        case FieldType::Integer: {
          auto res = std::to_chars(buf, buf + sizeof buf, c.I[r]);
          out.append(buf, res.ptr);
          break;
        }
        case FieldType::Float:
        case FieldType::DateTime:
          AppendDouble(out, c.F[r]);
          break;
        case FieldType::Boolean:
          out += c.B[r] ? "TRUE" : "FALSE";
          break;
        case FieldType::String:
          AppendEscaped(out, c.S[r]);
          break;
      }
      out += '"';
    }
    out += "/>\n";
    if (out.size() >= Piece) {
      Put(out);
      out.clear();
    }
  }
  out += "</ROWDATA>\n</DATAPACKET>\n";
  Put(out);
}

void DataSet::SaveToFile(const std::string& Path) const {
  try {
    WriteFileAtomically(
        Path, [this](const std::function<void(std::string_view)>& Put) { WritePacket(Put); });
  } catch (const TableError&) {
    throw;
  } catch (const std::exception& e) {
    throw TableError(e.what());
  }
}

}  // namespace vx
