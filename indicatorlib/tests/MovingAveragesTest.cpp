/*
 * Checks the moving averages and the single-series indicators through the C calls MktIndicatorA
 * and MktIndicatorB, mostly against short series worked out by hand. indicatorA() fills an output
 * with Untouched, makes one call, checks its result code and hands the output to expectSeries(),
 * where U marks an entry the call must not write. One test calls the pennix functions directly on
 * 700 sample bars and compares them with sums made afresh for each window.
 */
#include "indicatorlib/src/MovingAverages.h"
#include "indicatorlib/include/Pennix4.h"
#include "indicatorlib/tests/TestSupport.h"

#include <vector>

namespace vx {

using namespace pennix_test;

namespace {

// Parameters go by position and change meaning with kind: for MKT_IA_MOVING_AVERAGE, length
// carries the average's type and p2 its window, while MKT_IA_SIMPLE takes its window in length.
std::vector<float> indicatorA(const std::vector<float>& in, int kind, int length, int p2, int p3,
                              int start, int expectResult = 0) {
  auto out = filled(static_cast<int>(in.size()));
  EXPECT_EQ(MktIndicatorA(in.data(), out.data(), static_cast<int>(in.size()), kind, length, p2, p3,
                          start),
            expectResult);
  return out;
}

}  // namespace

TEST(MovingAverage, FiveTypesOnSmallSeries) {
  const std::vector<float> ramp{1, 2, 3, 4};
  // Window averages write 0 from the start up to the first full window; entries before the start
  // stay untouched. The exponential factor is 2 / (n + 1), so n = 4 starting at value 2 gives 2 +
  // 0.4 * (3 - 2) = 2.4. The least-squares forecast extends the fitted line one step, so 1, 3
  // gives 5.
  struct Case {
    int type, length, start;
    std::vector<float> in;
    std::initializer_list<double> want;
  } cases[] = {
      {MKT_MA_SIMPLE, 2, 0, ramp, {0, 1.5, 2.5, 3.5}},
      {MKT_MA_SIMPLE, 2, 1, ramp, {U, 0, 2.5, 3.5}},
      {MKT_MA_SIMPLE, 9, 1, ramp, {U, 0, 0, 0}},
      {MKT_MA_EXPONENTIAL, 1, 0, ramp, {1, 2, 3, 4}},
      {MKT_MA_EXPONENTIAL, 3, 0, ramp, {1, 1.5, 2.25, 3.125}},
      {MKT_MA_EXPONENTIAL, 4, 1, ramp, {U, 2, 2.4, 3.04}},
      {MKT_MA_WILDER, 2, 0, {2, 4, 6}, {0, 3, 4.5}},
      // A series shorter than the window ends with its partial sum over n.
      {MKT_MA_WILDER, 3, 0, {2, 4}, {0, 2}},
      {MKT_MA_WEIGHTED, 3, 0, {1, 2, 3, 4, 5}, {0, 0, 14.0 / 6, 20.0 / 6, 26.0 / 6}},
      {MKT_MA_LSQ_FORECAST, 3, 0, {1, 2, 3, 4, 5}, {0, 0, 4, 5, 6}},
      {MKT_MA_LSQ_FORECAST, 2, 0, {1, 3, 2}, {0, 5, 1}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " n " << c.length);
    expectSeries(indicatorA(c.in, MKT_IA_MOVING_AVERAGE, c.type, c.length, 0, c.start), c.want);
  }
  // The Prices forms: kind 13 is the simple, kind 6 the exponential average.
  expectSeries(indicatorA(ramp, MKT_IA_SIMPLE, 2, 0, 0, 0), {0, 1.5, 2.5, 3.5});
  expectSeries(indicatorA(ramp, MKT_IA_EXPONENTIAL, 3, 0, 0, 0), {1, 1.5, 2.25, 3.125});
}

TEST(MovingAverage, UnknownTypeAndShortLengthsAreRejected) {
  const std::vector<float> in{1, 2, 3, 4};
  expectSeries(indicatorA(in, MKT_IA_MOVING_AVERAGE, 5, 2, 0, 0, -1), {U, U, U, U});
  expectSeries(indicatorA(in, MKT_IA_MOVING_AVERAGE, -1, 2, 0, 0, -1), {U, U, U, U});
  // A line needs two points, so the forecast refuses length 1, which the simple and exponential
  // averages accept.
  expectSeries(indicatorA(in, MKT_IA_MOVING_AVERAGE, MKT_MA_LSQ_FORECAST, 1, 0, 0, -1),
               {U, U, U, U});
  expectSeries(indicatorA(in, MKT_IA_SIMPLE, 0, 0, 0, 0, -1), {U, U, U, U});
  // The difference takes two lengths, and the second is 0 here.
  expectSeries(indicatorA(in, MKT_IA_MA_DIFFERENCE, MKT_MA_SIMPLE, 2, 0, 0, -1), {U, U, U, U});
}

TEST(MovingAverage, RunningSumsMatchWindowSumsOnLongSeries) {
  const Bars b = sampleBars(700);
  const int n = 13, s = 5, count = b.count();
  std::vector<float> wma(count), lsq(count), sma(count);
  pennix::wma(wma.data(), b.close.data(), count, s, n);
  pennix::lsqForecast(lsq.data(), b.close.data(), count, s, n);
  pennix::sma(sma.data(), b.close.data(), count, s, n);
  // The first full window ends at s + n - 1 = 17. Within a window k is 1 at the oldest value and
  // 13 at the newest, and the forecast is the line's value at k = 14.
  for (int i = s + n - 1; i < count; ++i) {
    double weighted = 0, plain = 0, sx = 0, sxy = 0, sxx = 0;
    for (int k = 1; k <= n; ++k) {
      const double y = b.close[i - n + k];
      weighted += k * y;
      plain += y;
      sx += k;
      sxy += k * y;
      sxx += k * k;
    }
    const double slope = (n * sxy - sx * plain) / (n * sxx - sx * sx);
    const double forecast = slope * (n + 1) + (plain / n - sx / n * slope);
    ASSERT_NEAR(wma[i], weighted / (n * (n + 1) / 2.0), 1e-4) << i;
    ASSERT_NEAR(lsq[i], forecast, 1e-3) << i;
    ASSERT_NEAR(sma[i], plain / n, 1e-3) << i;
  }
}

TEST(Moves, RollingSumsAndWilderAveragesOfUpAndDownMoves) {
  // Up moves at 1..4: 2, 0, 3, 0; down moves: 0, 1, 0, 1.
  const std::vector<float> in{1, 3, 2, 5, 4};
  // Two moves need three values, so the first sum stands at start + 2: 2 + 0 = 2, then 0 + 3 = 3.
  expectSeries(indicatorA(in, MKT_IA_SUM_UP, 2, 0, 0, 0), {0, 0, 2, 3, 3});
  expectSeries(indicatorA(in, MKT_IA_SUM_DOWN, 2, 0, 0, 0), {0, 0, 1, 1, 1});
  // Begins with the plain mean (2 + 0) / 2 = 1, then takes (previous * (n - 1) + move) / n: (1 +
  // 3) / 2 = 2.
  expectSeries(indicatorA(in, MKT_IA_WILDER_UP, 2, 0, 0, 0), {0, 0, 1, 2, 1});
  expectSeries(indicatorA(in, MKT_IA_WILDER_DOWN, 2, 0, 0, 0), {0, 0, 0.5, 0.25, 0.625});
  expectSeries(indicatorA(in, MKT_IA_SUM_UP, 2, 0, 0, 1), {U, 0, 0, 3, 3});
}

TEST(Rsi, HandValuesRisingSeriesAndWarmUp) {
  const std::vector<float> in{1, 3, 2, 5, 4};
  // At entry 3 the Wilder averages are 2 up and 0.25 down, a ratio of 8, hence 100 - 100 / 9. The
  // warm-up stays untouched here, where the averages write 0.
  expectSeries(indicatorA(in, MKT_IA_RSI, 2, 0, 0, 0),
               {U, U, 100 - 100 / 3.0, 100 - 100 / 9.0, 100 - 100 / 2.6});
  // Nothing falls: the down average is 0 and RSI is 100.
  expectSeries(indicatorA({1, 2, 3, 4, 5}, MKT_IA_RSI, 2, 0, 0, 0), {U, U, 100, 100, 100});
}

TEST(OneSeries, MomentumRateOfChangeTrendAndDirection) {
  const std::vector<float> in{1, 3, 2, 5, 4};
  expectSeries(indicatorA(in, MKT_IA_MOMENTUM, 2, 0, 0, 0), {0, 0, 1, 2, 2});
  // The value as a percentage of the one two entries earlier, not the change: 5 over 3 gives 500 /
  // 3.
  expectSeries(indicatorA(in, MKT_IA_RATE_OF_CHANGE, 2, 0, 0, 0), {0, 0, 200, 500.0 / 3, 200});
  // A zero earlier value: 0 at the first value, else the previous output repeated.
  expectSeries(indicatorA({0, 1, 3}, MKT_IA_RATE_OF_CHANGE, 2, 0, 0, 0), {0, 0, 0});
  expectSeries(indicatorA({1, 0, 3, 5}, MKT_IA_RATE_OF_CHANGE, 2, 0, 0, 0), {0, 0, 300, 300});

  // Compares with the value two entries back and keeps the last state on a tie: entry 3 has 4
  // against 4 and stays -1. The opening entries take the sign of the first value.
  expectSeries(indicatorA({5, 4, 3, 4, 5, 6}, MKT_IA_TREND_STATE, 2, 0, 0, 0),
               {1, 1, -1, -1, 1, 1});
  expectSeries(indicatorA({-5, -4, -4, -6}, MKT_IA_TREND_STATE, 1, 0, 0, 0), {-1, 1, 1, -1});

  const std::vector<float> path{1, 2, 3, 3, 2, 1, 0};
  // Nonzero only when the last two moves go the same way; the flat step at entry 3 therefore
  // clears entries 3 and 4.
  expectSeries(indicatorA(path, MKT_IA_DIRECTION, 2, 0, 0, 0), {0, 0, 1, 0, 0, -1, -1});
  expectSeries(indicatorA(path, MKT_IA_DIRECTION, 1, 0, 0, 0), {0, 1, 1, 0, -1, -1, -1});
}

TEST(IndicatorB, AdaptiveMidpointMacdAndRsiAverage) {
  const std::vector<float> ramp{1, 2, 3, 4};
  auto b = filled(4), c = filled(4);
  c[0] = 0.5f;  // the factor
  EXPECT_EQ(MktIndicatorB(ramp.data(), b.data(), c.data(), 4, MKT_IB_ADAPTIVE, 1, 0, 0, 0, 0), 0);
  expectSeries(b, {1, 1.5, 2.25, 3.125});
  EXPECT_EQ(MktIndicatorB(ramp.data(), b.data(), c.data(), 4, MKT_IB_ADAPTIVE, 2, 0, 0, 0, 0), 0);
  expectSeries(b, {1, 1, 2, 3});  // the sums are 0 until s + n: the first value repeats

  std::vector<float> other{3, 4, 5, 6};
  c = filled(4);
  // Here the second array is an input, whereas the adaptive and MACD kinds write their result to
  // it.
  EXPECT_EQ(MktIndicatorB(ramp.data(), other.data(), c.data(), 4, MKT_IB_MIDPOINT, 0, 0, 0, 0, 1),
            0);
  expectSeries(c, {U, 3, 4, 5});

  // MACD: the shorter length goes first whatever the order of P2 and P3.
  b = filled(4);
  c = filled(4);
  EXPECT_EQ(
      MktIndicatorB(ramp.data(), b.data(), c.data(), 4, MKT_IB_MACD, MKT_MA_SIMPLE, 2, 1, 2, 0), 0);
  // Entry 0 is 1 - 0, because the longer average still holds its warm-up zero; that 1 also enters
  // the signal, (1 + 0.5) / 2 = 0.75.
  expectSeries(b, {1, 0.5, 0.5, 0.5});
  expectSeries(c, {0, 0.75, 0.5, 0.5});
  EXPECT_EQ(MktIndicatorB(ramp.data(), b.data(), c.data(), 4, MKT_IB_MACD, 7, 2, 1, 2, 0), -1);

  expectSeries(indicatorA(ramp, MKT_IA_MA_DIFFERENCE, MKT_MA_SIMPLE, 1, 2, 0), {1, 0.5, 0.5, 0.5});
}

TEST(IndicatorB, RsiAverageStartsAtTheFirstRsiValue) {
  const std::vector<float> in{1, 3, 2, 5, 4};
  const double r2 = 100 - 100 / 3.0, r3 = 100 - 100 / 9.0, r4 = 100 - 100 / 2.6;
  auto b = filled(5), c = filled(5);
  EXPECT_EQ(MktIndicatorB(in.data(), b.data(), c.data(), 5, MKT_IB_RSI_AVERAGE, 2, 3, 0, 0, 0), 0);
  expectSeries(b, {U, U, r2, r3, r4});
  const double c3 = 0.5 * r2 + 0.5 * r3;
  // Length 3 gives the factor 0.5, and the first RSI value seeds the average, so the untouched
  // warm-up entries never enter it.
  expectSeries(c, {0, 0, r2, c3, 0.5 * c3 + 0.5 * r4});
}

}  // namespace vx
