/*
 * Fills a table of callbacks that make, recognise and reload analyses and open the option dialogs,
 * then hands it to the program's services. The constructor sets the callbacks, which capture
 * nothing and work on their arguments alone. Provide then publishes the table together with the
 * true range series and the regression fit.
 */
#include "analysis/ui/ProgramIndicators.h"

#include "analysis/indicators/HistogramAnalysis.h"
#include "core/indicators/IndicatorCalls.h"
#include "analysis/indicators/IndicatorCatalog.h"
#include "analysis/ui/IndicatorDialogs.h"
#include "core/services/IndicatorServices.h"
#include "analysis/ui/PriceOverlaySlots.h"
#include "core/services/Services.h"

namespace vx {

TProgramIndicators::TProgramIndicators() {
  TIndicatorServices& s = indicators_;
  s.PaneAnalysisFromXml = [](const std::string& name, IAnalysisView& view,
                             const pugi::xml_node& element,
                             IAnalysisPane* pane) -> std::unique_ptr<TVxAnalysis> {
    return CreatePaneAnalysisFromXml(name, view, element, pane);
  };
  s.IsIndicator = [](const TVxAnalysis& a) {
    return dynamic_cast<const TTiAnalysis*>(&a) != nullptr;
  };
  // An analysis that is no histogram answers false, whatever the number.
  s.ShowsHistogram = [](const TVxAnalysis& a, int number) {
    const auto* h = dynamic_cast<const THistogramAnalysis*>(&a);
    return h && h->ShowsNumber(number);
  };
  s.StoredHistogram = [](IAnalysisView& view, IAnalysisPane* pane,
                         int number) -> std::unique_ptr<TVxAnalysis> {
    return std::make_unique<THistogramAnalysis>(view, pane, number);
  };
  s.HistogramFromGrid = [](IAnalysisView& view, IAnalysisPane* pane, const IScoreGrid& grid,
                           int reportType, int number) -> std::unique_ptr<TVxAnalysis> {
    return THistogramAnalysis::CreateFromGrid(view, pane, grid, reportType, number);
  };
  s.ReloadHistogram = [](TVxAnalysis& a, const IScoreGrid& grid, int number,
                        const std::string& name) {
    auto* h = dynamic_cast<THistogramAnalysis*>(&a);
    if (!h) return;
    // A negative number stands for a grid that isn't saved: it is reloaded without a number, and
    // the name is ignored.
    if (number < 0) {
      h->ReloadUnsavedFromGrid(grid);
      return;
    }
    h->ReloadFromGrid(grid, number);
    // An empty name leaves the caption name as ReloadFromGrid left it.
    if (!name.empty()) h->SetCaptionName(name);
  };
  s.IndicatorDialog = [](const std::string& name, IIndicatorWindow& window, IIndicatorPane& pane,
                         QWidget* owner) { return ShowIndicatorDialog(name, window, pane, owner); };
  s.OverlayDialog = [](const std::string& name, TVxChartBox* box, QWidget* owner) {
    return ShowOverlayDialog(name, box, owner);
  };
  s.OverlayFromXml = &OverlayFromXml;
}

// The services receive addresses of this object's members, not copies, so it must outlive their
// use of the series and the table.
void TProgramIndicators::Provide(TServices& services) {
  services.ATRSeries = &atr_;
  services.RegressionFit = &vx::RegressionLine;
  services.Indicators = &indicators_;
}

}  // namespace vx
