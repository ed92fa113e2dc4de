// The bars of a price pane as its display state draws them: OHLC, thick, coloured by period or
// by direction, candlesticks or a line through the closes, the study's hit marks over them and
// the grid lines behind them.
#pragma once

#include <optional>

#include "platform/canvas/Canvas.h"

namespace vx {

class TVxChartBox;
struct TPixelMap;

class TChartBarPainter {
 public:
  explicit TChartBarPainter(TVxChartBox& box) : box_(box) {}

  // The visible bars with the study's marks.
  void DrawBars(RenderContext& ctx);
  // One bar in the style of the display state. PenOverride is the hot bar's fuchsia; otherwise
  // the last real bar turns red while the chart carries a provisional bar.
  void DrawBar(RenderContext& ctx, int n, std::optional<TColor> penOverride);
  void DrawBar(RenderContext& ctx, const TPixelMap& map, int n, std::optional<TColor> penOverride);
  // The mark of a study's hit code at the bar's high or low.
  void DrawHitMark(RenderContext& ctx, int bar, int code);
  // Grid lines at the price axis's label values, from the step computation the axis uses.
  void DrawGrid(RenderContext& ctx);

 private:
  TVxChartBox& box_;
};

}  // namespace vx
