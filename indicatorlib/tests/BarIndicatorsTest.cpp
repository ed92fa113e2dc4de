/*
 * Checks the bar indicators through the library's Mkt entry points, using small series worked out
 * by hand and longer sample series compared with direct window scans. Outputs are prefilled with a
 * marker, so a test can tell a zero written during warm-up from an entry that was left alone. Most
 * calls go through one helper that checks the return code and hands back the output, while
 * indicators with two outputs or other inputs are called directly.
 */
#include "indicatorlib/include/Pennix4.h"
#include "indicatorlib/tests/TestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vx {

using namespace pennix_test;

namespace {

// The three vectors must have equal length, because the count is taken from the closes alone.
struct Hlc {
  std::vector<float> h, l, c;
  int count() const { return static_cast<int>(c.size()); }
};

// Returns a freshly prefilled output after checking the return code. Passing -1 as expectResult
// lets a test confirm both the rejection and that nothing was written.
std::vector<float> indicatorC(const Hlc& b, int kind, int p1, int p2, int p3, int start,
                              int expectResult = 0) {
  auto out = filled(b.count());
  EXPECT_EQ(MktIndicatorC(b.h.data(), b.l.data(), b.c.data(), out.data(), b.count(), kind, p1, p2,
                          p3, start),
            expectResult);
  return out;
}

// Shared by many tests below. With the previous closes 9 and 11, the true ranges of bars 1 and 2
// are 3 and 4.
const Hlc three{{10, 12, 11}, {8, 9, 7}, {9, 11, 8}};

}  // namespace

TEST(TrueRange, FirstBarUsesItsOwnRange) {
  expectSeries(indicatorC(three, MKT_IC_TRUE_RANGE, 0, 0, 0, 0), {2, 3, 4});
  expectSeries(indicatorC(three, MKT_IC_TRUE_RANGE, 0, 0, 0, 1), {U, 3, 4});
  // The averages are (2 + 3) / 2 and (3 + 4) / 2, after one warm-up zero.
  expectSeries(indicatorC(three, MKT_IC_ATR, MKT_MA_SIMPLE, 2, 0, 0), {0, 2.5, 3.5});
  expectSeries(indicatorC(three, MKT_IC_ATR, 9, 2, 0, 0, -1), {U, U, U});
}

TEST(TypicalPrice, ValueAndAverages) {
  expectSeries(indicatorC(three, MKT_IC_TYPICAL, 0, 0, 0, 1), {U, 32 / 3.0, 26 / 3.0});
  expectSeries(indicatorC(three, MKT_IC_PRICE_AVERAGE, 0, MKT_MA_SIMPLE, 2, 0), {0, 10, 9.5});
  // The first parameter selects the price: 0 averages the closes, 1 the typical prices and 2 is
  // rejected. Each typical price is a sum over 3, so a mean of two is the combined sums over 6.
  expectSeries(indicatorC(three, MKT_IC_PRICE_AVERAGE, 1, MKT_MA_SIMPLE, 2, 0),
               {0, (27 + 32) / 6.0, (32 + 26) / 6.0});
  expectSeries(indicatorC(three, MKT_IC_PRICE_AVERAGE, 2, MKT_MA_SIMPLE, 2, 0, -1), {U, U, U});
  // This kind succeeds without writing to the output.
  expectSeries(indicatorC(three, MKT_IC_NOTHING, 0, 0, 0, 0), {U, U, U});
}

TEST(Directional, HandValuesFlatBarsAndAdx) {
  const Hlc b{{10, 11, 12, 11}, {9, 10, 10, 9}, {9.5, 10.5, 11, 10}};
  std::vector<float> h = b.h, l = b.l, c = b.c, plus = filled(4), minus = filled(4);
  ASSERT_EQ(MktIndicatorD(h.data(), l.data(), c.data(), plus.data(), minus.data(), 4,
                          MKT_ID_DIRECTIONAL, 2, 0, 0, 0, 0),
            0);
  // Each step halves the running total and adds the new bar. The range goes from 1.5 to 1.5 / 2 +
  // 2 = 2.75 and then 3.375, while the upward movement goes from 1 to 1.5 and then 0.75.
  expectSeries(plus, {U, U, 150 / 2.75, 75 / 3.375});
  expectSeries(minus, {U, U, 0, 100 / 3.375});

  // The common divisor cancels, leaving 100 * 25 / 175, about 14.29. Bar 2 has no downward part,
  // so its value is 100.
  const double dx3 = 100 * (100 / 3.375 - 75 / 3.375) / (175 / 3.375);
  expectSeries(indicatorC(b, MKT_IC_ADX, 2, 1, 0, 0), {0, 0, 100, dx3});
  expectSeries(indicatorC(b, MKT_IC_ADX, 2, 2, 0, 0), {0, 0, 0, (100 + dx3) / 2});

  // No range at all: +DI and -DI are 1, DX and ADX 0.
  std::vector<float> flat(6, 10.0f);
  plus = filled(6);
  minus = filled(6);
  ASSERT_EQ(MktIndicatorD(flat.data(), flat.data(), flat.data(), plus.data(), minus.data(), 6,
                          MKT_ID_DIRECTIONAL, 2, 0, 0, 0, 0),
            0);
  expectSeries(plus, {U, U, 1, 1, 1, 1});
  expectSeries(minus, {U, U, 1, 1, 1, 1});
  // A range but no directional movement: both DI are 0 and DX is 0, not a division by 0.
  const Hlc still{{10, 10, 10, 10, 10}, {9, 9, 9, 9, 9}, {9.5, 9.5, 9.5, 9.5, 9.5}};
  expectSeries(indicatorC(still, MKT_IC_ADX, 2, 2, 0, 0), {0, 0, 0, 0, 0});
}

