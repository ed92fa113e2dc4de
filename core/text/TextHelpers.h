// Small text and number helpers shared by the windows and dialogs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The text without any blank.
std::string RemoveBlanks(std::string_view text);

// The text cut to at most Limit bytes, never inside a UTF-8 character.
std::string CutUtf8(std::string_view text, size_t limit);
// Drops leading blanks, then moves the characters up to the first delimiter into Token; the
// delimiter is dropped and the rest stays in Text as it is. Without a delimiter Token takes the
// whole text, trimmed, and Text ends empty.
void CutToken(std::string& text, std::string_view delimiters, std::string& token);
// Head before the first separator, Tail after it; without one Head is the text, Tail empty.
void SplitAtSeparator(std::string_view text, char separator, std::string& head, std::string& tail);
// The parts between separators: a trailing separator adds no empty part, "" gives none.
std::vector<std::string> SplitToArray(std::string_view text, char separator);

// True when the value lies between the bounds (both included), whichever is larger.
template <typename T>
bool IsBetween(T value, T bound1, T bound2) {
  return bound1 <= bound2 ? (value >= bound1 && value <= bound2)
                          : (value >= bound2 && value <= bound1);
}
inline void SwapIntegers(int& a, int& b) { std::swap(a, b); }
inline void SwapDoubles(double& a, double& b) { std::swap(a, b); }

// Sort order of interval names: whole numbers first (ascending), then "DAILY", the other
// names (equal among themselves), and "MONTHLY" last; DAILY and MONTHLY in any case.
// Negative, zero or positive as for a comparison.
int CompareIntervalNames(std::string_view a, std::string_view b);
// Drops exact duplicates and orders the names alphabetically (case ignored), then orders them by
// CompareIntervalNames, keeping the alphabetical order among the names it ranks equal.
std::vector<std::string> SortIntervalNames(std::vector<std::string> names);

}  // namespace vx
