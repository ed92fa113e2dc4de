// An indicator overlay of the price pane as the pane uses it: draw, recalculate, legend values at
// a bar, and whether it shows. The indicator analyses implement it.
#pragma once

#include "Canvas.h"

namespace vx {

class IPriceOverlay {
 public:
  virtual ~IPriceOverlay() = default;
  virtual void Draw(RenderContext& ctx) = 0;
  virtual void Recalculate() = 0;
  // Legend values of the bar, placed after the running offset, which grows by what was drawn.
  virtual void DrawLegendValues(int bar, RenderContext& ctx, int& offset) = 0;
  virtual bool IsShowing() const = 0;
};

// The five overlay slots in drawing order.
enum TOverlaySlot { osMovingAverage, osTrueRangeMA, osVexicMA, osMAPercent, osBollinger, osCount };

}  // namespace vx
