/*
 * Checks the day-serial date functions and the time-of-day parser against fixed values. Day 0 is
 * 1899-12-30, the fraction of a serial is the time of day, and weekdays run from 1 for Sunday to 7
 * for Saturday.
 */
#include <gtest/gtest.h>

#include "platform/datetime/VxDateTime.h"

namespace vx {

using namespace vx;

TEST(VxDateTime, CivilDates) {
  struct Case {
    int y, m, d;
    double serial;
    int weekday;
  };
  const Case cases[] = {
      {1899, 12, 30, 0, 7},   {1900, 1, 1, 2, 2},      {1900, 3, 1, 61, 5},
      {2000, 1, 1, 36526, 7}, {2000, 2, 29, 36585, 3}, {2002, 12, 25, 37615, 4},
      {2003, 7, 4, 37806, 6}, {2020, 4, 17, 43938, 6}, {1899, 12, 29, -1, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
    int y, m, d;
    // The fraction must not move the date, even before day 0: -1 + 0.75 = -0.25 still belongs to
    // 1899-12-29, so rounding toward zero would fail here.
    DecodeDate(c.serial + 0.75, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    EXPECT_EQ(DayOfWeek(c.serial + 0.5), c.weekday);
  }
  EXPECT_FALSE(TryEncodeDate(2001, 2, 29));
  EXPECT_FALSE(TryEncodeDate(2001, 13, 1));
  EXPECT_EQ(ToYyyymmdd(37615.4), 20021225);
  EXPECT_EQ(FromYyyymmdd("20021225"), 37615.0);
  EXPECT_FALSE(FromYyyymmdd("2002122"));
  EXPECT_FALSE(FromYyyymmdd("20021325"));
  EXPECT_FALSE(FromYyyymmdd("2002-1-1"));
}

TEST(VxDateTime, TimesOfDay) {
  EXPECT_DOUBLE_EQ(*ParseTimeOfDay("09:30"), 9.5 / 24);
  EXPECT_DOUBLE_EQ(*ParseTimeOfDay(" 9:30:30 "), (9.5 + 30.0 / 3600) / 24);
  EXPECT_DOUBLE_EQ(*ParseTimeOfDay("0:00"), 0.0);
  for (const char* bad : {"", "9", "24:00", "9:60", "9:30:", "9:30pm", "930", "a:b"})
    EXPECT_FALSE(ParseTimeOfDay(bad)) << bad;
  int h, m, s, ms;
  DecodeTime(37615 + 16.25 / 24, h, m, s, ms);
  EXPECT_EQ(h * 10000 + m * 100 + s, 161500);
  // 16.25 / 24 has no exact binary form, so a plain cut could give 16:14:59.999.
  EXPECT_EQ(ms, 0);
}

}  // namespace vx
