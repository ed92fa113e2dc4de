/*
 * Divides the client area in one pass: width and height of the price pane are settled first, then
 * a running x places the columns from left to right.
 */
#include "charts/window/PaneLayout.h"

namespace vx {

TPaneLayout ArrangePanes(const TPaneLayoutInput& in, const TIndicatorLayout& indicators) {
  TPaneLayout out;
  const int top = in.TopPanelShown ? in.TopPanelHeight : 0;
  const int w = in.ClientWidth - in.PriceAxisWidth -
                (in.LabelColumnShown ? in.LabelColumnWidth : 0) -
                (in.PrzShown ? kPrzColumnWidth : 0) - (in.CppShown ? kCppColumnWidth : 0);
  int h = in.ClientHeight - top - kTimeAxisHeight;
  // The callback gets the height before its own share is taken: with 500 free and 120 answered,
  // 380 is left for pane and columns.
  if (indicators) h -= indicators(h, w, in.ClientHeight);
  out.IndicatorBottom = in.ClientHeight;
  out.Pane = {0, top, w, h};
  out.TimeAxis = {0, top + h, w, kTimeAxisHeight};
  int x = w;
  out.LabelColumn = {x, top, in.LabelColumnWidth, h};
  // A hidden column still gets a rectangle, but x stays put, so the next column starts at the same
  // place.
  if (in.LabelColumnShown) x += in.LabelColumnWidth;
  out.Prz = {x, top, kPrzColumnWidth, h};
  if (in.PrzShown) x += kPrzColumnWidth;
  out.Cpp = {x, top, kCppColumnWidth, h};
  if (in.CppShown) x += kCppColumnWidth;
  out.PriceAxis = {x, top, in.PriceAxisWidth, h};
  return out;
}

}  // namespace vx
