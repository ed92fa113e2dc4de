// Text helpers of the formula language: names compare without regard to ASCII letter case (no
// locale folding), and a name is found by the longest-prefix rule over a list in its order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vx {

inline char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

inline int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = static_cast<unsigned char>(FoldCase(a[i]));
    const unsigned char y = static_cast<unsigned char>(FoldCase(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Blanks, tabs and line ends removed at both ends.
std::string Trim(std::string_view text);

// The name of a list (NameAt(0 .. Count-1), in list order) that the text begins with:
// the first name that is a prefix of the text or that the text is a prefix of; then, growing a
// prefix of the text one character at a time from that name's length + 1, the first name that
// begins with the prefix takes over when it equals it, until no name begins with the prefix.
// When the match is as long as the text or longer, the answer is the first name equal to the
// whole text instead. -1 when there is none; Length is the matched name's length.
template <class NameAt>
int LongestPrefixMatch(std::string_view text, int count, NameAt nameAt, size_t& length) {
  int first = -1;
  for (int i = 0; i < count; ++i) {
    const std::string_view name = nameAt(i);
    if (name.empty()) continue;
    if (StartsWithNoCase(text, name) || StartsWithNoCase(name, text)) {
      first = i;
      break;
    }
  }
  if (first < 0) return -1;
  int match = first;
  size_t matched = nameAt(first).size();
  for (size_t len = matched + 1; len <= text.size(); ++len) {
    const std::string_view prefix = text.substr(0, len);
    int begins = -1;
    for (int i = 0; i < count; ++i)
      if (StartsWithNoCase(nameAt(i), prefix)) {
        begins = i;
        break;
      }
    if (begins < 0) break;
    if (nameAt(begins).size() == len) {
      match = begins;
      matched = len;
    }
  }
  if (matched >= text.size()) {
    match = -1;
    for (int i = 0; i < count; ++i)
      if (EqualsNoCase(nameAt(i), text)) {
        match = i;
        break;
      }
    if (match < 0) return -1;
    matched = text.size();
  }
  length = matched;
  return match;
}

}  // namespace vx
