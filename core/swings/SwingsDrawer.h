// The swings of a manager on the visible bars of its pane: which pivots are in view, the colour
// of each degree, and the zigzags drawn through the pane's scale.
#pragma once

#include <cstdint>

#include "core/swings/SwingsPane.h"

namespace vx {

class TSwingsManager;
struct TPivotRef;

class TSwingsDrawer {
 public:
  explicit TSwingsDrawer(TSwingsManager& manager) : m_(manager) {}

  int32_t GetFirstVisibleBar() const;
  int32_t GetLastVisibleBar() const;
  // The degree's pivots on the visible bars (outputs untouched for an invalid degree; an empty
  // range 1..0 for a degree without pivots near them). ExcludeLast leaves out the provisional
  // last pivot.
  void GetVisiblePivotRange(int32_t degree, bool excludeLast, int32_t& first, int32_t& last);
  void GetFirstVisibleReferencePivot(TPivotRef& ref);
  TSwingColor GetUpSwingColor(int32_t degree);
  TSwingColor GetDownSwingColor(int32_t degree);
  // The degree's zigzag: up swings (into a high) in UpColor, down swings in DownColor, with a
  // solid pen PenWidth wide (scaled to the target's resolution). Nothing without a pane, for an
  // invalid degree or while swings are hidden; pivots that cannot be placed break the line.
  void DrawDegree(vx::RenderContext& ctx, int32_t degree, int32_t penWidth, TSwingColor downColor,
                  TSwingColor upColor);
  // The primary and the reference degree (the reference twice as wide) and, when all degrees
  // are shown, every selected degree.
  void Draw(vx::RenderContext& ctx);

 private:
  TSwingsManager& m_;
};

}  // namespace vx
