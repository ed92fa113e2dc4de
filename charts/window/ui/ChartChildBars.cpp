// The chart window's commands on its bars: the what-if bar and its prices, the CSV export of all
// real bars, and the auto-update options of the auto-update button.
#include <QTimer>

#include "charts/window/ui/AutoUpdateOptions.h"
#include "charts/window/BarsCsv.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/chart/Charts.h"
#include "core/ui/ModalDialog.h"
#include "charts/window/ui/SetBarPrices.h"

namespace vx {

namespace {

// The future bars made again after the real ones: the bar a removed what-if bar leaves behind
// as the first future bar would otherwise keep its prices (and the price scale with them).
void RestoreFutureBars(TChart& chart) {
  if (!chart.BarList) return;
  TBarList& list = *chart.BarList;
  list.RemoveVirtualBars();
  list.AddVirtualBars();
  list.TotalCount = list.Count();
  list.UpdateExtremes();
}

}  // namespace

void TChartChildWindow::RemoveWhatIfBar() {
  TChart* chart = ChartOf();
  if (!chart || !chart->ProvisionalBar) return;
  chart->RemoveProvisionalBar();
  RestoreFutureBars(*chart);
}

void TChartChildWindow::FocusAfterChange() {
  AfterDataChange();
  ChartBox->setFocus();
}

void TChartChildWindow::EditWhatIfPrices() {
  TChart* chart = ChartOf();
  if (!chart || chart->GetRealBarCount() < 1) return;
  // A second command edits the bar already there.
  chart->AddProvisionalBar();
  ChartBox->View.ScrollToEnd();
  FocusAfterChange();
  {
    TSetBarPricesForm form;
    form.SetBar(chart->GetLastRealBar(), chart->GetPriceDenominator(),
                [this] { FocusAfterChange(); });
    ExecModal(form);
    if (form.RemoveRequested()) RemoveWhatIfBar();
  }
  FocusAfterChange();
}

void TChartChildWindow::ExportBarsAsCsv() { ExportBarsCsv(ChartOf(), -1, -1); }

void TChartChildWindow::EditAutoUpdateOptions() {
  TAutoUpdateChoice choice{UpdateFrequency, UpdateUnitSeconds};
  if (!vx::EditAutoUpdateOptions(this, choice)) return;
  UpdateFrequency = choice.Frequency;
  UpdateUnitSeconds = choice.UnitSeconds;
  AutoUpdateTimer->setInterval(AutoUpdatePeriodMs());
}

}  // namespace vx
