/*
 * Rounds to the even neighbour in two ways: RoundHalfEven works on the double, FormatFixed on the
 * value's written-out decimal digits, so no scaling by a power of ten can create or hide a tie.
 */
#include "core/text/NumberRounding.h"

#include <charconv>
#include <cmath>

namespace vx {

// Flooring makes negative values work too: -2.5 has down = -3, which is odd, so the result is -2;
// 2.5 gives 2.
double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double down = std::floor(value);
  const double diff = value - down;
  if (diff < 0.5) return down;
  if (diff > 0.5) return down + 1.0;
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

std::string FormatFixed(double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  std::string text;
  if (!std::isfinite(value)) {
    text = std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  } else {
    // The exact decimal digits of the binary value (60 decimals hold every value that can reach
    // a tie at four decimals), then rounded on the digits.
    const bool negative = std::signbit(value);
    // The largest double has 309 whole digits; with the point and 60 decimals that makes 370
    // characters. Decimals must not exceed 60, or the substr calls below run past the digits.
    char buf[400];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, 60);
    std::string digits(buf, res.ptr);
    const size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string frac = digits.substr(point + 1);
    std::string kept = whole + frac.substr(0, decimals);
    const std::string rest = frac.substr(decimals);
    bool up = false;
    if (!rest.empty() && rest[0] > '5') {
      up = true;
    } else if (!rest.empty() && rest[0] == '5') {
      const bool beyond = rest.find_first_not_of('0', 1) != std::string::npos;
      // 0.125 to two decimals stays 0.12, as 2 is even; 0.375 becomes 0.38.
      up = beyond || ((kept.back() - '0') % 2 == 1);
    }
    if (up) {
      int i = static_cast<int>(kept.size()) - 1;
      while (i >= 0 && kept[i] == '9') kept[i--] = '0';
      if (i >= 0)
        ++kept[i];
      else
        kept.insert(kept.begin(), '1');
    }
    // Counted from the right because a carry may add a digit: 9.96875 to one decimal goes from
    // "99" to "100", written 10.0.
    const size_t wholeLen = kept.size() - decimals;
    text = kept.substr(0, wholeLen);
    if (decimals > 0) text += '.' + kept.substr(wholeLen);
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    if (negative && !zero) text.insert(text.begin(), '-');
  }
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace vx
