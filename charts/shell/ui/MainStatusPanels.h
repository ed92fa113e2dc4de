#pragma once
// The main window's status bar: its panels, left to right, and what they show of the active
// chart's hot bar, its visible bars, its swing files or the marker's ratios, and its study; under
// them, while there are any, the feed's bars refused without a message box, or the records a live
// chart refused of its server.
#include <string>

#include "charts/shell/MainWindowRules.h"

namespace vx {

class TVexorMainForm;
class TVxChartBox;

class TMainStatusPanels {
 public:
  explicit TMainStatusPanels(TVexorMainForm& main) : main_(main) {}

  // The bar and its panels, made hidden (a chart shows them).
  void BuildStatusBar();
  // The values of a bar of the active chart; false without a chart.
  bool ShowBar(int bar);
  void ShowSwingFiles();
  void ShowStudyTitle();
  void SetPriceText(const std::string& text);
  void ShowVisibleBars(TVxChartBox& box);
  // A feed bar refused (Text: its message), told in a message box (InBox) or else on the line of
  // refusals under the panels, shown while it has a text.
  void ShowFeedRefusal(const std::string& text, bool inBox);
  // A live chart's text of the records of its server it refused, on the same line.
  void ShowLiveRefusal(const std::string& text);

 private:
  void ShowRefusalLine();

  TVexorMainForm& main_;
  TFeedRefusalPanel refusals_;
  int panelsHeight_ = 0;
};

}  // namespace vx