TEST(Stochastic, PercentKSlowRawAndDoubleSmoothed) {
  // Bar 1 closes at 11 in the window range 8 to 12, giving 75. Bar 2 closes at 8 in the range 7 to
  // 12, giving 20.
  expectSeries(indicatorC(three, MKT_IC_STOCH_K, 2, 0, 0, 0), {U, 75, 20});
  const Hlc flat{{5, 5, 5}, {5, 5, 5}, {5, 5, 5}};
  expectSeries(indicatorC(flat, MKT_IC_STOCH_K, 2, 0, 0, 0), {U, 0, 0});

  // The slow averages start at the first %K value, not at Start.
  std::vector<float> h = three.h, l = three.l, c = three.c, s4 = filled(3), s5 = filled(3);
  ASSERT_EQ(MktIndicatorD(h.data(), l.data(), c.data(), s4.data(), s5.data(), 3, MKT_ID_SLOW_STOCH,
                          2, 3, 3, 0, 0),
            0);
  // s5 is the first smoothing and s4 smooths s5 again: 47.5 lies halfway between 75 and 20, and
  // 61.25 halfway between 75 and 47.5.
  expectSeries(s5, {U, 75, 47.5});
  expectSeries(s4, {U, 75, 61.25});

  auto raw = filled(3);
  const std::vector<float> in{1, 3, 2};
  ASSERT_EQ(MktIndicatorA(in.data(), raw.data(), 3, MKT_IA_RAW_STOCH, 2, 0, 0, 0), 0);
  // Here the warm-up entry is written as 0, whereas %K leaves it untouched.
  expectSeries(raw, {0, 100, 0});

  expectSeries(indicatorC(three, MKT_IC_DOUBLE_SMOOTHED_STOCH, 2, 1, 1, 0), {0, 75, 20});
  // The distance above the low and the range are smoothed separately before dividing: 3 and 1 give
  // 2, 4 and 5 give 4.5, hence 200 / 4.5. Smoothing the finished ratios would give 47.5 instead.
  expectSeries(indicatorC(three, MKT_IC_DOUBLE_SMOOTHED_STOCH, 2, 3, 1, 0), {0, 75, 200 / 4.5});
  // One series: high = low = close = In.
  ASSERT_EQ(MktIndicatorA(in.data(), raw.data(), 3, MKT_IA_DOUBLE_SMOOTHED_STOCH, 2, 1, 1, 0), 0);
  expectSeries(raw, {0, 100, 0});
}

TEST(Stochastic, MidpointOfAveragedBars) {
  std::vector<float> h{10, 12, 11, 13}, l{8, 9, 7, 10}, c{9, 10, 8, 12};
  auto s4 = filled(4), s5 = filled(4);
  ASSERT_EQ(MktIndicatorD(h.data(), l.data(), c.data(), s4.data(), s5.data(), 4,
                          MKT_ID_MIDPOINT_STOCH, 2, 2, 1, 0, 0),
            0);
  expectSeries(s4, {0, 0, 50, 650 / 11.0});
  expectSeries(s5, {0, 0, 50, 650 / 11.0});
  // A third length of 0 is refused, while the 1 used above is accepted and makes both outputs
  // agree.
  EXPECT_EQ(MktIndicatorD(h.data(), l.data(), c.data(), s4.data(), s5.data(), 4,
                          MKT_ID_MIDPOINT_STOCH, 2, 2, 0, 0, 0),
            -1);
}

