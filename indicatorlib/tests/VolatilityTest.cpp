/*
 * Checks regression, historical volatility, rolling deviation, Bollinger bands and envelopes
 * through the C interface. Short series carry hand-worked results, while long ones from
 * sampleBars() are compared with each window computed from scratch. Outputs begin as Untouched,
 * which shows both the warm-up entries a call skips and that a refused call wrote nothing. The
 * deviations differ in divisor: n for rolling deviation and the bands, n - 1 for historical
 * volatility.
 */
#include "indicatorlib/include/Pennix4.h"
#include "indicatorlib/tests/TestSupport.h"
#include "indicatorlib/src/Volatility.h"

#include <cmath>
#include <vector>

namespace vx {

using namespace pennix_test;

TEST(Regression, LinesAndDegenerateCounts) {
  // x counts from 1 at the start entry, so 2, 4, 6 has intercept 0 and the leading 9 of the second
  // case plays no part. The standard error divides by n - 2: the last case has residuals -0.1,
  // 0.8, -1.3 and 0.6, whose squares add up to 2.7, over 2. Two points leave no residual and give
  // 0.
  struct Case {
    std::vector<float> in;
    int count, start;
    double slope, intercept, stdError;
  } cases[] = {
      {{2, 4, 6}, 3, 0, 2, 0, 0},
      {{9, 2, 4, 6}, 3, 1, 2, 0, 0},
      {{2, 4}, 2, 0, 2, 0, 0},
      {{1, 3, 2, 5}, 4, 0, 1.1, 0, std::sqrt(2.7 / 2)},
  };
  for (auto& c : cases) {
    float slope = Untouched, intercept = Untouched, stdError = Untouched;
    ASSERT_EQ(MktRegression(c.in.data(), c.count, c.start, &slope, &intercept, &stdError), 0);
    EXPECT_NEAR(slope, c.slope, 1e-6);
    EXPECT_NEAR(intercept, c.intercept, 1e-5);
    EXPECT_NEAR(stdError, c.stdError, 1e-6);
  }
  // One point fixes no line, so the call fails and must leave all three results alone.
  const std::vector<float> one{5};
  float slope = Untouched, intercept = Untouched, stdError = Untouched;
  EXPECT_EQ(MktRegression(one.data(), 1, 0, &slope, &intercept, &stdError), -1);
  EXPECT_EQ(MktRegression(one.data(), 3, -1, &slope, &intercept, &stdError), -1);
  EXPECT_EQ(slope, Untouched);
  EXPECT_EQ(intercept, Untouched);
  EXPECT_EQ(stdError, Untouched);
}

TEST(Regression, CollinearLargeValuesNeverGiveNaN) {
  std::vector<float> in;
  // These values are exact as floats, so the true residual is 0. Rounding in large sums can push a
  // computed residual slightly below 0, and its square root would be NaN.
  for (int i = 0; i < 50; ++i) in.push_back(1000000.0f + 3.0f * i);
  float slope, intercept, stdError;
  ASSERT_EQ(MktRegression(in.data(), 50, 0, &slope, &intercept, &stdError), 0);
  EXPECT_TRUE(std::isfinite(stdError));
  EXPECT_NEAR(stdError, 0, 1e-2);
  EXPECT_NEAR(slope, 3, 1e-4);
}

TEST(HistoricalVolatility, OneValueReadsTheEntryBeforeIn) {
  const std::vector<float> prices{100, 110, 99, 108.9f};
  auto out = filled(3);
  // In points one entry after a valid value; Count = Length = 3.
  ASSERT_EQ(MktIndicatorA(prices.data() + 1, out.data(), 3, MKT_IA_HIST_VOLATILITY, 3, 0, 0, 0), 0);
  // The returns are ln 1.1, ln 0.9 and ln 1.1, the first needing the 100 that lies before in.
  // Their sample deviation, dividing by 2, goes to entry 0 alone.
  expectSeries(out, {0.11585728, U, U});
  // A single return would make the divisor n - 1 zero.
  EXPECT_EQ(MktIndicatorA(prices.data() + 1, out.data(), 3, MKT_IA_HIST_VOLATILITY, 1, 0, 0, 0),
            -1);
  EXPECT_EQ(MktIndicatorA(prices.data() + 1, out.data(), 3, MKT_IA_HIST_VOLATILITY, 3, 0, 0, -1),
            -1);
}

TEST(HistoricalVolatility, RatioSeries) {
  // Returns a, -a, 0, 0, 0 with a = ln 1.1: at 3 the short HV is a, the long a / sqrt 2;
  // from 4 the long window is flat and the ratio is 100.
  const std::vector<float> in{100, 110, 100, 100, 100, 100};
  auto out = filled(6);
  // The lengths are used as given, not sorted: the first is the numerator's window even though it
  // is the larger here. Output begins at entry 3, because three returns need four prices.
  ASSERT_EQ(MktHVR(in.data(), out.data(), 6, 3, 2, 99), 0);
  expectSeries(out, {U, U, U, 100 * std::sqrt(2.0), 100, 100});
  EXPECT_EQ(MktHVR(in.data(), out.data(), 6, 1, 2, 0), -1);
}

TEST(HistoricalVolatility, RatioMatchesWindowComputationOnLongSeries) {
  const Bars b = sampleBars(600);
  const int count = b.count(), shortLength = 6, longLength = 25;
  auto out = filled(count);
  ASSERT_EQ(MktHVR(b.close.data(), out.data(), count, shortLength, longLength, 0), 0);
  // Sample deviation of the n log returns ending at i. It reads the close at i - n, so the loop
  // below can begin no earlier than longLength.
  auto hv = [&](int i, int n) {
    double sum = 0, squares = 0;
    for (int j = i - n + 1; j <= i; ++j)
      sum += std::log(static_cast<double>(b.close[j]) / b.close[j - 1]);
    for (int j = i - n + 1; j <= i; ++j) {
      const double d = std::log(static_cast<double>(b.close[j]) / b.close[j - 1]) - sum / n;
      squares += d * d;
    }
    return std::sqrt(squares / (n - 1));
  };
  for (int i = longLength; i < count; ++i) {
    const double l = hv(i, longLength), s = hv(i, shortLength);
    // The flat stretch of sampleBars() is longer than the short window, so some expected ratios
    // are 0. A flat long window would count as 100.
    const double want = l != 0 ? 100 * s / l : 100;
    ASSERT_NEAR(out[i], want, 1e-3 * (1 + want)) << i;
  }
}

TEST(LogReturns, RootMeanAbsoluteAndNonPositiveRatios) {
  auto out = filled(3);
  const std::vector<float> prices{100, 110, 99};
  ASSERT_EQ(
      MktIndicatorA(prices.data(), out.data(), 3, MKT_IA_ROOT_MEAN_ABS_LOG_RETURN, 3, 0, 0, 0), 0);
  // Three prices give two returns, and the mean is taken over those two: the root of (0.09531 +
  // 0.10536) / 2.
  expectSeries(out, {0, 0, 0.31675755});
  // A zero previous value and a negative ratio both count as a return of 1.
  const std::vector<float> odd{0, 5, -5};
  ASSERT_EQ(MktIndicatorA(odd.data(), out.data(), 3, MKT_IA_ROOT_MEAN_ABS_LOG_RETURN, 3, 0, 0, 0),
            0);
  expectSeries(out, {0, 0, 1});
  EXPECT_EQ(pennix::logReturn(odd.data(), 1), 1.0);
  EXPECT_EQ(pennix::logReturn(odd.data(), 2), 1.0);
}

TEST(RollingDeviation, PopulationWindows) {
  const std::vector<float> d{2, 4, 4, 4, 5, 5, 7, 9};
  auto out = filled(8);
  ASSERT_EQ(MktIndicatorA(d.data(), out.data(), 8, MKT_IA_STDDEV, 8, 0, 0, 0), 0);
  expectSeries(out, {0, 0, 0, 0, 0, 0, 0, 2});
  // out is reused, so the 2 from the first call must be replaced. The first full window from start
  // 5 ends at entry 6, where 5 and 7 deviate by 1 from their mean.
  ASSERT_EQ(MktIndicatorA(d.data(), out.data(), 8, MKT_IA_STDDEV, 2, 0, 0, 5), 0);
  expectSeries(out, {0, 0, 0, 0, 0, 0, 1, 1});
}

namespace {

// The five output columns of one call, preset to Untouched so that a refused call can be seen to
// write nothing.
struct Bands {
  std::vector<float> upper, middle, lower, percentB, width;
  explicit Bands(int n)
      : upper(filled(n)),
        middle(filled(n)),
        lower(filled(n)),
        percentB(filled(n)),
        width(filled(n)) {}
};

// Passes mult for both bands, so they lie equally far from the middle. The number of entries comes
// from c; h and l must be at least as long.
int bollinger(const std::vector<float>& h, const std::vector<float>& l, const std::vector<float>& c,
              Bands& o, int typical, int maType, int maLength, float mult, int sdLength,
              int start) {
  return MktBollinger(h.data(), l.data(), c.data(), o.upper.data(), o.middle.data(), o.lower.data(),
                      o.percentB.data(), o.width.data(), static_cast<int>(c.size()), typical,
                      maType, maLength, mult, mult, sdLength, start);
}

}  // namespace

TEST(Bollinger, ConstantCloseGivesOneLineAndZeroWidth) {
  const std::vector<float> c(6, 10.0f);
  Bands o(6);
  ASSERT_EQ(bollinger(c, c, c, o, 0, MKT_MA_SIMPLE, 3, 2, 3, 0), 0);
  expectSeries(o.upper, {0, 0, 10, 10, 10, 10});
  expectSeries(o.middle, {0, 0, 10, 10, 10, 10});
  expectSeries(o.lower, {0, 0, 10, 10, 10, 10});
  // The bands coincide, so %B would divide by zero; the result is 0 instead.
  expectSeries(o.percentB, {0, 0, 0, 0, 0, 0});
  expectSeries(o.width, {0, 0, 0, 0, 0, 0});
}

TEST(Bollinger, BandsPercentBAndWidth) {
  const std::vector<float> c{1, 2, 3, 4}, h{3, 4, 5, 6}, l{0, 1, 2, 3};
  Bands o(4);
  ASSERT_EQ(bollinger(h, l, c, o, 0, MKT_MA_SIMPLE, 2, 2, 2, 0), 0);
  // Neighbouring closes deviate by 0.5, so the bands lie 2 * 0.5 = 1 from the middle. At entry 1,
  // %B is 100 * (2 - 0.5) / 2 = 75 and the width is 100 * 2 / 1.5.
  expectSeries(o.middle, {0, 1.5, 2.5, 3.5});
  expectSeries(o.upper, {0, 2.5, 3.5, 4.5});
  expectSeries(o.lower, {0, 0.5, 1.5, 2.5});
  expectSeries(o.percentB, {0, 75, 75, 75});
  expectSeries(o.width, {0, 200 / 1.5, 80, 200 / 3.5});

  // Typical price (close + 1/3 here) moves the bands; %B still reads the close.
  ASSERT_EQ(bollinger(h, l, c, o, 1, MKT_MA_SIMPLE, 2, 2, 2, 0), 0);
  expectSeries(o.middle, {0, 1.5 + 1 / 3.0, 2.5 + 1 / 3.0, 3.5 + 1 / 3.0});
  expectSeries(o.percentB, {0, 175 / 3.0, 175 / 3.0, 175 / 3.0});

  // A longer average still holds its warm-up zero at the first band entry.
  ASSERT_EQ(bollinger(h, l, c, o, 0, MKT_MA_SIMPLE, 3, 2, 2, 0), 0);
  // At entry 1 the deviation is ready but the middle is still 0, so the bands are 1 and -1 and %B
  // is 100 * (2 + 1) / 2 = 150. The width divides by the middle and is given as 0 there.
  expectSeries(o.upper, {0, 1, 3, 4});
  expectSeries(o.percentB, {0, 150, 100, 100});
  expectSeries(o.width, {0, 0, 100, 200 / 3.0});
}

TEST(Bollinger, RejectedArgumentsWriteNothing) {
  const std::vector<float> c{1, 2, 3, 4};
  // Each tuple breaks one rule: unknown type 5, average length 0, deviation length 0, and length 1
  // for type 1, which needs more.
  for (auto [maType, maLength, sdLength] :
       {std::tuple{5, 2, 2}, std::tuple{2, 0, 2}, std::tuple{2, 2, 0}, std::tuple{1, 1, 2}}) {
    Bands o(4);
    EXPECT_EQ(bollinger(c, c, c, o, 0, maType, maLength, 2, sdLength, 0), -1);
    expectSeries(o.upper, {U, U, U, U});
    expectSeries(o.percentB, {U, U, U, U});
  }
}

TEST(Envelopes, FactorEnvelopeAndPercentEnvelope) {
  std::vector<float> s1{1, 2, 3}, s2 = filled(3), s3 = filled(3), s4{1.1f}, s5{0.9f};
  ASSERT_EQ(MktIndicatorD(s1.data(), s2.data(), s3.data(), s4.data(), s5.data(), 3, MKT_ID_ENVELOPE,
                          0, 0, 0, 0, 1),
            0);
  // s4 and s5 hold one factor each, applied to every computed entry: 2 * 1.1 and 2 * 0.9. Entry 0
  // lies before the start and is set to 0, not left untouched.
  expectSeries(s2, {0, 2.2, 3.3});
  expectSeries(s3, {0, 1.8, 2.7});

  const std::vector<float> c{1, 2, 3, 4};
  auto ma = filled(4), upper = filled(4), lower = filled(4);
  // Fractions of the average, passed by pointer: 1.5 * (1 + 0.1) = 1.65 above and 1.5 * (1 - 0.2)
  // = 1.2 below.
  const float up = 0.1f, down = 0.2f;
  ASSERT_EQ(MktIndicatorG(c.data(), c.data(), c.data(), ma.data(), upper.data(), lower.data(), &up,
                          &down, 4, 0, 2, 0, MKT_MA_SIMPLE, 0),
            0);
  expectSeries(ma, {0, 1.5, 2.5, 3.5});
  expectSeries(upper, {0, 1.65, 2.75, 3.85});
  expectSeries(lower, {0, 1.2, 2.0, 2.8});
  for (auto [flag, priceSel] : {std::pair{1, 0}, std::pair{0, 2}}) {
    auto m = filled(4);
    EXPECT_EQ(MktIndicatorG(c.data(), c.data(), c.data(), m.data(), upper.data(), lower.data(), &up,
                            &down, 4, flag, 2, priceSel, MKT_MA_SIMPLE, 0),
              -1);
    expectSeries(m, {U, U, U, U});
  }
}

TEST(RollingDeviation, MatchesTwoPassWindowsOnLongSeries) {
  const Bars b = sampleBars(800);
  const int n = 5, s = 2, count = b.count();
  auto out = filled(count);
  ASSERT_EQ(MktIndicatorA(b.close.data(), out.data(), count, MKT_IA_STDDEV, n, 0, 0, s), 0);
  int flatWindows = 0;
  for (int i = s + n - 1; i < count; ++i) {
    double mean = 0, squares = 0;
    for (int j = i - n + 1; j <= i; ++j) mean += b.close[j];
    mean /= n;
    for (int j = i - n + 1; j <= i; ++j) squares += (b.close[j] - mean) * (b.close[j] - mean);
    const double want = std::sqrt(squares / n);
    // Equal closes must give exactly 0. A running sum can keep a tiny remainder from earlier
    // values, which the tolerance below would let through.
    if (want == 0) {
      ++flatWindows;
      ASSERT_EQ(out[i], 0.0f) << i;  // exactly, not a rounding residue
    }
    ASSERT_NEAR(out[i], want, 1e-5 * (1 + want)) << i;
  }
  // Makes sure the exact-zero check really ran; the flat stretch of sampleBars() is long enough to
  // hold whole windows of 5.
  EXPECT_GT(flatWindows, 0);
}

}  // namespace vx
