/*
 * Checks the text form in which dates and floats are stored, and that it can be read back. Dates
 * are serial days with the time of day as a fraction; the tables first fix what is written, then
 * what is accepted, including older layouts. The last test writes under a decimal-comma locale and
 * reads under "C", directly and through XML attributes, to show that the locale has no influence.
 */
#include "core/text/FileValues.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>

#include "platform/testsupport/CommaLocale.h"
#include "core/text/XmlUtils.h"

namespace vx {

using namespace vx;

namespace {

// Serial days: 2 Jan 2024 is 45293, 1 Jan 2000 is 36526, 30 Dec 1899 is 0.
constexpr double kJan2 = 45293, kJan1st2000 = 36526;
// 9:30 is 34200 seconds, so it adds 34200 / 86400 = 0.395833 to the day.
double At(double day, int h, int m, int s = 0) { return day + (h * 3600 + m * 60 + s) / 86400.0; }

// Times are rounded to whole seconds and midnight is left out. Before day 0 the fraction still
// counts forward from midnight: -1.25 is day -1, 29 December, plus 0.25 of a day, hence 6:00 AM.
TEST(FileValues, WritesTheFixedForm) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {kJan1st2000, "1/1/2000"},
      {kJan2, "1/2/2024"},
      {At(kJan2, 9, 30), "1/2/2024 9:30:00 AM"},
      {45293.395833, "1/2/2024 9:30:00 AM"},  // a time stored a little short of the second
      {At(kJan2, 0, 5), "1/2/2024 12:05:00 AM"},
      {At(kJan2, 12, 0), "1/2/2024 12:00:00 PM"},
      {At(kJan2, 23, 59, 59), "1/2/2024 11:59:59 PM"},
      {kJan2 + 0.9999999999, "1/3/2024"},  // rounds to the next midnight
      {At(kJan2, 0, 0) + 0.4 / 86400, "1/2/2024"},
      {0, "12/30/1899"},
      {-1.25, "12/29/1899 6:00:00 AM"},
      {-693593.0, "1/1/0001"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateTimeToFileText(c.value), c.text) << c.text;

