// The least-squares fit a regression channel draws, which the indicators provide: the line of the
// chart's prices of a type over the bars from the smaller of BarA and BarB to the larger (x = 1 at
// the earlier bar), with its slope, intercept (the line's value at x = 0) and standard error;
// false, the outputs left as they were, when no line can be fitted (the fit reports why).
#pragma once

#include <cstdint>
#include <functional>

#include "core/chart/Prices.h"

namespace vx {

using TRegressionFit =
    std::function<bool(const TChart& chart, int32_t barA, int32_t barB, TPriceType priceType,
                       float& slope, float& intercept, float& stdError)>;

}  // namespace vx
