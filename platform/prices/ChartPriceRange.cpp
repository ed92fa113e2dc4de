/*
 * Checks prices, counts and whole bars against the bounds a chart can show and puts the reason for
 * a refusal into words. An empty text means the value passed. The bar check applies the price and
 * count checks to each value first and only then compares the prices with each other.
 */
#include "platform/prices/ChartPriceRange.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vx {

std::string ReasonNumber(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// Six digits, not nine: the single nearest to 1e-6 would read 9.99999997e-07 with ReasonNumber,
// but reads 1e-06 here.
std::string ReasonBound(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string ChartPriceFault(double value, TPriceSign sign) {
  // Tested first, because a NaN fails every comparison and would be reported as out of range.
  if (!std::isfinite(value)) return "is not a finite number";
  const bool either = sign == TPriceSign::EitherSign;
  if (!either && value < 0) return "is negative";
  const double size = std::fabs(value);
  // Both bounds belong to the range. Zero falls below the least price and is refused for either
  // sign.
  if (size >= double(kLeastChartPrice) && size <= double(kMostChartPrice)) return {};
  const std::string least = ReasonBound(kLeastChartPrice), most = ReasonBound(kMostChartPrice);
  return "is outside what a chart shows (from " + least + " to " + most +
         (either ? ", or from -" + most + " to -" + least + " for a spread" : std::string()) + ")";
}

std::string ChartCountFault(double value) {
  if (!std::isfinite(value)) return "is not a finite number";
  if (value < 0) return "is negative";
  // Zero passes as "none"; a count between 0 and the least price, such as 5e-7, does not.
  if (value == 0 || (value >= double(kLeastChartPrice) && value <= kMostChartCount))
    return {};
  return "is outside what a chart shows (0, or from " + ReasonBound(kLeastChartPrice) + " to " +
         ReasonBound(kMostChartCount) + ")";
}

std::string ChartBarFault(const double v[6]) {
  static const char* const kNames[6] = {"open", "high", "low", "close", "volume", "open interest"};
  // Puts the value's name and number before the fault; a value that is not finite is named without
  // its number.
  auto named = [&](int i, const std::string& fault) {
    return std::string("the ") + kNames[i] + (std::isfinite(v[i]) ? " " + ReasonNumber(v[i]) : "") +
           " " + fault;
  };
  for (int i = 0; i < 4; ++i)
    if (const std::string fault = ChartPriceFault(v[i]); !fault.empty()) return named(i, fault);
  for (int i = 4; i < 6; ++i)
    if (const std::string fault = ChartCountFault(v[i]); !fault.empty()) return named(i, fault);
  // All four are finite from here on, so the comparisons can be relied on.
  const double open = v[0], high = v[1], low = v[2], close = v[3];
  if (high < low) return "the high " + ReasonNumber(high) + " is below the low " + ReasonNumber(low);
  // The greater of open and close is the one named: high 5000, open 5002 and close 5004 give "the
  // high 5000 is below the close 5004".
  if (high < std::max(open, close))
    return "the high " + ReasonNumber(high) + " is below the " + (open > close ? "open " : "close ") +
           ReasonNumber(std::max(open, close));
  if (low > std::min(open, close))
    return "the low " + ReasonNumber(low) + " is above the " + (open < close ? "open " : "close ") +
           ReasonNumber(std::min(open, close));
  return {};
}

}  // namespace vx
