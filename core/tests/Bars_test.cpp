#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/chart/Bars.h"
#include "core/dates/DateParts.h"

namespace vx {

namespace {
constexpr double kJan5_2001 = 36896.0;  // a Friday

double At(double day, int h, int m, int s = 0) { return day + (h * 3600 + m * 60 + s) / 86400.0; }
}  // namespace

TEST(DateParts, DayNumbersAndWeekdays) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
  EXPECT_EQ(EncodeDate(2001, 1, 5), 36896);
  EXPECT_EQ(EncodeDate(2000, 3, 1) - EncodeDate(2000, 2, 28), 2);  // leap day
  const TDateParts p = DecodeDateTime(At(kJan5_2001, 9, 30, 15));
  EXPECT_EQ(p.Year, 2001);
  EXPECT_EQ(p.Month, 1);
  EXPECT_EQ(p.Day, 5);
  EXPECT_EQ(p.Hour, 9);
  EXPECT_EQ(p.Minute, 30);
  EXPECT_EQ(p.Second, 15);
  EXPECT_EQ(DayOfWeekOf(0.0), 7);  // 1899-12-30 was a Saturday
}

TEST(Bar, StartsAsZerosAndReadsItsDate) {
  TBar bar;
  EXPECT_EQ(bar.Number, 0);
  EXPECT_EQ(bar.Date, 0.0);
  EXPECT_EQ(bar.Open + bar.High + bar.Low + bar.Close + bar.Volume + bar.OpenInterest, 0.0f);

  bar.Date = At(kJan5_2001, 16, 0);
  EXPECT_EQ(bar.GetDay(), 5);
  EXPECT_EQ(bar.GetMonth(), 1);
  EXPECT_EQ(bar.GetYear(), 2001);
  EXPECT_EQ(bar.GetDayOfWeek(), 6);
  bar.Date = kJan5_2001 + 1;
  EXPECT_EQ(bar.GetDayOfWeek(), 7);  // Saturday
  bar.Date = kJan5_2001 + 2;
  EXPECT_EQ(bar.GetDayOfWeek(), 1);  // Sunday

  EXPECT_EQ(MinutesOfDay(At(kJan5_2001, 9, 30, 59)), 570);  // seconds ignored
  EXPECT_EQ(DayOfDate(At(kJan5_2001, 23, 59)), 5);
}

// A time a hair below midnight (within half a millisecond) already counts as the next day.
TEST(Bar, ATimeThatRoundsToMidnightBelongsToTheNextDay) {
  const double hair = 86'399'999.7 / 86'400'000.0;  // 23:59:59.9997
  EXPECT_EQ(MinutesOfDay(kJan5_2001 + hair), 0);
  EXPECT_EQ(DayOfDate(kJan5_2001 + hair), 6);
  TBar bar;
  bar.Date = kJan5_2001 + hair;
  EXPECT_EQ(bar.GetDayOfWeek(), 7);  // Saturday 6 January
  bar.Date = kJan5_2001 - 5 + hair;  // 31 December 2000
  EXPECT_EQ(bar.GetDay(), 1);
  EXPECT_EQ(bar.GetMonth(), 1);
  EXPECT_EQ(bar.GetYear(), 2001);
  EXPECT_EQ(MinutesOfDay(At(kJan5_2001, 23, 59, 59)), 1439);
}

TEST(Bar, RangeIsNotOrderedAndAssignCopiesTheNumber) {
  TBar a;
  a.Number = 7;
  a.Date = kJan5_2001;
  a.High = 9.5f;
  a.Low = 10.25f;
  a.Volume = 300.0f;
  EXPECT_FLOAT_EQ(a.GetRange(), -0.75f);
  TBar b;
  b.Assign(a);
  EXPECT_EQ(b.Number, 7);
  EXPECT_EQ(b.Date, a.Date);
  EXPECT_EQ(b.Low, 10.25f);
  EXPECT_EQ(b.Volume, 300.0f);
}

TEST(Bar, SetNumberAndRoundTimeRoundsToTheMinute) {
  struct Case {
    double in;
    double out;
  };
  const Case cases[] = {
      {At(kJan5_2001, 10, 14, 29), At(kJan5_2001, 10, 14)},
      {At(kJan5_2001, 10, 14, 30), At(kJan5_2001, 10, 15)},
      {At(kJan5_2001, 10, 59, 45), At(kJan5_2001, 11, 0)},
      {At(kJan5_2001, 23, 59, 29), At(kJan5_2001, 23, 59)},
      {At(kJan5_2001, 23, 59, 30), kJan5_2001 + 1},  // midnight of the next day
      {At(kJan5_2001, 23, 59, 59) + 0.9996 / 86400, kJan5_2001 + 1},
      {kJan5_2001, kJan5_2001},  // midnight stays
      // before day 0 the time counts backwards: 29 Dec 1899 06:00:40 -> 06:01
      {-(1 + (6 * 3600 + 40) / 86400.0), -(1 + 361 / 1440.0)},
      {At(kJan5_2001, 10, 14, 29) + 0.9996 / 86400, At(kJan5_2001, 10, 15)},  // 29.9996 s is 30 s
  };
  for (const auto& c : cases) {
    TBar bar;
    bar.Date = c.in;
    bar.SetNumberAndRoundTime(42);
    EXPECT_EQ(bar.Number, 42);
    EXPECT_DOUBLE_EQ(bar.Date, c.out) << "from " << c.in;
  }
}

// A bar is 36 bytes, its date at offset 4 (a list of bars holds dates on every 4-byte boundary):
// the date is held and handed out by value, so no double& or double* can point at it.
static_assert(!std::is_convertible_v<decltype((std::declval<TBar&>().Date)), double&>);
static_assert(!std::is_convertible_v<decltype(&std::declval<TBar&>().Date), const double*>);

TEST(Bar, EveryDateReadsBackWhereverTheBarLies) {
  using Limits = std::numeric_limits<double>;
  const double dates[] = {0.0,       -0.0,        kJan5_2001,           At(kJan5_2001, 23, 59, 59),
                          1e300,     -1e300,      Limits::denorm_min(), Limits::infinity(),
                          -693593.5, std::nan("")};
  std::vector<TBar> bars(3);  // the second bar's date on a boundary of 8 bytes, the others' not
  for (double d : dates) {
    for (TBar& bar : bars) {
      bar.Number = 7;
      bar.Open = 1.5f;
      bar.Date = d;
      EXPECT_EQ(std::bit_cast<uint64_t>(double(bar.Date)), std::bit_cast<uint64_t>(d));
      EXPECT_EQ(bar.Number, 7);
      EXPECT_EQ(bar.Open, 1.5f);
      bar.Date += 1.25;
      bar.Date -= 0.25;
      if (std::isfinite(d) && std::fabs(d) < 1e9) {
        EXPECT_EQ(bar.Date, d + 1);
        EXPECT_EQ(std::max(bars.front().Date, bar.Date),
                  std::max(double(bars.front().Date), d + 1));
      }
    }
  }
}

TEST(Bar, DamagedDatesDoNotCrash) {
  for (double d : {1e300, -1e300, std::nan(""), 5e9}) {
    TBar bar;
    bar.Date = d;
    bar.SetNumberAndRoundTime(1);
    EXPECT_EQ(bar.Number, 1);
    (void)bar.GetYear();
    (void)MinutesOfDay(d);
  }
}

}  // namespace vx
