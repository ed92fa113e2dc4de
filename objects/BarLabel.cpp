/*
 * Builds, measures, draws and stores a chart label made of text lines and an arrow towards one
 * bar. A label takes its side and price from the bar at its date; ComputeChanges then fills in the
 * differences from a preceding label, which must already hold its own price and date. LineTexts
 * turns those numbers into lines as Options asks, and both DrawLabel and DetailsText get their
 * text from it. Drawing on the screen also records AnchorRow, which HitTest compares with the
 * mouse row, and may widen the chart's margins to make room.
 */
#include "objects/BarLabel.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>

#include "core/text/ComUtils.h"
#include "core/text/XmlUtils.h"
#include "objects/ObjectAttributes.h"
#include "objects/ObjectTexts.h"
#include "objects/ObjectView.h"

namespace vx {

TBarLabel::TBarLabel(TObjectView* view) : TTime(view) {}

std::unique_ptr<TBarLabel> TBarLabel::CreateAt(TObjectView* view, const TChartPoint& point) {
  auto label = MakeAt<TBarLabel>(view, point);
  label->Color = clBlack;
  label->PenStyle = 0;
  // The side follows from where the point lies against the bar. With a high of 52 and ShowClose
  // off, a point at 50 gives a label below priced at the bar's low; a point at 52 or more gives
  // one above priced at the high.
  const TBarValues bar = view->BarAtDate(label->Point1.Date);
  label->LabelType = bar.High > point.Price ? ltBarLabelBelow : ltBarLabelAbove;
  if (label->Options.ShowClose)
    label->BarPrice = bar.Close;
  else
    label->BarPrice = label->LabelType == ltBarLabelAbove ? bar.High : bar.Low;
  return label;
}

std::unique_ptr<TBarLabel> TBarLabel::CreateAtHigh(TObjectView* view, const TChartPoint& point) {
  auto label = CreateAt(view, point);
  label->LabelType = ltBarLabelAbove;
  return label;
}

std::unique_ptr<TBarLabel> TBarLabel::CreateAtLow(TObjectView* view, const TChartPoint& point) {
  auto label = CreateAt(view, point);
  label->LabelType = ltBarLabelBelow;
  return label;
}

void TBarLabel::ComputeChanges(const TBarLabel* previous) {
  if (!previous) {
    NetChange = PercentChange = 0;
    CalendarDays = TradingDays = 0;
    return;
  }
  NetChange = BarPrice - previous->BarPrice;
  // The change is relative to the earlier price: from 50 to 55 the net change is 5 and the
  // percentage 10. The test avoids a division by zero.
  if (previous->BarPrice != 0) PercentChange = NetChange * 100 / previous->BarPrice;
  TradingDays = BarIndexOf(Point1.Date) - BarIndexOf(previous->Point1.Date);
  // The time of day is cut off before subtracting, so 45000.9 to 45001.1 counts as one calendar
  // day though less than five hours apart.
  CalendarDays = static_cast<int32_t>(std::trunc(Point1.Date) - std::trunc(previous->Point1.Date));
}

void TBarLabel::LineTexts(std::vector<std::string>& lines) const {
  auto price = [&](float v) { return View->FormatPrice(false, false, v); };
  if (Options.Date) lines.push_back(CutText(View->DateToText(Point1.Date), 31));
  if (Options.Price) {
    std::string t = price(BarPrice);
    if (Options.ShowClose) t += "C";
    if (Options.PriceChange) t += ", " + price(NetChange);
    lines.push_back(t);
  } else if (Options.PriceChange) {
    lines.push_back(price(NetChange));
  }
  // Net change per bar: 5 over 4 bars gives 1.25. Two labels on the same bar give 0 instead of a
  // division by zero.
  const double roc = TradingDays != 0 ? static_cast<double>(NetChange) / TradingDays : 0.0;
  if (Options.PercentChange) {
    std::string t = TrimBlanks(FixedText(PercentChange, 2, 7)) + "%";
    if (Options.ROC) t += ", " + TrimBlanks(FixedText(roc, 2, 7));
    lines.push_back(t);
  } else if (Options.ROC) {
    lines.push_back(TrimBlanks(FixedText(roc, 2, 7)));
  }
  if (Options.DeltaTD) {
    std::string t = std::to_string(TradingDays);
    // The periodicity picks the unit after the bar count. Only 'D' adds the calendar days here, as
    // in "5TB, 7CD"; an unknown periodicity leaves the bare number.
    switch (View->Periodicity()) {
      case 'A':
        t += " Yr";
        break;
      case 'D':
        t += "TB";
        if (Options.DeltaCD) t += ", " + std::to_string(CalendarDays) + "CD";
        break;
      case 'I':
        t += " Bars";
        break;
      case 'M':
        t += " Mn";
        break;
      case 'W':
        t += " Wk";
        break;
      default:
        break;
    }
    lines.push_back(t);
  } else if (Options.DeltaCD) {
    lines.push_back(std::to_string(CalendarDays) + "CD");
  }
  if (Options.SwingRatios) {
    // Both ratios start at zero, so a pane without swings still gets this line, showing zeros.
    double r1 = 0, r2 = 0;
    if (const IObjectSwings* swings = View->Swings())
      swings->GetLastSwingRatios(View->BarAtDate(Point1.Date).Number, r1, r2);
    lines.push_back(FixedText(r1, 3) + "r, " + FixedText(r2, 3) + "a");
  }
}

std::string TBarLabel::DetailsText() const {
  std::vector<std::string> lines;
  LineTexts(lines);
  // A label at the bottom is drawn from its lowest line upwards, so its first line stands last on
  // the screen; reversing gives the same reading order here.
  if (LabelType != ltBarLabelAbove) std::reverse(lines.begin(), lines.end());
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

void TBarLabel::Paint(RenderContext& ctx) {
  if (IsOutOfRange()) return;
  DrawnWidth = Selected ? 3 : Width;
  DrawLabel(ctx);
}

void TBarLabel::DrawLabel(RenderContext& ctx) {
  TCanvas& c = *ctx.Canvas;
  std::vector<std::string> lines;
  LineTexts(lines);
  TFontSaver savedFont(c.Font);
  TPenSaver savedPen(c.Pen);
  // The font goes in before its colour, which the assignment would otherwise replace, and before
  // TextHeight, which must measure the font actually drawn.
  c.Font = View->BarDateFont();
  c.Font.Color = Color;
  const int x = Pixels().X1;
  const int h = c.TextHeight("X");
  const bool above = LabelType == ltBarLabelAbove;
  // The text's offsets are screen pixels: on paper they grow with the resolution like the arrow.
  const int left = ScaledPixels(ctx, 16);
  int step, y;
  if (above) {
    step = h - 1;
    y = ctx.PlotTop + ScaledPixels(ctx, 3);
  } else {
    // Lines below the bars are stacked upwards. With h = 14 and unscaled pixels the step is -13,
    // so three lines start at 15, 28 and 41 pixels above the plot's bottom.
    step = 1 - h;
    y = ctx.PlotBottom() + step - ScaledPixels(ctx, 2);
  }
  for (const std::string& line : lines) {
    c.TextOut(x - left, y, line);
    y += step;
  }
  const int a8 = ScaledPixels(ctx, 8), a5 = ScaledPixels(ctx, 5), a3 = ScaledPixels(ctx, 3);
  int tip, wing;
  if (above) {
    tip = y + a8;
    wing = y + a5;
  } else {
    // The loop has moved y one step past the last line. Text hangs down from its y, so stepping
    // back puts the arrow's base at the top edge of the highest line: 41 above the bottom in the
    // example, with the tip at 49.
    y -= step;
    tip = y - a8;
    wing = y - a5;
  }
  // The mouse finds the label where the screen shows it: a print (or a capture) draws it on its
  // page without moving the anchor the hit test reads.
  if (!ctx.Printing) AnchorRow = y;
  c.Pen.Width = PenWidth(ctx, DrawnWidth);
  c.Pen.Color = Color;
  c.Pen.Mode = TPenMode::Copy;
  c.MoveTo(x, y);
  c.LineTo(x, tip);
  c.MoveTo(x - a3, wing);
  c.LineTo(x, tip);
  c.MoveTo(x + a3, wing);
  c.LineTo(x, tip);
  // Colours the point where the three strokes meet, whether or not LineTo includes its end pixel.
  c.SetPixel(x, tip, Color);
  if (ctx.Printing) return;
  // Room for the label above or below the bars, as long as the bars keep some plot height.
  TChartView& view = View->ChartView;
  const int height = View->ControlHeight();
  if (above) {
    // The margin only grows, and no further than leaves kMinBarLabelPlotHeight for the bars: a
    // control 400 high with a bottom margin of 30 caps it at 350. Invalidating only on growth
    // stops repaints from following one another once the room is there.
    const int wanted = std::min(tip + 3, height - kMinBarLabelPlotHeight - view.BottomMargin);
    if (view.TopMargin < wanted) {
      view.TopMargin = wanted;
      View->Invalidate();
    }
  } else {
    const int wanted =
        std::min(height - tip + 3, height - kMinBarLabelPlotHeight - view.TopMargin);
    if (view.BottomMargin < wanted) {
      view.BottomMargin = wanted;
      View->Invalidate();
    }
  }
}

// Hit at the drawn column and the arrow's base.
TLine* TBarLabel::HitTest(int x, int y, int& best) {
  // The larger of the two distances counts: 4 columns and 2 rows away scores 4. Best carries the
  // nearest distance so far between calls, and a tie keeps the earlier object.
  const int d = std::max(std::abs(Pixels().X1 - x), std::abs(y - AnchorRow));
  if (d >= best) return nullptr;
  best = d;
  return this;
}

void TBarLabel::WriteXmlAttributes(pugi::xml_node e) const {
  TTime::WriteXmlAttributes(e);
  SetAttrFloat(e, "barPrice", BarPrice);
  auto flag = [&](const char* name, bool v) { e.append_attribute(name) = BoolToIntStr(v).c_str(); };
  flag("showDate", Options.Date);
  flag("showPrice", Options.Price);
  flag("showPriceChange", Options.PriceChange);
  flag("showPercentChange", Options.PercentChange);
  flag("showDeltaTD", Options.DeltaTD);
  flag("showDeltaCD", Options.DeltaCD);
  flag("showClose", Options.ShowClose);
  flag("showROC", Options.ROC);
}

void TBarLabel::ReadXmlAttributes(const TObjectAttributes& a) {
  TTime::ReadXmlAttributes(a);
  // Starting from fresh options drops whatever the label held before reading.
  Options = TBarLabelOptions();
  BarPrice = a.Single("barPrice", 0);
  Options.Date = a.Switch("showDate", true);
  Options.Price = a.Switch("showPrice", true);
  Options.PriceChange = a.Switch("showPriceChange", true);
  Options.PercentChange = a.Switch("showPercentChange", true);
  Options.DeltaTD = a.Switch("showDeltaTD", true);
  Options.DeltaCD = a.Switch("showDeltaCD", true);
  Options.ShowClose = a.Switch("showClose", true);
  Options.ROC = a.Switch("showROC", true);
}

}  // namespace vx
