#include "core/swings/SwingsDrawer.h"

#include <algorithm>
#include <exception>

#include "core/settings/Vxrstate.h"
#include "core/swings/SwingFile.h"
#include "core/swings/SwingsManager.h"

namespace vx {

namespace {

// Fixed colours of the degrees that are neither primary nor reference.
TSwingColor FixedDegreeColor(int32_t degree) {
  switch (degree) {
    case 1:
      return 0x808080;  // grey
    case 2:
      return 0x800000;  // navy
    case 3:
      return 0x000080;  // maroon
    case 4:
      return 0x00FF00;  // lime
    case 5:
      return 0xFF00FF;  // fuchsia
    case 6:
      return 0x800080;  // purple
    default:
      return 0;  // black
  }
}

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

int32_t TSwingsDrawer::GetFirstVisibleBar() const {
  return m_.Pane ? m_.Pane->FirstVisibleBar() : 1;
}

int32_t TSwingsDrawer::GetLastVisibleBar() const { return m_.Pane ? m_.Pane->LastVisibleBar() : 1; }

void TSwingsDrawer::GetVisiblePivotRange(int32_t degree, bool excludeLast, int32_t& first,
                                         int32_t& last) {
  if (!m_.IsValidDegree(degree)) return;
  const int32_t firstBar = GetFirstVisibleBar(), lastBar = GetLastVisibleBar();
  first = m_.Pivots().NearestPivotIndex(degree, m_.ChartBar(firstBar));
  last = m_.Pivots().NearestPivotIndex(degree, m_.ChartBar(lastBar));
  if (first == 0 || last == 0) {
    first = 1;
    last = 0;
    return;
  }
  // Several pivots may stand on one bar (the days of a week, on a chart of weeks): they share
  // its date, and the nearest is the first of them. The range takes every pivot of its first
  // and last bars, none of the bars around them.
  const int32_t lastIndex = m_.GetLastPivotIndex(degree);
  const auto barOf = [&](int32_t index) {
    TPivotRef ref;
    m_.GetPivot(degree, index, ref);
    return ref.BarNo;
  };
  while (first <= lastIndex && barOf(first) < firstBar) ++first;
  while (last < lastIndex && barOf(last + 1) <= lastBar) ++last;
  while (last >= first && barOf(last) > lastBar) --last;
  if (excludeLast && last == lastIndex) --last;
}

void TSwingsDrawer::GetFirstVisibleReferencePivot(TPivotRef& ref) {
  int32_t first = 0, last = 0;
  GetVisiblePivotRange(m_.ReferenceDegree, true, first, last);
  if (m_.HasReference() && m_.Pivots().IsValidPivotIndex(m_.ReferenceDegree, first))
    m_.Pivots().GetReferencePivot(first, ref);
}

TSwingColor TSwingsDrawer::GetUpSwingColor(int32_t degree) {
  if (!m_.Pane) return 0;
  if (degree == m_.PrimaryDegree) return m_.Pane->SwingUpColor();
  return GetDownSwingColor(degree);
}

TSwingColor TSwingsDrawer::GetDownSwingColor(int32_t degree) {
  if (!m_.Pane) return 0;
  if (degree == m_.PrimaryDegree) return m_.Pane->SwingDownColor();
  if (degree == m_.ReferenceDegree) return m_.Pane->ReferenceSwingColor();
  return FixedDegreeColor(degree);
}

void TSwingsDrawer::DrawDegree(vx::RenderContext& ctx, int32_t degree, int32_t penWidth,
                               TSwingColor downColor, TSwingColor upColor) {
  if (!m_.Pane || !ctx.Canvas || !m_.IsValidDegree(degree)) return;
  if (m_.State && !m_.State->SwingsShown()) return;
  vx::TCanvas& canvas = *ctx.Canvas;
  const vx::TPen saved = canvas.Pen;
  try {
    canvas.Pen.Width = std::max(1, vx::ScaledPixels(ctx, penWidth));
    canvas.Pen.Style = vx::TPenStyle::Solid;
    int32_t first = m_.GetFirstPivotIndex(degree), last = m_.GetLastPivotIndex(degree);
    // Only the pivots around the visible bars: painting a long chart costs what is shown.
    if (const TSwings* file = m_.DegreeFile(degree);
        file && m_.Chart && m_.Chart->GetTotalBarCount() > 0)
      NarrowToDates(file->Pivots(), m_.ChartBar(GetFirstVisibleBar()).Date,
                    m_.ChartBar(GetLastVisibleBar()).Date, first, last);
    bool drawing = false;
    for (int32_t i = first; i <= last; ++i) {
      try {
        TPivotRef ref;
        m_.GetPivot(degree, i, ref);
        const double x = m_.Pane->XOfPoint(ref.Bar.Date);
        if (i == first) {
          drawing = x != -1 && m_.Pane->MoveToValue(canvas, x, ref.Price);
          continue;
        }
        canvas.Pen.Color = ref.IsHigh() ? upColor : downColor;  // a high ends an up swing
        if (x == -1)
          drawing = false;
        else if (drawing)
          m_.Pane->LineToValue(canvas, x, ref.Price);
        else
          drawing = m_.Pane->MoveToValue(canvas, x, ref.Price);
      } catch (const std::exception&) {
        drawing = false;  // the line breaks here and starts again at the next pivot
      }
    }
  } catch (const std::exception&) {
    // drawing never raises
  }
  canvas.Pen = saved;
}

void TSwingsDrawer::Draw(vx::RenderContext& ctx) {
  for (int32_t d = m_.GetFirstDegree(); d <= m_.GetLastDegree(); ++d)
    if (d == m_.PrimaryDegree || d == m_.ReferenceDegree ||
        (m_.ShowAllDegrees && m_.IsDegreeSelected(d)))
      DrawDegree(ctx, d, d == m_.ReferenceDegree ? 2 : 1, GetDownSwingColor(d), GetUpSwingColor(d));
}

}  // namespace vx
