/*
 * Converts between text and numbers and trims names and texts. Float parsing goes through
 * TryStrToFloatAnySep, which reports failure by its result: StrToFloatAnySep turns that into an
 * exception, ReadFloatFromIni into the default. FloatToIniText is the writing side, and its output
 * reads back through the same parser.
 */
#include "core/text/ComUtils.h"

#include "platform/ini/IniFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vx {

std::string RemoveChar(std::string Text, char Ch) {
  Text.erase(std::remove(Text.begin(), Text.end(), Ch), Text.end());
  return Text;
}

std::string ReplaceChar(std::string Text, char Old, char New) {
  std::replace(Text.begin(), Text.end(), Old, New);
  return Text;
}

bool TryStrToFloatAnySep(const std::string& Text, double& Value) {
  size_t b = Text.find_first_not_of(" \t");
  if (b == std::string::npos) return false;
  size_t e = Text.find_last_not_of(" \t");
  std::string t = Text.substr(b, e - b + 1);
  if (t.find('.') != std::string::npos) {
    // With both separators present the text is refused: 1,234.5 fails, while 1,5 becomes 1.5
    // below.
    if (t.find(',') != std::string::npos) return false;
  } else {
    t = ReplaceChar(t, ',', '.');
  }
  // Keeps out the words inf and nan, which from_chars would accept.
  if (t.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
  const char* first = t.data();
  // from_chars takes no leading plus, so one is skipped; the next line refuses a second sign, as
  // in +-5.
  if (*first == '+') ++first;
  if (*first == '+' || (*first == '-' && first != t.data()) || *first == '\0') return false;
  double v;
  auto r = std::from_chars(first, t.data() + t.size(), v);
  // The end check refuses leftovers such as the second point of 1.2.3. Value is left untouched on
  // failure.
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
  Value = v;
  return true;
}

double StrToFloatAnySep(const std::string& Text) {
  double v;
  if (!TryStrToFloatAnySep(Text, v))
    throw EConvertError("'" + Text + "' is not a valid floating point value");
  return v;
}

std::string BoolToIntStr(bool Flag) { return Flag ? "1" : "0"; }

int32_t StrToIntOrZero(const std::string& Text) {
  int32_t v;
  return vx::IniFile::ParseInteger(Text, v) ? v : 0;
}

std::string FileNameWithoutExt(const std::string& Path) {
  size_t slash = Path.find_last_of('/');
  std::string name = slash == std::string::npos ? Path : Path.substr(slash + 1);
  // Only dots in the name itself count: /a.b/c.tar.gz gives c.
  return name.substr(0, name.find('.'));
}

std::string CutText(const std::string& Text, size_t N) {
  size_t chars = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    // Continuation bytes are not counted, so the cut falls before a whole character.
    if ((static_cast<unsigned char>(Text[i]) & 0xC0) != 0x80) {
      if (chars == N) return Text.substr(0, i);
      ++chars;
    }
  }
  return Text;
}

std::string FloatToIniText(double Value) {
  char buf[64];
  if (!std::isfinite(Value)) return "0.000";
  // Ten significant digits first, then three decimals.
  auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::scientific, 9);
  // 123456789.0156 is first rounded to 123456789.0 and so ends as 123456789.000.
  double rounded = Value;
  std::from_chars(buf, r.ptr, rounded);
  // From 1e10 on the scientific text is kept: 12345678901 gives 1.234567890e+10.
  if (std::fabs(rounded) >= 1e10) return std::string(buf, r.ptr);
  r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 3);
  std::string s(buf, r.ptr);
  // Small negatives such as -0.0004 round to this.
  if (s == "-0.000") s = "0.000";
  return s;
}

void WriteFloatToIni(vx::IniFile& Ini, const std::string& Section, const std::string& Key,
                     double Value) {
  Ini.WriteString(Section, Key, FloatToIniText(Value));
}

double ReadFloatFromIni(vx::IniFile& Ini, const std::string& Section, const std::string& Key,
                        double Default) {
  // X is no number, so it can mark a missing key without hiding a valid value.
  std::string text = Ini.ReadString(Section, Key, "X");
  if (text == "X") return Default;
  double v;
  return TryStrToFloatAnySep(text, v) ? v : Default;
}

}  // namespace vx