// %K and the raw stochastic against scans of each window, for lengths up to the series and past
// it (to the longest the library takes): no window fits a length past the bars, so %K has no
// value and the raw stochastic its zeros of the warm-up.
TEST(Stochastic, SlidingWindowsMatchWindowScans) {
  const Bars b = sampleBars(500);
  const int s = 3, count = b.count();
  const Hlc bars{b.high, b.low, b.close};
  // count - s leaves exactly one full window, and count - s + 1 is the first length that leaves
  // none.
  for (const int n : {1, 14, count - s - 1, count - s, count - s + 1, 1 << 28}) {
    SCOPED_TRACE(n);
    const auto k = indicatorC(bars, MKT_IC_STOCH_K, n, 0, 0, s);
    auto raw = filled(count);
    ASSERT_EQ(MktIndicatorA(b.close.data(), raw.data(), count, MKT_IA_RAW_STOCH, n, 0, 0, s), 0);
    // The comparison comes before any use of s + n - 1, so an overlong n simply means that no bar
    // has a value.
    const int first = n > count - s ? count : s + n - 1;
    for (int i = 0; i < first; ++i) {
      ASSERT_EQ(k[i], Untouched) << i;
      ASSERT_EQ(raw[i], i < s ? Untouched : 0.0f) << i;
    }
    for (int i = first; i < count; ++i) {
      const auto from = i - n + 1, to = i + 1;
      const float hh = *std::max_element(b.high.begin() + from, b.high.begin() + to);
      const float ll = *std::min_element(b.low.begin() + from, b.low.begin() + to);
      const double want = hh == ll ? 0 : (b.close[i] - ll) * 100.0 / (hh - ll);
      ASSERT_NEAR(k[i], want, 1e-3) << i;
      const float top = *std::max_element(b.close.begin() + from, b.close.begin() + to);
      const float bottom = *std::min_element(b.close.begin() + from, b.close.begin() + to);
      const double rawWant = top == bottom ? 0 : (b.close[i] - bottom) * 100.0 / (top - bottom);
      ASSERT_NEAR(raw[i], rawWant, 1e-3) << i;
    }
  }
}

TEST(Cci, WarmUpIsRelativeToStartAndValuesFollow) {
  const Hlc b{{10, 11, 12, 11, 13, 12}, {9, 10, 10, 9, 11, 10}, {9.5, 10.5, 11.5, 10, 12.5, 11}};
  // The last of these zeros is at bar 2. At bar 3 the price is 10.3333 and its average 10.75; the
  // deviations 0.5 and 0.4167 have the mean 0.4583, so the result is -0.4167 / (0.015 * 0.4583),
  // about -60.61.
  expectSeries(indicatorC(b, MKT_IC_CCI, 2, 0, 0, 0),
               {0, 0, 0, -60.6060606, 77.7777778, -16.6666667});
  // From Start 1 the zeros run from 1 to Start + 3n - 4 and nothing before Start is written.
  const auto later = indicatorC(b, MKT_IC_CCI, 2, 0, 0, 1);
  expectSeries({later.begin(), later.begin() + 4}, {U, 0, 0, 0});
  // No deviation at all: 0 rather than a division by zero.
  const Hlc flat{std::vector<float>(8, 5), std::vector<float>(8, 5), std::vector<float>(8, 5)};
  expectSeries(indicatorC(flat, MKT_IC_CCI, 2, 0, 0, 0), {0, 0, 0, 0, 0, 0, 0, 0});
}

TEST(Cci, MatchesWindowComputationOnLongSeries) {
  const Bars b = sampleBars(400);
  const int n = 20, s = 7, count = b.count();
  const auto out = indicatorC(Hlc{b.high, b.low, b.close}, MKT_IC_CCI, n, 0, 0, s);
  std::vector<double> tp(count), avg(count);
  for (int i = s + n - 1; i < count; ++i) {
    // The price of a bar combines the highest high and lowest low of its whole window with its own
    // close, not just the bar's own high and low.
    const float hh = *std::max_element(b.high.begin() + i - n + 1, b.high.begin() + i + 1);
    const float ll = *std::min_element(b.low.begin() + i - n + 1, b.low.begin() + i + 1);
    tp[i] = (double(hh) + ll + b.close[i]) / 3;
  }
  // Each of the three stages uses up n - 1 more bars. With n = 20 and s = 7, prices start at bar
  // 26, averages at 45 and results at 64.
  for (int i = s + 2 * n - 2; i < count; ++i) {
    double sum = 0;
    for (int j = i - n + 1; j <= i; ++j) sum += tp[j];
    avg[i] = sum / n;
  }
  for (int i = s; i < s + 3 * n - 3; ++i) ASSERT_EQ(out[i], 0) << i;
  for (int i = s + 3 * n - 3; i < count; ++i) {
    double md = 0;
    // Each price is compared with the average at its own bar, not with the current one. Using
    // avg[i] here would give different values.
    for (int j = i - n + 1; j <= i; ++j) md += std::fabs(tp[j] - avg[j]);
    md /= n;
    const double want = md != 0 ? (tp[i] - avg[i]) / (0.015 * md) : 0;
    // The tolerance grows with the expected value, since a small mean deviation in the divisor
    // magnifies rounding.
    ASSERT_NEAR(out[i], want, 2e-3 * (1 + std::fabs(want))) << i;
  }
}

