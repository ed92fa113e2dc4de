// The chart window as its price projection study sees it.
#include "charts/window/ui/ChartCppOwner.h"

#include "charts/panes/ui/ChartBoxAnalysisView.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ShellHost.h"
#include "core/chart/Charts.h"
#include "core/services/ToolServices.h"
#include "tools/cpp/PriceHistogram.h"
#include "tools/cpp/ui/CPPGridForm.h"

namespace vx {

int TChartCppOwner::ChartNumber() const { return w_.ChartNumber; }

std::string TChartCppOwner::ChartName() const {
  const TChart* chart = w_.ChartOf();
  return chart ? chart->GetName() : std::string();
}

// Makes the study on the first call and just redraws the column on later ones, so a study loaded
// from a workspace is kept.
void TChartCppOwner::EnsurePriceHistogram() {
  if (!w_.CppColumn->Analysis) {
    // The window owns this view and shares it with LoadChart; it must be there before the study
    // that refers to it.
    if (!w_.CppView) w_.CppView = std::make_unique<TChartBoxAnalysisView>(*w_.ChartBox);
    w_.CppColumn->Analysis =
        std::make_unique<TPriceHistogram>(*w_.CppView, &w_.CppGridForm().Grid(), w_.CppColumn);
  }
  w_.CppColumn->InvalidateContent();
}

// The cast gives null for an empty column or another kind of study, and the number is then
// dropped.
void TChartCppOwner::SetPriceHistogramNumber(int number) {
  if (auto* h = dynamic_cast<TPriceHistogram*>(w_.CppColumn->Analysis.get()))
    h->HistogramNumber = number;
}

void TChartCppOwner::ShowBinSize(double binSize) {
  if (IFibPricePalette* palette = w_.Host().Services().ToolWindows.FibPrice)
    palette->ShowBinSize(binSize);
}

}  // namespace vx
