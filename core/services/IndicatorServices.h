// What the chart windows use of the technical indicators without depending on them: the analyses
// of the time-study panes and the price-pane overlays made from their elements, the histogram of
// a report, and the option dialogs. The program hands the indicators' own functions down with its
// services (TProgramIndicators); windows without them (tests of the windows alone) make no
// indicator: a pane read from a workspace stays empty, a dialog opens nowhere.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/studies/AnalysisPanes.h"

class QWidget;

namespace pugi {
class xml_node;
}

namespace vx {

class IPriceOverlay;
class TVxChartBox;
struct TServices;

struct TIndicatorServices {
  // The analysis of a "timeStudies" child by its element name (the pane indicators and
  // "histogram"; "storchRsi" is the VX Oscillator); nullptr for a name of none. Throws when the
  // making fails (an unreadable histogram table).
  std::function<std::unique_ptr<TVxAnalysis>(const std::string& name, IAnalysisView& view,
                                             const pugi::xml_node& element, IAnalysisPane* pane)>
      PaneAnalysisFromXml;
  // An indicator analysis (the histogram is one; the rhythm-zone report is not).
  std::function<bool(const TVxAnalysis&)> IsIndicator;
  // The analysis is a histogram showing that histogram number.
  std::function<bool(const TVxAnalysis&, int histogramNumber)> ShowsHistogram;
  // A histogram pane's analysis of a stored histogram (HISTGRMS.cds and HstScors.cds). Throws
  // when the tables cannot be read.
  std::function<std::unique_ptr<TVxAnalysis>(IAnalysisView& view, IAnalysisPane* pane,
                                             int histogramNumber)>
      StoredHistogram;
  // A histogram pane's analysis over a report's score grid.
  std::function<std::unique_ptr<TVxAnalysis>(IAnalysisView& view, IAnalysisPane* pane,
                                             const IScoreGrid& grid, int reportType,
                                             int histogramNumber)>
      HistogramFromGrid;
  // A histogram analysis takes a report's scores in place of its own: saved under the number,
  // that number and, with a name, the caption of that name; unsaved (number -1), no number and
  // the report code alone as the caption.
  std::function<void(TVxAnalysis& histogram, const IScoreGrid& grid, int histogramNumber,
                     const std::string& name)>
      ReloadHistogram;
  // The option dialog of a pane indicator's element name, set up for the window and the pane and
  // shown modally; the dialog's result.
  std::function<int(const std::string& name, IIndicatorWindow& window, IIndicatorPane& pane,
                    QWidget* owner)>
      IndicatorDialog;
  // The option dialog of an overlay's element name on the price pane (none: the settings alone),
  // shown modally; the dialog's result.
  std::function<int(const std::string& name, TVxChartBox* box, QWidget* owner)> OverlayDialog;
  // The overlay of an "indicators" child over the price pane; nullptr for a name of none.
  std::function<std::unique_ptr<IPriceOverlay>(const std::string& name, TVxChartBox& box,
                                               const pugi::xml_node& element)>
      OverlayFromXml;
};

// The indicators of Services; a set of empty members (no indicator made, no dialog opened) when
// it has none.
const TIndicatorServices& IndicatorsOf(const TServices& services);

}  // namespace vx
