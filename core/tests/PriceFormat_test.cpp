#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/testsupport/CommaLocale.h"
#include "core/text/Fractions.h"
#include "core/text/NumberRounding.h"
#include "core/text/PriceFormatting.h"

namespace vx {

namespace {

// The texts below write the tick mark as "`".
struct FormatCase {
  int32_t code;
  float value;
  const char* text;
  bool ticksOnly = false;
  bool keepBlanks = false;
};

const std::vector<FormatCase>& FormatCases() {
  static const std::vector<FormatCase> cases = {
      // the worked examples
      {2, 12.5f, "12.50"},
      {-5, 12.5f, "12`16"},
      {-5, -12.5f, "-12`16"},
      {-3, 7.875f, "7`7"},
      {-4, 7.0625f, "7`01"},
      {-5, 12.99f, "13`00"},  // the ticks reach a whole unit
      {-1, 3.5f, "3`1"},
      {-8, 5.25f, "5 1/4"},
      {-8, 0.75f, "3/4"},
      {100, 1234.0f, "12"},
      {-6, 2.5f, "0`160", true},
      {2, 5.0f, "   5.00", false, true},
      {2, 5.0f, "5.00"},
      {-5, 0.999f, "1`00"},
      {-8, 0.0f, "0"},
      {-8, 0.001f, "0"},  // less than half a tick
      // every other form
      {0, 12.4f, "12"},
      {1, 7.05f, "7.1"},  // 7.05 as a single lies above 7.05
      {1, -3.26f, "-3.3"},
      {3, 12.34f, "12.340"},
      {4, 1.23456f, "1.2346"},
      {4, -0.00001f, "0.0000"},  // zero is written without a sign
      {1000, 123456.0f, "123"},
      {10, 1.5f, "1.5000"},  // an unlisted code above 4
      {-9, 1.5f, ""},        // an unlisted negative code
      {-11, 12.7f, "12`"},
      {-11, -12.7f, "-12`"},
      {-24, 12.3455f, "12` 691"},
      {-2, 1.5f, "   1`2", false, true},
      {-6, 3.015625f, "3`01"},
      {-7, 2.5f, "2 1/2"},
      {-7, 0.0078125f, "1/128"},
      {-8, -5.25f, "-5 1/4"},
      {-8, 0.998f, "255/256"},
      {-8, 0.999f, "1"},  // the fraction reaches a whole unit
      {-8, -0.001f, "0"},
      {-5, -0.001f, "0`00"},
      {-3, 2.0f, "0`16", true},
      // ties go to the even neighbour, in tick counts and in decimals alike
      {-1, 3.25f, "3`0"},
      {-1, 3.75f, "4`0"},
      {2, 0.125f, "0.12"},
      {2, 0.375f, "0.38"},
      {1, 7.25f, "7.2"},
      {0, 2.5f, "2"},
      {0, 3.5f, "4"},
      {100, 1250.0f, "12"},
  };
  return cases;
}

void ExpectFormatCases() {
  for (const auto& c : FormatCases())
    EXPECT_EQ(FormatPrice(c.code, c.keepBlanks, c.ticksOnly, c.value), c.text)
        << "code " << c.code << " value " << c.value;
}

struct ParseCase {
  const char* text;
  int32_t code;
  double value;
};

const std::vector<ParseCase>& ParseCases() {
  static const std::vector<ParseCase> cases = {
      {"12.5", 2, 12.5},
      {" 1 2 . 5 ", 2, 12.5},  // blanks of a decimal text go
      {"-0.5", 2, -0.5},
      {"3/4", -8, 0.75},
      {"-3/4", -8, -0.75},
      {"5 1/4", -8, 5.25},
      {"-5 1/4", -8, -5.25},
      {"-12`16", -5, -12.5},
      {"12 16", -5, 12.5},  // the edit box's form
      {"  7`7 ", -3, 7.875},
      {"0`160", -6, 2.5},
      {"12 5", 2, 12.05},  // ticks over the code's denominator
      {"12", 2, 12.0},
      {"12`", -11, 12.0},
      {"12` 691", -24, 12.3455},
      {"12  691", -24, 12.3455},
      {"12", 100, 1200.0},
      {"123", 1000, 123000.0},
      {"12.5", 100, 1250.0},
      // negative texts written with their leading blanks kept
      {"-  12`16", -5, -12.5},
      {"-   5 1/4", -8, -5.25},
      {"-   5", -8, -5.0},
      {"-  12`", -11, -12.0},
      {"  -12.50", 2, -12.5},
  };
  return cases;
}

// Texts that are none of a code's forms read as nothing, never as 0 or as the part that could be
// read ("x 16" was 0.5, "3/x" 3).
struct NoPriceCase {
  const char* text;
  int32_t code;
};
const NoPriceCase kNoPrices[] = {
    {"", 2},      {"   ", 2},    {"abc", 2},  {"12,5", 2},  {"12,5.5", 2}, {"x 16", -5},
    {"12 x", -5}, {"12`1x", -5}, {"x/4", -8}, {"3/x", -8},  {"3/0", -8},   {"2 3/0", -8},
    {"-", 2},     {"1e5", 0},    {"12-3", 0}, {"1.2.3", 2},
};

void ExpectParseCases() {
  for (const auto& c : ParseCases()) {
    const std::optional<double> price = ParsePrice(c.text, c.code);
    ASSERT_TRUE(price.has_value()) << '"' << c.text << "\" code " << c.code;
    EXPECT_NEAR(*price, c.value, 1e-9) << '"' << c.text << "\" code " << c.code;
  }
  for (const NoPriceCase& c : kNoPrices)
    EXPECT_FALSE(ParsePrice(c.text, c.code).has_value()) << '"' << c.text << "\" code " << c.code;
}

double StepOf(int32_t code) {
  switch (code) {
    case 0:
      return 1.0;
    case 1:
      return 0.1;
    case 2:
      return 0.01;
    case 3:
      return 0.001;
    case 4:
      return 0.0001;
    case 100:
      return 100.0;
    case 1000:
      return 1000.0;
    case -11:
      return 1.0;
    case -24:
      return 0.0005;
    default:
      return 1.0 / (1 << -code);
  }
}

// ParsePrice(FormatPrice(v)) lies within one step of v, also in the edit box's form (the tick
// mark shown as a blank), with the leading blanks kept and written in ticks only.
void ExpectRoundTrips() {
  const int32_t codes[] = {0, 1, 2, 3, 4, 100, 1000, -1, -2, -3, -4, -5, -6, -7, -8, -11, -24};
  std::vector<float> values;
  for (int i = -400; i <= 400; ++i) values.push_back(static_cast<float>(i * 0.7313));
  for (float v : {0.0f, 0.999f, -0.999f, 12.99f, -12.99f, 31.9999f, 0.0039f, 99999.5f, -4321.0625f})
    values.push_back(v);
  int failures = 0;
  for (int32_t code : codes) {
    const double step = StepOf(code) * (1 + 1e-6);
    for (float v : values) {
      for (bool ticksOnly : {false, true}) {
        if (ticksOnly && !(code <= -1 && code >= -6)) continue;
        const std::string text = FormatPrice(code, false, ticksOnly, v);
        std::string boxText = text;
        for (char& ch : boxText)
          if (ch == kTickMark) ch = ' ';
        const std::string blankText = FormatPrice(code, true, ticksOnly, v);
        for (const std::string& t : {text, boxText, blankText}) {
          const double back = ParsePrice(t, code).value_or(NAN);
          if (!(std::fabs(back - v) <= step) && failures++ < 20)
            ADD_FAILURE() << "code " << code << " value " << v << " text \"" << t << "\" reads "
                          << back;
        }
      }
    }
  }
}

}  // namespace

TEST(PriceFormat, Texts) { ExpectFormatCases(); }
TEST(PriceFormat, Reading) { ExpectParseCases(); }
TEST(PriceFormat, RoundTripForEveryCode) { ExpectRoundTrips(); }

TEST(PriceFormat, SameUnderADecimalCommaLocale) {
  CommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no decimal-comma locale could be made";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5");  // the locale is really in force
  ExpectFormatCases();
  ExpectParseCases();
  ExpectRoundTrips();
}

