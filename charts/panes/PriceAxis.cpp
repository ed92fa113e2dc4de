#include "charts/panes/PriceAxis.h"

#include <cmath>

#include "core/studies/Analysis.h"
#include "core/text/ComUtils.h"
#include "objects/view/PriceLabelSteps.h"

namespace vx {

namespace {
std::string Cut(const std::string& s, std::size_t n) { return CutText(s, n); }
}  // namespace

std::string PriceTagText(const std::string& priceText) {
  return Cut(" " + Cut(priceText, 21) + "        ", 29);
}

void DrawPriceTag(TCanvas& canvas, const IPriceAxisHost& host, TColor textColor, TColor backColor,
                  int x, double price) {
  const auto row = host.ValueToRow(price);
  if (!row) return;
  canvas.MoveTo(x, *row);
  const std::string text = PriceTagText(host.FormatPrice(price));
  const TBrush saved = canvas.Brush;
  canvas.Brush = {backColor, TBrushStyle::Solid};
  canvas.Font.Color = textColor;
  canvas.TextOut(canvas.PenX(), canvas.PenY() - canvas.TextHeight(text) / 2, text);
  canvas.Brush = saved;
  canvas.Font.Color = clBlack;
}

void DrawLastPrice(TCanvas& canvas, const IPriceAxisHost& host, int x) {
  const int last = host.LastVisibleBar();
  const int real = host.RealBarCount();
  if (real < 1) return;
  const float close = host.CloseOfBar(last > real ? real : last);
  if (last >= real)
    DrawPriceTag(canvas, host, clBlack, host.ReloadWaiting() ? clRed : clYellow, x, close);
  else
    DrawPriceTag(canvas, host, clWhite, clGray, x, close);
}

std::vector<double> PaintPriceAxis(TCanvas& canvas, const IPriceAxisHost& host, int controlHeight,
                                   int left) {
  const double span = host.ValueSpan();
  if (!host.HasChart() || controlHeight <= 0 || span == 0) return {};
  const double top = host.TopValue();
  const double bottom = top - span;
  const int h = canvas.TextHeight("0");
  const int a = left + host.ScaledPixels(6);
  const int tick = host.ScaledPixels(3);

  const auto values = PriceLabelValues(top, span, h, controlHeight, host.PriceFormatCode() < 0);
  for (double v : values) {
    const auto row = host.ValueToRow(v);
    if (!row) continue;
    canvas.MoveTo(a + tick, *row);
    canvas.LineTo(a, *row);
    canvas.SetPixel(a, *row, canvas.Pen.Color);
    canvas.Font.Color = v < 0 ? clRed : clBlack;
    // 4 pixels right of the axis on screen, as far on paper (the tick is scaled too).
    canvas.TextOut(a + host.ScaledPixels(4), *row - h / 2, host.FormatPrice(v));
    canvas.Font.Color = clBlack;
  }
  const auto rowTop = host.ValueToRow(top), rowBottom = host.ValueToRow(bottom);
  if (rowTop && rowBottom) {
    canvas.MoveTo(a, *rowTop);
    canvas.LineTo(a, *rowBottom);
    canvas.SetPixel(a, *rowBottom, canvas.Pen.Color);
  }
  if (host.ShowLastPrice()) DrawLastPrice(canvas, host, a);
  return values;
}

void PaintPriceStudyColumn(TCanvas& canvas, TVxAnalysis* analysis, int left, int top, int width,
                           int height, TColor background, TColor foreground) {
  if (analysis) {
    analysis->Draw(canvas);
    return;
  }
  canvas.Brush = {background, TBrushStyle::Solid};
  canvas.Pen = {foreground, 1, TPenStyle::Solid, TPenMode::Copy};
  // The column's whole rectangle, border included, in the background colour.
  canvas.FillRect(left, top, left + width - 1, top + height - 1);
}

}  // namespace vx