TEST(UltimateOscillator, WeightedRatiosAndWarmUp) {
  // Buying pressure 1, 2, 1 and true ranges 2, 3, 4: r1 = 1/4, r2 = r3 = 3/7, weights 2, 1, 1.
  expectSeries(indicatorC(three, MKT_IC_ULTIMATE, 1, 2, 2, 0),
               {0, 0, 100 * (2 * 0.25 + 3 / 7.0 + 3 / 7.0) / 4});
  // The first value comes at Start plus the longest length, here bar 2. All three ratios are 1/4
  // there, so the weights do not matter and the result is 25.
  const auto later = indicatorC(three, MKT_IC_ULTIMATE, 1, 1, 1, 1);
  expectSeries(later, {U, 0, 25});
}

TEST(UltimateOscillator, SevenFourteenTwentyEightWeighsFourTwoOne) {
  const Bars b = sampleBars(300);
  const int count = b.count();
  const auto out = indicatorC(Hlc{b.high, b.low, b.close}, MKT_IC_ULTIMATE, 7, 14, 28, 0);
  // Recomputes one ratio from scratch, widening each bar's range to include the previous close.
  auto ratio = [&](int i, int n) {
    double bp = 0, range = 0;
    for (int j = i - n + 1; j <= i; ++j) {
      const double low = j > 0 ? std::min(b.low[j], b.close[j - 1]) : b.low[j];
      const double high = j > 0 ? std::max(b.high[j], b.close[j - 1]) : b.high[j];
      bp += b.close[j] - low;
      range += high - low;
    }
    return range != 0 ? bp / range : 0;
  };
  for (int i = 0; i < 28; ++i) ASSERT_EQ(out[i], 0);
  for (int i = 28; i < count; ++i) {
    // Each weight is the longest length divided by its own: 28 / 7 = 4, 28 / 14 = 2 and 28 / 28 =
    // 1, which add up to the divisor 7.
    const double want = 100 * (4 * ratio(i, 7) + 2 * ratio(i, 14) + ratio(i, 28)) / 7;
    ASSERT_NEAR(out[i], want, 1e-3) << i;
  }
}

TEST(CompositeRatio, SmoothedDifferencesAndSignal) {
  const std::vector<float> s1{5, 6, 7, 8}, s2{10, 10, 10, 10}, s3{0, 0, 0, 2}, s4{4, 4, 4, 4};
  auto s5 = filled(4), s6 = filled(4);
  ASSERT_EQ(MktIndicatorE(s1.data(), s2.data(), s3.data(), s4.data(), s5.data(), s6.data(), 4,
                          MKT_IE_COMPOSITE, 1, 1, 1, 0),
            0);
  // The values are 100 * (s1 - s4) / (s2 - s3): bar 2 gives 3 / 10 and bar 3 gives 4 / 8. With all
  // lengths at 1 nothing is smoothed, so the signal in s6 equals s5.
  expectSeries(s5, {0, 0, 30, 50});
  expectSeries(s6, {0, 0, 30, 50});
  // Start 1: zeros from Start to Start + P1 + P2 - 1, nothing before Start.
  s5 = filled(4);
  s6 = filled(4);
  ASSERT_EQ(MktIndicatorE(s1.data(), s2.data(), s3.data(), s4.data(), s5.data(), s6.data(), 4,
                          MKT_IE_COMPOSITE, 1, 1, 1, 1),
            0);
  expectSeries(s5, {U, 0, 0, 50});
  // Equal second pair: the ratio is 0.
  ASSERT_EQ(MktIndicatorE(s1.data(), s2.data(), s2.data(), s4.data(), s5.data(), s6.data(), 4,
                          MKT_IE_COMPOSITE, 1, 1, 1, 0),
            0);
  expectSeries(s5, {0, 0, 0, 0});
}

}  // namespace vx
