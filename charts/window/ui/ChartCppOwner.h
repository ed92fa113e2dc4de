// The chart window as its price projection study sees it: the study saves for this window's
// chart and draws in this window's column, whichever window is active.
#pragma once

#include "tools/cpp/CPPGrid.h"

namespace vx {

class TChartChildWindow;

class TChartCppOwner : public ICPPGridOwner {
 public:
  explicit TChartCppOwner(TChartChildWindow& w) : w_(w) {}
  int ChartNumber() const override;
  std::string ChartName() const override;
  void EnsurePriceHistogram() override;
  void SetPriceHistogramNumber(int number) override;
  void ShowBinSize(double binSize) override;

 private:
  TChartChildWindow& w_;
};

}  // namespace vx
