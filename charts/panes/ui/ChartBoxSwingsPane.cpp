/*
 * Forwards each question and pen move of the swings manager to the price pane it refers to,
 * keeping no copy of bars, colours or scale, so an answer follows the pane's present state; the
 * pane must therefore outlive this adapter.
 */
#include "charts/panes/ui/ChartBoxSwingsPane.h"

#include "charts/panes/ui/VxChartBox.h"

namespace vx {

int32_t TChartBoxSwingsPane::FirstVisibleBar() const { return box_.FirstVisibleBar(); }
int32_t TChartBoxSwingsPane::LastVisibleBar() const { return box_.LastVisibleBar(); }
TSwingColor TChartBoxSwingsPane::SwingUpColor() const { return box_.SwingUp; }
TSwingColor TChartBoxSwingsPane::SwingDownColor() const { return box_.SwingDown; }
TSwingColor TChartBoxSwingsPane::ReferenceSwingColor() const { return box_.ReferenceSwing; }
double TChartBoxSwingsPane::XOfPoint(double date) const { return box_.XOfPoint(date); }

bool TChartBoxSwingsPane::MoveToValue(TCanvas& canvas, double x, double price) {
  return box_.MoveToValue(canvas, x, price);
}

bool TChartBoxSwingsPane::LineToValue(TCanvas& canvas, double x, double price) {
  return box_.LineToValue(canvas, x, price);
}

}  // namespace vx
