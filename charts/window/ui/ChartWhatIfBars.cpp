// The chart window's commands on its bars: the what-if bar and its prices, the CSV export of all
// real bars, and the auto-update options of the auto-update button.
#include <QTimer>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/BarsCsv.h"
#include "charts/window/ui/AutoUpdateOptions.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "charts/window/ui/SetBarPrices.h"
#include "core/chart/Charts.h"
#include "core/ui/ModalDialog.h"

namespace vx {

void TChartDataFeed::RemoveWhatIfBar() {
  TChart* chart = w_.ChartOf();
  if (!chart || !chart->ProvisionalBar) return;
  chart->RemoveProvisionalBar();
  // The bar a removed what-if bar leaves behind as the first future bar would otherwise keep its
  // prices (and the price scale with them).
  if (chart->BarList) chart->BarList->RemakeVirtualBars();
}

void TChartDataFeed::FocusAfterChange() {
  w_.DataFeed().AfterDataChange();
  w_.ChartBox->setFocus();
}

void TChartDataFeed::EditWhatIfPrices() {
  TChart* chart = w_.ChartOf();
  if (!chart || chart->GetRealBarCount() < 1) return;
  // A second command edits the bar already there.
  chart->AddProvisionalBar();
  w_.ChartBox->View.ScrollToEnd();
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

void TChartDataFeed::ExportBarsAsCsv() { ExportBarsCsv(w_.ChartOf(), -1, -1); }

void TChartDataFeed::EditAutoUpdateOptions() {
  TAutoUpdateChoice choice{w_.UpdateFrequency, w_.UpdateUnitSeconds};
  if (!vx::EditAutoUpdateOptions(&w_, choice)) return;
  w_.UpdateFrequency = choice.Frequency;
  w_.UpdateUnitSeconds = choice.UnitSeconds;
  w_.AutoUpdateTimer->setInterval(w_.DataFeed().AutoUpdatePeriodMs());
}

}  // namespace vx
