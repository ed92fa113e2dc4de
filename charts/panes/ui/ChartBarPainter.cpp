/*
 * Paints the parts of one price pane onto the canvas of a render context: dotted grid rows, bars
 * in the style the display state asks for, and study marks. DrawBars sets the pen and takes the
 * pixel map once, then hands both to DrawBar for the visible bars and follows a bar with its mark
 * where the study hit it. The styles and marks start from the pen they are given, so its width and
 * colour carry from DrawBars into them. Conversions from value to pixel can fail, so strokes hang
 * on a move or row that succeeded.
 */
#include "charts/panes/ui/ChartBarPainter.h"

#include <algorithm>
#include <cmath>

#include "charts/panes/ui/VxChartBox.h"
#include "objects/view/PriceLabelSteps.h"

namespace vx {

void TChartBarPainter::DrawGrid(RenderContext& ctx) {
  TCanvas& c = *ctx.Canvas;
  const TPen saved = c.Pen;
  const TBrush savedBrush = c.Brush;
  c.Pen = TPen{0xC0C0C0, 1, TPenStyle::Dot, TPenMode::Copy};
  c.Brush = TBrush{box_.ChartBackground, TBrushStyle::Clear};
  // The pane may supply its own values through GridPrices. Otherwise they depend on the text
  // height of the canvas and the pane height, so the font set on the canvas influences the grid.
  const auto values =
      box_.GridPrices ? box_.GridPrices()
                      : PriceLabelValues(box_.View.TopValue, box_.View.ValueSpan, c.TextHeight("0"),
                                         box_.ControlHeight(), box_.Chart->PriceFormat() < 0);
  for (double v : values) {
    const auto row = box_.ValueToRow(v);
    // A value that has no row in the current scale gets no line; the remaining values are still
    // drawn.
    if (!row) continue;
    c.MoveTo(ctx.PlotLeft, *row);
    c.LineTo(ctx.PlotLeft + ctx.PlotWidth, *row);
  }
  c.Pen = saved;
  c.Brush = savedBrush;
}

void TChartBarPainter::DrawBars(RenderContext& ctx) {
  TCanvas& c = *ctx.Canvas;
  c.Pen.Color = box_.Foreground;
  c.Pen.Width = ScaledPixels(ctx, 1);
  box_.PeriodColor = box_.Period1;
  const int total = box_.Chart->TotalBarCount();
  // The view may reach past either end of the chart: with FirstBar -3, LastBar 120 and 100 bars in
  // total, the loop runs from 1 to 100. With no bars it does not run.
  const int first = std::max(box_.View.FirstBar, 1), last = std::min(box_.View.LastBar, total);
  const TPixelMap map = box_.PixelMap();
  for (int n = first; n <= last; ++n) {
    DrawBar(ctx, map, n, std::nullopt);
    if (!box_.Hits.empty()) {
      // Hits is keyed by bar number. The mark comes after its own bar and so lies on top of it.
      const auto hit = box_.Hits.find(n);
      if (hit != box_.Hits.end()) DrawHitMark(ctx, n, hit->second);
    }
  }
}

void TChartBarPainter::DrawBar(RenderContext& ctx, int n, std::optional<TColor> penOverride) {
  // A single bar takes a fresh map from the pane, while DrawBars passes one map to the whole loop.
  DrawBar(ctx, box_.PixelMap(), n, penOverride);
}

void TChartBarPainter::DrawBar(RenderContext& ctx, const TPixelMap& map, int n,
                               std::optional<TColor> penOverride) {
  // The conversions through the scale read once.
  auto MoveToValue = [&map](TCanvas& canvas, double x, double y) {
    return TVxGraphBox::MoveToValue(canvas, map, x, y);
  };
  auto LineToValue = [&map](TCanvas& canvas, double x, double y) {
    return TVxGraphBox::LineToValue(canvas, map, x, y);
  };
  TCanvas& c = *ctx.Canvas;
  const int real = box_.Chart->RealBarCount();
  const TBarValues bar = box_.Chart->Bar(n);
  const double x = box_.BarToX(bar);
  const int s2 = ScaledPixels(ctx, 2), s3 = ScaledPixels(ctx, 3);

  if (box_.State.IsLineThroughCloses()) {
    // Each bar draws the segment from the previous close to its own, so bar 1, which has no
    // predecessor, draws nothing. Segments that end beyond the real bars are white.
    if (n > 1) {
      if (n > real) c.Pen.Color = clWhite;
      const TBarValues prev = box_.Chart->Bar(n - 1);
      if (MoveToValue(c, box_.BarToX(prev), prev.Close)) LineToValue(c, x, bar.Close);
    }
    return;
  }
  if (n > real || n < 1) return;  // future bars stay empty
  if (!penOverride && box_.Chart->HasProvisionalBar() && n == real) penOverride = clRed;

  const TPen saved = c.Pen;
  // The ticks start from the pixel where the move put the pen, so their length is in pixels and
  // does not change with the scale: open to the left, close to the right.
  auto ticks = [&] {
    if (MoveToValue(c, x, bar.Open)) c.LineTo(c.PenX() - s3, c.PenY());
    if (MoveToValue(c, x, bar.Close)) c.LineTo(c.PenX() + s3, c.PenY());
  };
  if (box_.State.IsColorBars()) {
    c.Pen.Style = TPenStyle::Solid;
    c.Pen.Width = s2;
    c.Pen.Color = penOverride.value_or(box_.ColorBarBackground);
    // The pixel at the pen's final position is set separately, so the low itself is painted even
    // where the line stops short of it.
    if (MoveToValue(c, x, bar.High) && LineToValue(c, x, bar.Low))
      c.SetPixel(c.PenX(), c.PenY(), c.Pen.Color);
    // An unchanged bar, close equal to open, takes the decreasing colour here, whereas the
    // candlestick test counts it as up.
    c.Pen.Color = penOverride.value_or(bar.Close > bar.Open ? box_.ColorBarIncreasing
                                                            : box_.ColorBarDecreasing);
    ticks();
    if (MoveToValue(c, x, bar.Open) && LineToValue(c, x, bar.Close))
      c.SetPixel(c.PenX(), c.PenY(), c.Pen.Color);
  } else if (box_.State.IsColorByPeriod()) {
    if (box_.State.IsThickBars()) c.Pen.Width = s2;
    const char p = box_.Chart->Periodicity();
    // Intraday bars alternate colour by day, daily bars by blocks of seven day numbers. For daily
    // bars 44996 to 45002 all divide to 6428, which is even, and take Period2; 45003 gives 6429
    // and switches to Period1.
    const long day = static_cast<long>(std::floor(bar.Date));
    if (p == 'I')
      box_.PeriodColor = (day % 2 != 0) ? box_.Period1 : box_.Period2;
    else if (p == 'D')
      box_.PeriodColor = ((day / 7) % 2 != 0) ? box_.Period1 : box_.Period2;
    else
      box_.PeriodColor = clBlack;
    c.Pen.Color = penOverride.value_or(box_.PeriodColor);
    if (MoveToValue(c, x, bar.High)) LineToValue(c, x, bar.Low);
    ticks();
  } else if (box_.State.IsOHLCBars()) {
    c.Pen.Style = TPenStyle::Solid;
    if (box_.State.IsThickBars()) c.Pen.Width = s2;
    // Without an override the colour stays the one the caller left in the pen, which is Foreground
    // when DrawBars calls.
    if (penOverride) c.Pen.Color = *penOverride;
    if (MoveToValue(c, x, bar.High)) LineToValue(c, x, bar.Low);
    ticks();
  } else if (box_.State.IsCandlesticks()) {
    if (box_.View.ValueSpan != 0) {
      c.Pen.Style = TPenStyle::Solid;
      c.Pen.Color = penOverride.value_or(clBlack);
      if (MoveToValue(c, x, bar.High)) LineToValue(c, x, bar.Low);
      const auto col = map.ColumnF(x);
      const auto openRow = map.Row(bar.Open), closeRow = map.Row(bar.Close);
      // The column limit is tested before the conversion to int, because converting a double
      // outside the range of int is undefined.
      if (col && openRow && closeRow && std::fabs(*col) <= kMaxDrawColumn) {
        const int cx = static_cast<int>(std::nearbyint(*col));
        // Rows are compared, not prices: an open and close that differ but fall on the same row
        // would give a body without height, so a flat line stands in for it.
        if (*openRow == *closeRow) {
          c.MoveTo(cx - s3, *openRow);
          c.LineTo(cx + s3, *openRow);
        } else {
          c.Brush =
              TBrush{bar.Close >= bar.Open ? box_.CandleUp : box_.CandleDown, TBrushStyle::Solid};
          // Drawn after the high-low line, so the filled body covers the part of it between open
          // and close.
          c.Rectangle(cx - s3, *openRow, cx + s3, *closeRow);
        }
      }
      c.Brush = TBrush{clWhite, TBrushStyle::Clear};
    }
  }
  c.Pen = saved;
}

void TChartBarPainter::DrawHitMark(RenderContext& ctx, int n, int code) {
  if (n < 1 || n > box_.Chart->RealBarCount()) return;
  TCanvas& c = *ctx.Canvas;
  const TBarValues bar = box_.Chart->Bar(n);
  // Codes 0, 2 and 4 are placed above the high, codes 1 and 3 below the low. Other codes reach the
  // default case and draw nothing.
  const bool atHigh = code == 0 || code == 2 || code == 4;
  const auto col = box_.XToColumnF(box_.BarToX(bar));
  const auto row = box_.ValueToRow(atHigh ? bar.High : bar.Low);
  if (!col || !row || std::fabs(*col) > kMaxDrawColumn) return;
  const int X = static_cast<int>(std::nearbyint(*col)), Y = *row;
  // The halves are integer divisions. If scaling leaves the sizes unchanged, h is 2, e is 4 and f
  // is 2, so a box above row 100 fills rows 94 to 98 and leaves a gap to the bar.
  const int h = ScaledPixels(ctx, 5) / 2, e = ScaledPixels(ctx, 4), f = e / 2;
  // The pen keeps the bars' width, so printed marks keep their proportions.
  const TPen saved = c.Pen;
  c.Pen.Style = TPenStyle::Solid;
  auto box = [&](int top, int bottom) {
    c.Pen.Color = clFuchsia;
    for (int r = top; r <= bottom; ++r) {
      c.MoveTo(X - h, r);
      c.LineTo(X + h, r);
    }
  };
  // The tip lies at the inner row, nearer the bar, so the caret points at it from either side. The
  // last pixel of the second stroke is set by hand.
  auto caret = [&](int outer, int inner) {
    c.Pen.Color = clBlue;
    c.MoveTo(X - h, outer);
    c.LineTo(X, inner);
    c.LineTo(X + h, outer);
    c.SetPixel(X + h, outer, clBlue);
  };
  switch (code) {
    case 1:
      box(Y + f, Y + f + e);
      break;
    case 0:
    case 2:
      box(Y - f - e, Y - f);
      break;
    case 3:
      caret(Y + e + f, Y + f);
      break;
    case 4:
      caret(Y - e - f, Y - f);
      break;
    default:
      break;
  }
  c.Pen = saved;
}

}  // namespace vx
