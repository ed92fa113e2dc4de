#pragma once
// The main window's status bar: its panels, left to right, and what they show of the active
// chart's hot bar, its visible bars, its swing files or the marker's ratios, and its study.
#include <string>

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

 private:
  TVexorMainForm& main_;
};

}  // namespace vx
