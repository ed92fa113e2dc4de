/*
 * Passes the swing finders' request on, unchanged, to the chart series function.
 */
#include "core/indicators/SwingsATR.h"

#include "core/indicators/ChartSeries.h"

namespace vx {

bool TIndicatorATRSeries::AverageTrueRangeSeries(const TChart& chart, TPriceArray& series,
                                                 int32_t count, int32_t length) {
  // Without vx:: the method would call itself.
  return vx::AverageTrueRangeSeries(chart, series, count, length);
}

}  // namespace vx
