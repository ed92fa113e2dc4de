/*
 * Draws and hit-tests a square spanned by two chart points, together with the member lines it
 * holds as a line set. Painting goes from the members to the border and then the label, and a
 * square with a corner outside the chart's dates is skipped whole. Its alert asks for price and
 * time to lie within the square, whichever corner was set first.
 */
#include "objects/PriceTimeSquare.h"

#include <algorithm>
#include <pugixml.hpp>

#include "core/text/ComUtils.h"
#include "core/services/FormulaClauses.h"
#include "core/text/TextHelpers.h"
#include "objects/ObjectAttributes.h"
#include "objects/ObjectView.h"

namespace vx {

// A new square shows its border and label, whereas one read from XML without these attributes
// shows neither. The two points are left for the caller to set.
std::unique_ptr<TPTSqrLineSet> TPTSqrLineSet::Create(TObjectView* view, uint8_t ticks) {
  auto square = std::make_unique<TPTSqrLineSet>(view);
  square->Ticks = ticks;
  square->ShowLabel = true;
  square->DrawBorder = true;
  return square;
}

TPTSqrLineSet::Corners TPTSqrLineSet::PixelCorners() const {
  const TPointPixels& p = Pixels();
  return {p.X1, p.Y1, p.X2, p.Y2};
}

void TPTSqrLineSet::Paint(RenderContext& ctx) {
  // Comes before the members are painted, so they vanish along with the border.
  if (IsOutOfRange()) return;
  PaintMembers(ctx);
  DrawnWidth = Selected ? 3 : Width;
  const Corners k = PixelCorners();
  TCanvas& c = *ctx.Canvas;
  // The label sits outside the square next to point 1's corner: above it when point 1 is the
  // upper corner.
  const int labelY = k.y1 < k.y2 ? k.y1 - c.TextHeight("W") : k.y1;
  const bool labelShows = ShowLabel && TextMayShow(ctx, k.x1, labelY);
  // The text is built only when it may show, which spares the work for squares out of sight.
  const std::string label = labelShows ? CutText(DeltaText(Ticks != 0), 31) : std::string();
  TPenSaver saved(c.Pen);
  const TColor fontColor = c.Font.Color;
  c.Font.Color = clGray;
  c.Pen.Color = Color;
  c.Pen.Width = PenWidth(ctx, DrawnWidth);
  c.Pen.Mode = TPenMode::Copy;
  c.Pen.Style = TPenStyle::Solid;
  if (DrawBorder) {
    // The path starts and ends at point 1's column and point 2's row, so four strokes close the
    // square whichever way the points lie.
    c.MoveTo(k.x1, k.y2);
    c.LineTo(k.x1, k.y1);
    c.LineTo(k.x2, k.y1);
    c.LineTo(k.x2, k.y2);
    c.LineTo(k.x1, k.y2);
  }
  if (labelShows) c.TextOut(k.x1, labelY, label);
  c.Font.Color = fontColor;
}

TLine* TPTSqrLineSet::HitTest(int x, int y, int& best) {
  // A member nearer than best wins outright, even where one of the square's own sides is nearer
  // still.
  if (TLine* member = TLineSet::HitTest(x, y, best)) return member;
  const Corners k = PixelCorners();
  TLine* hit = nullptr;
  // A side counts only while the mouse is within its length. For a square from 10 to 50 both ways,
  // a mouse at (13, 20) and best 11, the left side hits at 3 and the others are farther. Deep
  // inside the square nothing is hit, so objects there stay reachable.
  auto side = [&](int d, bool beside) {
    if (beside && d < best) {
      best = d;
      hit = this;
    }
  };
  const bool besideRows = IsBetween(y, k.y1, k.y2), besideColumns = IsBetween(x, k.x1, k.x2);
  side(std::abs(x - k.x1), besideRows);
  side(std::abs(x - k.x2), besideRows);
  side(std::abs(y - k.y2), besideColumns);
  side(std::abs(y - k.y1), besideColumns);
  return hit;
}

bool TPTSqrLineSet::IsOutOfRange() const {
  const double first = FirstBarDate(), last = LastBarDate();
  auto inside = [&](double d) { return first <= d && d <= last; };
  // Both points must lie within the bars' dates; the first and last dates themselves count as
  // inside.
  return !(inside(Point1.Date) && inside(Point2.Date));
}

void TPTSqrLineSet::WriteXmlAttributes(pugi::xml_node e) const {
  TLineSet::WriteXmlAttributes(e);
  e.append_attribute("ticks") = std::to_string(Ticks).c_str();
  e.append_attribute("showLabel") = BoolToIntStr(ShowLabel).c_str();
  e.append_attribute("drawBorder") = BoolToIntStr(DrawBorder).c_str();
}

void TPTSqrLineSet::ReadXmlAttributes(const TObjectAttributes& a) {
  TLineSet::ReadXmlAttributes(a);
  Ticks = a.Byte("ticks", 0);
  ShowLabel = a.Switch("showLabel", false);
  DrawBorder = a.Switch("drawBorder", false);
}

std::string TPTSqrLineSet::AlertDescription() const {
  // Sorting prices and dates separately makes the text independent of the order of the points:
  // prices 110 and 100 read as 100<P<110.
  const float pl = std::min(Point1.Price, Point2.Price), ph = std::max(Point1.Price, Point2.Price);
  const double dl = std::min(Point1.Date, Point2.Date), dh = std::max(Point1.Date, Point2.Date);
  return "(" + View->FormatPrice(false, false, pl) + "<P<" + View->FormatPrice(false, false, ph) +
         ")" + "  (" + View->DateToText(dl) + "<T< " + View->DateToText(dh) + ")";
}

std::string TPTSqrLineSet::AlertFormula() const {
  const float pl = std::min(Point1.Price, Point2.Price), ph = std::max(Point1.Price, Point2.Price);
  const double dl = std::min(Point1.Date, Point2.Date), dh = std::max(Point1.Date, Point2.Date);
  // Uses the same sorted limits as the description, so the text shown and the condition tested
  // agree.
  return TimeAndPriceBetweenClause(View->IsIntraday(), View->PriceFormat(), dl, dh, pl, ph);
}

}  // namespace vx
