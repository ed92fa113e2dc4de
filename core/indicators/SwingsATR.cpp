#include "core/indicators/SwingsATR.h"

#include "core/swings/AtrSeries.h"
#include "core/indicators/ChartSeries.h"

namespace vx {

namespace {

class TIndicatorATR : public TATRSeriesProvider {
 public:
  bool AverageTrueRangeSeries(const TChart& chart, TPriceArray& series, int32_t count,
                              int32_t length) override {
    return vx::AverageTrueRangeSeries(chart, series, count, length);
  }
};

}  // namespace

void InstallSwingsATRSeries() {
  static TIndicatorATR provider;
  SetATRSeriesProvider(&provider);
}

}  // namespace vx
