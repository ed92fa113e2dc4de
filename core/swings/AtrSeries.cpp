#include "AtrSeries.h"

#include <Pennix4.h>

#include <exception>

#include "Charts.h"
#include "ComUtils.h"
#include "Mkterr.h"
#include "Prices.h"

namespace {

class TLibraryATR : public TATRSeriesProvider {
 public:
  bool AverageTrueRangeSeries(const TChart& chart, TPriceArray& series, int32_t count,
                              int32_t length) override {
    return ::AverageTrueRangeSeries(chart, series, count, length);
  }
};

TLibraryATR& DefaultProvider() {
  static TLibraryATR provider;
  return provider;
}

TATRSeriesProvider*& Installed() {
  static TATRSeriesProvider* provider = nullptr;
  return provider;
}

}  // namespace

void SetATRSeriesProvider(TATRSeriesProvider* provider) { Installed() = provider; }

TATRSeriesProvider& CurrentATRSeriesProvider() {
  return Installed() ? *Installed() : DefaultProvider();
}

bool AverageTrueRangeSeries(const TChart& chart, TPriceArray& series, int32_t count,
                            int32_t length) {
  if (count < 1 || series.Count < count) return false;
  int result;
  try {
    THLCArray prices(chart, count, 1);
    result = MktIndicatorC(prices.ValuePtr(ptHigh, 1), prices.ValuePtr(ptLow, 1),
                           prices.ValuePtr(ptClose, 1), series.ValuePtr(1), count, MKT_IC_ATR,
                           MKT_MA_SIMPLE, length, 0, 0);
  } catch (const std::exception&) {
    return false;  // a fault during the call answers False without a message
  }
  if (result < 0) {
    ShowMessageDialog(MktErrorText(result) + " called from Indicator C", mtError, mbOK);
    return false;
  }
  series.SetFirstValid(length + 1);
  return length + 1 <= count && !series.NoValidData();
}
