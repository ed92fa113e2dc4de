// A two-digit year is the latest year with those digits not after the year after the reference.
#include <gtest/gtest.h>

#include "platform/datetime/TwoDigitYear.h"

namespace vx {

TEST(TwoDigitYear, IsTheLatestSuchYearNotAfterNextYear) {
  struct Case {
    int Year, Reference, Full;
  } cases[] = {
      {0, 2026, 2000},
      {5, 2026, 2005},
      {9, 2026, 2009},
      {10, 2026, 2010},
      {24, 2026, 2024},
      {26, 2026, 2026},
      {27, 2026, 2027},
      {28, 2026, 1928},
      {95, 2026, 1995},
      {99, 2026, 1999},
      // At a century's turn: next year may lie in the next century, or this year begins one.
      {0, 2099, 2100},
      {99, 2099, 2099},
      {1, 2099, 2001},
      {50, 2099, 2050},
      {0, 2100, 2100},
      {1, 2100, 2101},
      {2, 2100, 2002},
      {99, 2100, 2099},
      {0, 1999, 2000},
      {99, 1999, 1999},
      {1, 1999, 1901},
      {0, 2000, 2000},
      {1, 2000, 2001},
      {2, 2000, 1902},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WidenTwoDigitYear(c.Year, c.Reference), c.Full)
        << c.Year << " with the reference " << c.Reference;
}

// Over every two-digit year and a span of references: the year ends in the digits written, lies
// not after next year, and is the latest such (a hundred years later would pass next year).
TEST(TwoDigitYear, HoldsOverTheWholeDomain) {
  for (int reference = 1890; reference <= 2210; ++reference) {
    for (int yy = 0; yy <= 99; ++yy) {
      const int full = WidenTwoDigitYear(yy, reference);
      ASSERT_EQ(full % 100, yy) << yy << " " << reference;
      ASSERT_LE(full, reference + 1) << yy << " " << reference;
      ASSERT_GT(full + 100, reference + 1) << yy << " " << reference;
    }
  }
}

TEST(TwoDigitYear, OtherYearsStandAsWritten) {
  for (const int year : {-1, 100, 124, 1924, 2024, 9999})
    EXPECT_EQ(WidenTwoDigitYear(year, 2026), year);
}

}  // namespace vx
