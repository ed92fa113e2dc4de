/*
 * Builds fixed-point number texts through std::to_chars, which ignores the locale, and trims
 * blanks.
 */
#include "objects/ObjectTexts.h"

#include <charconv>
#include <cmath>

namespace vx {

std::string FixedText(double value, int decimals, int width) {
  if (!std::isfinite(value)) value = 0;
  // The largest double has 309 digits before its point; sign and point then leave 89 for decimals.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  std::string s(buf, r.ptr);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return s;
}

std::string TrimBlanks(const std::string& text) {
  const size_t b = text.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const size_t e = text.find_last_not_of(' ');
  return text.substr(b, e - b + 1);
}

}  // namespace vx
