// The chart windows of the workspace as the windows of the studies reach them (the end-of-wave
// scan, the comparison of two swings): the open ones, the active price pane, a chart brought to
// the front or opened by its number. The main window's workspace manager implements it.
#pragma once

#include <vector>

namespace vx {

class TChart;
class TChartChildWindow;
class TVxChartBox;

class IOpenCharts {
 public:
  virtual ~IOpenCharts() = default;
  // The chart windows of the workspace, in child-window order.
  virtual std::vector<TChartChildWindow*> ChartWindows() const = 0;
  // The price pane of the active chart window; nullptr when there is none.
  virtual TVxChartBox* ActiveChartBox() const = 0;
  // Every chart window whose price pane shows the chart comes to the front.
  virtual void BringChartToFront(const TChart* chart) = 0;
  // The chart of that number in a new window, with the automatic swings of Degree as its primary
  // swings (0: none); false when it could not be opened (the reason was shown).
  virtual bool OpenChartNumber(int chartNumber, int degree) = 0;
};

}  // namespace vx
