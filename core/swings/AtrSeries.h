// The average true range of a chart's bars, as the ATR swing finder asks for it. The finder
// reaches it through a provider, so the program can hand in the indicator subsystem's series
// and tests a series of their own; the default computes it with the indicator library.
#pragma once

#include <cstdint>

class TChart;
class TPriceArray;

class TATRSeriesProvider {
 public:
  virtual ~TATRSeriesProvider() = default;
  // Fills Series element i (i = 1..Count, element i belonging to bar i) with the simple average
  // of the true range over Length bars and sets its first valid index. False when the library
  // reports an error (its text is shown) or when no element is valid.
  virtual bool AverageTrueRangeSeries(const TChart& chart, TPriceArray& series, int32_t count,
                                      int32_t length) = 0;
};

// The provider the finders use; nullptr restores the default.
void SetATRSeriesProvider(TATRSeriesProvider* provider);
TATRSeriesProvider& CurrentATRSeriesProvider();

// The default: the indicator library's average true range (simple average), valid from
// element Length + 1.
bool AverageTrueRangeSeries(const TChart& chart, TPriceArray& series, int32_t count,
                            int32_t length);
