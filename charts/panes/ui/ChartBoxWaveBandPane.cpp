/*
 * Answers the wave bands from the price pane at the moment they ask, with nothing cached; the
 * swings pointer stays the pane's property and is null while the pane holds none.
 */
#include "charts/panes/ui/ChartBoxWaveBandPane.h"

#include "charts/panes/ui/VxChartBox.h"

namespace vx {

TSwingsManager* TChartBoxWaveBandPane::WaveBandSwings() const { return box_.Swings.get(); }

bool TChartBoxWaveBandPane::WaveBandHasPrimarySwings() const {
  return box_.WaveBandHasPrimarySwings();
}

std::optional<int> TChartBoxWaveBandPane::WaveBandPriceRow(double price) const {
  return box_.ValueToRow(price);
}

int TChartBoxWaveBandPane::WaveBandBarColumn(int bar) const { return box_.ColumnOfBar(bar); }

std::string TChartBoxWaveBandPane::WaveBandSettingsFile() const { return box_.SettingsPath(); }

}  // namespace vx
