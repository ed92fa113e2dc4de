/*
 * Checks the arithmetic that turns stored numbers into day numbers, times of day, singles and
 * prices, mostly through tables of inputs and expected results. Day numbers count from 1899-12-30
 * as 0, and 0 is also the answer for an impossible date, so the two can't be told apart. Times
 * count two-second units, 43200 to a day. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "marketdata/src/Conversions.h"

namespace vx {

using namespace mkt;

TEST(DayNumbers, CivilDates) {
  struct Case {
    int y, m, d, expected;
  };
  const Case cases[] = {
      {1899, 12, 30, 0},     {1899, 12, 31, 1},    {1900, 1, 1, 2},
      {1905, 1, 1, 1828},    {1970, 1, 1, 25569},  {1998, 1, 2, 35797},
      {1999, 12, 31, 36525}, {2000, 1, 1, 36526},  {2000, 3, 1, 36586},
      {2005, 1, 1, 38353},   {2020, 4, 17, 43938}, {99, 12, 31, 36525},  // two-digit years are 19xx
      {2001, 13, 1, 0},      {2001, 2, 0, 0},      {2001, 1, 45, 0},     // no date
  };
  for (const auto& c : cases)
    EXPECT_EQ(DateToDayNumber(c.y, c.m, c.d), c.expected) << c.y << "-" << c.m << "-" << c.d;
}

TEST(DayNumbers, RoundTripThroughCivilDate) {
  // The values sit around calendar edges: 61 is 1900-03-01, right after a February without a 29th,
  // 36585 is 2000-02-29, and 80000 lies past 2100, which is no leap year.
  for (int32_t n : {0, 2, 59, 61, 36525, 36526, 36585, 36586, 43938, 80000}) {
    int32_t y, m, d;
    DayNumberToDate(n, y, m, d);
    EXPECT_EQ(DateToDayNumber(y, m, d), n);
  }
}

TEST(DayNumbers, PackedNumbers) {
  EXPECT_EQ(DateFromYMD(19050101), 1828);
  EXPECT_EQ(DateFromYMD2000(19050101), 38353);
  // 50101 has lost its leading zeros: it reads as year 05, so 1905, which this variant moves to
  // 2005.
  EXPECT_EQ(DateFromYMD2000(50101), 38353);
  EXPECT_EQ(DateFromYMD(980102), 35797);
  EXPECT_EQ(DateFromYMD(991231), 36525);
  EXPECT_EQ(DateFromYMD(20000101), 36526);
  EXPECT_EQ(DateFromYMD2000(19100101), DateFromYMD(19100101));  // only 1900..1909 move
  EXPECT_EQ(DateFromYMD2000(991231), 36525);
}

// Damaged files hold any float: numbers beyond a date's or a time's digits are no date (0) and
// midnight, as other damaged values are.
TEST(DayNumbers, NumbersBeyondTheirDigits) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 9.3e18 is just above the largest 64-bit integer. Converting such a double, an infinity or NaN
  // to an integer is undefined in C++, so the range has to be checked before the cast.
  for (double v : {1e20, -1e20, 1e9, -1e9, 9.3e18, inf, -inf, nan}) {
    EXPECT_EQ(DateFromYMD(v), 0) << v;
    EXPECT_EQ(DateFromYMD2000(v), 0) << v;
  }
  EXPECT_EQ(DateFromYMD(99991231), DateToDayNumber(9999, 12, 31));  // the longest date still reads
  for (double v : {1e20, 2e13, 3e8, 1e6, -1e6, inf, nan}) EXPECT_EQ(TimeFromHHMMSS(v), 0) << v;
  // 23 * 1800 + 59 * 30 + 30 = 43200: the odd last second rounds up to a full day, so a result can
  // be one past the last unit, 43199.
  EXPECT_EQ(TimeFromHHMMSS(235959), 43200);
}

TEST(TimesOfDay, TwoSecondUnitsAndFractions) {
  EXPECT_EQ(TwoSecondUnits(9, 30, 0), 17100);
  EXPECT_EQ(TwoSecondUnits(0, 0, 1), 1);  // seconds round up
  EXPECT_EQ(TwoSecondUnits(0, 0, 2), 1);
  EXPECT_EQ(TwoSecondUnits(23, 59, 59), 43200);
  EXPECT_EQ(TimeFromHHMMSS(93015), 17108);
  // Unit 0 already carries a tenth of a second (1/864000 day), hence the 2e-6 tolerance at noon
  // below.
  EXPECT_DOUBLE_EQ(DayFraction(0), 1.0 / 864000.0);
  EXPECT_DOUBLE_EQ(TimeFromHHMM(930), 17100 / 43200.0 + 1.0 / 864000.0);
  EXPECT_NEAR(TimeFromHHMM(1200), 0.5, 2e-6);
  const auto dt = SplitDateTime(36526.75);
  EXPECT_EQ(dt.date, 36526.0f);
  EXPECT_EQ(dt.time, 0.75f);
}

TEST(Mbf, KnownSingles) {
  struct Case {
    unsigned char b[4];
    float expected;
  };
  // The low mantissa byte comes first, the sign is the third byte's top bit and the exponent byte
  // is last, 0x81 meaning 2^0. For 100, 0x87 gives 64 and 0x48 gives 1 + 72/128, so 64 * 1.5625.
  // Exponent 0 is zero whatever the mantissa holds.
  const Case cases[] = {
      {{0x00, 0x00, 0x00, 0x81}, 1.0f},      {{0x00, 0x00, 0x80, 0x81}, -1.0f},
      {{0x00, 0x00, 0x00, 0x80}, 0.5f},      {{0x00, 0x00, 0x48, 0x87}, 100.0f},
      {{0x00, 0x80, 0x76, 0x87}, 123.25f},   {{0x60, 0x48, 0x6F, 0x94}, 980102.0f},
      {{0xF0, 0xFF, 0x71, 0x94}, 991231.0f}, {{0xA8, 0x2F, 0x00, 0x95}, 1050101.0f},
      {{0x00, 0x00, 0x00, 0x00}, 0.0f},      {{0xFF, 0xFF, 0xFF, 0x01}, 0.0f},
      {{0xFF, 0xFF, 0x7F, 0x02}, 0.0f},  // no IEEE value
  };
  for (const auto& c : cases) EXPECT_EQ(MbfToIeee(c.b), c.expected);
}

TEST(Prices, FractionCodedVendorPrices) {
  struct Case {
    double value;
    int32_t code;
    double expected;
  };
  // A positive code counts decimals. A negative one puts ticks in the last digits, as many digits
  // as the denominator has: -1 is eighths (123 4/8), -3 is 32nds (103 16/32), -5 is 128ths (12
  // 064/128).
  const Case cases[] = {
      {1234, 0, 1234},    {1234, 2, 12.34}, {1234, -1, 123.5}, {-1234, -1, -123.5}, {1230, -1, 123},
      {10316, -3, 103.5}, {10300, -3, 103}, {12064, -5, 12.5}, {12304, -2, 123.25},  // 4 sixteenths
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(VendorPrice(c.value, c.code), c.expected) << c.value << " " << c.code;
  // A damaged code never overflows: the ticks vanish below the whole part.
  EXPECT_NEAR(VendorPrice(12345, -40), 12, 1e-6);
  EXPECT_TRUE(std::isfinite(VendorPrice(12345, 2000000000)));
}

TEST(Prices, VendorCodesOutsideTheTable) {
  EXPECT_TRUE(IsVendorCode(-99));
  EXPECT_TRUE(IsVendorCode(99));
  for (int64_t code : {int64_t(-100), int64_t(100), int64_t(INT32_MIN), int64_t(INT64_MIN)})
    EXPECT_FALSE(IsVendorCode(code)) << code;
  EXPECT_EQ(ProgramFormat(INT32_MIN), INT32_MIN);  // no wrap below the lowest integer
}

TEST(Prices, FormatCodes) {
  // Negative codes shift down by 2, so eighths, -1, become -3, the power of two in 1/8.
  EXPECT_EQ(ProgramFormat(-1), -3);
  EXPECT_EQ(ProgramFormat(-6), -8);
  EXPECT_EQ(ProgramFormat(0), 0);
  EXPECT_EQ(ProgramFormat(2), 2);
  struct Case {
    int32_t code;
    double max;
    int32_t expected;
  };
  // The price limits are inclusive: 10 still gets 4 decimals, 10.5 gets 3. The negative code stays
  // as it is even at 20000.
  const Case cases[] = {{0, 10, 4},    {0, 10.5, 3},  {0, 1000, 3}, {0, 1000.5, 2},
                        {0, 10000, 2}, {0, 20000, 1}, {2, 0.5, 4},  {-3, 20000, -3}};
  for (const auto& c : cases) EXPECT_EQ(FormatFromMaxPrice(c.code, c.max), c.expected);
}

}  // namespace vx
