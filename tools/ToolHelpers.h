// Small helpers the drawing tools share: the pane's swings and tick size, trend lines placed at
// exact points, points moved by a scaled copy of a displacement, and the drag overlay of an
// object or of every member of a group.
#pragma once

#include <memory>

#include "objects/ChartPoint.h"

namespace vx {

class TLine;
class TObjectView;
class TPaneObjects;
class TSwingsManager;
class TTrend;

// The pane's swings manager; nullptr when the pane has none.
TSwingsManager* PaneSwings(const TPaneObjects& objects);
// The chart's price step (1 for price formats that name none).
float PaneTickSize(const TPaneObjects& objects);

// A trend line from A to B exactly as given (no snapping), solid unless told.
std::unique_ptr<TTrend> TrendBetween(TObjectView* view, const TChartPoint& a, const TChartPoint& b,
                                     int32_t color, uint8_t extension, int32_t width = 1,
                                     uint8_t penStyle = 0);
// A trend line parallel to Model through the point (its shape anchored there).
std::unique_ptr<TTrend> ParallelAt(const TLine& model, const TChartPoint& point, int32_t color,
                                   uint8_t extension, int32_t width = 1, uint8_t penStyle = 0);

// The point moved by Factor times the displacement; the displacement itself is left as it is.
TChartPoint Displaced(const TObjectView& view, const TChartPoint& point, const TDisplacement& d,
                      float factor = 1);

// The object is in (On) or out of the pane's drag overlay; for a group, each member.
void ShowInOverlay(TLine* object, bool on);

}  // namespace vx
