/*
 * Converts one ini value between its text in the file and a TIniValue, as the key's coding
 * directs. The ReadIniFields and WriteIniFields templates call these functions once per field and
 * move the value to or from the record's member. Both sides rely on the coding fixing the type
 * held: bool for Switch and Words, int32_t for Integer, double for Number, string for Text and
 * Custom. A mismatch makes std::get throw.
 */
#include "core/settings/IniFields.h"

#include <cmath>

#include "core/text/ComUtils.h"
#include "platform/ini/IniFile.h"

namespace vx {

TIniValue ReadIniValue(const IniFile& ini, const std::string& section, const TIniKey& key,
                       std::vector<std::string>* warnings) {
  const bool on = key.Default != 0;
  switch (key.Coding) {
    case TIniCoding::Switch:
      return ini.ReadBool(section, key.Key, on);
    case TIniCoding::Words:
      // A missing key reads as the word of its default, so one comparison covers both cases. Text
      // that is neither word is off, even when the default is on.
      return ini.ReadString(section, key.Key, on ? key.OnWord : key.OffWord) == key.OnWord;
    case TIniCoding::Integer: {
      const int32_t v = ini.ReadInteger(section, key.Key, static_cast<int32_t>(key.Default));
      return v < key.Min ? key.Min : v;
    }
    case TIniCoding::Number: {
      // Tested first so that a missing key gives the default without a warning.
      if (!ini.ValueExists(section, key.Key)) return key.Default;
      const std::string text = ini.ReadString(section, key.Key, "");
      double v;
      // The finite test sends infinities and NaN the same way as unreadable text: a warning and
      // the default.
      if (TryStrToFloatAnySep(text, v) && std::isfinite(v)) return v;
      if (warnings) warnings->push_back("[" + section + "] " + key.Key + "=" + text);
      return key.Default;
    }
    case TIniCoding::Text: {
      std::string text = ini.ReadString(section, key.Key, key.DefaultText);
      return key.MaxLength == std::string::npos ? text : CutText(text, key.MaxLength);
    }
    case TIniCoding::Custom:
      return ini.ReadString(section, key.Key, key.DefaultText);
  }
  return {};
}

void WriteIniValue(IniFile& ini, const std::string& section, const TIniKey& key,
                   const TIniValue& value) {
  switch (key.Coding) {
    case TIniCoding::Switch:
      ini.WriteBool(section, key.Key, std::get<bool>(value));
      return;
    case TIniCoding::Words:
      ini.WriteString(section, key.Key, std::get<bool>(value) ? key.OnWord : key.OffWord);
      return;
    case TIniCoding::Integer:
      ini.WriteInteger(section, key.Key, std::get<int32_t>(value));
      return;
    case TIniCoding::Number:
      WriteFloatToIni(ini, section, key.Key, std::get<double>(value));
      return;
    case TIniCoding::Text:
    case TIniCoding::Custom:
      ini.WriteString(section, key.Key, std::get<std::string>(value));
      return;
  }
}

}  // namespace vx
