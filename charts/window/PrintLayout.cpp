/*
 * Computes the printed page's rectangles in printer pixels, and the room and text for the lines
 * around the plot. Fixed sizes come from the printer's resolution and screen widths are scaled to
 * it; what they leave over becomes the price pane. Rectangles hold right and bottom edges, not
 * widths and heights.
 */
#include "charts/window/PrintLayout.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {
// Under the default rounding mode a half goes to the even neighbour: at 150 dpi a quarter inch is
// 37.5 and gives 38, three quarters are 112.5 and give 112.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

int ScaleToPrinter(int screenPixels, int printerDpi, int screenDpi) {
  if (screenDpi <= 0) return screenPixels;
  // The cast comes first so that the product is formed in double and cannot overflow int.
  return RoundEven(static_cast<double>(screenPixels) * printerDpi / screenDpi);
}

TPrintLayout PrintChartLayout(const TPrintLayoutInput& in) {
  TPrintLayout l;
  l.Qx = RoundEven(in.DpiX * 0.25);
  l.Qy = RoundEven(in.DpiY * 0.25);
  l.Ph = RoundEven(in.DpiY * 0.75);
  l.PriceAxisWidth =
      in.PriceAxisShown
          ? std::max(ScaleToPrinter(in.PriceAxisWidth, in.DpiX, in.ScreenDpiX), in.PriceAxisMinWidth)
          : 0;
  l.LabelWidth =
      in.LabelColumnShown ? ScaleToPrinter(in.LabelColumnWidth, in.DpiX, in.ScreenDpiX) : 0;
  l.RightColumns = l.PriceAxisWidth + l.LabelWidth + (in.PrzShown ? l.Qx : 0) +
                   (in.CppShown ? l.Qx : 0);
  l.TimeAxisHeight = in.TimeAxisShown ? l.Qy : 0;
  const int slots = in.PaneSlots > 0 ? in.PaneSlots : 0;
  // With a bottom of 3000 at 300 dpi, a time axis of 75 and two slots of 225, the price pane ends
  // at 2475.
  l.PaneBottom = in.Bottom - l.TimeAxisHeight - l.Ph * slots;
  l.PaneRight = in.Right - l.RightColumns;

  const int t = in.Top, cb = l.PaneBottom, cr = l.PaneRight;
  l.PricePane = {in.Left, t, cr, cb};
  int x = cr;
  if (in.LabelColumnShown) {
    l.LabelColumn = {x, t, x + l.LabelWidth, cb};
    x += l.LabelWidth;
  }
  if (in.PrzShown) {
    l.Prz = {x, t, x + l.Qx, cb};
    x += l.Qx;
  }
  if (in.CppShown) {
    l.Cpp = {x, t, x + l.Qx, cb};
    x += l.Qx;
  }
  // Taken before the price axis is placed, so the axis lies outside the frame.
  l.FrameRight = x;
  if (in.PriceAxisShown) l.PriceAxis = {x, t, x + l.PriceAxisWidth, cb};
  l.TimeAxis = {in.Left, cb, cr, cb + l.TimeAxisHeight};
  l.SlotsTop = cb + l.TimeAxisHeight;
  int y = l.SlotsTop;
  for (int i = 0; i < slots; ++i, y += l.Ph) l.Slots.push_back({in.Left, y, cr, y + l.Ph});
  l.BottomLineY = y;
  return l;
}

TPrintLinesRoom PlotWithinPrintLines(int top, int bottom, int pageHeight, int above,
                                     int below) {
  TPrintLinesRoom r{std::max(top, above), bottom};
  if (pageHeight > 0 && below > 0) r.Bottom = std::min(bottom, pageHeight - below);
  // On a page too short for both margins the plot shrinks to zero height instead of turning upside
  // down.
  r.Bottom = std::max(r.Bottom, r.Top);
  return r;
}

std::string PrintBottomLine(bool primarySwings, const std::string& swingFile, bool studyHits,
                            const std::string& study) {
  std::string line;
  if (primarySwings) line = "Swing file: " + swingFile;
  if (studyHits) {
    if (!line.empty()) line += "  -  ";
    line += "Study: " + study;
  }
  return line;
}

}  // namespace vx
