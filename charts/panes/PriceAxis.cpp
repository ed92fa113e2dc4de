#include "charts/panes/PriceAxis.h"

#include <algorithm>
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
  const auto rowTop = host.ValueToRow(top), rowBottom = host.ValueToRow(bottom);
  // A label near an edge keeps its tick on its row but its text whole inside the axis: half a
  // line above the row would reach under the pane's top (the data line) or past its bottom.
  const auto textRow = [&](int row) {
    int y = row - h / 2;
    if (rowBottom) y = std::min(y, *rowBottom + 1 - h);
    if (rowTop) y = std::max(y, std::max(*rowTop, 0));
    return y;
  };
  for (double v : values) {
    const auto row = host.ValueToRow(v);
    if (!row) continue;
    canvas.MoveTo(a + tick, *row);
    canvas.LineTo(a, *row);
    canvas.SetPixel(a, *row, canvas.Pen.Color);
    canvas.Font.Color = v < 0 ? clRed : clBlack;
    // 4 pixels right of the axis on screen, as far on paper (the tick is scaled too).
    canvas.TextOut(a + host.ScaledPixels(4), textRow(*row), host.FormatPrice(v));
    canvas.Font.Color = clBlack;
  }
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
