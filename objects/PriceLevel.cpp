/*
 * Creates, draws, labels, hit-tests and saves horizontal price levels, and words their alerts. A
 * level is a trend line of which point 1 alone fixes the price and the starting date. LabelType
 * steers much of the rest: it picks the label's wording and the bar value an alert compares with.
 * LevelValue, UsePercent, UseClose and EndOfWave only add detail to some of the labels.
 */
#include "objects/PriceLevel.h"

#include <cmath>
#include <pugixml.hpp>

#include "core/text/ComUtils.h"
#include "core/services/FormulaClauses.h"
#include "core/text/XmlUtils.h"
#include "objects/ObjectAttributes.h"
#include "objects/ObjectTexts.h"
#include "objects/ObjectView.h"

namespace vx {

// Shared by the three creators. A trend made at the same point supplies the inherited settings
// through CopyTo, and the values fixed for a level are then set over them, so the copy has to come
// first.
template <class T>
std::unique_ptr<T> TPrice::MakeAt(TObjectView* view, const TChartPoint& point) {
  auto trend = TTrend::CreateAt(view, point);
  auto p = std::make_unique<T>(view);
  trend->CopyTo(*p);
  // Set again after the copy so that the level lies exactly at the given point, whatever point the
  // trend settled on.
  p->Point1 = point;
  p->Color = clBlack;
  p->PenStyle = 0;
  p->Extension = 1;
  p->LabelType = 1;
  p->EndOfWave = 0;
  return p;
}

std::unique_ptr<TPrice> TPrice::CreateAt(TObjectView* view, const TChartPoint& point) {
  return MakeAt<TPrice>(view, point);
}

std::unique_ptr<TLastDayProjectionPrice> TLastDayProjectionPrice::CreateAt(
    TObjectView* view, const TChartPoint& point) {
  return MakeAt<TLastDayProjectionPrice>(view, point);
}

std::unique_ptr<TPreviousDayLevelsPrice> TPreviousDayLevelsPrice::CreateAt(
    TObjectView* view, const TChartPoint& point) {
  return MakeAt<TPreviousDayLevelsPrice>(view, point);
}

std::string TPrice::LabelText() const {
  const std::string p = CutText(View->FormatPrice(false, false, Point1.Price), 31);
  // A lambda, so the date is turned into text only for the label types that show it.
  auto date = [&] { return CutText(View->DateToText(Point1.Date), 31); };
  std::string text;
  switch (LabelType) {
    case 1:
      text = " " + p;
      break;
    case 2:
      text = " C " + p + " " + date();
      break;
    case 3:
      text = " H " + p + " " + date();
      break;
    case 4:
      text = " L " + p + " " + date();
      break;
    case 43:
      text = " O " + p + " " + date();
      break;
    case 14: {
      // One decimal, dropped when it is zero: 50 gives "50.0" and then "50", while 61.8 stays as
      // it is.
      std::string r = FixedText(LevelValue, 1);
      const size_t cut = r.find(".0");
      if (cut != std::string::npos) r.erase(cut);
      text = " " + p + ",  " + r;
      break;
    }
    case 15:
      text = " " + p + ",  " + TrimBlanks(FixedText(LevelValue, 3, 6)) + "%";
      break;
    case 17:
    case 19:
    case 21:
    case 34:
    case 35:
    case 36:
    case 37: {
      const char* kind = LabelType == 17   ? " App"
                         : LabelType == 19 ? " Exp"
                         : LabelType == 21 ? " Ret"
                         : LabelType == 34 ? " LLexp"
                         : LabelType == 35 ? " LHexp"
                         : LabelType == 36 ? " HLexp"
                                           : " HHexp";
      // With price text "100", type 21, UsePercent set, value 0.618 and wave 3, the label grows
      // from "100 Ret" to "100 Ret%", then "100 Ret% 0.618", and ends as "W3 100 Ret% 0.618". The
      // blank before the number comes from padding it to six characters.
      text = p + kind;
      if (UsePercent) text += "%";
      if (UseClose) text += "C";
      text += FixedText(LevelValue, 3, 6);
      static const char* const kWaves[] = {"", "W1 ", "W2 ", "W3 ", "W4 ", "W5 ", "WC "};
      // The range check keeps the index inside the table; a new wave needs both a table entry and
      // a higher kLastWave.
      if (EndOfWave >= 1 && EndOfWave <= kLastWave) text = kWaves[EndOfWave] + text;
      break;
    }
    case 22:
      text = " H " + p;
      break;
    case 23:
      text = " L " + p;
      break;
    case 24:
      text = " O " + p;
      break;
    case 25:
      text = " C " + p;
      break;
    case 26:
      text = " PH " + p;
      break;
    case 27:
      text = " PL " + p;
      break;
    case 28:
      text = " PO " + p;
      break;
    case 29:
      text = " PC " + p;
      break;
    case 39:
      text = " S1 " + p;
      break;
    case 40:
      text = " R1 " + p;
      break;
    case 41:
      text = " S2 " + p;
      break;
    case 42:
      text = " R2 " + p;
      break;
    case 30:
    case 31: {
      // The count is rounded to a whole number. Values that are not finite, or reach 2e9 in size,
      // show as "0", which also keeps the cast to an integer within range.
      const double v = std::nearbyint(static_cast<double>(LevelValue));
      const std::string count = std::isfinite(v) && std::fabs(v) < 2e9
                                    ? std::to_string(static_cast<long long>(v))
                                    : std::string("0");
      text = count + (LabelType == 30 ? "BH " : "BL ") + p;
      break;
    }
    default:
      text = "   ";
      break;
  }
  return CutText(text, 63);
}

void TPrice::Draw(RenderContext& ctx) {
  // A level dated after the last visible date is not drawn; one dated before the first visible
  // date starts at the plot's left edge.
  if (View->LastVisibleDate() < Point1.Date) return;
  const int x = View->FirstVisibleDate() > Point1.Date ? ctx.PlotLeft : Pixels().X1;
  const int y = Pixels().Y1;
  ctx.Canvas->MoveTo(x, y);
  ctx.Canvas->LineTo(ctx.PlotRight(), y);
}

void TPrice::DrawPriceLabel(RenderContext& ctx, int x, int) { DrawPriceLabelAt(ctx, x, Pixels().Y1); }

void TPrice::DrawPriceLabelAt(RenderContext& ctx, int x, int row) {
  TCanvas& c = *ctx.Canvas;
  // The pen saver restores only the pen, so the font colour is kept and put back by hand.
  const TColor fontColor = c.Font.Color;
  const int y = Pixels().Y1;
  {
    TPenSaver saved(c.Pen);
    c.Pen.Color = Color;
    c.Font.Color = Color;
    c.Pen.Width = PenWidth(ctx, DrawnWidth);
    c.Pen.Mode = TPenMode::Copy;
    c.MoveTo(x, y);
    c.LineTo(x + 4, row);
    const int h = c.TextHeight("X");
    // Half the text height is taken off to centre the text on the row: for row 100 and height 13
    // it starts at 94.
    c.TextOut(x + 8, row - h / 2, LabelText());
  }
  c.Font.Color = fontColor;
}

TLine* TPrice::HitTest(int x, int y, int& best) {
  const TPointPixels& p = Pixels();
  // The line has no right end, so only the part left of its start is ruled out; beyond that the
  // vertical distance alone counts.
  if (x < p.X1) return nullptr;
  const int d = std::abs(p.Y1 - y);
  // On a tie the object found earlier keeps the hit.
  if (d >= best) return nullptr;
  best = d;
  return this;
}

// Signed difference in rows; the point's date plays no part.
int32_t TPrice::PixelOffsetTo(const TChartPoint& point) const {
  return View->PriceToRow(point.Price) - View->PriceToRow(Point1.Price);
}

void TPrice::WriteXmlAttributes(pugi::xml_node e) const {
  TTrend::WriteXmlAttributes(e);
  e.append_attribute("endOfWave") = std::to_string(EndOfWave).c_str();
  e.append_attribute("usePercent") = BoolToIntStr(UsePercent).c_str();
  e.append_attribute("useClose") = BoolToIntStr(UseClose).c_str();
  SetAttrFloat(e, "value", LevelValue);
}

void TPrice::ReadXmlAttributes(const TObjectAttributes& a) {
  TTrend::ReadXmlAttributes(a);
  // A wave past wave C would label the level as no wave.
  EndOfWave = a.Byte("endOfWave", 1, kLastWave);
  UsePercent = a.Switch("usePercent", false);
  UseClose = a.Switch("useClose", false);
  LevelValue = a.Single("value", 0);
}

float TPrice::AlertValue(std::string& name) const {
  // The last real bar, not the last of all bars, which may include bars without prices yet.
  const TBarValues last = View->Bar(View->RealBarCount());
  if (LabelType == 3) {
    name = "high";
    return last.High;
  }
  if (LabelType == 4) {
    name = "low";
    return last.Low;
  }
  name = "close";
  return last.Close;
}

std::string TPrice::AlertDescription() const {
  std::string name;
  const float v = AlertValue(name);
  // A level above the current value reads as a rise: price 105 against a close of 100 gives "close
  // > " and the price. An equal price gives " < ".
  return name + (Point1.Price > v ? " > " : " < ") + View->FormatPrice(false, false, Point1.Price);
}

// The formula tests the close also for high and low levels.
std::string TPrice::AlertFormula() const {
  std::string name;
  // Only the value is used here, not the name; taking the direction from the same comparison as
  // the description keeps the two signs alike.
  const float v = AlertValue(name);
  return BarPriceClause("close") + CompareClause(Point1.Price > v ? " > " : " < ") +
         PriceClause(View->PriceFormat(), Point1.Price);
}

}  // namespace vx
