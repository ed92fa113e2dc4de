// The price pane as its wave bands see it: the primary swings, the rows of prices, the columns
// of bars and the settings file the bands read.
#pragma once

#include "charts/panes/WaveBands.h"

namespace vx {

class TVxChartBox;

class TChartBoxWaveBandPane : public IWaveBandPane {
 public:
  explicit TChartBoxWaveBandPane(TVxChartBox& box) : box_(box) {}
  TSwingsManager* WaveBandSwings() const override;
  bool WaveBandHasPrimarySwings() const override;
  std::optional<int> WaveBandPriceRow(double price) const override;
  int WaveBandBarColumn(int bar) const override;
  std::string WaveBandSettingsFile() const override;

 private:
  TVxChartBox& box_;
};

}  // namespace vx
