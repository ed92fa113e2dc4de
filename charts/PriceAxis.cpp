/*
 * Paints the price axis of a chart and the tag that marks the last price. PaintPriceAxis turns
 * each label value into a pixel row through the host, draws tick and text there, then the axis
 * line and last the tag, and returns the values it was given to label. A value for which the host
 * has no row is skipped. PaintPriceStudyColumn works apart from this.
 */
#include "PriceAxis.h"

#include <cmath>

#include "Analysis.h"
#include "ComUtils.h"
#include "PriceLabelSteps.h"

namespace vx {

namespace {
std::string Cut(const std::string& s, std::size_t n) { return CutText(s, n); }
}  // namespace

// The trailing blanks widen the tag's coloured box. A price of 21 characters gives 1 + 21 + 8 =
// 30, so the outer cut to 29 applies.
std::string PriceTagText(const std::string& priceText) {
  return Cut(" " + Cut(priceText, 21) + "        ", 29);
}

void DrawPriceTag(TVxCanvas& canvas, const IPriceAxisHost& host, TVxColor textColor,
                  TVxColor backColor, int x, double price) {
  const auto row = host.ValueToRow(price);
  if (!row) return;
  canvas.MoveTo(x, *row);
  const std::string text = PriceTagText(host.FormatPrice(price));
  const TVxBrushState saved = canvas.Brush();
  canvas.SetBrush({backColor, TVxBrushStyle::Solid});
  canvas.SetFontColor(textColor);
  // Centred on the price's row: at row 100 with text 14 high, drawing starts at 93.
  canvas.TextOut(canvas.PenX(), canvas.PenY() - canvas.TextHeight(text) / 2, text);
  canvas.SetBrush(saved);
  // Unlike the brush, the font colour is not put back but left black.
  canvas.SetFontColor(vxBlack);
}

void DrawLastPrice(TVxCanvas& canvas, const IPriceAxisHost& host, int x) {
  const int last = host.LastVisibleBar();
  const int real = host.RealBarCount();
  if (real < 1) return;
  // With 500 real bars and 520 as last visible, bar 500 is used.
  const float close = host.CloseOfBar(last > real ? real : last);
  if (last >= real)
    DrawPriceTag(canvas, host, vxBlack, host.ReloadWaiting() ? vxRed : vxYellow, x, close);
  else
    DrawPriceTag(canvas, host, vxWhite, vxGray, x, close);
}

std::vector<double> PaintPriceAxis(TVxCanvas& canvas, const IPriceAxisHost& host,
                                   int controlHeight) {
  const double span = host.ValueSpan();
  if (!host.HasChart() || controlHeight <= 0 || span == 0) return {};
  const double top = host.TopValue();
  const double bottom = top - span;
  const int h = canvas.TextHeight("0");
  const int a = host.ScaledPixels(6);
  const int tick = host.ScaledPixels(3);

  const auto values = PriceLabelValues(top, span, h, controlHeight, host.PriceFormatCode() < 0);
  for (double v : values) {
    const auto row = host.ValueToRow(v);
    if (!row) continue;
    canvas.MoveTo(a + tick, *row);
    canvas.LineTo(a, *row);
    // Sets the end pixel itself, so the tick reaches the axis even if LineTo stops short.
    canvas.SetPixel(a, *row, canvas.Pen().Color);
    canvas.SetFontColor(v < 0 ? vxRed : vxBlack);
    canvas.TextOut(a + 4, *row - h / 2, host.FormatPrice(v));
    canvas.SetFontColor(vxBlack);
  }
  const auto rowTop = host.ValueToRow(top), rowBottom = host.ValueToRow(bottom);
  if (rowTop && rowBottom) {
    canvas.MoveTo(a, *rowTop);
    canvas.LineTo(a, *rowBottom);
    canvas.SetPixel(a, *rowBottom, canvas.Pen().Color);
  }
  // Drawn last, so the tag lies over labels and line.
  if (host.ShowLastPrice()) DrawLastPrice(canvas, host, a);
  return values;
}

// With an analysis, size and colours are ignored.
void PaintPriceStudyColumn(TVxCanvas& canvas, TVxAnalysis* analysis, int width, int height,
                           TVxColor background, TVxColor foreground) {
  if (analysis) {
    analysis->Draw(canvas);
    return;
  }
  canvas.SetBrush({background, TVxBrushStyle::Solid});
  canvas.SetPen({foreground, 1, TVxPenStyle::Solid, TVxPenMode::Copy});
  // The rectangle (0, 0, width - 1, height - 1) in the background colour, border included.
  canvas.FillRect(0, 0, width - 1, height - 1);
}

}  // namespace vx
