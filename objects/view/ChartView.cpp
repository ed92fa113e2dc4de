#include "objects/view/ChartView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "objects/view/FlatPriceRange.h"

namespace vx {

namespace {
int RoundInt(double v) {
  const auto r = RoundPixel(v);
  return r ? *r : 0;
}
}  // namespace

int TChartView::RealCount() const {
  const auto* b = host_.Bars();
  return b ? b->RealBarCount() : 0;
}

int TChartView::TotalCount() const {
  const auto* b = host_.Bars();
  return b ? b->TotalBarCount() : 0;
}

TBarValues TChartView::Bar(int n) const {
  const auto* b = host_.Bars();
  return b ? b->Bar(n) : TBarValues{};
}

double TChartView::FirstVisibleDate() const { return Bar(FirstBar).Date; }
double TChartView::LastVisibleDate() const { return Bar(LastBar).Date; }

double TChartView::DateOfBar(int n) const { return Bar(std::min(n, TotalCount())).Date; }

int TChartView::BarOfDate(double d) const {
  const auto* b = host_.Bars();
  return b ? b->IndexOfDate(d) : 0;
}

double TChartView::XOfBar(int n) const {
  double x = 0;
  XOfBars(n, n, &x);
  return x;
}

void TChartView::XOfBars(int first, int last, double* out) const {
  const auto* b = host_.Bars();
  const bool calendar = host_.IsCalendarDays();
  for (int n = first; n <= last; ++n) {
    if (!b) {
      *out++ = calendar ? 0.0 : n;
      continue;
    }
    const TBarValues bar = b->Bar(n);
    *out++ = calendar ? bar.Date : bar.Number;
  }
}

double TChartView::XOfDate(double d) const {
  return host_.IsCalendarDays() ? d : XOfBar(BarOfDate(d));
}

int TChartView::ColumnOfBar(int n) const { return host_.Scale().XToColumn(XOfBar(n)).value_or(0); }

double TChartView::ColumnFOfBar(int n) const {
  return host_.Scale().XToColumnF(XOfBar(n)).value_or(0.0);
}

int TChartView::ColumnOfX(double x) const { return host_.Scale().XToColumn(x).value_or(0); }

int TChartView::DateToColumn(double d) const { return ColumnOfBar(BarOfDate(d)); }

double TChartView::DateToColumnF(double d) const {
  if (host_.IsCalendarDays()) return host_.Scale().XToColumnF(d).value_or(0.0);
  return ColumnFOfBar(BarOfDate(d));
}

double TChartView::ColumnToX(int c) const {
  const int w = host_.Scale().ControlWidth();
  if (w == 0) return XOrigin;
  return XSpan / w * c + XOrigin;
}

double TChartView::DateOfColumn(int c) const {
  const double x = ColumnToX(c);
  if (host_.IsCalendarDays()) return x;
  return DateOfBar(RoundInt(x));
}

// Among bars lo..hi that lie on the column, the one the mouse row points at: the highest (of
// highs or closes) when the row's price is at or above the lowest, else the lowest.
template <class Pred>
TBarValues TChartView::ChooseCandidate(int lo, int hi, int row, char kind, Pred onColumn) const {
  double highest = 0, lowest = 1000000;
  int highBar = hi, lowBar = lo;
  for (int n = lo; n <= hi; ++n) {
    if (!onColumn(n)) continue;
    const TBarValues b = Bar(n);
    const double up = kind == 'C' ? b.Close : b.High;
    const double down = kind == 'C' ? b.Close : b.Low;
    if (kind != 'L' && up > highest) {
      highest = up;
      highBar = n;
    }
    if (kind != 'H' && down < lowest) {
      lowest = down;
      lowBar = n;
    }
  }
  if (kind == 'H') return Bar(highBar);
  if (kind == 'L') return Bar(lowBar);
  return Bar(RowToPrice(row) >= lowest ? highBar : lowBar);
}

TBarValues TChartView::BarAtColumn(int c, int row, char kind) const {
  const auto* bars = host_.Bars();
  if (!bars) return {};
  const TScaleInterface& scale = host_.Scale();
  const bool wide = scale.ControlWidth() > XSpan;
  if (!host_.IsCalendarDays()) {
    if (wide) return Bar(std::clamp(RoundInt(ColumnToX(c)), FirstBar, std::max(FirstBar, LastBar)));
    const int lo = std::max(RoundInt(ColumnToX(c - 1)), FirstBar);
    const int hi = std::min(RoundInt(ColumnToX(c + 1)), LastBar);
    return ChooseCandidate(lo, hi, row, kind,
                           [&](int n) { return scale.XToColumn(n).value_or(-1) == c; });
  }
  const int total = bars->TotalBarCount();
  int start = host_.HotBarNumber();
  if (start <= 0) start = (FirstBar + LastBar) / 2;
  start = std::clamp(start, FirstBar, std::max(FirstBar, LastBar));
  auto dateOf = [&](int n) { return Bar(n).Date; };
  auto columnOf = [&](int n) { return scale.XToColumn(dateOf(n)).value_or(-1); };
  if (wide) {
    const double x = ColumnToX(c);
    int b = start;
    while (b > 1 && dateOf(b) > x) --b;
    while (b < total && dateOf(b) < x) ++b;
    if (b > 1 && std::fabs(x - dateOf(b - 1)) < std::fabs(dateOf(b) - x)) --b;
    return Bar(b);
  }
  const int width = scale.ControlWidth();
  int step = width > 0 ? static_cast<int>(XSpan / width) : 1;
  step = std::max(step, 1);
  int lo = start, hi = start;
  while (lo > 1 && columnOf(lo) >= c) lo -= step;
  lo = std::max(lo, 1);
  while (hi < total && columnOf(hi) <= c) hi += step;
  hi = std::min(hi, total);
  return ChooseCandidate(lo, hi, row, kind, [&](int n) { return columnOf(n) == c; });
}

double TChartView::PixelsPerBar() const {
  return XSpan == 0 ? 0.0 : host_.Scale().PlotWidth() / XSpan;
}

int TChartView::PriceToRow(double p) const { return host_.Scale().ValueToRow(p).value_or(0); }
double TChartView::PriceToRowF(double p) const {
  return host_.Scale().ValueToRowF(p).value_or(0.0);
}
float TChartView::RowToPrice(int r) const { return host_.Scale().RowToValue(r); }

int TChartView::VisibleRealBarCount() const {
  return std::max(0, std::min(LastBar, RealCount()) - FirstBar + 1);
}

std::string TChartView::VisibleBarsText() const {
  const int n = VisibleRealBarCount();
  return n == 1 ? "1 bar" : std::to_string(n) + " bars";
}

void TChartView::SetRange(int first, int last) {
  FirstBar = first;
  LastBar = last;
  UpdateScales();
  SaveWidthAnchor();
}

void TChartView::ScrollTo(int first) {
  LastBar += first - FirstBar;
  FirstBar = first;
  UpdateScales();
  SaveWidthAnchor();
}

void TChartView::ScrollBack(int n) {
  if (FirstBar - n > 0) ScrollTo(FirstBar - n);
}

void TChartView::ScrollForward(int n) {
  if (FirstBar + n < RealCount()) ScrollTo(FirstBar + n);
}

void TChartView::ScrollPage(bool back) {
  const int real = RealCount();
  if (back && real >= 1 && FirstBar > real) {
    // Nothing but future bars in view: one page back brings the last real bar to the right edge
    // (a page of no real bars would be one bar, and the way back dozens of presses).
    ScrollTo(std::max(1, FirstBar - (LastBar - real)));
    return;
  }
  const int n = std::max(1, VisibleRealBarCount() - 1);
  back ? ScrollBack(n) : ScrollForward(n);
}

void TChartView::ScrollToEnd() {
  const int real = RealCount();
  if (!AnchorSet) {
    if (LastBar >= real && real >= FirstBar) return;
    ScrollTo(FirstBar + real - LastBar);
    return;
  }
  // The range chosen moves, not the one fitted to a narrower plot: scrolled at the narrow width,
  // a short chart would keep only the bars that width shows (one, of two) once widened again.
  if (AnchorLastBar >= real && real >= AnchorFirstBar) return;
  const int by = real - AnchorLastBar;
  AnchorFirstBar += by;
  AnchorLastBar += by;
  FirstBar += by;
  LastBar += by;
  std::tie(FirstBar, LastBar) = RangeAtWidth(host_.Scale().PlotWidth());
  UpdateScales();
}

// Whole history -> last 150 -> last 30 -> everything with the future bars -> whole history. A
// step that would show the range already shown is passed over, so short charts still cycle.
void TChartView::CycleRange() {
  const int real = RealCount();
  if (LastBar != real) {
    SetRange(1, real);
    return;
  }
  if (FirstBar == 1) {
    const int first = std::max(1, LastBar - 149);
    if (first != FirstBar) {
      SetRange(first, LastBar);
      return;
    }
  }
  if (FirstBar == 1 || FirstBar + 149 == LastBar) {
    const int first = std::max(1, LastBar - 29);
    if (first != FirstBar) {
      SetRange(first, LastBar);
      return;
    }
  }
  SetRange(1, TotalCount());
}

void TChartView::ZoomIn() {
  const int m = (FirstBar + LastBar) / 2;
  if (m < RealCount() + 8) SetRange(m, LastBar);
}

void TChartView::ZoomOut() { SetRange(std::max(1, 2 * FirstBar - LastBar), LastBar); }

void TChartView::ZoomTo(int first, int last) {
  SavedFirstBar = FirstBar;
  SavedLastBar = LastBar;
  SetRange(first, last);
  host_.SetZoomed(true);
}

void TChartView::Unzoom() {
  SetRange(SavedFirstBar, SavedLastBar);
  host_.SetZoomed(false);
}

void TChartView::ExtendLeft(int n) { SetRange(std::max(1, FirstBar - n), LastBar); }

void TChartView::ShrinkLeft(int n) { SetRange(std::min(FirstBar + n, LastBar - 5), LastBar); }

// Only a bar of the chart beyond the range's other end: a marker not placed yet (bar 0) would
// leave nothing to show, one past the other end a range running backwards.
void TChartView::EndAtMarker() {
  const int m = host_.MarkerBarNumber();
  if (m > FirstBar && m >= 1 && m <= TotalCount()) SetRange(FirstBar, m);
}
void TChartView::StartAtMarker() {
  const int m = host_.MarkerBarNumber();
  if (m < LastBar && m >= 1 && m <= TotalCount()) SetRange(m, LastBar);
}

// The anchor stays as it was set: each width takes its range from the range last chosen, so a
// window narrowed (standing behind a maximised one) and widened again shows the bars it showed.
// Taken from the last fitted range instead, the rounding of each step would lose bars for good
// (a short chart narrowed to one bar stays at one).
void TChartView::FitToWidth() {
  if (!AnchorSet || host_.Scale().PlotWidth() == 0) return;
  std::tie(FirstBar, LastBar) = RangeAtWidth(host_.Scale().PlotWidth());
  UpdateScales();
}

std::pair<int, int> TChartView::RangeAtWidth(int width) const {
  if (!AnchorSet || (AnchorWidth != 0 && width == 0)) return {FirstBar, LastBar};
  int first = AnchorFirstBar, last = AnchorLastBar;
  if (AnchorWidth != 0) {
    const double ratio = static_cast<double>(width) / AnchorWidth;
    first = AnchorLastBar - RoundInt(ratio * (AnchorLastBar - AnchorFirstBar));
  }
  // A narrower window never leaves future bars alone in view: the range moves back until the
  // last real bar is its first.
  const int real = RealCount();
  if (real >= 1 && first > real) {
    last -= first - real;
    first = real;
  }
  // Nor does a wider one show slots before the chart's first bar: with fewer bars before the
  // last than its width holds at the spacing chosen, the bars spread out. A range starting
  // before bar 1, saved, would widen further at every open.
  return {std::max(first, 1), last};
}

void TChartView::SaveWidthAnchor() {
  AnchorWidth = host_.Scale().PlotWidth();
  AnchorFirstBar = FirstBar;
  AnchorLastBar = LastBar;
  AnchorSet = true;
}

void TChartView::SetRangeAtWidth(int first, int last, int width) {
  FirstBar = first;
  LastBar = last;
  SaveWidthAnchor();
  AnchorWidth = width;
  std::tie(FirstBar, LastBar) = RangeAtWidth(host_.Scale().PlotWidth());
  UpdateScales();
}

void TChartView::InitDefaultMargins() {
  DefaultTopMargin = 6;
  DefaultBottomMargin = 3;
}

void TChartView::ResetMargins() {
  TopMargin = DefaultTopMargin;
  BottomMargin = DefaultBottomMargin;
}

void TChartView::ShiftMargins(int d) {
  if (BottomMargin < host_.Scale().ControlHeight() - 20) {
    TopMargin -= d;
    BottomMargin += d;
  }
}

void TChartView::WidenMargins() {
  if (TopMargin + BottomMargin <= host_.Scale().ControlHeight() - 20) {
    TopMargin += 4;
    BottomMargin += 4;
  }
}

void TChartView::WidenMarginsChecked(int limit) {
  if ((TopMargin + 4) + (BottomMargin + 4) < limit - 2)
    WidenMargins();
  else
    host_.Beep();
}

void TChartView::NarrowMargins() {
  if (DefaultTopMargin + 4 < TopMargin && DefaultBottomMargin + 4 < BottomMargin) {
    TopMargin -= 4;
    BottomMargin -= 4;
  }
}

void TChartView::UpdateScales() {
  const auto* bars = host_.Bars();
  if (host_.IsCalendarDays()) {
    if (bars) {
      XOrigin = Bar(FirstBar).Date - 1.0;
      XSpan = Bar(LastBar).Date + 1.0 - XOrigin;
    }
  } else {
    XOrigin = FirstBar - 1;
    XSpan = (LastBar + 1) - XOrigin;
  }
  if (!bars) return;
  const int hot = host_.HotBarNumber();
  if (hot > LastBar)
    host_.SetHotBarNumber(Bar(LastBar).Number);
  else if (hot < FirstBar)
    host_.SetHotBarNumber(Bar(FirstBar).Number);
  // A range of future bars only (scrolled, zoomed or resized past the last real bar) takes the
  // scale of the last real bars, as many as the range holds: the future bars stand flat at the
  // last close and alone would give no scale at all.
  int first = FirstBar, last = LastBar;
  const int real = RealCount();
  if (real >= 1 && first > real) {
    first = std::max(1, real - (LastBar - FirstBar));
    last = real;
  }
  float high = 0, low = 0;
  host_.VisiblePriceRange(first, last, high, low);
  SetPriceScale(host_.Scale().ControlHeight(), high, low);
}

void TChartView::SetPriceScale(int height, float high, float low) {
  // Visible bars of one price have no range to scale: they are shown at that price, mid-pane,
  // with the axis around it.
  float logLow = low;
  if (high - low == 0) {
    const auto* bars = host_.Bars();
    const TFlatPriceRange flat = FlatPriceRange(high, bars ? bars->PriceFormat() : 2);
    high = static_cast<float>(flat.High);
    low = static_cast<float>(flat.Low);
    logLow = static_cast<float>(flat.LogLow);
  }
  const int free = height - TopMargin - BottomMargin;
  double g = free != 0 ? (static_cast<double>(high) - low) / free : 0.0;
  if (!std::isfinite(g) || g < 0) g = 0;
  TopValue = static_cast<float>(high + TopMargin * g);
  ValueSpan = static_cast<float>(height * g);
  if (high > 0 && logLow > 0 && free != 0 && std::isfinite(high) && std::isfinite(logLow)) {
    const float m = static_cast<float>((std::log(high) - std::log(logLow)) / free);
    LogTopValue = static_cast<float>(std::log(high) + TopMargin * static_cast<double>(m));
    LogValueSpan = static_cast<float>(height * static_cast<double>(m));
  } else {
    LogTopValue = 0;
    LogValueSpan = 0;
  }
}

}  // namespace vx
