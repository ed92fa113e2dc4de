// Where each pane of a chart window goes on a printed page. The price pane takes what is left of
// the page rectangle once the columns right of it (price labels, the two study columns of a
// quarter inch each, the price axis), the time axis of a quarter inch below it and the indicator
// pane slots of three quarters of an inch below that are placed. Columns shown on screen keep
// their proportions: their widths scale by the printer's pixels per inch over the screen's.
#pragma once

#include <string>
#include <vector>

namespace vx {

struct TPrintRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TPrintRect&) const = default;
};

struct TPrintLayoutInput {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;  // the page rectangle, printer pixels
  int DpiX = 0, DpiY = 0;                         // the printer's pixels per inch
  int ScreenDpiX = 96;                            // the price pane's
  bool PriceAxisShown = true;
  int PriceAxisWidth = 0;  // screen pixels
  // The printed axis is at least this wide (printer pixels): the printer's unhinted text runs
  // wider than the screen's, and the labels would be cut at the page's edge.
  int PriceAxisMinWidth = 0;
  bool LabelColumnShown = false;
  int LabelColumnWidth = 0;  // screen pixels
  bool PrzShown = false, CppShown = false;
  bool TimeAxisShown = true;
  // The indicator pane slots the pane manager shows: 0 when hidden or none, 1 tabbed, else the
  // pane count.
  int PaneSlots = 0;
};

struct TPrintLayout {
  int Qx = 0, Qy = 0, Ph = 0;  // a quarter inch across and down, three quarters down
  int PriceAxisWidth = 0;      // g
  int LabelWidth = 0;          // lw
  int RightColumns = 0;        // s
  int TimeAxisHeight = 0;      // ta
  int PaneBottom = 0;          // cb
  int PaneRight = 0;           // cr
  TPrintRect PricePane, LabelColumn, Prz, Cpp, PriceAxis, TimeAxis;
  // The right end of the plot frame: past the label and study columns shown.
  int FrameRight = 0;
  // Top of the first indicator pane slot, below the time axis; each slot is Ph high.
  int SlotsTop = 0;
  std::vector<TPrintRect> Slots;
  // Where the bottom line goes: below the last slot.
  int BottomLineY = 0;
};

// round(screenPixels x printerDpi / screenDpi), halves to even.
int ScaleToPrinter(int screenPixels, int printerDpi, int screenDpi);

TPrintLayout PrintChartLayout(const TPrintLayoutInput& in);

// The plot's top and bottom on a page pageHeight high (0: not known) with room above for the top
// lines (above: their height and the gap to the plot) and below for the bottom line (below; 0
// when none is printed): margins near zero would put them off the printable page.
struct TPrintLinesRoom {
  int Top = 0, Bottom = 0;
};
TPrintLinesRoom PlotWithinPrintLines(int top, int bottom, int pageHeight, int above, int below);

// The line under the printed panes: "Swing file: " and the primary swing file's name when the
// pane has primary swings; then, when it shows study hits, "  -  " (after a swing file) and
// "Study: " with the study's name. Empty when neither: no line is printed.
std::string PrintBottomLine(bool primarySwings, const std::string& swingFile, bool studyHits,
                            const std::string& study);

}  // namespace vx
