#include "platform/prices/ChartPriceRange.h"

#include <cmath>
#include <cstdio>

namespace vx {

std::string ReasonNumber(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

std::string ReasonBound(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string ChartPriceFault(double value, TPriceSign sign) {
  if (!std::isfinite(value)) return "is not a finite number";
  const bool either = sign == TPriceSign::EitherSign;
  if (!either && value < 0) return "is negative";
  const double size = std::fabs(value);
  if (size >= double(kLeastChartPrice) && size <= double(kMostChartPrice)) return {};
  const std::string least = ReasonBound(kLeastChartPrice), most = ReasonBound(kMostChartPrice);
  return "is outside what a chart shows (from " + least + " to " + most +
         (either ? ", or from -" + most + " to -" + least + " for a spread" : std::string()) + ")";
}

std::string ChartCountFault(double value) {
  if (!std::isfinite(value)) return "is not a finite number";
  if (value < 0) return "is negative";
  if (value == 0 || (value >= double(kLeastChartPrice) && value <= kMostChartCount))
    return {};
  return "is outside what a chart shows (0, or from " + ReasonBound(kLeastChartPrice) + " to " +
         ReasonBound(kMostChartCount) + ")";
}

}  // namespace vx
