/*
 * Builds and moves chart geometry for the drawing tools and looks up pane values for them. The
 * line builders return lines that are neither drawn nor added to the pane, so the caller owns them
 * and decides when they appear. ShowInOverlay then puts such lines into the drag overlay or takes
 * them out.
 */
#include "tools/ToolHelpers.h"

#include <algorithm>

#include "core/chart/Charts.h"
#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/Trend.h"

namespace vx {

TSwingsManager* PaneSwings(const TPaneObjects& objects) {
  return objects.SwingsManagerSource ? objects.SwingsManagerSource() : nullptr;
}

// The chart's own step wins; the price format is consulted only when the pane has no chart.
float PaneTickSize(const TPaneObjects& objects) {
  if (const TChart* chart = objects.Chart()) return chart->GetTickSize();
  return TickSizeOfFormat(objects.PriceFormat());
}

std::unique_ptr<TTrend> TrendBetween(TObjectView* view, const TChartPoint& a, const TChartPoint& b,
                                     int32_t color, uint8_t extension, int32_t width,
                                     uint8_t penStyle) {
  auto t = std::make_unique<TTrend>(view);
  t->Point1 = a;
  t->Point2 = b;
  t->Color = color;
  t->Extension = extension;
  t->Width = width;
  t->PenStyle = penStyle;
  return t;
}

// Only the shape comes from the model: its colour, extension, width and pen are replaced by the
// arguments.
std::unique_ptr<TTrend> ParallelAt(const TLine& model, const TChartPoint& point, int32_t color,
                                   uint8_t extension, int32_t width, uint8_t penStyle) {
  auto t = TTrend::CreateLike(model, point);
  t->Color = color;
  t->Extension = extension;
  t->Width = width;
  t->PenStyle = penStyle;
  return t;
}

TChartPoint Displaced(const TObjectView& view, const TChartPoint& point, const TDisplacement& d,
                      float factor) {
  // Scaling works on a copy so that callers can reuse one displacement with several factors, such
  // as -1 for the opposite direction.
  TDisplacement scaled = TDisplacement::CreateCopy(d);
  if (factor != 1) scaled.Scale(factor);
  TSPointTool moved(view.Bars(), point);
  moved.Displace(scaled);
  return moved.Point;
}

// Safe to repeat with the same value, since DrawXor toggles and is called only when the current
// state differs. Groups recurse into their members, and a null object or one without a view is
// ignored.
void ShowInOverlay(TLine* object, bool on) {
  if (!object || !object->View) return;
  if (auto* set = dynamic_cast<TLineSet*>(object)) {
    for (int32_t i = 0; i < set->Count(); ++i) ShowInOverlay(set->GetItem(i), on);
    return;
  }
  auto* pane = dynamic_cast<TPaneObjects*>(object->View);
  if (!pane) return;
  const auto& overlay = pane->XorObjects();
  const bool shown = std::find(overlay.begin(), overlay.end(), object) != overlay.end();
  if (shown != on) object->DrawXor();
}

}  // namespace vx
