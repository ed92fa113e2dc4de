#include "core/studies/FormulaStudies.h"

#include "core/chart/Charts.h"

namespace vx {

namespace {

enum class TExtreme { High, Low, HighClose, LowClose };

float ExtremeScan(const TChart& chart, int32_t first, int32_t count, int32_t& index,
                  TExtreme kind) {
  static const char* const kNames[] = {"MaxPrice", "MinPrice", "MaxClose", "MinClose"};
  if (first < 1)
    throw TIndexLT1(std::string("Index > 1 called from ") + kNames[static_cast<int>(kind)]);
  auto value = [&](int32_t bar) {
    switch (kind) {
      case TExtreme::High: return chart.GetHigh(bar);
      case TExtreme::Low: return chart.GetLow(bar);
      default: return chart.GetClose(bar);
    }
  };
  const bool wantsMax = kind == TExtreme::High || kind == TExtreme::HighClose;
  float best = value(first);
  index = first;
  for (int32_t bar = first + 1; bar <= first + count - 1; ++bar) {
    const float v = value(bar);
    if (wantsMax ? v > best : v < best) {
      best = v;
      index = bar;
    }
  }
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
  return ExtremeScan(chart, first, count, index, TExtreme::High);
}

float TBasicFormulaStudies::MinPrice(const TChart& chart, int32_t first, int32_t count,
                                     int32_t& index) const {
  return ExtremeScan(chart, first, count, index, TExtreme::Low);
}

float TBasicFormulaStudies::MaxClose(const TChart& chart, int32_t first, int32_t count,
                                     int32_t& index) const {
  return ExtremeScan(chart, first, count, index, TExtreme::HighClose);
}

float TBasicFormulaStudies::MinClose(const TChart& chart, int32_t first, int32_t count,
                                     int32_t& index) const {
  return ExtremeScan(chart, first, count, index, TExtreme::LowClose);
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
