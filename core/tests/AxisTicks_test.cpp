// The value axis of a graph of counts: every tick a whole number, the top at or above the
// highest count, a readable number of ticks.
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

}  // namespace vx
