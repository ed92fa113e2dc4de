/*
 * Turns "key=value" lines into the settings that tell a text reader where each field stands and
 * how it is written. A descriptor is read whole, cut at its first line without '=', and applied
 * line by line over a few defaults. Each line is split, its key looked up in one table, and the
 * row's kind decides how the value is converted and stored. Single key lines from a data file
 * enter through ApplyKeyLine as well, without a mask.
 */
#include "marketdata/include/TextKeys.h"

#include <algorithm>
#include <climits>

#include "marketdata/include/TextFormats.h"
#include "marketdata/src/DiskItem.h"
#include "marketdata/src/PathRules.h"
#include "marketdata/src/TextHelpers.h"

namespace vx::mkt {

namespace {

enum class Kind { Text, Integer, Column, DateFormat, TimeFormat };

struct KeyRow {
  const char* name;
  Kind kind;
};

// A new integer key needs a branch in IntegerSlot too, and a new column key an entry in
// kColumnKeys; without it the key is accepted but stores nothing.
constexpr KeyRow kKeys[] = {
    {"ext", Kind::Text},
    {"delimit", Kind::Text},
    {"skip", Kind::Integer},
    {"dt", Kind::Column},
    {"ti", Kind::Column},
    {"op", Kind::Column},
    {"hi", Kind::Column},
    {"lo", Kind::Column},
    {"cl", Kind::Column},
    {"vol", Kind::Column},
    {"oi", Kind::Column},
    {"cf", Kind::Integer},
    {"dtformat", Kind::DateFormat},
    {"tiformat", Kind::TimeFormat},
    {"min", Kind::Integer},
    {"FormatCode", Kind::Integer},
    {"ticks", Kind::Integer},
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The copy gives ParseInt a terminated string, since the view may end in the middle of a line.
// Clamping keeps the narrowing defined: a parsed 3000000000 becomes 2147483647.
int32_t ToInt32(std::string_view value) {
  const std::string text(value);
  const long long v = ParseInt(text.c_str());
  return static_cast<int32_t>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

int32_t* IntegerSlot(TextKeys& keys, std::string_view name) {
  if (SameName(name, "skip")) return &keys.Skip;
  // Both names share one slot, so the later line wins when a descriptor holds both.
  if (SameName(name, "cf") || SameName(name, "FormatCode")) return &keys.Cf;
  if (SameName(name, "min")) return &keys.Min;
  if (SameName(name, "ticks")) return &keys.Ticks;
  return nullptr;
}

void Apply(const KeyRow& row, std::string_view value, TextKeys& keys, std::string* mask) {
  switch (row.kind) {
    case Kind::Text:
      if (SameName(row.name, "ext")) {
        // The extension only names files beside the descriptor: a value with a path in it
        // could point the reader anywhere, so it counts as not given.
        if (value.find('/') != std::string_view::npos || value.find('\\') != std::string_view::npos)
          return;
        keys.Ext = std::string(value);
        // An empty value makes the mask "*.": data files without an extension, which is
        // also the file name Open builds then.
        if (mask) *mask = "*." + keys.Ext;
      } else {
        // SplitKeyLine ends a value at the first blank, so a blank delimiter is written as '_':
        // "_," becomes a blank and a comma.
        keys.Delimit = std::string(value.substr(0, kMaxDelimiters));
        std::replace(keys.Delimit.begin(), keys.Delimit.end(), '_', ' ');
      }
      return;
    case Kind::Integer:
      if (int32_t* slot = IntegerSlot(keys, row.name)) *slot = ToInt32(value);
      return;
    case Kind::Column: {
      static const char* const kColumnKeys[tcCount] = {"dt", "ti", "op",  "hi",
                                                       "lo", "cl", "vol", "oi"};
      for (int32_t c = 0; c < tcCount; ++c)
        if (SameName(row.name, kColumnKeys[c])) keys.Column[c] = ToInt32(value);
      return;
    }
    case Kind::DateFormat:
      // An unknown name stores -1, which the date parser answers with 0, as it does for format 0.
      keys.DtFormat = LookupDateFormat(value);
      return;
    case Kind::TimeFormat:
      keys.TiFormat = LookupTimeFormat(value);
      return;
  }
}

}  // namespace

// Column numbers start at 1 and 0 marks an absent field, so keys without any columns give 0.
int32_t TextKeys::MaxColumn() const { return *std::max_element(Column, Column + tcCount); }

// Takes one word on each side of the first '='. "dt = 3 x" gives key "dt" and value "3"; the rest
// is dropped. Both views point into the line and live no longer than its text. Without '=' the
// outputs are left untouched.
bool SplitKeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  std::size_t p = 0;
  while (p < line.size() && IsBlank(line[p])) ++p;
  std::size_t q = p;
  while (q < line.size() && !IsBlank(line[q]) && line[q] != '=') ++q;
  key = line.substr(p, q - p);

  p = eq + 1;
  while (p < line.size() && IsBlank(line[p])) ++p;
  q = p;
  while (q < line.size() && !IsBlank(line[q])) ++q;
  value = line.substr(p, q - p);
  return true;
}

// True means the line has the form of a key line, not that its key is known: an unknown key is
// passed over, so it does not end a descriptor.
bool ApplyKeyLine(std::string_view line, TextKeys& keys, std::string* mask) {
  std::string_view key, value;
  if (!SplitKeyLine(line, key, value)) return false;
  for (const KeyRow& row : kKeys)
    if (SameName(key, row.name)) {
      Apply(row, value, keys, mask);
      break;
    }
  return true;
}

bool ReadAllDescriptorLines(const std::string& dir, const std::string& fileName,
                            std::vector<std::string>& lines) {
  lines.clear();
  TextFile file;
  if (file.OpenIn(dir, fileName, "rt") != 0) return false;
  std::string line;
  while (file.ReadLine(line)) lines.push_back(line);
  return true;
}

std::size_t AppliedLineCount(const std::vector<std::string>& lines) {
  const auto stop = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find('=') == std::string::npos;
  });
  return static_cast<std::size_t>(stop - lines.begin());
}

bool ReadDescriptorLines(const std::string& dir, const std::string& fileName,
                         std::vector<std::string>& lines) {
  if (!ReadAllDescriptorLines(dir, fileName, lines)) return false;
  lines.resize(AppliedLineCount(lines));
  return true;
}

void ApplyDescriptorLines(const std::vector<std::string>& lines, TextKeys& keys,
                          std::string& mask) {
  // Only these defaults are set here; the other keys keep their values, so the caller resets them
  // first when it wants a fresh start.
  keys.Cf = kFormatNotGiven;
  keys.Delimit = " ";
  mask = "*.*";
  for (const std::string& line : lines) ApplyKeyLine(line, keys, &mask);
}

bool ReadDescriptorFile(const std::string& dir, const std::string& fileName, TextKeys& keys,
                        std::string& mask) {
  std::vector<std::string> lines;
  const bool opened = ReadDescriptorLines(dir, fileName, lines);
  // Runs even when the file did not open: the list is then empty, and the keys and mask still get
  // their defaults.
  ApplyDescriptorLines(lines, keys, mask);
  return opened && !lines.empty();
}

}  // namespace mkt
