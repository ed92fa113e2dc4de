// The average true range of a chart's bars, as the ATR swing finder asks for it. The program
// hands the indicator library's series down with its services (core/indicators/SwingsATR.h);
// tests hand series of their own. Without a provider no series can be had, and the finder falls
// back as it does for a failed series.
#pragma once

#include <cstdint>

namespace vx {

class TChart;
class TPriceArray;

class TATRSeriesProvider {
 public:
  virtual ~TATRSeriesProvider() = default;
  // Fills Series element i (i = 1..Count, element i belonging to bar i) with the simple average
  // of the true range over Length bars and sets its first valid index (Length + 1). False when
  // the library reports an error (its text is shown) or when no element is valid.
  virtual bool AverageTrueRangeSeries(const TChart& chart, TPriceArray& series, int32_t count,
                                      int32_t length) = 0;
};

}  // namespace vx
