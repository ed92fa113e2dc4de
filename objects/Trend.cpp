/*
 * Implements the sloped line between two chart points, which time lines, regression lines and
 * channel bands also start from. The factories set points and style; drawing and hit testing then
 * work from one pixel geometry, with Extension deciding how far the line reaches beyond its ends.
 * Price offsets use the slope per date unit, while alerts use the slope per bar, so the two are
 * not interchangeable.
 */
#include "objects/Trend.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/services/FormulaClauses.h"
#include "objects/ObjectTexts.h"
#include "objects/ObjectView.h"

namespace vx {

namespace {

// The value must fit an int, so callers bound or clip large values first.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

TChartPoint SnapToBar(const TChartPoint& point, const TObjectView& view, int weight) {
  const TBarValues bar = view.BarAtDate(point.Date);
  // Between high and low only the close attracts. With high 110, low 100, close 106, a span of 50
  // and weight 4, the tolerance is 2: 111 snaps to 110 and 105 to 106, but 109 stays, being 3 from
  // the close.
  float candidate = bar.Close;
  if (point.Price >= bar.High)
    candidate = bar.High;
  else if (point.Price <= bar.Low)
    candidate = bar.Low;
  // In singles, as the drawing tools snap their points (one rule for both).
  const float tolerance = std::fabs(view.ValueSpan()) * static_cast<float>(weight) / 100.0f;
  TChartPoint p = point;
  if (std::fabs(point.Price - candidate) < tolerance) p.Price = candidate;
  return p;
}

// Distance to the endless line through the point; limiting it to the ends is left to HitTest. It
// is measured along the axis of the smaller change, which keeps the slope at most 1 in size. From
// (0,0) with dx 100 and dy 50, the line is at row 20 in column 40, so a click on row 23 gives 3.
int TrendHitDistance(int x1, int y1, double dx, double dy, int x, int y) {
  if (dx == 0) return std::abs(x - x1);
  if (dy == 0) return std::abs(y - y1);
  double d;
  if (std::fabs(dx) > std::fabs(dy)) {
    const float m = static_cast<float>(dy / dx);
    d = std::fabs(y - (x * static_cast<double>(m) + (y1 - x1 * static_cast<double>(m))));
  } else {
    const float m = static_cast<float>(dx / dy);
    d = std::fabs(x - (y * static_cast<double>(m) + (x1 - y1 * static_cast<double>(m))));
  }
  // Far off the line the distance only has to lose against any tolerance.
  return d < 1e9 ? Round(d) : 1000000000;
}

std::unique_ptr<TTrend> TTrend::CreateAt(TObjectView* view, const TChartPoint& point) {
  auto t = std::make_unique<TTrend>(view);
  t->Point1 = t->Point2 = point;
  t->Color = clRed;
  t->PenStyle = 0;
  t->Width = 1;
  // Only point 1 snaps; point 2 keeps the price passed in. A null view means no snapping.
  if (view && view->UseSnap()) t->Point1 = SnapToBar(point, *view, view->SnapWeight);
  t->Extension = 1;
  return t;
}

std::unique_ptr<TTrend> TTrend::CreateLike(const TLine& other, const TChartPoint& point) {
  auto t = std::make_unique<TTrend>(other.View);
  t->Point1 = t->Point2 = point;
  t->CopyVectorFrom(other, point);
  // Set after the vector is copied, so the new line starts with this style; callers such as the
  // band builder then apply their own colour and extension.
  t->Color = clRed;
  t->PenStyle = 0;
  t->Width = 1;
  return t;
}

void TTrend::CopyTo(TLine& dest) const {
  TLine::CopyTo(dest);
  auto* trend = dynamic_cast<TTrend*>(&dest);
  // Where asserts are compiled out, another kind of line still receives the base fields, just not
  // Value.
  assert(trend && "a trend line copies into trend lines only");
  if (trend) trend->Value = Value;
}

std::unique_ptr<TLine> TTrend::Clone() const {
  // A failed copy comes back as null instead of an exception, so the caller has to test the
  // result.
  try {
    auto copy = std::make_unique<TTrend>(View);
    CopyTo(*copy);
    return copy;
  } catch (...) {
    return nullptr;
  }
}

TTrend::Geometry TTrend::PixelGeometry() const {
  // dx and dy come from the separate F coordinates, not from the integer ends, so x1 == x2 and dx
  // == 0 are different tests.
  const TPointPixels& p = Pixels();
  return {p.X1, p.Y1, p.X2, p.Y2, p.X2F - p.X1F, p.Y2F - p.Y1F};
}

void TTrend::Draw(RenderContext& ctx) {
  TCanvas& c = *ctx.Canvas;
  TPenSaver saved(c.Pen);
  const Geometry g = PixelGeometry();
  if (DrawAsBox) {
    const TBrush brush = c.Brush;
    c.Pen.Color = clSilver;
    c.Brush.Style = TBrushStyle::Clear;
    c.Rectangle(g.x1, g.y1, g.x2, g.y2);
    c.Brush = brush;
    return;
  }
  c.Pen.Width = PenWidth(ctx, DrawnWidth);
  double x1 = g.x1, y1 = g.y1, x2 = g.x2, y2 = g.y2;
  const double left = ctx.PlotLeft, right = ctx.PlotRight();
  // A vertical line is never extended, which also keeps dx out of the division as zero. For
  // (100,200) to (200,150) the slope is -0.5 and cc is 250, so with the right edge at 500 the line
  // ends on row 0.
  if (g.dx != 0 && (Extension == 1 || Extension == 2)) {
    if (g.dy == 0) {
      if (Extension == 2) x1 = left;
      x2 = right;
      y2 = y1;
    } else {
      const float m = static_cast<float>(g.dy / g.dx);
      const float cc = static_cast<float>(g.y1 - g.x1 * static_cast<double>(m));
      if (Extension == 2) {
        x1 = left;
        y1 = left * static_cast<double>(m) + cc;
      }
      x2 = right;
      y2 = right * static_cast<double>(m) + cc;
    }
    // Clipped in double: a nearly vertical line would extend far past any integer row.
    const double margin = 2 + c.Pen.Width;
    if (!ClipSegment(x1, y1, x2, y2, left - margin, ctx.PlotTop - margin, right + margin,
                     ctx.PlotBottom() + margin))
      return;
  }
  const int ix1 = Round(x1), iy1 = Round(y1), ix2 = Round(x2), iy2 = Round(y2);
  c.MoveTo(ix1, iy1);
  c.LineTo(ix2, iy2);
  if (Extension == 5) {
    const double lx = ix2 - ix1, ly = iy2 - iy1, len = std::hypot(lx, ly);
    // A line without length has no direction and gets no head. For a rightward line ending at
    // (100,50), with back 13 and side 5, the two strokes start at (87,55) and (87,45).
    if (len > 0) {
      const double ux = lx / len, uy = ly / len;
      const double back = ScaledPixels(ctx, 13), side = ScaledPixels(ctx, 5);
      const double bx = ix2 - ux * back, by = iy2 - uy * back;
      c.MoveTo(Round(bx - uy * side), Round(by + ux * side));
      c.LineTo(ix2, iy2);
      c.MoveTo(Round(bx + uy * side), Round(by - ux * side));
      c.LineTo(ix2, iy2);
    }
  }
}

TLine* TTrend::HitTest(int x, int y, int& best) {
  const Geometry g = PixelGeometry();
  const int d = TrendHitDistance(g.x1, g.y1, g.dx, g.dy, x, y);
  // Here d also becomes the slack past the ends: for columns 100 to 200 and d = 3, a plain line
  // accepts 97 to 203, Extension 1 accepts 97 onwards and Extension 2 any column. A miss leaves
  // best untouched.
  if (d >= best) return nullptr;
  if (g.x1 == g.x2) {
    if (y < std::min(g.y1, g.y2) - d || y > std::max(g.y1, g.y2) + d) return nullptr;
  } else {
    if (Extension != 2 && x < std::min(g.x1, g.x2) - d) return nullptr;
    if (Extension != 1 && Extension != 2 && x > std::max(g.x1, g.x2) + d) return nullptr;
  }
  best = d;
  return this;
}

// Positive when the point lies above the line at its own date. From price 100 at date 10 to 110 at
// date 20, the line is at 105 on date 15, so a point at 108 gives 3. Equal dates or a non-finite
// result give 0.
float TTrend::PriceOffsetOf(const TChartPoint& point) const {
  const double span = Point2.Date - Point1.Date;
  if (span == 0) return 0;
  const double slope = (static_cast<double>(Point2.Price) - Point1.Price) / span;
  const double v = point.Price - (Point1.Price + (point.Date - Point1.Date) * slope);
  return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
}

// Two dates on one bar would leave the slope per bar undefined: no alert then.
bool TTrend::CanMakeAlert() const {
  return Point1.Date != Point2.Date && BarIndexOf(Point1.Date) != BarIndexOf(Point2.Date);
}

std::string TTrend::AlertFormula() const {
  if (!CanMakeAlert()) return {};
  // CanMakeAlert has ruled out equal bars, so a - b is not zero.
  const int a = BarIndexOf(Point2.Date), b = BarIndexOf(Point1.Date);
  const double s = (static_cast<double>(Point2.Price) - Point1.Price) / (a - b);
  const int last = RealBarCount();
  // The line's value at the last real bar decides which way the alert looks. With bars 10 and 20
  // at 100 and 110, s is 1 and bar 25 has level 115; a close of 112 gives ">", so the alert waits
  // for the close to cross over.
  const double level = s * (last - a) + Point2.Price;
  const char* op = View->Bar(last).Close > level ? "<" : ">";
  const std::string body = "(" + FixedText(Point2.Price, 7) + "+(" + FixedText(s, 7) +
                           " * (BarNumber(dt()) - BarNumber(" +
                           FormatClauseDate(View->IsIntraday(), Point2.Date) + "))))";
  return BarPriceClause("close") + CompareClause(op) + FixedTextClause(body, "trendline");
}

std::unique_ptr<TRegression> TRegression::CreateAt(TObjectView* view, const TChartPoint& point) {
  auto trend = TTrend::CreateAt(view, point);
  auto r = std::make_unique<TRegression>(view);
  trend->CopyTo(*r);
  // Puts the given point back in place of the one TTrend::CreateAt may have snapped.
  r->Point1 = point;
  r->Point2 = r->Point1;
  r->Point2.Date = r->Point1.Date + (view ? view->XSpan() : 0);
  r->Color = clSilver;
  r->PenStyle = 0;
  r->Extension = 1;
  r->LabelType = 1;
  return r;
}

}  // namespace vx
