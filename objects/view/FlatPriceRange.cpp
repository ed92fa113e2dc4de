#include "objects/view/FlatPriceRange.h"

#include <algorithm>
#include <cmath>

#include "core/chart/Charts.h"
#include "objects/view/PriceLabelSteps.h"

namespace vx {

TFlatPriceRange FlatPriceRange(double price, int priceFormat) {
  const double step = TickSizeOfFormat(priceFormat);
  double least = 5 * step;
  if (priceFormat < 0) least = std::max(least, 2 * kFinestFractionLabelStep);
  // A hair over a whole number of steps counts as that number: 2900 is 2900 steps of 0.01, not
  // 2901 by the rounding of the step (a single) and of the division.
  const double steps = std::ceil(std::max(least, std::fabs(price) / 100) / step * (1 - 1e-6));
  const double margin = steps * step;
  TFlatPriceRange r;
  r.High = price + margin;
  r.Low = price - margin;
  r.LogLow = price > 0 ? price * (price / r.High) : r.Low;
  return r;
}

}  // namespace vx
