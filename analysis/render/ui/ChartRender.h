// A chart of a root folder drawn into a file as the program's windows show it: the price pane
// with its axes (or alone, or as a print at a resolution), or the whole chart window as a
// picture, a printed page or a captured GIF, or one of the window's dialogs. The developer's and
// the tests' outside look at the panes (the program vxrender).
#pragma once

#include <QString>
#include <functional>
#include <string>

namespace vx {

class IChartSwingWindows;
class IFormulaStudies;
class TChartChildWindow;

struct TChartRenderOptions {
  std::string Root;
  int ChartNo = 0;
  // A ".pdf" prints the window, a ".gif" captures it; anything else is a PNG picture.
  QString Out;
  // The price pane's size; with Window the window's (1000x640 unless Sized).
  int Width = 800, Height = 500;
  bool Sized = false;
  int Bars = 0;      // the last N bars shown; all when 0
  int BarType = -1;  // the bar type of the display state; the chart's own when negative
  int Dpi = 0;       // a print at that resolution when above 0
  bool Grid = false;
  bool Axes = true;
  bool Window = false;
  std::string Objects;  // an XML file whose first "lineSet" element is read into the pane
  int Future = 0;       // future bars shown besides
  int Panes = 0;        // indicator panes shown first (with Window)
  bool WaveBands = false, TimeStudy = false, TopPanel = false, Indicators = false;
  std::string Dialog;   // "bars", "whatif", "autoupdate" or "gentick": that dialog is written
  std::string Formula;  // the bars where it is true are marked, as the formula study marks them
  // The swing studies' windows the chart window may open (with Window); none when null.
  IChartSwingWindows* SwingStudies = nullptr;
  // Runs on the opened chart window before it is written; false stops with 1 (the reason on
  // standard error).
  std::function<bool(TChartChildWindow&)> Prepare;
};

// Draws the chart and writes the file; 0 when written, 1 when the chart or the file failed (the
// reason on standard error). Studies answers the formula language's day studies. Needs the
// application object.
int RenderChart(const TChartRenderOptions& options, const IFormulaStudies& studies);

}  // namespace vx
