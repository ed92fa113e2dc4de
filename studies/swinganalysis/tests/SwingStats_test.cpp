#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/swings/tests/ListedSwings.h"
#include "studies/swinganalysis/SwingStats.h"

namespace vx {

namespace {

TSwingStat Stat(float swingPct, float retracePct = 0, int32_t time = 0, float timeRetrace = 0) {
  TSwingStat s;
  s.SwingPct = swingPct;
  s.RetracePct = retracePct;
  s.Time = time;
  s.TimeRetracePct = timeRetrace;
  return s;
}

}  // namespace

TEST(SwingStat, MeasuresOfTheStandInSwings) {
  auto chart = swingtest::StandInChart();
  swingtest::TListedSwings swings(chart.get(), swingtest::Listed(swingtest::StandInPivots()));
  struct Row {
    int32_t index;
    float swingPct, retracePct;
    int32_t time;
    float timeRetracePct;
    const char *swingText, *retraceText, *timeText, *timeRetraceText;
  } const rows[] = {
      // H150 after L110 (11 days), retraced by 25 in 3 days.
      {6, float(40.0 * 100 / 110), 62.5f, 11, float(3.0 * 100 / 11), "  36.4", "  62.5", "  11",
       "  27.3"},
      // L118 after H140 (6 days), retraced by 17 in 5 days: a low's measures are positive too.
      {9, float(22.0 * 100 / 140), float(17.0 * 100 / 22), 6, float(5.0 * 100 / 6), "  15.7",
       "  77.3", "   6", "  83.3"},
      // The last pivot has no next swing: its retracements are 0.
      {12, float(39.0 * 100 / 121), 0, 7, 0, "  32.2", "   0.0", "   7", "   0.0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    const TSwingStat s(TPivotInfo(r.index, 1, swings));
    EXPECT_FLOAT_EQ(s.SwingPct, r.swingPct);
    EXPECT_FLOAT_EQ(s.RetracePct, r.retracePct);
    EXPECT_EQ(s.Time, r.time);
    EXPECT_FLOAT_EQ(s.TimeRetracePct, r.timeRetracePct);
    EXPECT_EQ(s.SwingPctText(), r.swingText);
    EXPECT_EQ(s.RetracePctText(), r.retraceText);
    EXPECT_EQ(s.TimeText(), r.timeText);
    EXPECT_EQ(s.TimeRetracePctText(), r.timeRetraceText);
  }
  // The first pivot: no change and no time, so no ratio (and no infinity).
  const TSwingStat first(TPivotInfo(1, 1, swings));
  EXPECT_EQ(first.RetracePct, 0);
  EXPECT_EQ(first.TimeRetracePct, 0);

  // Intraday swings are timed in bars.
  TPivotInfo intraday(6, 1, swings);
  intraday.Periodicity = 'I';
  const TSwingStat bars(intraday);
  EXPECT_EQ(bars.Time, 7);
  EXPECT_FLOAT_EQ(bars.TimeRetracePct, float(3.0 * 100 / 7));
}

TEST(SwStatList, QuantilesTakeTheirProductInSinglePrecision) {
  struct Case {
    const char* name;
    int count;
    float percent;
    int lower, median, upper;
  } const cases[] = {
      {"nine at 10 %", 9, 10, 0, 4, 8},  // Trunc(1.0) - 1, Trunc(9.0) - 1
      {"nine at 30 %", 9, 30, 2, 4, 6},
      {"ten at 25 %", 10, 25, 1, 4, 7},
      {"nineteen at 5 %", 19, 5, 0, 9, 18},  // (20 x 0.95f) is 19.0
      {"two at 10 %", 2, 10, 0, 0, 1},       // the upper index clipped to the list
      {"one", 1, 10, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSwStatList list(c.percent);
    for (int i = 0; i < c.count; ++i) list.Add(Stat(float(c.count - i)));  // added in reverse
    ASSERT_EQ(list.Count(), c.count);
    EXPECT_EQ(list.LowerIndex(), c.lower);
    EXPECT_EQ(list.MedianIndex(), c.median);
    EXPECT_EQ(list.UpperIndex(), c.upper);
    // The list keeps SwingPct order, so item i holds i + 1.
    EXPECT_EQ(list.LowerText(), Stat(float(c.lower + 1)).SwingPctText());
    EXPECT_EQ(list.UpperText(), Stat(float(c.upper + 1)).SwingPctText());
    EXPECT_EQ(list.MinText(), "   1.0");
    EXPECT_EQ(list.MaxText(), Stat(float(c.count)).SwingPctText());
  }
  EXPECT_EQ(TSwStatList(0).Percent(), 1);
  EXPECT_EQ(TSwStatList(150).Percent(), 100);
  const TSwStatList empty(10);
  EXPECT_EQ(empty.MinText(), "");
  EXPECT_EQ(empty.LowerText(), "");
  EXPECT_EQ(empty.MedianText(), "");
  EXPECT_EQ(empty.UpperText(), "");
  EXPECT_EQ(empty.MaxText(), "");
}

TEST(SwStatList, SortsReKeyByEachMeasure) {
  TSwStatList list(10);
  list.Add(Stat(30, 50, 12, 75));
  list.Add(Stat(10, 150, 4, 25));
  list.Add(Stat(20, 9.5f, 120, 100));
  EXPECT_EQ(list.Key(0), "  10.0");
  list.SortByRetracePct();
  EXPECT_EQ(list.Key(0), "   9.5");
  EXPECT_EQ(list.Key(2), " 150.0");
  list.SortByTime();
  EXPECT_EQ(list.MinText(), "   4");
  EXPECT_EQ(list.MedianText(), "  12");
  EXPECT_EQ(list.MaxText(), " 120");
  list.SortByTimeRetracePct();
  EXPECT_EQ(list.MedianText(), "  75.0");
}

}  // namespace vx
