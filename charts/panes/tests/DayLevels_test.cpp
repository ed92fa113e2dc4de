// The previous trading day of an intraday chart and the daily pivot levels.
#include <gtest/gtest.h>

#include "charts/panes/DayLevels.h"
#include "objects/tests/FakeChart.h"

namespace vx {

using namespace vx;
using vx::test::FakeBars;

namespace {

// Five-minute bars: Days[i] bars on day 45293 + i from 9:30, each bar given as (o, h, l, c).
FakeBars Intraday(const std::vector<std::vector<std::array<float, 4>>>& days) {
  FakeBars f;
  f.periodicity = 'I';
  int n = 0;
  for (size_t d = 0; d < days.size(); ++d)
    for (size_t i = 0; i < days[d].size(); ++i) {
      const auto& b = days[d][i];
      f.bars.push_back({++n, 45293.0 + double(d) + (570 + 5.0 * double(i)) / 1440.0, b[0], b[1],
                        b[2], b[3], 100, 0});
    }
  f.real = n;
  return f;
}

}  // namespace

TEST(DayLevels, PreviousDayRangeWalksTheDayBeforeTheLastBarsDay) {
  // Day 2 reaches 110 on its second and third bars: walking back from its last bar only strictly
  // higher highs replace the high, so the later bar holds it.
  const FakeBars bars = Intraday(
      {{{90, 95, 85, 92}},
       {{104, 106, 100, 105}, {105, 110, 102, 104}, {104, 110, 101, 107}, {105, 109, 103, 108}},
       {{108, 109, 107, 108}, {108, 111, 106, 110}}});
  TPreviousDayRange r;
  ASSERT_TRUE(PreviousDayRange(bars, r));
  EXPECT_EQ(r.FirstBar, 2);
  EXPECT_EQ(r.LastBar, 5);
  EXPECT_EQ(r.High, 110);
  EXPECT_EQ(r.HighBar, 4);  // the later of the two equal highs
  EXPECT_EQ(r.Low, 100);
  EXPECT_EQ(r.LowBar, 2);

  // A previous day of one bar is that bar; real bars of one day give none.
  const FakeBars single = Intraday({{{90, 95, 85, 92}}, {{100, 103, 99, 101}, {101, 102, 98, 99}}});
  ASSERT_TRUE(PreviousDayRange(single, r));
  EXPECT_EQ(r.FirstBar, 1);
  EXPECT_EQ(r.LastBar, 1);
  EXPECT_EQ(r.HighBar, 1);
  EXPECT_EQ(r.High, 95);
  EXPECT_EQ(r.Low, 85);
  EXPECT_FALSE(PreviousDayRange(Intraday({{{1, 2, 0, 1}, {1, 3, 0, 2}, {2, 4, 1, 3}}}), r));
  EXPECT_FALSE(PreviousDayRange(Intraday({}), r));
}

TEST(DayLevels, DailyPivotLevelsByHowTheLastBarClosed) {
  struct Case {
    double h, l, c, o, x;
  } cases[] = {
      {110, 100, 108, 105, 428},  // closed above its open: 2H + L + C
      {110, 100, 102, 105, 412},  // below: H + 2L + C
      {110, 100, 104, 104, 418},  // equal: H + L + 2C
  };
  for (const Case& k : cases) {
    const TDailyPivotLevels p = DailyPivotLevels(k.h, k.l, k.c, k.o);
    EXPECT_DOUBLE_EQ(p.X, k.x);
    EXPECT_DOUBLE_EQ(p.P, k.x / 4);
  }
  const TDailyPivotLevels p = DailyPivotLevels(110, 100, 108, 105);
  EXPECT_DOUBLE_EQ(p.P, 107);
  EXPECT_DOUBLE_EQ(p.R1, 114);
  EXPECT_DOUBLE_EQ(p.S1, 104);
  EXPECT_DOUBLE_EQ(p.R2, 117);
  EXPECT_DOUBLE_EQ(p.S2, 97);
}

}  // namespace vx
