#include "PriceAxis.h"

#include <cmath>

#include "Analysis.h"
#include "ComUtils.h"

namespace vx {

namespace {
std::string Cut(const std::string& s, std::size_t n) { return CutText(s, n); }
}  // namespace

double SnapFractionalStep(double step) {
  double f = 1;
  while (step < f && f > 0.125) f /= 2;
  const double snapped = f * std::nearbyint(step / f);
  return snapped == 0 ? f : snapped;
}

TPriceLabelStep PriceLabelStep(double valueSpan, int priceFormatCode) {
  TPriceLabelStep r;
  const double span = std::fabs(valueSpan);
  if (!(span > 0) || !std::isfinite(span)) return r;
  r.Decade = std::pow(10.0, std::trunc(std::log10(span)));
  const double p = r.Decade;
  r.Divisions = span > 5.5 * p ? 1 : span > 2.5 * p ? 2 : span > 1.5 * p ? 5 : span > 0.5 * p ? 10 : span > 0.25 * p ? 20 : 50;
  r.Step = p / r.Divisions;
  if (priceFormatCode < 0) r.Step = SnapFractionalStep(r.Step);
  return r;
}

std::vector<double> PriceLabelValues(double topValue, double valueSpan, int controlHeight, int textHeight,
                                     int priceFormatCode) {
  std::vector<double> values;
  const TPriceLabelStep st = PriceLabelStep(valueSpan, priceFormatCode);
  if (st.Step <= 0 || controlHeight <= 0) return values;
  const double bottom = topValue - valueSpan;
  const double m = valueSpan * (textHeight * 0.25 / controlHeight);
  // Rounded down, not toward zero: a scale reaching below 0 gets its negative labels too.
  double v = std::floor(bottom / st.Decade) * st.Decade;
  // Counting steps from the start keeps every value exact to its multiple.
  const double start = v;
  for (int i = 0; v <= topValue - m && i < 100 * kMaxPriceLabels; v = start + ++i * st.Step) {
    if (v >= bottom + m) {
      values.push_back(std::fabs(v) < st.Step * 1e-9 ? 0.0 : v);
      if (static_cast<int>(values.size()) == kMaxPriceLabels) break;
    }
  }
  return values;
}

std::string PriceTagText(const std::string& priceText) {
  return Cut(" " + Cut(priceText, 21) + "        ", 29);
}

void DrawPriceTag(TVxCanvas& canvas, const IPriceAxisHost& host, TVxColor textColor, TVxColor backColor, int x,
                  double price) {
  const auto row = host.ValueToRow(price);
  if (!row) return;
  canvas.MoveTo(x, *row);
  const std::string text = PriceTagText(host.FormatPrice(price));
  const TVxBrushState saved = canvas.Brush();
  canvas.SetBrush({backColor, TVxBrushStyle::Solid});
  canvas.SetFontColor(textColor);
  canvas.TextOut(canvas.PenX(), canvas.PenY() - canvas.TextHeight(text) / 2, text);
  canvas.SetBrush(saved);
  canvas.SetFontColor(vxBlack);
}

void DrawLastPrice(TVxCanvas& canvas, const IPriceAxisHost& host, int x) {
  const int last = host.LastVisibleBar();
  const int real = host.RealBarCount();
  if (real < 1) return;
  const float close = host.CloseOfBar(last > real ? real : last);
  if (last >= real)
    DrawPriceTag(canvas, host, vxBlack, host.ReloadWaiting() ? vxRed : vxYellow, x, close);
  else
    DrawPriceTag(canvas, host, vxWhite, vxGray, x, close);
}

std::vector<double> PaintPriceAxis(TVxCanvas& canvas, const IPriceAxisHost& host, int controlHeight) {
  const double span = host.ValueSpan();
  if (!host.HasChart() || controlHeight <= 0 || span == 0) return {};
  const double top = host.TopValue();
  const double bottom = top - span;
  const int h = canvas.TextHeight("0");
  const int a = host.ScaledPixels(6);
  const int tick = host.ScaledPixels(3);

  auto values = PriceLabelValues(top, span, controlHeight, h, host.PriceFormatCode());
  for (double v : values) {
    const auto row = host.ValueToRow(v);
    if (!row) continue;
    canvas.MoveTo(a + tick, *row);
    canvas.LineTo(a, *row);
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
  if (host.ShowLastPrice()) DrawLastPrice(canvas, host, a);
  return values;
}

void PaintPriceStudyColumn(TVxCanvas& canvas, TVxAnalysis* analysis, int width, int height, TVxColor background,
                           TVxColor foreground) {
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
