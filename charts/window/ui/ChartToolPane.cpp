/*
 * Passes each request a drawing tool makes through IToolPane on to the chart window or its price
 * pane. It keeps nothing but a reference to the window, so the window must outlive it, and the
 * answers come from the chart box the window holds at that moment.
 */
#include "charts/window/ui/ChartToolPane.h"

#include <QApplication>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/CursorTable.h"
#include "charts/panes/ui/PriceAxes.h"

namespace vx {

TPaneObjects& TChartToolPane::Objects() { return window_.ChartBox->Objects; }

TVxState& TChartToolPane::State() { return window_.ChartBox->State; }

// A negative number hides the mouse pointer; zero and above are looked up in the program's cursor
// table.
void TChartToolPane::SetCursor(int number) {
  window_.ChartBox->setCursor(number < 0 ? QCursor(Qt::BlankCursor) : VxCursor(number));
}

// A tool takes its undo copy just before it changes the objects: the workspace has a change.
void TChartToolPane::SaveUndoSnapshot() {
  window_.SaveUndoSnapshot();
  window_.Modified = true;
}

bool TChartToolPane::ShowsPriceLabels() const { return !window_.PriceLabelColumn->isHidden(); }

void TChartToolPane::Relayout() { window_.ArrangePanes(); }

void TChartToolPane::Repaint() { window_.RepaintChart(); }

void TChartToolPane::ShowPriceCursor(std::optional<float> price) {
  // The callback may be unset, and then the price is dropped.
  if (window_.ChartBox->ShowPriceCursor) window_.ChartBox->ShowPriceCursor(price);
}

void TChartToolPane::DrawCrosshair() { window_.ChartBox->DrawCrosshair(); }

void TChartToolPane::HideCrosshair() { window_.ChartBox->HideCrosshair(); }

void TChartToolPane::MoveCrosshair(int x, int y) { window_.ChartBox->MoveCrosshair(x, y); }

int TChartToolPane::TextHeight(const std::string& text) const {
  return window_.ChartBox->CanvasTextHeight(text);
}

// Qt stacks override cursors, so each call needs its own EndBusy, or the wait cursor stays over
// the whole program.
void TChartToolPane::BeginBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void TChartToolPane::EndBusy() { QApplication::restoreOverrideCursor(); }

}  // namespace vx
