// Drawing of the swings managers' degrees as zigzags through the pane's scale.
#include <algorithm>
#include <exception>

#include "core/swings/SwingFile.h"
#include "core/swings/SwingsManager.h"
#include "core/settings/Vxrstate.h"

namespace vx {

namespace {

// The pivots worth drawing of a file in date order: from the last one before the first visible
// date to the first one after the last visible date, so the lines crossing the edges are drawn.
void NarrowToDates(const TPivotList& pivots, double firstDate, double lastDate, int32_t& first,
                   int32_t& last) {
  const auto begin = pivots.begin(), end = pivots.end();
  auto from = std::lower_bound(begin, end, firstDate,
                               [](const auto& p, double d) { return p->GetDate() < d; });
  auto to = std::upper_bound(begin, end, lastDate,
                             [](double d, const auto& p) { return d < p->GetDate(); });
  const int32_t lo = int32_t(from - begin);    // 1-based index of the pivot before
  const int32_t hi = int32_t(to - begin) + 1;  // 1-based index of the pivot after
  first = std::max(first, lo);
  last = std::min(last, hi);
}

}  // namespace

void TSwingsManager::DrawDegree(vx::RenderContext& ctx, int32_t degree, int32_t penWidth,
                                TSwingColor downColor, TSwingColor upColor) {
  if (!Pane || !ctx.Canvas || !IsValidDegree(degree)) return;
  if (State && !State->SwingsShown()) return;
  vx::TCanvas& canvas = *ctx.Canvas;
  const vx::TPen saved = canvas.Pen;
  try {
    canvas.Pen.Width = std::max(1, vx::ScaledPixels(ctx, penWidth));
    canvas.Pen.Style = vx::TPenStyle::Solid;
    int32_t first = GetFirstPivotIndex(degree), last = GetLastPivotIndex(degree);
    // Only the pivots around the visible bars: painting a long chart costs what is shown.
    if (const TSwings* file = DegreeFile(degree); file && Chart && Chart->GetTotalBarCount() > 0)
      NarrowToDates(file->Pivots(), ChartBar(GetFirstVisibleBar()).Date,
                    ChartBar(GetLastVisibleBar()).Date, first, last);
    bool drawing = false;
    for (int32_t i = first; i <= last; ++i) {
      try {
        TPivotRef ref;
        GetPivot(degree, i, ref);
        const double x = Pane->XOfPoint(ref.Bar.Date);
        if (i == first) {
          drawing = x != -1 && Pane->MoveToValue(canvas, x, ref.Price);
          continue;
        }
        canvas.Pen.Color = ref.IsHigh() ? upColor : downColor;  // a high ends an up swing
        if (x == -1)
          drawing = false;
        else if (drawing)
          Pane->LineToValue(canvas, x, ref.Price);
        else
          drawing = Pane->MoveToValue(canvas, x, ref.Price);
      } catch (const std::exception&) {
        drawing = false;  // the line breaks here and starts again at the next pivot
      }
    }
  } catch (const std::exception&) {
    // drawing never raises
  }
  canvas.Pen = saved;
}

void TSwingsManager::Draw(vx::RenderContext& ctx) {
  for (int32_t d = GetFirstDegree(); d <= GetLastDegree(); ++d)
    if (d == PrimaryDegree || d == ReferenceDegree || (ShowAllDegrees && IsDegreeSelected(d)))
      DrawDegree(ctx, d, d == ReferenceDegree ? 2 : 1, GetDownSwingColor(d), GetUpSwingColor(d));
}

}  // namespace vx
