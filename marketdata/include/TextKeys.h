// The keys of a text file descriptor ("<name>.inf" or "txtinfo.inf"): one line per key,
// "key = value", keys in any case, unknown keys ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::mkt {

// Columns of a data line, 1-based token positions; 0 when the field is absent.
enum TextColumn : int32_t {
  tcDate = 0,
  tcTime,
  tcOpen,
  tcHigh,
  tcLow,
  tcClose,
  tcVolume,
  tcOI,
  tcCount
};

inline constexpr int32_t kFormatNotGiven = -99;
inline constexpr std::size_t kMaxDelimiters = 16;

struct TextKeys {
  std::string Ext;               // "ext": extension of the data files, without the dot
  std::string Delimit;           // "delimit": separator characters, '_' already turned into a blank
  int32_t Skip = 0;              // "skip": lines to skip at the top of the data file
  int32_t Column[tcCount] = {};  // "dt", "ti", "op", "hi", "lo", "cl", "vol", "oi"
  int32_t Cf = kFormatNotGiven;  // "cf", also named "FormatCode": price-format code
  int32_t DtFormat = -1;         // "dtformat": index into the date formats, -1 when not given
  int32_t TiFormat = -1;         // "tiformat": index into the time formats, -1 when not given
  int32_t Min = 0;               // "min": minutes per bar of intraday files
  int32_t Ticks = 0;             // "ticks": ticks per bar of tick files

  void Reset() { *this = TextKeys(); }
  // The highest column of all column keys: tokens beyond it are not looked at.
  int32_t MaxColumn() const;
};

// The key and the value of a "key = value" line: the key is the first word (up to a blank or
// '='), the value the first word after '='. False when the line has no '='.
bool SplitKeyLine(std::string_view line, std::string_view& key, std::string_view& value);
// Applies one "key = value" line (SplitKeyLine). False when the line has no '='. `mask` (when
// given) follows "ext".
bool ApplyKeyLine(std::string_view line, TextKeys& keys, std::string* mask = nullptr);

// Every line of a descriptor file in `dir`, without its line end. False when the file cannot be
// opened.
bool ReadAllDescriptorLines(const std::string& dir, const std::string& fileName,
                            std::vector<std::string>& lines);
// How many of the lines a read applies: from the first up to the end or to the first line
// without '='.
std::size_t AppliedLineCount(const std::vector<std::string>& lines);
// The lines of a descriptor file in `dir` that a read applies (AppliedLineCount), without their
// line ends. False when the file cannot be opened.
bool ReadDescriptorLines(const std::string& dir, const std::string& fileName,
                         std::vector<std::string>& lines);
// Applies such lines in turn as a descriptor is read: "cf" starts as not given, the delimiter
// as a blank and the mask as "*.*".
void ApplyDescriptorLines(const std::vector<std::string>& lines, TextKeys& keys, std::string& mask);

// Reads a descriptor file in `dir` into `keys`: "cf" starts as not given, the delimiter as a
// blank and the mask as "*.*"; reading stops at the end or at the first line without '='.
// True when at least one key line was read; false also when the file cannot be opened.
bool ReadDescriptorFile(const std::string& dir, const std::string& fileName, TextKeys& keys,
                        std::string& mask);

}  // namespace mkt
