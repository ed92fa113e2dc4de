// The average true range of a chart's bars, as the ATR swing finder asks for it. The series
// belongs to the indicator subsystem, above this one: the programs install it as the provider
// at start-up (analysis/indicators/SwingsATR.h), tests install series of their own. Without a
// provider no series can be had, and the finder falls back as it does for a failed series.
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

// The provider the finders use (not owned); nullptr: none.
void SetATRSeriesProvider(TATRSeriesProvider* provider);
TATRSeriesProvider* CurrentATRSeriesProvider();

}  // namespace vx
