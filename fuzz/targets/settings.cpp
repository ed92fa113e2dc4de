// The settings engine: load a file, find the line of every setting, write each back as it reads,
// which changes nothing the load sees, then save it with a few changes in a row to one section
// and load it again; the second load sees exactly what the first one did, with the changes.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/IniStore.h"

namespace vx {

namespace {
using Snapshot =
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

Snapshot Read(const vx::IniFile& ini) {
  Snapshot s;
  for (const std::string& section : ini.ReadSections())
    s.emplace_back(section, ini.ReadSectionValues(section));
  return s;
}
}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  vxfuzz::RunFolder folder;
  const std::string path =
      folder.Write("a.ini", std::string_view(reinterpret_cast<const char*>(data), size));
  Snapshot expected;
  {
    vx::IniFile ini(path);
    const Snapshot read = Read(ini);
    // Each key as it reads (a second key of a name reads as the first), looked up before any
    // write so that the writes to a section go in one batch.
    std::vector<std::pair<const std::string*, std::pair<std::string, std::string>>> settings;
    // Every key read stands on a line of the file (a message names it there).
    const size_t lines = static_cast<size_t>(std::count(data, data + size, '\n')) + 1;
    for (const auto& [section, values] : read)
      for (const auto& kv : values) {
        settings.push_back({&section, {kv.first, ini.ReadString(section, kv.first, "")}});
        const vx::IniFile::KeyPlace place = ini.ValuePlace(section, kv.first);
        if (place.Text.empty() || (ini.Damage().empty() && (place.Line < 1 || place.Line > lines)))
          std::abort();
      }
    for (const auto& [section, kv] : settings) ini.WriteString(*section, kv.first, kv.second);
    if (Read(ini) != read) std::abort();  // a setting written as it read reads otherwise
    ini.WriteString("Fuzz", "Key", "value");
    ini.WriteString("Fuzz", "Other", "2");
    ini.WriteString("Fuzz", " Blank", "3");  // spelled as no key line is: written on its own
    ini.WriteString("fuzz", "KEY", "again");
    expected = Read(ini);
    ini.UpdateFile();
  }
  const vx::IniFile again(path);
  if (Read(again) != expected) std::abort();  // what was read is not what was written
  // The next input's file is another: nothing of this one is kept (nor taken for a leak).
  inistore::Forget(path);
  return 0;
}
