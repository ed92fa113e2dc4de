/*
 * Builds, draws, hit-tests and stores vertical marks at a date, and turns them into time alerts.
 * LabelTexts picks two texts by label type, and the label's span, its drawing and the details text
 * are all derived from that pair. Drawing and hit testing share one test for marks that fill the
 * plot's height, so what is clickable matches what is drawn. The group has to set LabelLane before
 * the label is painted, since the lane decides the label's row.
 */
#include "objects/TimeLine.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

#include "core/text/ComUtils.h"
#include "core/services/FormulaClauses.h"
#include "core/text/XmlUtils.h"
#include "objects/ObjectAttributes.h"
#include "objects/ObjectTexts.h"
#include "objects/ObjectView.h"

namespace vx {

std::string PointDateText(const TChartPoint& point, const TObjectView& view) {
  return view.DateToText(point.Date);
}

std::string PointShortDateText(const TChartPoint& point, const TObjectView& view) {
  std::string t = PointDateText(point, view);
  // Only a digit in the last place but one marks a year, so "5Jan" stays whole. The size test
  // comes first because the index would wrap around on a shorter text.
  if (view.Periodicity() == 'D' && t.size() >= 2 && t[t.size() - 2] >= '0' &&
      t[t.size() - 2] <= '9')
    t.erase(t.size() - 2);
  return t;
}

std::unique_ptr<TTime> TTime::CreateAt(TObjectView* view, const TChartPoint& point) {
  return MakeAt<TTime>(view, point);
}

bool TTime::UsesVirtualBars() const {
  switch (LabelType) {
    case 10:
    case 12:
    case 13:
    case 32:
    case 33:
    case 38:
      return true;
    default:
      return false;
  }
}

// The date is point 2's, cut to 31 characters. Blanks stand for a text the type does not have;
// LabelSpan and DetailsText trim them and treat them as absent. View must be set.
std::pair<std::string, std::string> TTime::LabelTexts() const {
  const std::string d2 = CutText(PointDateText(Point2, *View), 31);
  const std::string blanks = "   ";
  switch (LabelType) {
    case 5:
      return {d2, blanks};
    case 8:
      return {d2, "ATP"};
    case 9:
      return {d2, "TCR"};
    case 10:
      return {FixedText(Value, 3, 5), d2};
    case 11:
      return {FixedText(Value, 3, 5), blanks};
    case 12:
      return {FixedText(Value, 0, 3) + "CD", d2};
    case 13: {
      const char p = View->Periodicity();
      // Any periodicity other than the four tested here falls through to "TB".
      const char* unit = p == 'A'   ? " Yr"
                         : p == 'I' ? " Bars"
                         : p == 'M' ? " Mn"
                         : p == 'W' ? " Wk"
                                    : "TB";
      return {FixedText(Value, 0, 3) + unit, d2};
    }
    case 32:
      return {FixedText(Value, 3, 5), PointShortDateText(Point2, *View)};
    case 38:
      return {d2, Text};
    default:
      return {blanks, blanks};
  }
}

std::string TTime::DetailsText() const {
  const auto [upper, lower] = LabelTexts();
  std::string text = TrimBlanks(upper);
  const std::string l = TrimBlanks(lower);
  if (!l.empty()) {
    if (!text.empty()) text += "\n";
    text += l;
  }
  return text;
}

namespace {

// Both points at one price (the time-line tool puts them at the click's) leave the line no
// length of its own: it marks its date over the plot's whole height. A tick keeps its length.
bool MarksWholeHeight(const TTime& t) {
  return t.Extension != 3 && t.Point1.Price == t.Point2.Price;
}

}  // namespace

void TTime::Draw(RenderContext& ctx) {
  const int x = Pixels().X1;
  int yEnd = Pixels().Y2;
  int yStart = Pixels().Y1;
  // A tick ends at point 2 and comes from point 1's side: with point 2 on row 200 and t = 6, it
  // starts at 194 if point 1 has the higher price, otherwise at 206.
  if (Extension == 3) {
    const int t = ScaledPixels(ctx, 6);
    yStart = Point1.Price > Point2.Price ? yEnd - t : yEnd + t;
  } else if (Extension == 2 || MarksWholeHeight(*this)) {
    yStart = ctx.PlotTop;
    yEnd = ctx.PlotBottom();
  }
  ctx.Canvas->MoveTo(x, yStart);
  ctx.Canvas->LineTo(x, yEnd);
}

void TTime::Paint(RenderContext& ctx) {
  if (IsOutOfRange()) return;
  TLine::Paint(ctx);
  DrawLabel(ctx);
}

// The width is that of the wider text in the canvas's current font. With the right edge at 500, a
// label 60 wide on a line at column 480 would span 470 to 530 and is moved to 439 to 499.
std::optional<std::pair<int, int>> TTime::LabelSpan(const RenderContext& ctx) const {
  const auto [upper, lower] = LabelTexts();
  if (TrimBlanks(upper).empty() && TrimBlanks(lower).empty()) return std::nullopt;
  const TCanvas& c = *ctx.Canvas;
  const int width = std::max(c.TextWidth(upper), c.TextWidth(lower));
  int x = Pixels().X2 - 10;
  // A label that would run past the plot's right edge (onto the price axis) is moved left,
  // as long as its line stands on the plot.
  if (x + width > ctx.PlotRight() && Pixels().X2 < ctx.PlotRight())
    x = std::max(ctx.PlotLeft, ctx.PlotRight() - width - 1);
  return std::pair{x, x + width};
}

void TTime::DrawLabel(RenderContext& ctx) {
  TCanvas& c = *ctx.Canvas;
  const std::optional<std::pair<int, int>> span = LabelSpan(ctx);
  const int x = span ? span->first : Pixels().X2 - 10;
  const int h = c.TextHeight("0");
  // With h = 12 a lane is 25 rows, so lane 2 puts the label 50 rows further from the line's end:
  // upwards when point 2 has the higher price, downwards otherwise.
  const int away = LabelLane * (2 * h + 1);
  const int y = Point2.Price > Point1.Price ? Pixels().Y2 - away : Pixels().Y2 + away;
  // Skipped only when neither of the two outer rows may show, so a partly visible label is still
  // drawn.
  if (!TextMayShow(ctx, x, y - 2 * h) && !TextMayShow(ctx, x, y + h)) return;
  const auto [upper, lower] = LabelTexts();
  const TColor fontColor = c.Font.Color;
  c.Font.Color = Color;
  // The first text of the pair stays next to the line's end on both sides, so above the line the
  // second one is drawn over it.
  if (Point2.Price > Point1.Price) {
    c.TextOut(x, y - 2 * h + 3, lower);
    c.TextOut(x, y - h, upper);
  } else {
    c.TextOut(x, y + 2, upper);
    c.TextOut(x, y + h - 1, lower);
  }
  c.Font.Color = fontColor;
}

// Hit at the column the mark is drawn at (the date's own column in calendar-days mode), between
// its two prices; a mark of one price anywhere along the plot.
TLine* TTime::HitTest(int x, int y, int& best) {
  const TPointPixels& p = Pixels();
  // The incoming best also serves as the slack in rows: with best = 5 and ends on rows 100 and
  // 200, rows 95 to 205 pass.
  if (!MarksWholeHeight(*this) &&
      (y < std::min(p.Y1, p.Y2) - best || y > std::max(p.Y1, p.Y2) + best))
    return nullptr;
  const int d = std::abs(p.X1 - x);
  if (d >= best) return nullptr;
  best = d;
  return this;
}

int32_t TTime::PixelOffsetTo(const TChartPoint& point) const {
  return View->ColumnOf(point.Date) - View->ColumnOf(Point1.Date);
}

// Both dates move together to keep the mark vertical; point 1 keeps its price while point 2 takes
// the new one.
void TTime::MoveAnchorTo(const TChartPoint& point) {
  Point1.Date = Point2.Date = point.Date;
  Point2.Price = point.Price;
}

void TTime::WriteXmlAttributes(pugi::xml_node e) const {
  TTrend::WriteXmlAttributes(e);
  SetAttrFloat(e, "value", Value);
}

void TTime::ReadXmlAttributes(const TObjectAttributes& a) {
  TTrend::ReadXmlAttributes(a);
  // A document without the attribute gives a value of 1, not 0.
  Value = a.Single("value", 1);
}

std::string TTime::AlertDescription() const { return "time >" + View->DateToText(Point1.Date); }

std::string TTime::AlertFormula() const {
  const bool intraday = View->IsIntraday();
  // The same intraday flag goes to both clauses, so the two sides of the comparison are built for
  // the same kind of chart.
  return FixedTimeTypeClause(intraday) + CompareClause(">") + TimeClause(intraday, Point1.Date);
}

}  // namespace vx
