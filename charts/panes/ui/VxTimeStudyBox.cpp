/*
 * Draws one analysis on a value scale of its own under the price pane's bars, with legend, time
 * band and frame. Each render fits the scale first, because the analysis asks the pane for its
 * rows while it draws. State changes take one of two routes: those that alter the picture call
 * InvalidateContent, those that only alter the cross-hair or a followed legend call
 * UpdateOverlays. The legend moves between picture and overlay depending on legendBar_, and
 * PaintContents, PaintOverlays and ShowValuesAtBar must agree on that rule.
 */
#include "charts/panes/ui/VxTimeStudyBox.h"

#include <cmath>
#include <pugixml.hpp>

#include "charts/panes/ui/VxChartBox.h"
#include "core/chart/Charts.h"
#include "core/text/FileValues.h"

namespace vx {

TVxTimeStudyBox::TVxTimeStudyBox(QWidget* parent) : TVxTimeBox(parent) { PaneFont.Size = 8; }

// The analysis goes first, while the pane's callbacks and scale still exist; left to member order,
// the callbacks declared after it would be destroyed before it.
TVxTimeStudyBox::~TVxTimeStudyBox() { Analysis.reset(); }

// Ownership passes to the caller and Analysis is left null, which the painting code accepts: the
// pane then shows the fixed scale and no legend.
std::unique_ptr<TVxAnalysis> TVxTimeStudyBox::TakeAnalysis() {
  InvalidateContent();
  return std::move(Analysis);
}

void TVxTimeStudyBox::SetAnalysis(std::unique_ptr<TVxAnalysis> analysis) {
  Analysis = std::move(analysis);
  InvalidateContent();
}

// Neither the pane's list nor its cursor callbacks are touched, and linked_ stays null, so the
// base destructor has nothing to undo.
void TVxTimeStudyBox::LinkTo(TVxChartBox& box) {
  SetChartBox(&box);
  UseColors(box.ChartBackground, box.Foreground);
}

// d is the value of one pixel row once 6 rows are set aside. With height 106 and range 0 to 100, d
// = 1, PaneTop = 103 and PaneSpan = 106, so ValueToRow puts 100 at row 2 and 0 at row 102 of the
// plot. A plot of 6 rows or fewer, or a reversed range, ends with span 0, for which ValueToRow
// gives no row.
void TVxTimeStudyBox::SetValueRange(double low, double high) {
  if (high - low == 0) {
    low = 0;
    high = 100;
  }
  const int h = PlotHeight();
  double d = h - 6 != 0 ? (high - low) / (h - 6) : 0;
  if (!std::isfinite(d) || d < 0) d = 0;
  // The plot top is added by ValueToRow, so a print lands in the pane's rectangle.
  PaneTop = static_cast<float>(high + 3 * d);
  PaneSpan = static_cast<float>(d * h);
}

// The fixed scale is set before the analysis is asked, so a failed query does not leave the
// previous range in force. The result depends on PlotHeight, so it has to be computed again for
// each render target.
void TVxTimeStudyBox::UpdateScale() {
  PaneTop = 105.0f;
  PaneSpan = 210.0f;
  TVxChartBox* box = ChartBox();
  if (!Analysis || !box) return;
  float high = 0, low = 0;
  if (Analysis->GetValueRange(box->FirstVisibleBar(), box->LastVisibleBar(), high, low))
    SetValueRange(low, high);
}

std::optional<int> TVxTimeStudyBox::ValueToRow(double v) const {
  if (PaneSpan == 0) return std::nullopt;
  const auto r = RoundPixel(PlotHeight() * (double(PaneTop) - v) / double(PaneSpan));
  if (!r) return std::nullopt;
  return PlotTop() + *r - 1;
}

// Bulk drawing reads the scale from this map instead of calling ValueToRow for each point; a
// change to the scale in one must be made in the other.
TPixelMap TVxTimeStudyBox::PixelMap() const {
  TPixelMap m = TVxTimeBox::PixelMap();
  m.Rows = TPixelMap::TRows::Fixed;
  m.Top = double(PaneTop);
  m.Span = double(PaneSpan);
  return m;
}

// Column 0 stands in when there is no chart or the bar's x value has no pixel.
int TVxTimeStudyBox::BarColumn(int bar) const {
  TVxChartBox* box = ChartBox();
  if (!box || !box->Chart) return 0;
  return XToColumn(box->BarToX(box->Chart->Bar(bar))).value_or(0);
}

// The pane's own callback wins over the chart's text. The last resort drops the time of day:
// 45293.75 is written as day 45293.
std::string TVxTimeStudyBox::DateTextOf(int bar) const {
  if (BarDateText) return BarDateText(bar);
  TVxChartBox* box = ChartBox();
  if (!box || !box->Chart) return {};
  if (const vx::TChart* chart = box->GetChart()) return chart->GetBarDateText(bar);
  return DateTimeToFileText(std::floor(box->Chart->Bar(bar).Date));
}

// Nothing is drawn when the view begins past the last real bar, for example at bar 31 of 30. The
// band's lines lie beneath the analysis and the frame comes last, over everything else. A print
// takes the legend into the contents even while a bar is followed, since overlays are not printed.
void TVxTimeStudyBox::PaintContents(RenderContext& ctx) {
  TVxChartBox* box = ChartBox();
  // A pane hidden by its manager paints nothing (one never shown, as a print's, does).
  const bool hidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
  if (hidden || !box || !box->Chart || box->Chart->RealBarCount() < box->FirstVisibleBar()) return;
  TCanvas& c = *ctx.Canvas;
  UpdateScale();
  if (TimeBandOn) DrawBandLines(ctx);
  if (Analysis) Analysis->Draw(c);
  // While the legend follows a bar it stands over the picture, not in it: the last real bar's
  // values beneath would show past a shorter value or the blanks of a bar without one.
  if (box->Services().Settings.ShowIndicatorValues && (ctx.Printing || legendBar_ <= 0))
    DrawLegend(box->Chart->RealBarCount(), c);
  if (TimeBandOn) DrawBandLegend(ctx);
  const TBrush brush = c.Brush;
  c.Pen = TPen{clBlack, 1, TPenStyle::Solid, TPenMode::Copy};
  // The clear brush keeps the frame from filling over the picture just drawn.
  c.Brush.Style = TBrushStyle::Clear;
  c.Rectangle(ctx.PlotLeft, ctx.PlotTop, ctx.PlotLeft + ctx.PlotWidth,
              ctx.PlotTop + ctx.PlotHeight);
  c.Brush = brush;
}

// The caller must have checked that the chart exists. On a screen plot of 100 rows from row 0, a
// high band has its lines at rows 94 and 97, any other at 3 and 6; the spacing equals the pen
// width.
void TVxTimeStudyBox::DrawBandLines(RenderContext& ctx) {
  TVxChartBox* box = ChartBox();
  if (!box || box->XSpan() == 0) return;
  TCanvas& c = *ctx.Canvas;
  // 3 and 6 pixels from the edge on the screen, in proportion on paper, so the wide lines of a
  // print stay inside the pane's rectangle.
  const int s3 = ScaledPixels(ctx, 3), s6 = ScaledPixels(ctx, 6);
  const int bottom = ctx.PlotTop + ctx.PlotHeight;
  const int upperRow = TimeBand.IsHigh ? bottom - s6 : ctx.PlotTop + s3;
  const int lowerRow = TimeBand.IsHigh ? bottom - s3 : ctx.PlotTop + s6;
  const int t = box->Chart->IndexOfDate(TimeBand.Time);
  const int p = box->Chart->IndexOfDate(TimeBand.PrevTime);
  const TPen saved = c.Pen;
  c.Pen.Style = TPenStyle::Solid;
  c.Pen.Mode = TPenMode::Copy;
  c.Pen.Width = s3;
  // Only the bar numbers of the result are used here, so the date function returns empty text.
  const TTimeBandLegend l = TimeBandLegend(TimeBand, t, p, [](int) { return std::string(); });
  // Equal ends mean that this part of the band has no line.
  if (TimeBand.TopLeft != TimeBand.TopRight) {
    c.Pen.Color = clPurple;
    c.MoveTo(BarColumn(l.R1), upperRow);
    c.LineTo(BarColumn(l.R2), upperRow);
  }
  if (TimeBand.BottomLeft != TimeBand.BottomRight) {
    c.Pen.Color = clTeal;
    c.MoveTo(BarColumn(l.S1), lowerRow);
    c.LineTo(BarColumn(l.S2), lowerRow);
  }
  c.Pen = saved;
}

// Widths are measured after the font is set, as the box must fit the text in that font. With gap 8
// and widths of 60 for the caption, 80 upper, 50 overlap and 70 lower, w = 60 + 80 + 8 + 70 + 8 +
// 50 = 276.
void TVxTimeStudyBox::DrawBandLegend(RenderContext& ctx) {
  TVxChartBox* box = ChartBox();
  TCanvas& c = *ctx.Canvas;
  const TFont font = c.Font;
  const TBrush brush = c.Brush;
  c.Font.Name = "Tahoma";
  c.Font.Size = 8;
  const int t = box->Chart->IndexOfDate(TimeBand.Time);
  const int p = box->Chart->IndexOfDate(TimeBand.PrevTime);
  const TTimeBandLegend l =
      TimeBandLegend(TimeBand, t, p, [this](int bar) { return DateTextOf(bar); });
  const std::string caption = TimeBand.Name + "  ";
  const int h = c.TextHeight("X");
  // The screen's 8-pixel margin and gaps in proportion on paper, where 8 printer pixels would run
  // the texts together.
  const int gap = ScaledPixels(ctx, 8);
  // The white box takes every text written on it, the overlap's included.
  int w = c.TextWidth(caption) + c.TextWidth(l.Upper) + gap + c.TextWidth(l.Lower);
  if (!l.Overlap.empty()) w += gap + c.TextWidth(l.Overlap);
  const int top = ctx.PlotTop + ctx.PlotHeight - h;
  c.Brush = TBrush{clWhite, TBrushStyle::Solid};
  c.FillRect(ctx.PlotLeft + gap, top, ctx.PlotLeft + gap + w + ScaledPixels(ctx, 2),
             ctx.PlotTop + ctx.PlotHeight);
  c.Brush.Style = TBrushStyle::Clear;
  int x = ctx.PlotLeft + gap;
  // Each call moves x past its text, so the order of the calls is the order on the pane. The gaps
  // added between them must match those counted in w.
  auto write = [&](const std::string& text, TColor colour) {
    c.Font.Color = colour;
    c.TextOut(x, top, text);
    x += c.TextWidth(text);
  };
  write(caption, clBlack);
  write(l.Upper, clPurple);
  if (!l.Overlap.empty()) {
    x += gap;
    write(l.Overlap, clBlack);
  }
  x += gap;
  write(l.Lower, clTeal);
  c.Font = font;
  c.Brush = brush;
}

void TVxTimeStudyBox::DrawLegend(int bar, TCanvas& canvas) {
  if (!Analysis) return;
  int32_t y = PlotTop();
  Analysis->DrawLegend(bar, canvas, y);
}

// The base's date tag is not drawn here. The cross-hair follows the legend, and its Xor pen
// combines with what lies beneath, so it shows across the legend too.
void TVxTimeStudyBox::PaintOverlays(TCanvas& canvas) {
  TVxChartBox* box = ChartBox();
  if (legendBar_ > 0 && box && box->Chart && box->XSpan() != 0 &&
      box->Services().Settings.ShowIndicatorValues) {
    canvas.Font = PaneFont;
    DrawLegend(legendBar_, canvas);
  }
  if (CrosshairDrawn) {
    canvas.Pen = TPen{clGray, 1, TPenStyle::Solid, TPenMode::Xor};
    canvas.MoveTo(CrosshairX, 0);
    canvas.LineTo(CrosshairX, height());
  }
}

// Going from 0 to bar 7 renders the contents again to remove their legend, 7 to 8 redraws only the
// overlay, and 8 to 0 renders again to put the legend back.
void TVxTimeStudyBox::ShowValuesAtBar(int bar) {
  if (bar == legendBar_) return;
  const bool followed = legendBar_ > 0;
  legendBar_ = bar;
  // The picture holds the last real bar's values only while the legend follows no bar.
  if (followed != (bar > 0))
    InvalidateContent();
  else
    UpdateOverlays();
}

void TVxTimeStudyBox::SetTimeBand(const TTimeBand& band) {
  TimeBand = band;
  TimeBandOn = true;
  InvalidateContent();
}

// The band's values stay in TimeBand; TimeBandOn alone decides whether they are drawn or written.
void TVxTimeStudyBox::RemoveTimeBand() {
  TimeBandOn = false;
  InvalidateContent();
}

void TVxTimeStudyBox::ValidateTimeBand() {
  TVxChartBox* box = ChartBox();
  if (!TimeBandOn) return;
  if (!box || !box->Chart || box->Chart->RealBarCount() < 1) {
    TimeBandOn = false;
    return;
  }
  const double first = box->Chart->Bar(1).Date;
  const double last = box->Chart->Bar(box->Chart->RealBarCount()).Date;
  // Both ends count as inside, so a band dated on bar 1 or on the last real bar stays. One date
  // outside is enough to turn it off.
  auto outside = [&](double d) { return d < first || d > last; };
  if (outside(TimeBand.Time) || outside(TimeBand.PrevTime)) {
    TimeBandOn = false;
    InvalidateContent();
  }
}

void TVxTimeStudyBox::WriteTimeBand(pugi::xml_node parent) const {
  if (TimeBandOn) WriteTimeBandXml(TimeBand, parent);
}

// Hiding and drawing only set state and request an update. Requests made before the repaint are
// merged, so the line moves in one step. CrosshairPending skips the hiding on the first move, when
// no line has been drawn yet.
void TVxTimeStudyBox::MoveCrosshair(int x, int y) {
  if (!CrosshairPending) HideCrosshair();
  CrosshairX = x;
  CrosshairY = y;
  CrosshairPending = false;
  DrawCrosshairLine();
}

void TVxTimeStudyBox::DrawCrosshairLine() {
  CrosshairDrawn = true;
  UpdateOverlays();
}

// Clearing the flag is enough: the next composition copies the contents back over the old line and
// PaintOverlays leaves it out.
void TVxTimeStudyBox::HideCrosshair() {
  CrosshairDrawn = false;
  UpdateOverlays();
}

}  // namespace vx
