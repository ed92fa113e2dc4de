// The indicator series as the swing finders' average true range: the program hands it to the
// swings managers with its services.
#pragma once

#include "core/swings/AtrSeries.h"

namespace vx {

class TIndicatorATRSeries : public TATRSeriesProvider {
 public:
  bool AverageTrueRangeSeries(const TChart& chart, TPriceArray& series, int32_t count,
                              int32_t length) override;
};

}  // namespace vx
