/*
 * Fits a regression line to a chart's prices through the indicator library and lets another
 * service replace that fit; RegressionService() returns the installed service, or the
 * library-backed default while none is installed.
 */
#include "RegressionService.h"

#include <algorithm>

#include "Charts.h"
#include "MessagePrompt.h"
#include "Mkterr.h"
#include "Pennix4.h"
#include "Prices.h"

namespace vx {

namespace {

class TLibraryRegression : public IRegressionService {
 public:
  bool RegressionLine(const TChart& chart, int32_t barA, int32_t barB, int priceType,
                      double& slope, double& intercept, double& deviation) override {
    // The vx:: qualifier is needed: the unqualified name would find this member and recurse.
    return vx::RegressionLine(chart, barA, barB, priceType, slope, intercept, deviation);
  }
};

IRegressionService* installed = nullptr;

}  // namespace

bool RegressionLine(const TChart& chart, int32_t barA, int32_t barB, int priceType, double& slope,
                    double& intercept, double& deviation) {
  const int32_t first = std::min(barA, barB), last = std::max(barA, barB);
  // Both ends count: bars 12 and 8 give first 8, last 12 and count 5.
  const int32_t count = last - first + 1;
  TPriceArray series(chart, count, first, static_cast<TPriceType>(priceType));
  // The library writes floats, so they are widened into the outputs after success.
  float s = 0, i = 0, d = 0;
  const int result = MktRegression(series.Data.data(), count, 0, &s, &i, &d);
  if (result < 0) {
    ShowMessageBox(MktErrorText(result) + " called from Regression");
    return false;
  }
  slope = s;
  intercept = i;
  deviation = d;
  return true;
}

IRegressionService& RegressionService() {
  static TLibraryRegression library;
  return installed ? *installed : library;
}

void SetRegressionService(IRegressionService* service) { installed = service; }

}  // namespace vx