TEST(PriceFormat, DamagedValuesGiveTextsNotCrashes) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  for (int32_t code : {0, 2, 100, -1, -5, -6, -7, -8, -11, -24}) {
    EXPECT_FALSE(FormatPrice(code, false, false, nan).empty()) << code;
    EXPECT_FALSE(FormatPrice(code, false, true, -inf).empty()) << code;
    EXPECT_FALSE(FormatPrice(code, false, false, 3.0e38f).empty()) << code;
  }
  // A whole part past any integer reads as its size, for the price rule to refuse by it.
  EXPECT_EQ(ParsePrice("99999999999999999999999", -5), 1e23);
}

TEST(PriceFormat, Denominators) {
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 1},  {1, 10},  {2, 100},  {3, 1000}, {4, 10000}, {100, 10}, {1000, 10}, {-1, 2},
      {-3, 8}, {-6, 64}, {-7, 128}, {-8, 256}, {-11, 10},  {-24, 10}, {7, 10},    {-9, 10}};
  for (const auto& [code, d] : cases) EXPECT_EQ(PriceFormatDenominator(code), d) << code;
  EXPECT_TRUE(IsFineFractionFormat(-7));
  EXPECT_TRUE(IsFineFractionFormat(-8));
  EXPECT_FALSE(IsFineFractionFormat(-6));
}

TEST(Fractions, DivisorAndReduction) {
  EXPECT_EQ(GreatestCommonDivisor(96, 256), 32);
  EXPECT_EQ(GreatestCommonDivisor(0, 7), 1);
  EXPECT_EQ(GreatestCommonDivisor(7, 0), 1);
  EXPECT_EQ(GreatestCommonDivisor(-6, 9), 3);
  int32_t n = 96, d = 256;
  ReduceFraction(n, d);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(d, 8);
  EXPECT_EQ(StripCharacter('`', "1`2`3"), "123");
}

TEST(NumberRounding, OneTieRule) {
  EXPECT_EQ(RoundHalfEven(2.5), 2.0);
  EXPECT_EQ(RoundHalfEven(3.5), 4.0);
  EXPECT_EQ(RoundHalfEven(-2.5), -2.0);
  EXPECT_EQ(RoundHalfEven(2.5000001), 3.0);
  EXPECT_EQ(FormatFixed(0.125, 0, 2), "0.12");
  EXPECT_EQ(FormatFixed(0.135, 0, 2), "0.14");  // 0.135 lies above the tie in binary
  EXPECT_EQ(FormatFixed(-1.5, 6, 0), "    -2");
  EXPECT_EQ(FormatFixed(9.9999, 0, 3), "10.000");
  EXPECT_EQ(FormatFixed(-0.004, 0, 2), "0.00");
}

}  // namespace vx
