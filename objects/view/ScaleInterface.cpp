/*
 * Maps x values to columns, prices to rows and a row back to a price. Scale and geometry come
 * through virtual getters, so a pane overriding those changes the results here. ValueToRow rounds
 * what ValueToRowF computes, while XToColumn repeats the arithmetic of XToColumnF because it
 * rounds before the plot's left edge is added. Failure is nullopt on the way to pixels and 0 on
 * the way back.
 */
#include "objects/view/ScaleInterface.h"

#include <cmath>

namespace vx {

std::optional<double> TScaleInterface::XToColumnF(double x) const {
  if (!std::isfinite(x)) return std::nullopt;
  // Such an x gives column 0 itself, without PlotLeft added, and succeeds even when the span is 0.
  if (x < 0.1) return 0.0;
  const double span = XSpan();
  if (span == 0 || !std::isfinite(span)) return std::nullopt;
  const double c = (x - XOrigin()) * PlotWidth() / span;
  if (!std::isfinite(c)) return std::nullopt;
  return c + PlotLeft();
}

std::optional<int> TScaleInterface::XToColumn(double x) const {
  if (!std::isfinite(x)) return std::nullopt;
  if (x < 0.1) return 0;
  const double span = XSpan();
  if (span == 0 || !std::isfinite(span)) return std::nullopt;
  // Round the offset before adding the plot's left edge, so halves go to even on screen and page.
  const auto c = RoundPixel((x - XOrigin()) * PlotWidth() / span);
  if (!c) return std::nullopt;
  return *c + PlotLeft();
}

std::optional<double> TScaleInterface::ValueToRowF(double v) const {
  if (!std::isfinite(v)) return std::nullopt;
  double r;
  if (IsLogScale()) {
    const double span = LogValueSpan();
    if (v <= 0 || span == 0) return std::nullopt;
    r = PlotTop() + PlotHeight() * (LogTopValue() - std::log(v)) / span - 1;
  } else {
    const double span = ValueSpan();
    if (span == 0) return std::nullopt;
    // With plot top 0, height 100, top value 50 and span 10, price 45 gives 100 * 5 / 10 - 1 = row
    // 49.
    r = PlotTop() + PlotHeight() * (TopValue() - v) / span - 1;
  }
  if (!std::isfinite(r)) return std::nullopt;
  return r;
}

TPixelMap TScaleInterface::PixelMap() const {
  TPixelMap m;
  m.XOrigin = XOrigin();
  m.XSpan = XSpan();
  const PlotGeometry g = Geometry();
  m.PlotLeft = g.PlotLeft;
  m.PlotWidth = g.PlotWidth;
  m.PlotTop = g.PlotTop;
  m.PlotHeight = g.PlotHeight;
  if (IsLogScale()) {
    m.Rows = TPixelMap::TRows::Log;
    m.Top = LogTopValue();
    m.Span = LogValueSpan();
  } else {
    m.Top = TopValue();
    m.Span = ValueSpan();
  }
  return m;
}

std::optional<int> TScaleInterface::ValueToRow(double v) const {
  const auto r = ValueToRowF(v);
  if (!r) return std::nullopt;
  return RoundPixel(*r);
}

float TScaleInterface::RowToValue(int row) const {
  const double h = ControlHeight();
  if (h == 0) return 0;
  double v;
  if (IsLogScale()) {
    if (LogValueSpan() == 0) return 0;
    v = std::exp(LogTopValue() - LogValueSpan() / h * (row + 1));
  } else {
    // The + 1 undoes the - 1 of ValueToRowF: row 49 of a 100 pixel control gives 50 - 50 * 10 /
    // 100 = 45.
    v = TopValue() - (row + 1) * ValueSpan() / h;
  }
  return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
}

}  // namespace vx
