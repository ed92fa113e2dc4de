/*
 * Compares highs, lows, closes and ranges read bar by bar from a chart and keeps no state between
 * calls. The narrow and wide tests share one loop with two comparisons; the extreme scans share
 * one template that is handed a value reader and a strict comparison. Bar numbers below 1 are left
 * to the chart's clamping, except that the price and close scans reject such a first bar.
 */
#include "core/studies/BarTests.h"

#include <algorithm>
#include <string>

#include "core/chart/Charts.h"

namespace vx {

namespace {

// Range of the previous bars Bar-N+1 .. Bar-1 against the bar's: Narrow asks each earlier range
// to be strictly wider, otherwise none may be strictly wider.
bool RangeTest(const TChart& chart, int32_t bar, int32_t n, bool narrow) {
  // Ensures bar - n + 1 is at least 2, so the loop below needs no clamped bar numbers: bar 10 with
  // n 4 reads bars 7, 8 and 9. As it precedes the n <= 1 shortcut, bar 1 with n 1 is false.
  if (n >= bar) return false;
  const float r = chart.GetRange(bar);
  if (r <= 0) return false;
  if (n <= 1) return true;
  for (int32_t i = bar - n + 1; i <= bar - 1; ++i) {
    const float other = chart.GetRange(i);
    if (narrow ? !(other > r) : other > r) return false;
  }
  return true;
}

// Bars past the last read the last bar again: they can never hold a strictly greater extreme, so
// the visit ends there however large Count is.
template <class Value, class Better>
float Extreme(const TChart& chart, int32_t first, int32_t count, int32_t& index, Value value,
              Better better) {
  float best = value(first);
  index = first;
  // The sum is 64-bit because a huge count would overflow 32 bits. First 5 with count 10 on 8 bars
  // gives min(14, 8), so bars 6 to 8 are compared with bar 5.
  const int64_t end = std::min<int64_t>(int64_t(first) + count - 1, chart.GetTotalBarCount());
  for (int32_t i = first + 1; i <= end; ++i) {
    const float v = value(i);
    if (better(v, best)) {
      best = v;
      index = i;
    }
  }
  return best;
}

void CheckFirst(int32_t first, const char* caller) {
  if (first < 1) throw TIndexLT1(std::string("Index > 1 called from ") + caller);
}

}  // namespace

bool IsInsideBar(const TChart& chart, int32_t bar) {
  return chart.GetHigh(bar) <= chart.GetHigh(bar - 1) && chart.GetLow(bar) >= chart.GetLow(bar - 1);
}

bool IsOutsideBar(const TChart& chart, int32_t bar) {
  // A bar with the same high and low as the one before passes both this test and IsInsideBar.
  return chart.GetHigh(bar) >= chart.GetHigh(bar - 1) && chart.GetLow(bar) <= chart.GetLow(bar - 1);
}

bool IsNarrowRangeBar(const TChart& chart, int32_t bar, int32_t n) {
  return RangeTest(chart, bar, n, true);
}

bool IsWideRangeBar(const TChart& chart, int32_t bar, int32_t n) {
  return RangeTest(chart, bar, n, false);
}

float MaxPrice(const TChart& chart, int32_t first, int32_t count, int32_t& index) {
  CheckFirst(first, "MaxPrice");
  return Extreme(
      chart, first, count, index, [&](int32_t i) { return chart.GetHigh(i); },
      [](float v, float best) { return v > best; });
}

float MinPrice(const TChart& chart, int32_t first, int32_t count, int32_t& index) {
  CheckFirst(first, "MinPrice");
  return Extreme(
      chart, first, count, index, [&](int32_t i) { return chart.GetLow(i); },
      [](float v, float best) { return v < best; });
}

float MaxClose(const TChart& chart, int32_t first, int32_t count, int32_t& index) {
  CheckFirst(first, "MaxClose");
  return Extreme(
      chart, first, count, index, [&](int32_t i) { return chart.GetClose(i); },
      [](float v, float best) { return v > best; });
}

float MinClose(const TChart& chart, int32_t first, int32_t count, int32_t& index) {
  CheckFirst(first, "MinClose");
  return Extreme(
      chart, first, count, index, [&](int32_t i) { return chart.GetClose(i); },
      [](float v, float best) { return v < best; });
}

float MaxRange(const TChart& chart, int32_t first, int32_t count, int32_t& index) {
  // A first of 0 reads bar 1 through the clamping, yet index comes back as 0 unless a later bar is
  // strictly wider.
  return Extreme(
      chart, first, count, index, [&](int32_t i) { return chart.GetRange(i); },
      [](float v, float best) { return v > best; });
}

}  // namespace vx
