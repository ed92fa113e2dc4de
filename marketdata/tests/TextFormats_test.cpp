#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "marketdata/include/TextFormats.h"
#include "marketdata/include/TextKeys.h"
#include "marketdata/tests/TextFixtures.h"

namespace vx {

using namespace mkt;

// 2001-01-05 is day 36896 (2000-01-01 is 36526, 2000 has 366 days, plus 4).
TEST(TextDates, EveryFormat) {
  struct Case {
    const char* format;
    const char* token;
    int32_t day;
  };
  const Case cases[] = {
      {"YY_MM_DD", "01/01/05", 36896},
      {"CCYY_MM_DD", "2001/01/05", 36896},
      {"MM_DD_YY", "01/05/01", 36896},
      {"MM_DD_CCYY", "01/05/2001", 36896},
      {"DD_MM_YY", "05/01/01", 36896},
      {"DD_MM_CCYY", "05/01/2001", 36896},
      {"YYMMDD", "010105", 36896},
      {"CCYYMMDD", "20010105", 36896},
      {"MMDDYY", "010501", 36896},
      {"MMDDCCYY", "01052001", 36896},
      {"DDMMYY", "050101", 36896},
      {"DDMMCCYY", "05012001", 36896},
      {"YYYMMDD", "1010105", 36896},  // 101 years after 1900
      {"YYYMMDD", "990105", 36165},   // 1999-01-05: the blank in front is the 0 digit
      // A date that lost its leading zero still lines up through the blank in front.
      {"YYMMDD", "10105", 36896},
      {"MMDDYY", "10501", 36896},
      {"YYMMDD", "01 105", 36896},  // an inner blank is a 0 digit
      // Two-digit years, read against 2026 (the table of TwoDigitYear has the rule).
      {"YY_MM_DD", "09/01/05", 39818},
      {"YY_MM_DD", "99/12/31", 36525},
      {"YY_MM_DD", "00/01/01", 36526},
      {"MM_DD_YY", "1/5/1", 36896},
      // Any single character separates; a leading quote is skipped.
      {"CCYY_MM_DD", "2000-01-03", 36528},
      {"MM_DD_CCYY", "\"01/05/2001\"", 36896},
      {"CCYYMMDD", "\"20010105\"", 36896},
      // Nothing to read, or a date that does not exist.
      {"MM_DD_CCYY", "00/00/0000", 0},
      {"MM_DD_CCYY", "13/45/2001", 0},
      {"CCYYMMDD", "abc", 0},
      {"CCYYMMDD", "", 0},
      {"N/A", "20010105", 0},
  };
  for (const auto& c : cases) {
    const int32_t format = LookupDateFormat(c.format);
    ASSERT_GE(format, 0) << c.format;
    EXPECT_EQ(ParseTextDate(c.token, format, 2026), c.day) << c.format << " " << c.token;
  }
  EXPECT_EQ(ParseTextDate("20010105", -1, 2026), 0);  // no format given
}

TEST(TextDates, FormatNamesInAnyCase) {
  EXPECT_EQ(LookupDateFormat("mm_dd_ccyy"), 4);
  EXPECT_EQ(LookupDateFormat("YYYMMDD"), 13);
  EXPECT_EQ(LookupDateFormat("n/a"), 0);
  EXPECT_EQ(LookupDateFormat("MM/DD/CCYY"), -1);  // descriptors write '_' for '/'
  EXPECT_EQ(LookupTimeFormat("hh_mm"), 2);
  EXPECT_EQ(LookupTimeFormat("HHMMSS"), 3);
  EXPECT_EQ(LookupTimeFormat("HH:MM"), -1);
}

TEST(TextTimes, EveryFormat) {
  using mkttest::TimeOfDay;
  struct Case {
    const char* format;
    const char* token;
    double fraction;
  };
  const Case cases[] = {
      // 09:30:15 is 9 x 1800 + 30 x 30 + 8 = 17108 two-second units.
      {"HH_MM_SS", "09:30:15", TimeOfDay(9, 30, 15)},
      {"HH_MM", "09:30", TimeOfDay(9, 30, 0)},
      {"HHMMSS", "093015", TimeOfDay(9, 30, 15)},
      {"HHMMSS", "93015", TimeOfDay(9, 30, 15)},
      {"HHMM", "0930", TimeOfDay(9, 30, 0)},
      {"HHMM", "930", TimeOfDay(9, 30, 0)},
      {"HHMM", "1600", TimeOfDay(16, 0, 0)},
      {"HH_MM", "9:30", TimeOfDay(9, 30, 0)},
      {"HH_MM", "00:00", 0.0},
      {"HHMM", "x", 0.0},
      {"N/A", "0930", 0.0},
  };
  EXPECT_NEAR(TimeOfDay(9, 30, 15), 17108 / 43200.0 + 1 / 864000.0, 1e-15);
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(ParseTextTime(c.token, LookupTimeFormat(c.format)), c.fraction)
        << c.format << " " << c.token;
}

TEST(DescriptorKeys, KeyLines) {
  TextKeys keys;
  std::string mask = "*.*";
  EXPECT_TRUE(ApplyKeyLine("delimit  = _", keys, &mask));
  EXPECT_EQ(keys.Delimit, " ");
  EXPECT_TRUE(ApplyKeyLine("DELIMIT=,;_", keys, &mask));  // any case, no blanks needed
  EXPECT_EQ(keys.Delimit, ",; ");
  ApplyKeyLine("delimit = abcdefghijklmnopqrst", keys);
  EXPECT_EQ(keys.Delimit.size(), 16u);
  EXPECT_TRUE(ApplyKeyLine("Ext = TXT trailing words", keys, &mask));
  EXPECT_EQ(keys.Ext, "TXT");
  EXPECT_EQ(mask, "*.TXT");
  ApplyKeyLine("FormatCode = -5", keys);
  EXPECT_EQ(keys.Cf, -5);
  ApplyKeyLine("cf = 3", keys);
  EXPECT_EQ(keys.Cf, 3);
  ApplyKeyLine("  vol   =   7", keys);
  ApplyKeyLine("oi = 12", keys);
  ApplyKeyLine("dt = x", keys);  // not a number: 0
  EXPECT_EQ(keys.Column[tcVolume], 7);
  EXPECT_EQ(keys.Column[tcDate], 0);
  EXPECT_EQ(keys.MaxColumn(), 12);
  ApplyKeyLine("dtformat = ccyymmdd", keys);
  ApplyKeyLine("tiformat = HH_MM_SS", keys);
  ApplyKeyLine("min = 5", keys);
  ApplyKeyLine("ticks = 100", keys);
  ApplyKeyLine("skip = 2", keys);
  EXPECT_EQ(keys.DtFormat, 8);
  EXPECT_EQ(keys.TiFormat, 1);
  EXPECT_EQ(keys.Min, 5);
  EXPECT_EQ(keys.Ticks, 100);
  EXPECT_EQ(keys.Skip, 2);
  ApplyKeyLine("dtformat = MM/DD/CCYY", keys);
  EXPECT_EQ(keys.DtFormat, -1);
  EXPECT_TRUE(ApplyKeyLine("colour = red", keys));  // unknown keys are passed over
  EXPECT_FALSE(ApplyKeyLine("no equals sign", keys));
  // An extension with a path in it would lead out of the data folder: it is not taken.
  ApplyKeyLine("ext = ../../etc/passwd", keys, &mask);
  ApplyKeyLine("ext = a\\b", keys, &mask);
  EXPECT_EQ(keys.Ext, "TXT");
  EXPECT_EQ(mask, "*.TXT");
}

TEST(TextNumbers, ReadLikeTheCLibrary) {
  struct Case {
    const char* token;
    double value;
  };
  const Case cases[] = {
      {"100.25", 100.25},
      {"-3.5", -3.5},
      {"+2", 2.0},
      {"5.", 5.0},
      {".5", 0.5},
      {"0.000125", 0.000125},
      {"1e5", 1e5},
      {"1.5abc", 1.5},
      {"abc", 0.0},
      {"-", 0.0},
      {".", 0.0},
      {"", 0.0},
      {"123456789012345", 123456789012345.0},
      {"1234567890123456789012", 1.234567890123456789012e21},
      {"0.1", 0.1},
      {"1469.250000", 1469.25},
      {"2874.560059", 2874.560059},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseTextNumber(c.token, std::strlen(c.token)), c.value) << c.token;
}

// A field that must be a number: its value is the conversion's, read or only checked alike.
TEST(TextNumbers, FieldsReadWholeOrNotAtAll) {
  struct Case {
    const char* token;
    bool reads;
    double value;
  };
  const Case cases[] = {
      {"100.25", true, 100.25},
      {" -3.5\t", true, -3.5},
      {"\"2874.560059\"", true, 2874.560059},
      {"+2", true, 2.0},
      {"5.", true, 5.0},
      {".5", true, 0.5},
      {"123456789012345", true, 123456789012345.0},
      {"1234567890123456789012", true, 1.234567890123456789012e21},
      {"1e5", true, 1e5},
      {"2.5E-3", true, 2.5e-3},
      {"1e39", false, 0},
      {"1e", false, 0},
      {"1.5abc", false, 0},
      {"1.2.3", false, 0},
      {"abc", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"", false, 0},
      {"\"\"", false, 0},
  };
  for (const auto& c : cases) {
    const std::size_t size = std::strlen(c.token);
    double value = -1;
    EXPECT_EQ(mkt::ReadTextNumber(c.token, size, value), c.reads) << c.token;
    EXPECT_EQ(mkt::TextNumberReads(c.token, size), c.reads) << c.token;
    if (c.reads) {
      EXPECT_EQ(value, c.value) << c.token;
    }
  }
}

}  // namespace vx