  // A float is written with the digits of its exact value as a double, so reading the text and
  // narrowing it gives the same float.
  EXPECT_EQ(FloatToFileText(1234.56f), "1234.56005859375");
  EXPECT_EQ(FloatToFileText(0.5f), "0.5");
  EXPECT_EQ(FloatToFileText(-2.0), "-2");
  EXPECT_EQ(FloatToFileText(1e20), "1e+20");
  // Minus zero loses its sign, and a value that is not a number is stored as zero.
  EXPECT_EQ(FloatToFileText(-0.0), "0");
  EXPECT_EQ(FloatToFileText(std::nan("")), "0");
}

// The separator picks the order: slashes put the month first unless it would pass 12, points and
// dashes put the day first, and a leading four-digit year means year, month, day. A time alone
// falls on day 0.
TEST(FileValues, ReadsTheFixedAndOlderForms) {
  struct Case {
    const char* text;
    double value;  // -1e9: not a date
  } cases[] = {
      {"1/2/2024", kJan2},
      {" 1/2/2024 9:30:00 AM ", At(kJan2, 9, 30)},
      {"1/2/2024 12:05:00 am", At(kJan2, 0, 5)},
      {"1/2/2024 12:00:00 PM", At(kJan2, 12, 0)},
      {"1/2/2024 21:15", At(kJan2, 21, 15)},
      {"2024-01-02", kJan2},
      {"2024-01-02T09:30:00", At(kJan2, 9, 30)},
      {"2024.01.02", kJan2},
      {"2.1.2024", kJan2},
      {"02.01.2024 09:30:00", At(kJan2, 9, 30)},
      {"2-1-2024", kJan2},
      {"25/12/2023", kJan2 - 8},  // the month would pass 12: day first
      {"12/25/2023", kJan2 - 8},
      {"1/2/24", kJan2},          // two-digit years: the latest such year not after 2026
      {"1/1/80", 29221},          // 1980
      {"1/1/75", 27395},          // 1975
      {"1/1/74", 27030},          // 1974
      {"1/1/26", 46023},          // 2026, next year
      {"1/1/27", 9863},           // 1927
      {"9:30:00 AM", At(0, 9, 30)},
      {"12/29/1899 6:00:00 AM", -1.25},
      {"1/2/2024 09:30:00.500", At(kJan2, 9, 30) + 0.5 / 86400},
      {"", -1e9},
      {"2/30/2024", -1e9},
      {"13/13/2024", -1e9},
      {"1/2/2024 25:00", -1e9},
      {"1/2/2024 13:00 PM", -1e9},
      {"1/2/2024x", -1e9},
      {"1/2-2024", -1e9},
      {"Jan 2, 2024", -1e9},
      {"2024-1-2-3", -1e9},
  };
  for (const Case& c : cases) {
    // 2025 is passed as the current year, so the two-digit years in the table do not depend on the
    // clock.
    const auto v = ParseFileDateTime(c.text, 2025);
    // Negative values such as -1.25 are real dates, so the mark for "not a date" lies far outside
    // the table's range.
    if (c.value == -1e9) {
      EXPECT_FALSE(v.has_value()) << c.text;
    } else {
      // Stops the test here, since reading an empty optional below would be undefined.
      ASSERT_TRUE(v.has_value()) << c.text;
      // 1e-9 of a day is under a tenth of a millisecond, so losing the half second in the .500 row
      // would show.
      EXPECT_NEAR(*v, c.value, 1e-9) << c.text;
    }
  }
  EXPECT_EQ(FileTextToDateTime("bad", 7), 7);

  EXPECT_EQ(FileTextToFloat("1234.56005859375", 0), 1234.56005859375);
  EXPECT_EQ(static_cast<float>(FileTextToFloat("1234.56005859375", 0)), 1234.56f);
  EXPECT_EQ(FileTextToFloat("1234,5", 0), 1234.5);
  EXPECT_EQ(FileTextToFloat("5E-6", 0), 5e-6);
  EXPECT_EQ(FileTextToFloat("1,234.5", 7), 7);
  EXPECT_EQ(FileTextToFloat("nan", 7), 7);
  EXPECT_FALSE(ParseFileFloat("").has_value());
}

// A file written under a decimal-comma locale holds the same text and reads the same under C.
TEST(FileValues, IndependentOfTheProcessLocale) {
  // Declared outside the block so that the texts outlive the locale they were written under.
  std::string date, number;
  pugi::xml_document doc;
  pugi::xml_node e = doc.append_child("e");
  {
    CommaLocale de;
    // The skip leaves the whole test, so the checks after the block do not run either.
    if (!de.Active()) GTEST_SKIP() << "no decimal-comma locale on this machine";
    date = DateTimeToFileText(At(kJan2, 14, 5, 9));
    number = FloatToFileText(1234.56f);
    SetAttrFloat(e, "price", 1234.56f);
    SetAttrDateTime(e, "time", At(kJan2, 14, 5, 9));
    EXPECT_EQ(FileTextToFloat(number, 0), 1234.56005859375);
  }
  EXPECT_EQ(date, "1/2/2024 2:05:09 PM");
  EXPECT_EQ(number, "1234.56005859375");
  // Wrapped in a string because comparing two char pointers would compare addresses.
  EXPECT_EQ(std::string(e.attribute("price").value()), "1234.56005859375");
  EXPECT_NEAR(GetAttrDateTime(e, "time", 0), At(kJan2, 14, 5, 9), 1e-9);
  EXPECT_EQ(GetAttrDateTime(e, "missing", 3), 3);
  // The lookup returns the first attribute of that name, so a second one added beside it would
  // still show the old price.
  SetAttrFloat(e, "price", 2);  // overwrites
  EXPECT_EQ(std::string(e.attribute("price").value()), "2");
}

}  // namespace

}  // namespace vx
