// The ASCII set-up's reading of a descriptor: what it shows and what it keeps, written back with
// no field changed, read the same for the text reader (every key it takes) and with every line
// the reader takes nothing from, and the written descriptor read and written again gives the
// same bytes.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "marketdata/include/TextKeys.h"
#include "platform/fs/PathCase.h"
#include "portfolio/AsciiSetup.h"

namespace {

vx::mkt::TextKeys KeysOf(const std::string& dir, const std::string& name) {
  std::vector<std::string> lines;
  vx::mkt::TextKeys keys;
  std::string mask;
  if (!vx::mkt::ReadDescriptorLines(dir, name, lines)) std::abort();
  vx::mkt::ApplyDescriptorLines(lines, keys, mask);
  return keys;
}

std::set<char> Delimiters(const std::string& delimit) {
  std::set<char> set(delimit.begin(), delimit.end());
  set.erase('\0');
  return set;
}

bool SameForReader(const vx::mkt::TextKeys& a, const vx::mkt::TextKeys& b) {
  for (int c = 0; c < vx::mkt::tcCount; ++c)
    if (a.Column[c] != b.Column[c]) return false;
  return Delimiters(a.Delimit) == Delimiters(b.Delimit) && a.Skip == b.Skip && a.Cf == b.Cf &&
         a.DtFormat == b.DtFormat && a.TiFormat == b.TiFormat && a.Ext == b.Ext && a.Min == b.Min &&
         a.Ticks == b.Ticks;
}

std::vector<std::string> AllLines(const std::string& dir) {
  std::vector<std::string> lines;
  if (!vx::mkt::ReadAllDescriptorLines(dir, "txtinfo.inf", lines)) std::abort();
  return lines;
}

// A line of a key the 14 lines write (a "FormatCode" among them, when a "cf" replaces it).
bool FieldLine(const std::string& line) {
  static const char* const kKeys[] = {"delimit",  "skip",     "dt",  "ti",  "op",
                                      "hi",       "lo",       "cl",  "vol", "oi",
                                      "dtformat", "tiformat", "ext", "cf",  "FormatCode"};
  std::string_view key, value;
  vx::mkt::SplitKeyLine(line, key, value);
  return std::any_of(std::begin(kKeys), std::end(kKeys),
                     [key](const char* k) { return vx::SameTextAscii(key, k); });
}

// The lines from where the reader stops end the written text as they stood, and each line of
// another key is in it.
bool LinesKept(const std::vector<std::string>& read, const std::vector<std::string>& written) {
  const std::size_t applied = vx::mkt::AppliedLineCount(read);
  const std::size_t after = read.size() - applied;
  if (after > written.size() ||
      !std::equal(read.begin() + static_cast<std::ptrdiff_t>(applied), read.end(),
                  written.end() - static_cast<std::ptrdiff_t>(after)))
    return false;
  for (std::size_t i = 0; i < applied; ++i)
    if (!FieldLine(read[i]) && std::find(written.begin(), written.end(), read[i]) == written.end())
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace vx;
  vxfuzz::RunFolder folder;
  const std::string path =
      folder.Write("txtinfo.inf", std::string(reinterpret_cast<const char*>(data), size));
  TAsciiChoices shown;
  TAsciiKept kept;
  if (!LoadDescriptor(path, shown, &kept)) return 0;
  (void)KeptMessage(kept);
  const std::string text = DescriptorText(shown, kept);
  const std::string again = folder.Write("again/txtinfo.inf", text);
  if (!SameForReader(KeysOf(folder.Path(), "txtinfo.inf"),
                     KeysOf(folder.Path() + "/again", "txtinfo.inf")) ||
      !LinesKept(AllLines(folder.Path()), AllLines(folder.Path() + "/again")))
    std::abort();
  TAsciiChoices shownAgain;
  TAsciiKept keptAgain;
  if (!LoadDescriptor(again, shownAgain, &keptAgain) ||
      DescriptorText(shownAgain, keptAgain) != text)
    std::abort();
  // Every field set by the user writes the choices alone: the 14 lines and the lines of keys
  // with no field.
  for (int f = 0; f < afFieldCount; ++f) SetField(kept, static_cast<TAsciiField>(f));
  if (DescriptorLines(shown, kept).size() < 14) std::abort();
  return 0;
}
