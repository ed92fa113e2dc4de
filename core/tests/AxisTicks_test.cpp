// The value axis of a graph of counts: every tick a whole number, the top at or above the
// highest count, a readable number of ticks. The date axis: every tick on a day of its own.
#include <gtest/gtest.h>

#include <cmath>

#include "core/text/AxisTicks.h"

namespace vx {

TEST(AxisTicks, WholeNumbersAtRoundSteps) {
  struct Row {
    double Top;
    int Max, Step;
  } rows[] = {
      {0, 1, 1},      {-3, 1, 1},        {NAN, 1, 1},        {0.4, 1, 1},   {1, 1, 1},
      {7.7, 8, 1},    {10, 10, 1},       {10.5, 12, 2},      {19, 20, 2},   {21, 25, 5},
      {98, 100, 10},  {101, 120, 20},    {1234, 1400, 200},  {3e12, 1000000000, 100000000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Top);
    const TWholeTicks t = WholeTicks(r.Top);
    EXPECT_EQ(t.Max, r.Max);
    EXPECT_EQ(t.Step, r.Step);
    EXPECT_EQ(t.Count, t.Max / t.Step + 1);
    EXPECT_EQ(t.Max % t.Step, 0);
    EXPECT_LE(t.Count, 11);
    if (r.Top > 0 && r.Top < 1e9) {
      EXPECT_GE(t.Max, r.Top);
    }
  }
}

TEST(AxisTicks, DaysAtWholeDaySteps) {
  struct Row {
    const char* Name;
    double First, Last;
    int MaxIntervals;
    double WantFirst, WantLast;
    int Step;
  } rows[] = {
      {"a day a tick", 10, 14, 10, 10, 14, 1},
      {"times of day to whole days", 10.5, 13.2, 10, 10, 14, 1},
      {"three days", 10, 40, 10, 10, 40, 3},
      {"a week", 10, 80, 10, 10, 80, 7},
      {"four weeks, the last tick past the end", 10, 200, 10, 10, 206, 28},
      {"one date", 10, 10, 10, 10, 11, 1},
      {"no room", 10, 14, 0, 10, 15, 5},
      {"no date", NAN, 14, 10, 0, 1, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    const TDayTicks t = DayTicks(r.First, r.Last, r.MaxIntervals);
    EXPECT_EQ(t.First, r.WantFirst);
    EXPECT_EQ(t.Last, r.WantLast);
    EXPECT_EQ(t.Step, r.Step);
    EXPECT_EQ(t.Count, int((t.Last - t.First) / t.Step) + 1);
  }
}

}  // namespace vx
