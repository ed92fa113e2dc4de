/*
 * Runs a two-click zoom as a small state machine over the view's bar and column conversions. Stage
 * 1 takes the first click, stage 2 lets MouseMove stretch the band until the second click, and
 * stage 0 ignores both until Stage is set to 1 again. Band changes reach the pane through
 * BandChanged, which may be empty.
 */
#include "objects/view/ZoomTool.h"

#include <algorithm>

#include "objects/view/ChartView.h"

namespace vx {

namespace {
// Bars whose columns coincide at the band's ends belong to it; the walk stops at the chart's
// first and last bar (bar look-ups clamp, so the column of bar 0 is that of bar 1).
constexpr int kMaxWalk = 1000;
}  // namespace

int TZoomTool::Click(int column, int /*row*/) {
  const auto* bars = View.BarsSource();
  const int total = bars ? bars->TotalBarCount() : 0;
  if (Stage == 1) {
    AnchorColumn = CurrentColumn = column;
    FirstBar = View.BarAtColumn(column, 1, ' ').Number;
    for (int i = 0; i < kMaxWalk && FirstBar > 1 && View.ColumnOfBar(FirstBar - 1) == column; ++i)
      --FirstBar;
    if (View.Host().Scale().ControlWidth() > View.XSpan)
      LastBar = FirstBar + 3;
    else
      LastBar = View.BarAtColumn(column + 3, 1, ' ').Number;
    UpdateBandRows();
    Stage = 2;
    return Stage;
  }
  if (Stage == 2) {
    if (column < View.Host().Scale().ControlWidth())
      LastBar = View.BarAtColumn(column, 1, ' ').Number;
    else
      LastBar = View.LastBar;
    for (int i = 0; i < kMaxWalk && LastBar < total && View.ColumnOfBar(LastBar + 1) == column; ++i)
      ++LastBar;
    // A drag to the left ends before the bar it began at, and the range goes to ZoomTo in
    // ascending order.
    if (LastBar < FirstBar) std::swap(FirstBar, LastBar);
    // Cleared before the callback, so a pane that asks BandShown there finds the band gone.
    bandShown_ = false;
    if (BandChanged) BandChanged();
    // At least four bars are needed: 10 to 13 zooms, 10 to 12 only ends the tool.
    if (LastBar - FirstBar >= 3) View.ZoomTo(FirstBar, LastBar);
    Stage = 0;
  }
  return Stage;
}

void TZoomTool::MouseMove(int column, int /*row*/) {
  if (Stage != 2) return;
  if (column < View.Host().Scale().ControlWidth())
    LastBar = View.BarAtColumn(column, 1, ' ').Number;
  CurrentColumn = column;
  UpdateBandRows();
  DrawBand();
}

void TZoomTool::UpdateBandRows() {
  // Start values that any ordinary row replaces; without a usable bar TopRow stays above BottomRow
  // in number, an empty band.
  TopRow = 32000;
  BottomRow = 0;
  const auto* bars = View.BarsSource();
  if (!bars) return;
  // Ordered locally, since FirstBar stays at the first click while the drag may run to its left.
  const int a = std::min(FirstBar, LastBar), b = std::max(FirstBar, LastBar);
  const auto& scale = View.Host().Scale();
  for (int n = a; n <= b; ++n) {
    const TBarValues bar = bars->Bar(n);
    const auto top = scale.ValueToRow(bar.High);
    const auto bottom = scale.ValueToRow(bar.Low);
    if (!top || !bottom) continue;
    TopRow = std::min(TopRow, *top);
    BottomRow = std::max(BottomRow, *bottom);
  }
}

void TZoomTool::DrawBand() {
  bandShown_ = true;
  if (BandChanged) BandChanged();
}

}  // namespace vx
