// The study helpers: bar tests with their tie rules, the first-extreme scans, new highs and lows,
// the two trend classifiers' first codes, the close-position tests and the pair of averages.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/indicators/IndicatorCalls.h"
#include "studies/setups/StudyAux.h"
#include "studies/setups/tests/SetupFixtures.h"

namespace vx {

using namespace setuptest;

namespace {

// Highs 10 12 11 12 9, lows 8 7 9 7 8: the high and the low of bar 2 come again at bar 4.
std::unique_ptr<TChart> EqualExtremes() {
  return ChartOf({{9, 10, 8, 9}, {10, 12, 7, 11}, {10, 11, 9, 10}, {11, 12, 7, 11.5f},
                  {9, 9, 8, 8.5f}});
}

}  // namespace

TEST(StudyAux, BarTestsAndTheirTies) {
  auto ten = TenBarChart();
  auto flat = ChartOf({{10, 11, 9, 10}, {10, 10, 10, 10}});
  struct Row {
    const char* name;
    std::function<bool()> test;
    bool expected;
  } rows[] = {
      {"bar 1 is inside itself", [&] { return IsInsideBar(*ten, 1); }, true},
      {"bar 1 is outside itself", [&] { return IsOutsideBar(*ten, 1); }, true},
      {"inside with an equal low", [&] { return IsInsideBar(*ten, 4); }, true},
      {"outside bar 6", [&] { return IsOutsideBar(*ten, 6); }, true},
      {"bar 6 is not inside", [&] { return IsInsideBar(*ten, 6); }, false},
      {"NR4 at 5", [&] { return IsNarrowRangeBar(*ten, 5, 4); }, true},
      {"NR5 at 5: N not below the bar", [&] { return IsNarrowRangeBar(*ten, 5, 5); }, false},
      {"NR5 at 10 reads bars 6..9", [&] { return IsNarrowRangeBar(*ten, 10, 5); }, true},
      {"NR6 at 10 reaches bar 5", [&] { return IsNarrowRangeBar(*ten, 10, 6); }, false},
      {"equal ranges: wide", [&] { return IsWideRangeBar(*ten, 3, 2); }, true},
      {"equal ranges: not narrow", [&] { return IsNarrowRangeBar(*ten, 3, 2); }, false},
      {"no range: not NR1", [&] { return IsNarrowRangeBar(*flat, 2, 1); }, false},
      {"no range: not WR1", [&] { return IsWideRangeBar(*flat, 2, 1); }, false},
      {"NR1 with a range", [&] { return IsNarrowRangeBar(*flat, 1, 0); }, true},
  };
  for (const Row& r : rows) EXPECT_EQ(r.test(), r.expected) << r.name;
}

TEST(StudyAux, ExtremeScansKeepTheFirstExtreme) {
  auto chart = EqualExtremes();
  struct Row {
    const char* name;
    float (*scan)(const TChart&, int32_t, int32_t, int32_t&);
    int first, count;
    float value;
    int index;
  } rows[] = {
      {"highest high", MaxPrice, 1, 5, 12, 2},
      {"lowest low", MinPrice, 1, 5, 7, 2},
      {"highest close, not a high", MaxClose, 1, 5, 11.5f, 4},
      {"lowest close", MinClose, 1, 5, 8.5f, 5},
      {"widest range", MaxRange, 1, 5, 5, 2},
      {"a count of 0 is bar First", MaxPrice, 3, 0, 11, 3},
      {"past the last bar reads the last", MinPrice, 4, 5, 7, 4},
  };
  for (const Row& r : rows) {
    int32_t index = -1;
    EXPECT_EQ(r.scan(*chart, r.first, r.count, index), r.value) << r.name;
    EXPECT_EQ(index, r.index) << r.name;
  }
  // A first bar below 1: the four price scans raise with their texts; the range scan does not.
  const std::pair<float (*)(const TChart&, int32_t, int32_t, int32_t&), const char*> raising[] = {
      {MaxPrice, "Index > 1 called from MaxPrice"},
      {MinPrice, "Index > 1 called from MinPrice"},
      {MaxClose, "Index > 1 called from MaxClose"},
      {MinClose, "Index > 1 called from MinClose"}};
  for (const auto& [scan, text] : raising) {
    int32_t index = 0;
    try {
      scan(*chart, 0, 5, index);
      ADD_FAILURE() << text;
    } catch (const TIndexLT1& e) {
      EXPECT_STREQ(e.what(), text);
    }
  }
  int32_t index = 0;
  EXPECT_NO_THROW(MaxRange(*chart, 0, 5, index));
}

TEST(StudyAux, NewHighsAndLows) {
  auto chart = EqualExtremes();
  int32_t index = -1;
  EXPECT_TRUE(IsNewHigh(*chart, 4, 1, index));
  EXPECT_EQ(index, -1);
  // The later of two equal highs is no new high; Index is the nearest bar that stops it.
  EXPECT_FALSE(IsNewHigh(*chart, 4, 3, index));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(IsNewHigh(*chart, 4, 2, index));
  index = -1;
  EXPECT_FALSE(IsNewLow(*chart, 4, 3, index));
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(IsNewLow(*chart, 2, 2, index));
}

TEST(StudyAux, ClosePositions) {
  EXPECT_FLOAT_EQ(RangePosition(10, 4, 13), 0.75f);
  EXPECT_FLOAT_EQ(RangePosition(10, 0, 12), 2.0f);  // no range: the distance from the low
  EXPECT_TRUE(CloseInTopPercent(25, 10, 4, 13));    // the boundary counts
  EXPECT_FALSE(CloseInTopPercent(25, 10, 4, 12.9f));
  EXPECT_TRUE(CloseInBottomPercent(25, 10, 4, 11));
  EXPECT_FALSE(CloseInBottomPercent(25, 10, 4, 11.1f));
  EXPECT_FALSE(CloseInTopPercent(100, 10, 0, 10));  // never without a range
  EXPECT_FALSE(CloseInBottomPercent(100, 10, 0, 10));
}

TEST(StudyAux, TrendCodesStartAtTheIndicatorsFirstValues) {
  auto rise = RiseWithDips(40, {});
  // ADX over 5 bars has values from bar 11 (2 x 5 + 1); a steady rise is an up trend there.
  EXPECT_EQ(ADXTrendCodeAt(*rise, 10, 5, 30), tcNoTrend);
  EXPECT_EQ(ADXTrendCodeAt(*rise, 11, 5, 30), tcUp);
  TTrendArray codes(40);
  ASSERT_TRUE(FillADXTrendCodes(*rise, codes, 40, 5, 30));
  EXPECT_EQ(codes.FirstValid, 11);
  // A reference above every ADX value leaves no trend.
  EXPECT_EQ(ADXTrendCodeAt(*rise, 30, 5, 101), tcNoTrend);

  // The trend filter's state: none before its first value, up on the rise, down on a fall.
  std::vector<Ohlc> falling;
  for (int i = 0; i < 40; ++i) {
    const float h = 200.0f - 2.0f * i;
    falling.push_back({h - 1, h, h - 3, h - 2.5f});
  }
  auto fall = ChartOf(falling);
  TTrendArray state(40);
  ASSERT_TRUE(FillTrendFilterStateCodes(*rise, state, 40, 0.2f, 2, 5));
  ASSERT_GT(state.FirstValid, 1);
  EXPECT_EQ(TrendFilterCodeAt(*rise, state.FirstValid - 1, 5, 2, 0.2f), tcNoTrend);
  EXPECT_EQ(TrendFilterCodeAt(*rise, 35, 5, 2, 0.2f), tcUp);
  EXPECT_EQ(TrendFilterCodeAt(*fall, 35, 5, 2, 0.2f), tcDown);
}

TEST(StudyAux, TwoMovingAveragesHaveNoValueBeforeTheLongerLength) {
  auto rise = RiseWithDips(10, {});  // closes 101.5, 103.5, 105.5, ...
  float a1 = 0, a2 = 0;
  // Bar 2 is before the 3-bar average's first value: no averages, both the close.
  EXPECT_FALSE(TwoMovingAverages(*rise, 2, 13, 3, 2, a1, a2));
  EXPECT_EQ(a1, 103.5f);
  EXPECT_EQ(a2, 103.5f);
  ASSERT_TRUE(TwoMovingAverages(*rise, 3, 13, 3, 2, a1, a2));
  EXPECT_FLOAT_EQ(a1, 103.5f);  // (101.5 + 103.5 + 105.5) / 3
  EXPECT_FLOAT_EQ(a2, 104.5f);  // (103.5 + 105.5) / 2
}

TEST(StudyAux, VolatilityRatioOfAQuietEndAfterANoisyStart) {
  // Closes that swing 2 % a bar, then 0.2 %.
  std::vector<Ohlc> bars;
  float c = 100;
  for (int i = 0; i < 60; ++i) {
    c *= i < 40 ? (i % 2 ? 1.02f : 0.98f) : (i % 2 ? 1.002f : 0.998f);
    bars.push_back({c, c + 0.5f, c - 0.5f, c});
  }
  auto chart = ChartOf(bars, 2);
  EXPECT_FALSE(IsLowVolatilityRatio(*chart, 30, 6, 30, 50));  // the long length is not below
  EXPECT_FALSE(IsLowVolatilityRatio(*chart, 35, 6, 20, 50));  // all noisy
  EXPECT_TRUE(IsLowVolatilityRatio(*chart, 55, 6, 40, 50));   // quiet against noisy
  EXPECT_FALSE(IsLowVolatilityRatio(*chart, 55, 6, 40, 5));   // but not below 5 %
}

}  // namespace vx
