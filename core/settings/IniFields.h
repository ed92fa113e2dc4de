// A settings section described once: each key with the member it fills, how the file holds its
// value and what a missing key reads. The one table drives both the reading and the writing of
// the section, so the two cannot drift apart; keys are written in the order of the table (a key
// the file already holds keeps its place, a new one goes to the end of its section).
#pragma once

#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace vx {

class IniFile;

// How a key's value is held in the file.
enum class TIniCoding : uint8_t {
  Switch,   // "1"/"0"; any non-zero integer is on, text that is no integer the default
  Words,    // a switch as one of two words; on exactly when the value is the first, with case
  Integer,  // decimal (the hex forms read too); a value below Min reads as Min
  Number,   // fixed point with three decimals; '.' or ',' read; what does not read is reported
  Text,     // as it stands, cut to MaxLength characters when read
  Custom,   // text the record makes and takes by its own two functions
};

// Everything of a field but the member it fills.
struct TIniKey {
  const char* Key = "";
  TIniCoding Coding = TIniCoding::Integer;
  double Default = 0;            // Switch, Words (on when not 0), Integer, Number
  const char* DefaultText = "";  // Text, Custom
  const char* OnWord = "";       // Words
  const char* OffWord = "";
  int32_t Min = INT32_MIN;               // Integer
  size_t MaxLength = std::string::npos;  // Text
};

using TIniValue = std::variant<bool, int32_t, double, std::string>;

// One key read (the default where it is missing; numbers that do not read are added to
// Warnings as "[section] key=text" when Warnings is given) and one key written.
TIniValue ReadIniValue(const IniFile& ini, const std::string& section, const TIniKey& key,
                       std::vector<std::string>* warnings);
void WriteIniValue(IniFile& ini, const std::string& section, const TIniKey& key,
                   const TIniValue& value);

template <class R>
struct TIniCustom {
  std::string (*Get)(const R&);
  void (*Set)(R&, const std::string&);
};

template <class R>
struct TIniField {
  TIniKey Spec;
  std::variant<bool R::*, int32_t R::*, uint8_t R::*, float R::*, std::string R::*, TIniCustom<R>>
      Member;

  static TIniField Switch(const char* key, bool R::*m, bool def) {
    return {{key, TIniCoding::Switch, def ? 1.0 : 0.0}, m};
  }
  static TIniField Words(const char* key, bool R::*m, const char* on, const char* off, bool def) {
    return {{key, TIniCoding::Words, def ? 1.0 : 0.0, "", on, off}, m};
  }
  static TIniField Integer(const char* key, int32_t R::*m, int32_t def, int32_t min = INT32_MIN) {
    return {{key, TIniCoding::Integer, double(def), "", "", "", min}, m};
  }
  static TIniField Byte(const char* key, uint8_t R::*m, int32_t def) {
    return {{key, TIniCoding::Integer, double(def)}, m};
  }
  static TIniField Number(const char* key, float R::*m, double def) {
    return {{key, TIniCoding::Number, def}, m};
  }
  static TIniField Text(const char* key, std::string R::*m, const char* def,
                        size_t maxLength = std::string::npos) {
    return {{key, TIniCoding::Text, 0, def, "", "", INT32_MIN, maxLength}, m};
  }
  static TIniField Custom(const char* key, TIniCustom<R> io, const char* def) {
    return {{key, TIniCoding::Custom, 0, def}, io};
  }
};

template <class R>
using TIniFields = std::span<const TIniField<R>>;

template <class R>
void ReadIniFields(const IniFile& ini, const std::string& section, R& record, TIniFields<R> fields,
                   std::vector<std::string>* warnings = nullptr) {
  for (const TIniField<R>& f : fields) {
    TIniValue v = ReadIniValue(ini, section, f.Spec, warnings);
    std::visit(
        [&](auto member) {
          using M = decltype(member);
          if constexpr (std::is_same_v<M, TIniCustom<R>>)
            member.Set(record, std::get<std::string>(v));
          else {
            auto& target = record.*member;
            using T = std::remove_reference_t<decltype(target)>;
            if constexpr (std::is_same_v<T, bool>)
              target = std::get<bool>(v);
            else if constexpr (std::is_same_v<T, std::string>)
              target = std::move(std::get<std::string>(v));
            else if constexpr (std::is_same_v<T, float>)
              target = static_cast<float>(std::get<double>(v));
            else
              target = static_cast<T>(std::get<int32_t>(v));
          }
        },
        f.Member);
  }
}

template <class R>
void WriteIniFields(IniFile& ini, const std::string& section, const R& record,
                    TIniFields<R> fields) {
  for (const TIniField<R>& f : fields) {
    const TIniValue v = std::visit(
        [&](auto member) -> TIniValue {
          using M = decltype(member);
          if constexpr (std::is_same_v<M, TIniCustom<R>>)
            return member.Get(record);
          else {
            const auto& source = record.*member;
            using T = std::remove_cvref_t<decltype(source)>;
            if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string>)
              return source;
            else if constexpr (std::is_same_v<T, float>)
              return double(source);
            else
              return int32_t(source);
          }
        },
        f.Member);
    WriteIniValue(ini, section, f.Spec, v);
  }
}

}  // namespace vx
