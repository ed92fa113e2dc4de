#include "core/studies/FormulaStudies.h"

#include "core/chart/Charts.h"

#include <algorithm>

namespace vx {

namespace {

// The first bar of Count bars from First holding the largest (or smallest) value of the field;
// bars past the end read the last bar, as the chart clamps them.
template <float TBar::*Field, bool Largest>
float ExtremeScan(const TChart& chart, int32_t first, int32_t count, int32_t& index,
                  const char* name) {
  if (first < 1) throw TIndexLT1(std::string("Index > 1 called from ") + name);
  float best = chart.GetBar(first).*Field;
  index = first;
  const int64_t last = int64_t(first) + count - 1;
  const int32_t inside = int32_t(std::min<int64_t>(last, chart.GetTotalBarCount()));
  const TBarList& bars = *chart.BarList;
  for (int32_t bar = first + 1; bar <= inside; ++bar) {
    const float v = bars.GetBar(bar).*Field;
    if (Largest ? v > best : v < best) {
      best = v;
      index = bar;
    }
  }
  // Bars past the end read the last bar, which cannot beat itself.
  return best;
}

}  // namespace

bool TBasicFormulaStudies::IsInsideBar(const TChart& chart, int32_t bar) const {
  return chart.GetHigh(bar) <= chart.GetHigh(bar - 1) && chart.GetLow(bar) >= chart.GetLow(bar - 1);
}

bool TBasicFormulaStudies::IsOutsideBar(const TChart& chart, int32_t bar) const {
  return chart.GetHigh(bar) >= chart.GetHigh(bar - 1) && chart.GetLow(bar) <= chart.GetLow(bar - 1);
}

bool TBasicFormulaStudies::IsNarrowRangeBar(const TChart& chart, int32_t bar, int32_t n) const {
  if (n >= bar) return false;
  const float r = chart.GetRange(bar);
  if (r <= 0) return false;
  for (int32_t b = bar - n + 1; b <= bar - 1; ++b)
    if (!(chart.GetRange(b) > r)) return false;
  return true;
}

bool TBasicFormulaStudies::IsWideRangeBar(const TChart& chart, int32_t bar, int32_t n) const {
  if (n >= bar) return false;
  const float r = chart.GetRange(bar);
  if (r <= 0) return false;
  for (int32_t b = bar - n + 1; b <= bar - 1; ++b)
    if (chart.GetRange(b) > r) return false;
  return true;
}

float TBasicFormulaStudies::MaxPrice(const TChart& chart, int32_t first, int32_t count,
                                     int32_t& index) const {
  return ExtremeScan<&TBar::High, true>(chart, first, count, index, "MaxPrice");
}

float TBasicFormulaStudies::MinPrice(const TChart& chart, int32_t first, int32_t count,
                                     int32_t& index) const {
  return ExtremeScan<&TBar::Low, false>(chart, first, count, index, "MinPrice");
}

float TBasicFormulaStudies::MaxClose(const TChart& chart, int32_t first, int32_t count,
                                     int32_t& index) const {
  return ExtremeScan<&TBar::Close, true>(chart, first, count, index, "MaxClose");
}

float TBasicFormulaStudies::MinClose(const TChart& chart, int32_t first, int32_t count,
                                     int32_t& index) const {
  return ExtremeScan<&TBar::Close, false>(chart, first, count, index, "MinClose");
}

std::optional<bool> TBasicFormulaStudies::IsDayStudyHit(TChart&, TDayStudyKind, int32_t,
                                                        int32_t) const {
  return std::nullopt;
}

const IFormulaStudies& BasicFormulaStudies() {
  static const TBasicFormulaStudies studies;
  return studies;
}

}  // namespace vx
