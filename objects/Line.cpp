/*
 * Holds the common behaviour of objects set by two chart points: creation, copying, XML, painting,
 * moving and conversion to pixels. Paint checks the range, prepares the pen and calls Draw, which
 * is empty here, as are the label and hit-test methods. Points are kept as dates and prices, and
 * Pixels converts them through the View when needed, caching the result. Changes made while a line
 * is being dragged out must erase the XOR image before the points change and draw it again
 * afterwards.
 */
#include "objects/Line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <pugixml.hpp>

#include "core/text/ComUtils.h"
#include "core/text/XmlUtils.h"
#include "objects/ObjectAttributes.h"
#include "objects/ObjectView.h"

namespace vx {

namespace {
// The date an element without "time1" or "time2" stands at: 1/1/2000.
constexpr double kDefaultObjectDate = 36526.0;
// The last pen style (5 clear) and the last extension (5 an arrow head) a line knows.
constexpr uint8_t kLastPenStyle = 5;
constexpr uint8_t kLastExtension = 5;
}  // namespace

// A number past the last known style must not be cast to the enumeration, so it falls back to
// solid.
TPenStyle PenStyleOf(uint8_t style) {
  return style <= kLastPenStyle ? static_cast<TPenStyle>(style) : TPenStyle::Solid;
}

bool TextMayShow(const RenderContext& ctx, int x, int y) {
  TCanvas& c = *ctx.Canvas;
  if (x >= ctx.PlotRight() || y >= ctx.PlotBottom()) return false;
  const int h = c.TextHeight("W");
  if (y + h <= ctx.PlotTop) return false;
  // The text itself is unknown here, so 64 letters W stand for its greatest expected width. The
  // answer is only that it may show: text starting left of the plot passes if that width would
  // reach in.
  return x + 64 * c.TextWidth("W") > ctx.PlotLeft;
}

int PenWidth(const RenderContext& ctx, int32_t width) {
  // Clamped before scaling, so a negative or huge stored width cannot reach the pen.
  return ScaledPixels(ctx, std::clamp(width, 0, 100));
}

TLine::TLine(TObjectView* view) : View(view) {}

std::unique_ptr<TLine> TLine::CreateAt(TObjectView* view, const TChartPoint& point) {
  auto line = std::make_unique<TLine>(view);
  line->Point1 = line->Point2 = point;
  line->Width = 0;
  return line;
}

std::unique_ptr<TLine> TLine::CreateLike(const TLine& other, const TChartPoint& point) {
  // Only the other line's direction and length are taken over; colour, style and text are not.
  auto line = CreateAt(other.View, point);
  line->CopyVectorFrom(other, point);
  return line;
}

TLine::~TLine() {
  // The view must still exist at this point unless View is null.
  if (View) View->ForgetXor(*this);
}

void TLine::Draw(RenderContext&) {}
void TLine::DrawPriceLabel(RenderContext&, int, int) {}
void TLine::DrawLabel(RenderContext&) {}
TLine* TLine::HitTest(int, int, int&) { return nullptr; }

// The attribute names must match those in ReadXmlAttributes, which replaces a missing one by its
// default.
void TLine::WriteXmlAttributes(pugi::xml_node e) const {
  e.append_attribute("width") = std::to_string(Width).c_str();
  e.append_attribute("color") = std::to_string(Color).c_str();
  e.append_attribute("penStyle") = std::to_string(PenStyle).c_str();
  e.append_attribute("extension") = std::to_string(Extension).c_str();
  e.append_attribute("labelType") = std::to_string(LabelType).c_str();
  e.append_attribute("text") = Text.c_str();
  SetAttrDateTime(e, "time1", Point1.Date);
  SetAttrFloat(e, "price1", Point1.Price);
  SetAttrDateTime(e, "time2", Point2.Date);
  SetAttrFloat(e, "price2", Point2.Price);
}

void TLine::ReadXmlAttributes(const TObjectAttributes& a) {
  Width = a.Whole("width", 1);
  Color = a.Whole("color", 0);
  // A style past the last would draw solid, an extension past the last as none.
  PenStyle = a.Byte("penStyle", 0, kLastPenStyle);
  Extension = a.Byte("extension", 1, kLastExtension);
  LabelType = a.Byte("labelType", 1);
  Text = a.Text("text", "");
  Point1.Date = a.Date("time1", kDefaultObjectDate);
  Point1.Price = a.Single("price1", 0);
  Point2.Date = a.Date("time2", kDefaultObjectDate);
  Point2.Price = a.Single("price2", 0);
  Selected = false;
}

void TLine::CopyTo(TLine& dest) const {
  dest.Point1 = Point1;
  dest.Point2 = Point2;
  dest.Color = Color;
  dest.PenStyle = PenStyle;
  dest.DrawAsBox = DrawAsBox;
  dest.Extension = Extension;
  dest.LabelType = LabelType;
  dest.Text = Text;
  dest.Width = Width;
}

// Returns null when creating or copying throws, so a caller has to test the result.
std::unique_ptr<TLine> TLine::Clone() const {
  try {
    auto copy = std::make_unique<TLine>(View);
    CopyTo(*copy);
    return copy;
  } catch (...) {
    return nullptr;
  }
}

void TLine::PreparePen(RenderContext& ctx) {
  TCanvas& c = *ctx.Canvas;
  c.Pen.Color = Color;
  c.Pen.Mode = TPenMode::Copy;
  c.Pen.Style = PenStyleOf(PenStyle);
  // Selection shows as a width of 3, while Width keeps the line's own value.
  DrawnWidth = Selected ? 3 : Width;
  c.Pen.Width = PenWidth(ctx, DrawnWidth);
}

void TLine::Paint(RenderContext& ctx) {
  if (IsOutOfRange()) return;
  TPenSaver saved(ctx.Canvas->Pen);
  PreparePen(ctx);
  Draw(ctx);
}

void TLine::PlaceLike(const TLine& other, const TChartPoint& point) {
  // XOR drawing removes an image only when repeated at the same place, so the erasing needs the
  // old points.
  EraseXor();
  CopyVectorFrom(other, point);
  DrawXor();
}

void TLine::SetPoint2(const TChartPoint& point) {
  EraseXor();
  Point2 = point;
  DrawXor();
}

void TLine::DrawXor() {
  if (View) View->ToggleXor(*this);
}

bool TLine::IsOutOfRange() const {
  const double first = FirstBarDate();
  const double last = UsesVirtualBars() ? LastBarDate() : LastRealBarDate();
  auto inside = [&](double d) { return first <= d && d <= last; };
  // One end outside is enough to leave the whole object unpainted. Types using virtual bars may
  // reach beyond the last real bar, up to the last bar of all.
  return !(inside(Point1.Date) && inside(Point2.Date));
}

void TLine::MoveByPixels(int dx, int dy) {
  if (!View) return;
  const double dateDelta = (View->DateOfColumn(205) - View->DateOfColumn(200)) * dx;
  const double priceDelta =
      (static_cast<double>(View->RowToPrice(200)) - View->RowToPrice(205)) * dy;
  Offset(static_cast<float>(dateDelta), static_cast<float>(priceDelta));
}

void TLine::WriteXml(pugi::xml_node parent) const {
  WriteXmlAttributes(parent.append_child(XmlTag()));
}

void TLine::ReadXmlAtDepth(const pugi::xml_node& element, int) {
  ReadXmlAttributes(TObjectAttributes(element));
}

void TLine::Offset(float dateDelta, float priceDelta) {
  Point1.Date += dateDelta;
  Point2.Date += dateDelta;
  Point1.Price += priceDelta;
  Point2.Price += priceDelta;
}

// Without a view these look-ups give 0, which makes the range in IsOutOfRange run from 0 to 0.
int32_t TLine::BarIndexOf(double date) const { return View ? View->BarIndexOf(date) : 0; }
int32_t TLine::ColumnOf(double date) const { return View ? View->ColumnOf(date) : 0; }
int32_t TLine::RealBarCount() const { return View ? View->RealBarCount() : 0; }
int32_t TLine::TotalBarCount() const { return View ? View->TotalBarCount() : 0; }
double TLine::FirstBarDate() const { return View ? View->FirstBarDate() : 0; }
double TLine::LastRealBarDate() const { return View ? View->LastRealBarDate() : 0; }
double TLine::LastBarDate() const { return View ? View->LastBarDate() : 0; }

// Puts the first end at the point and gives the second the same vector as the other line: days on
// a calendar axis, otherwise bars. It needs a view. The prices are copied to locals because the
// end may have to be shortened first.
void TLine::CopyVectorFrom(const TLine& other, const TChartPoint& point) {
  Point1 = point;
  TChartPoint a = other.Point1, b = other.Point2;
  if (View->IsCalendarDays()) {
    Point2.Date = Point1.Date + (b.Date - a.Date);
  } else {
    const int d = BarIndexOf(b.Date) - BarIndexOf(a.Date);
    const int anchor = BarIndexOf(Point1.Date);
    int t = anchor + d;
    const int total = TotalBarCount();
    if (t > total) {
      // Past the last bar the end moves along the line A-B to where it reaches the last bar.
      const double r = static_cast<double>(total - anchor) / d;
      if (View->IsLogScale() && a.Price > 0 && b.Price > 0)
        b.Price = static_cast<float>(std::pow(a.Price, 1 - r) * std::pow(b.Price, r));
      else
        b.Price = static_cast<float>((1 - r) * a.Price + r * b.Price);
      t = total;
    }
    Point2.Date = View->Bar(t).Date;
  }
  if (View->IsLogScale()) {
    // A log scale keeps the ratio instead of the difference: 100 to 110 copied to a start of 50
    // ends at 55. A zero start price gives no finite result, and the line then becomes level.
    const double p = static_cast<double>(Point1.Price) * b.Price / a.Price;
    Point2.Price = std::isfinite(p) ? static_cast<float>(p) : Point1.Price;
  } else {
    Point2.Price = b.Price - a.Price + Point1.Price;
  }
}

std::string TLine::DeltaText(bool ticks) const {
  std::string time;
  if (View->IsCalendarDays()) {
    // Calendar days are rounded to the nearest whole number, so 45000.2 to 45002.9 reads 3.
    const double days =
        static_cast<double>(static_cast<float>(Point2.Date)) - static_cast<float>(Point1.Date);
    time = std::to_string(static_cast<long long>(std::nearbyint(days)));
  } else {
    time = std::to_string(BarIndexOf(Point2.Date) - BarIndexOf(Point1.Date));
  }
  std::string price = CutText(View->FormatPrice(false, ticks, PriceChange()), 31);
  // Blanks are dropped from the price except with fine fractions, where they stay as formatted.
  if (!View->IsFineFraction()) price.erase(std::remove(price.begin(), price.end(), ' '), price.end());
  return CutText(CutText(time, 31) + ", " + price, 64);
}

const TPointPixels& TLine::Pixels() const {
  // The cached pixels hold while the view's generation and both points are unchanged. Generation 0
  // never matches, so they are then worked out on each call. The reference returned is to the
  // cache itself, and a later call may overwrite what it shows.
  const uint64_t generation = View ? View->Generation() : 0;
  if (generation != 0 && generation == pixelsGeneration_ && Point1 == pixelsPoint1_ &&
      Point2 == pixelsPoint2_)
    return pixels_;
  TPointPixels& p = pixels_;
  if (View) {
    p.X1F = View->ColumnOfF(Point1.Date);
    p.X2F = View->ColumnOfF(Point2.Date);
    p.X1 = View->ColumnOf(Point1.Date);
    // Equal dates share a column, which saves the second look-up for vertical objects.
    p.X2 = Point2.Date == Point1.Date ? p.X1 : View->ColumnOf(Point2.Date);
    p.Y1F = View->PriceToRowF(Point1.Price);
    p.Y2F = View->PriceToRowF(Point2.Price);
    p.Y1 = View->PriceToRow(Point1.Price);
    p.Y2 = View->PriceToRow(Point2.Price);
  }
  pixelsGeneration_ = generation;
  pixelsPoint1_ = Point1;
  pixelsPoint2_ = Point2;
  return p;
}

void TLine::Select() {
  Selected = true;
  if (View) View->Invalidate();
}

void TLine::Deselect() {
  Selected = false;
  if (View) View->Invalidate();
}

}  // namespace vx
