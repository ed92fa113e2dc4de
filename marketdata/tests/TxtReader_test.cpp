#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/testsupport/CommaLocale.h"
#include "platform/testsupport/TempDir.h"
#include "marketdata/tests/TextFixtures.h"
#include "marketdata/src/readers/TXTFile.h"

namespace vx {

using namespace mkttest;

namespace {
// Day numbers: 2001-01-04 is 36895, so 01-05 is 36896, 01-08 36899, 01-09 36900.
DescriptorSpec FullDaily() {
  DescriptorSpec d;
  d.skip = 1;
  d.op = 2, d.hi = 3, d.lo = 4, d.cl = 5, d.vol = 6, d.oi = 7;
  return d;
}
}  // namespace

TEST(TxtReader, ReadsTheDescriptorAsTheSetUpWritesIt) {
  TempDir tmp;
  DescriptorSpec d = FullDaily();
  d.ext = "TXT";  // as typed; the data file is lower case
  d.cf = "-5";
  tmp.Write("ibm.inf", Descriptor(d));
  tmp.Write("ibm.txt",
            "Date,Open,High,Low,Close,Vol,OI\r\n"
            "01/04/2001,100.25,101.5,99.75,100.5,12000,500\r\n"
            "01/05/2001,100.5,102,100,101.75,13000,510\r\n"
            "01/05/2001,1,1,1,1,1,1\r\n"  // same date: dropped
            "01/03/2001,1,1,1,1,1,1\r\n"  // earlier: dropped
            "\r\n"
            "01/08/2001,101.75,103.25,101,103,9000,520\r\n"
            "not a bar at all\r\n"  // no date: dropped
            "01/09/2001,103,104,102.5,103.5,8000,530");
  const ReadResult r = ReadAll("TXT", tmp.Path(), "ibm");
  ASSERT_EQ(r.result, 4);
  ASSERT_EQ(r.bars.size(), 4u);
  EXPECT_EQ(r.info.BarCount, 4);
  EXPECT_EQ(r.info.FirstDate, 36895.0f);
  EXPECT_EQ(r.info.LastDate, 36900.0f);
  EXPECT_EQ(r.info.PriceFormat, -5);
  EXPECT_EQ(r.info.HighestPrice, 104.0f);
  EXPECT_EQ(r.info.Periodicity, 'D');
  const uint8_t fields[8] = {1, 0, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r.info.Fields[i], fields[i]) << i;
  const double dates[4] = {36895, 36896, 36899, 36900};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.bars[i].DateTime, dates[i]) << i;
  const TMktBarRec& b = r.bars[0];
  EXPECT_EQ(b.Open, 100.25f);
  EXPECT_EQ(b.High, 101.5f);
  EXPECT_EQ(b.Low, 99.75f);
  EXPECT_EQ(b.Close, 100.5f);
  EXPECT_EQ(b.Volume, 12000.0f);
  EXPECT_EQ(b.OpenInterest, 500.0f);
  EXPECT_EQ(r.bars[1].Close, 101.75f);  // the first of the two 01/05 lines
}

TEST(TxtReader, FindsItsDescriptor) {
  // The descriptor in use shows in the price format it sets.
  auto desc = [](const char* cf) {
    DescriptorSpec d;
    d.cl = 2;
    d.cf = cf;
    return Descriptor(d);
  };
  struct Case {
    bool own, folder, parent;
    int32_t result;
    int32_t format;
  };
  const Case cases[] = {
      {true, true, true, 1, 1},      // "<name>.inf" first
      {false, true, true, 1, 2},     // then "txtinfo.inf" of the folder
      {false, false, true, 1, 3},    // then "txtinfo.inf" of the parent folder
      {false, false, false, -2, 0},  // none: the data cannot be read
  };
  for (const auto& c : cases) {
    TempDir tmp;
    tmp.Write("data/ES.txt", "01/05/2001,5\n");
    if (c.own) tmp.Write("data/ES.inf", desc("1"));
    if (c.folder) tmp.Write("data/TXTINFO.INF", desc("2"));
    if (c.parent) tmp.Write("txtinfo.inf", desc("3"));
    const ReadResult r = ReadAll("TXT", tmp / "data/", "ES");
    EXPECT_EQ(r.result, c.result) << c.own << c.folder << c.parent;
    if (c.result > 0) {
      EXPECT_EQ(r.info.PriceFormat, c.format);
    }
  }
}

TEST(TxtReader, DataFileNameFromTheDescriptor) {
  TempDir tmp;
  DescriptorSpec d;
  d.cl = 2;
  d.ext = "prn";
  tmp.Write("txtinfo.inf", Descriptor(d));
  tmp.Write("ES.prn", "01/05/2001,5\n");
  tmp.Write("ES.H1.prn", "01/05/2001,6\n01/08/2001,7\n");
  EXPECT_EQ(ReadAll("TXT", tmp.Path(), "ES").result, 1);
  EXPECT_EQ(ReadAll("TXT", tmp.Path(), "ES.txt").result, 1);  // the given extension is replaced
  EXPECT_EQ(ReadAll("TXT", tmp.Path(), "ES.H1").result, 2);   // a name with a dot of its own
  EXPECT_EQ(ReadAll("TXT", tmp.Path(), "NQ").result, -2);     // no such data file
  tmp.MakeDir("YM.prn");
  EXPECT_EQ(ReadAll("TXT", tmp.Path(), "YM").result, -2);  // a folder is no data file

  // Without "ext" the data file is the name as given, with no dot added.
  TempDir plain;
  d.ext = "";
  plain.Write("txtinfo.inf", Descriptor(d));
  plain.Write("ES", "01/05/2001,5\n");
  EXPECT_EQ(ReadAll("TXT", plain.Path(), "ES").result, 1);
}

TEST(TxtReader, DescriptorEndsAtTheFirstLineWithoutEquals) {
  TempDir tmp;
  tmp.Write("txtinfo.inf",
            "delimit = ,\r\ndt = 1\r\nhi = 2\r\ndtformat = MM_DD_CCYY\r\next = txt\r\n"
            "written by hand\r\ncf = 1\r\nvol = 3\r\n");
  tmp.Write("a.txt", "01/05/2001,5,700\n");
  const ReadResult r = ReadAll("TXT", tmp.Path(), "a");
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(r.info.PriceFormat, 4);  // from the high of 5, not the "cf" after the stop
  EXPECT_EQ(r.info.Fields[6], 0);
  EXPECT_EQ(r.bars[0].Volume, 0.0f);
}

TEST(TxtReader, PriceFormatFromTheHighestHigh) {
  struct Case {
    const char* high;
    float highest;
    int32_t format;
  };
  const Case cases[] = {{"10", 10.0f, 4},
                        {"10.5", 10.5f, 3},
                        {"1000.5", 1000.5f, 2},
                        {"20000", 20000.0f, 1},
                        {"0", 0.0f, 4}};
  for (const auto& c : cases) {
    TempDir tmp;
    DescriptorSpec d;
    d.hi = 2;
    tmp.Write("txtinfo.inf", Descriptor(d));  // no "cf"
    tmp.Write("A.txt", std::string("01/05/2001,") + c.high + "\n");
    const ReadResult r = ReadAll("TXT", tmp.Path(), "A");
    EXPECT_EQ(r.info.PriceFormat, c.format) << c.high;
    EXPECT_EQ(r.info.HighestPrice, c.highest);
  }
}

// A file without highs (closes only, as many vendors' sample files are): its highest price, and
// the format taken from it, is the highest of the prices it gives, for the whole file and for a
// part read from its end. The bars keep what the file gives and nothing more.
TEST(TxtReader, PriceFormatFromTheHighestPriceOfAFileWithoutHighs) {
  struct Case {
    const char* name;
    int op, lo, cl;
    const char* lines;
    float highest;  // of the whole file; the part is its last line
    int32_t format;
    float partHighest;
    int32_t partFormat;
  };
  const Case cases[] = {
      {"closes", 0, 0, 2, "01/05/2001,2874.56\n01/08/2001,9.5\n", 2874.56f, 2, 9.5f, 4},
      {"opens and closes", 2, 0, 3, "01/05/2001,12,9\n01/08/2001,9.5,10.25\n", 12, 3, 10.25f, 3},
      {"lows and closes", 0, 2, 3, "01/05/2001,20000.5,20001\n01/08/2001,999,1000.5\n", 20001, 1,
       1000.5f, 2},
      {"lows alone", 0, 2, 0, "01/05/2001,5\n01/08/2001,1200\n", 1200, 2, 1200, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    DescriptorSpec d;
    d.op = c.op, d.lo = c.lo, d.cl = c.cl;
    tmp.Write("A.inf", Descriptor(d));  // no "cf"
    tmp.Write("A.txt", c.lines);
    const ReadResult r = ReadAll("TXT", tmp.Path(), "A");
    ASSERT_EQ(r.result, 2);
    EXPECT_EQ(r.info.HighestPrice, c.highest);
    EXPECT_EQ(r.info.PriceFormat, c.format);
    EXPECT_EQ(r.info.Fields[mfHigh], 0);
    EXPECT_EQ(r.bars[0].High, 0.0f);

    TMktInfoRec part{};
    ASSERT_EQ(MktFileOpenPart("TXT", tmp.Path().c_str(), "A", &part, mpLastBars, 1, 0), 1);
    MktFileClose();
    EXPECT_EQ(part.HighestPrice, c.partHighest);
    EXPECT_EQ(part.PriceFormat, c.partFormat);
  }
}

TEST(TxtReader, Periodicity) {
  // The mean gap between bars: one trading week of bars reads as daily.
  struct Case {
    double first, last;
    int32_t bars;
    char letter;
  };
  const Case cases[] = {
      {36899, 36903, 5, 'D'}, {36899, 36913, 3, 'W'},  {36899, 36899, 1, 'D'},
      {0, 0, 0, 'D'},         {36899, 36899, 50, 'I'}, {36899, 36959, 3, 'M'},
      {36899, 37081, 3, 'Q'}, {36899, 37629, 3, 'A'},  {36899, 36905, 3, 'D'},
      {36899, 36907, 3, 'W'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mkt::TextPeriodicity(c.first, c.last, c.bars), c.letter)
        << c.first << ".." << c.last << " " << c.bars;

  TempDir tmp;
  DescriptorSpec d;
  d.cl = 2;
  tmp.Write("txtinfo.inf", Descriptor(d));
  tmp.Write("week.txt", "01/08/2001,1\n01/09/2001,1\n01/10/2001,1\n01/11/2001,1\n01/12/2001,1\n");
  tmp.Write("weekly.txt", "01/05/2001,1\n01/12/2001,1\n01/19/2001,1\n");
  tmp.Write("one.txt", "01/05/2001,1\n");
  EXPECT_EQ(ReadAll("TXT", tmp.Path(), "week").info.Periodicity, 'D');
  EXPECT_EQ(ReadAll("TXT", tmp.Path(), "weekly").info.Periodicity, 'W');
  EXPECT_EQ(ReadAll("TXT", tmp.Path(), "one").info.Periodicity, 'D');
}

TEST(TxtReader, BlankDelimitedIntraday) {
  TempDir tmp;
  DescriptorSpec d;
  d.delimit = "_";
  d.dt = 2, d.ti = 3, d.cl = 5;
  d.dtformat = "YYMMDD";
  d.tiformat = "HHMM";
  tmp.Write("txtinfo.inf", Descriptor(d));
  tmp.Write("es.txt",
            "ES  10105  930 x 100.5\n"  // the date lost its leading zero
            "ES 010105 0930 x 1\n"      // same date and time: dropped
            "ES 010105 0935 x 101\n"
            "   ES 010105 0940   x  102\n");  // runs of blanks count as one
  const ReadResult r = ReadAll("TXT", tmp.Path(), "es");
  ASSERT_EQ(r.result, 3);
  EXPECT_EQ(r.info.Periodicity, 'I');
  EXPECT_EQ(r.info.FirstDate, 36896.0f);
  EXPECT_EQ(r.info.LastDate, 36896.0f);
  EXPECT_EQ(r.info.Fields[1], 1);
  const double expected[3] = {TimeOfDay(9, 30, 0), TimeOfDay(9, 35, 0), TimeOfDay(9, 40, 0)};
  const float closes[3] = {100.5f, 101.0f, 102.0f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(r.bars[i].DateTime, 36896 + expected[i], 1e-7) << i;
    EXPECT_EQ(r.bars[i].Close, closes[i]);
  }
}

// A file of March 2024 set up with a two-digit year opens in 2024, in every layout that writes the
// year with two digits; a year of the century before stays there. The reader reads against this
// year: every case holds from 2023 to 2094. Three-digit years count from 1900.
TEST(TxtReader, TwoDigitYearsOfThisCentury) {
  struct Case {
    const char* format;
    const char* march15;  // 15 March of the year
    double day;
  } cases[] = {
      {"MM_DD_YY", "03/15/24", 45366}, {"DD_MM_YY", "15/03/24", 45366},
      {"YY_MM_DD", "24/03/15", 45366}, {"MMDDYY", "031524", 45366},
      {"DDMMYY", "150324", 45366},     {"YYMMDD", "240315", 45366},
      {"MM_DD_YY", "03/15/10", 40252}, {"YYMMDD", "100315", 40252},  // 2010
      {"MM_DD_YY", "03/15/05", 38426}, {"MMDDYY", "31505", 38426},   // 2005, its 0 dropped
      {"MM_DD_YY", "03/15/95", 34773}, {"DDMMYY", "150395", 34773},  // 1995
      {"YYYMMDD", "1240315", 45366},   {"YYYMMDD", "240315", 8841},  // 2024 and 1924
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.march15);
    TempDir tmp;
    DescriptorSpec d;
    d.cl = 2;
    d.dtformat = c.format;
    tmp.Write("SP.inf", Descriptor(d));
    tmp.Write("SP.txt", std::string(c.march15) + ",4500.5\n");
    const ReadResult r = ReadAll("TXT", tmp.Path(), "SP");
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(r.bars[0].DateTime, c.day);
    EXPECT_EQ(r.info.FirstDate, float(c.day));
  }
}

// A file set up with four-digit years that holds years of one or two digits reads them by the
// two-digit rule, in every layout of four-digit years and every reader of such a layout; a fixed
// layout's date too short for its century is read without it. Four digits stand as written.
// Every case holds from 2023 to 2093, the years this reads against.
TEST(TxtReader, ShortYearsInFourDigitLayouts) {
  struct Case {
    const char* type;
    const char* format;  // TXT: the descriptor's date layout
    const char* date;
    double day;
  } cases[] = {
      {"TXT", "MM_DD_CCYY", "1/2/24", 45293},
      {"TXT", "MM_DD_CCYY", "3/15/24", 45366},
      {"TXT", "MM_DD_CCYY", "03/15/95", 34773},
      {"TXT", "MM_DD_CCYY", "3/15/5", 38426},
      {"TXT", "MM_DD_CCYY", "03/15/1924", 8841},
      {"TXT", "MM_DD_CCYY", "03/15/2024", 45366},
      {"TXT", "DD_MM_CCYY", "15/3/24", 45366},
      {"TXT", "DD_MM_CCYY", "15.03.95", 34773},
      {"TXT", "DD_MM_CCYY", "15/03/1924", 8841},
      {"TXT", "CCYY_MM_DD", "24/3/15", 45366},
      {"TXT", "CCYY_MM_DD", "95-03-15", 34773},
      {"TXT", "CCYY_MM_DD", "1924/03/15", 8841},
      {"TXT", "CCYYMMDD", "240315", 45366},
      {"TXT", "CCYYMMDD", "950315", 34773},
      {"TXT", "CCYYMMDD", "19240315", 8841},
      {"TXT", "CCYYMMDD", "20240315", 45366},
      {"TXT", "MMDDCCYY", "031524", 45366},
      {"TXT", "MMDDCCYY", "31595", 34773},
      {"TXT", "MMDDCCYY", "3152024", 45366},
      {"TXT", "MMDDCCYY", "03151924", 8841},
      {"TXT", "DDMMCCYY", "150324", 45366},
      {"TXT", "DDMMCCYY", "150395", 34773},
      {"TXT", "DDMMCCYY", "15031924", 8841},
      {"CQG", "", "3/15/24", 45366},
      {"QLK", "", "03/15/95", 34773},
      {"CQG", "", "03/15/1924", 8841},
      {"CAN", "", "3 15 24", 45366},
      {"CAN", "", "03 15 1924", 8841},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.format + " " + c.date);
    TempDir tmp;
    const std::string type = c.type;
    std::string item = "SP";
    if (type == "TXT") {
      DescriptorSpec d;
      d.cl = 2;
      d.dtformat = c.format;
      tmp.Write("SP.inf", Descriptor(d));
      tmp.Write("SP.txt", std::string(c.date) + ",4500.5\n");
    } else if (type == "CAN") {
      item = "SP.can";
      tmp.Write(item, "min = 5\n" + std::string(c.date) + " 09:30 X 4500 4501 4499 4500.5\n");
    } else {
      tmp.Write("SP.csv", "SP,D\nDate,x,O,H,L,C,V,OI\n" + std::string(c.date) +
                              ",x,4500,4501,4499,4500.5,1,0\n");
    }
    const ReadResult r = ReadAll(c.type, tmp.Path(), item);
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(std::floor(r.bars[0].DateTime), c.day);
    EXPECT_EQ(r.info.FirstDate, float(c.day));
  }
}

TEST(TxtReader, BadInputIsPassedOverNotCrashes) {
  TempDir tmp;
  DescriptorSpec d = FullDaily();
  d.skip = 0;
  tmp.Write("txtinfo.inf", Descriptor(d));
  // Binary rubbish with NUL bytes, very long lines and no line end at all.
  std::string rubbish;
  for (int i = 0; i < 5000; ++i) rubbish.push_back(static_cast<char>((i * 37) % 256));
  tmp.Write("junk.txt", rubbish);
  const ReadResult junk = ReadAll("TXT", tmp.Path(), "junk");
  EXPECT_GE(junk.result, 0);
  EXPECT_EQ(junk.bars.size(), static_cast<size_t>(junk.result));

  // A 10 MB line is read past; its first 255 characters still make a bar.
  tmp.Write("long.txt", "01/04/2001,1,2,0.5,1.5,10,0," + std::string(10 << 20, 'x') +
                            "\n01/05/2001,2,3,1,2.5,20,0\n");
  const ReadResult lng = ReadAll("TXT", tmp.Path(), "long");
  ASSERT_EQ(lng.result, 2);
  EXPECT_EQ(lng.bars[0].Close, 1.5f);
  EXPECT_EQ(lng.bars[1].Close, 2.5f);

  // A line whose prices are no numbers is no bar (its zeros would plunge the chart); it is
  // counted as passed over. An empty file has no bars.
  tmp.Write("text.txt", "01/04/2001,abc,,-,1e400,nan\n01/05/2001,1,2,0.5,1.5,10,0\n");
  const ReadResult txt = ReadAll("TXT", tmp.Path(), "text");
  ASSERT_EQ(txt.result, 1);
  EXPECT_EQ(txt.bars[0].Open, 1.0f);
  EXPECT_EQ(txt.skipped, 1);
  EXPECT_EQ(txt.firstSkipped, 1);
  tmp.Write("empty.txt", "");
  const ReadResult empty = ReadAll("TXT", tmp.Path(), "empty");
  EXPECT_EQ(empty.result, 0);
  EXPECT_EQ(empty.info.Periodicity, 'D');

  // A skip count beyond the file, and a descriptor with rubbish in it.
  TempDir odd;
  odd.Write("txtinfo.inf", "skip = 2000000000\next = txt\ncl = 99999999999\n");
  odd.Write("a.txt", "01/04/2001,1\n");
  EXPECT_EQ(ReadAll("TXT", odd.Path(), "a").result, 0);
}

TEST(TxtReader, NumbersIgnoreTheProcessLocale) {
  CommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no decimal-comma locale could be made";
  EXPECT_EQ(std::strtod("1.5", nullptr), 1.0);  // the locale is in force

  TempDir tmp;
  DescriptorSpec d;
  d.delimit = ";";
  d.cl = 2;
  tmp.Write("txtinfo.inf", Descriptor(d));
  tmp.Write("a.txt", "01/05/2001;100.25\n");
  const ReadResult r = ReadAll("TXT", tmp.Path(), "a");
  ASSERT_EQ(r.result, 1);
  EXPECT_EQ(r.bars[0].Close, 100.25f);
}

TEST(TxtReader, ItemList) {
  TempDir tmp;
  DescriptorSpec d;
  d.ext = "TXT";
  tmp.Write("data/txtinfo.inf", Descriptor(d));
  for (const char* name : {"data/b.txt", "data/A.TXT", "data/ES.H1.txt", "data/c.csv"})
    tmp.Write(name, "");
  int32_t result = 1;
  using Items = std::vector<std::string>;
  // The callback's answer does not stop this list.
  EXPECT_EQ(ListItems("TXT", tmp / "data", &result, 1), (Items{"A|A", "b|b", "ES.H1|ES.H1"}));
  EXPECT_EQ(result, 0);

  // Without "txtinfo.inf": the first "*.inf"; without an "ext" line every file but
  // "txtinfo.inf".
  TempDir other;
  const std::string noExt = "delimit  = ,\r\ndt       = 1\r\n";
  other.Write("x/b.inf", noExt);
  other.Write("x/a.inf", "no key line\n");
  other.Write("x/q.dat", "");
  EXPECT_EQ(ListItems("TXT", other / "x", &result), Items{});  // "a.inf" has no key line
  EXPECT_EQ(result, 0);
  other.Write("x/a.inf", noExt);
  EXPECT_EQ(ListItems("TXT", other / "x", &result), (Items{"a|a", "b|b", "q|q"}));

  // An empty "ext" value: the data files have no extension, so only such names are listed,
  // the same names Open reads.
  TempDir bare;
  d.ext = "";
  d.cl = 2;
  bare.Write("txtinfo.inf", Descriptor(d));
  bare.Write("ES", "01/05/2001,5\n");
  bare.Write("NQ.dat", "01/05/2001,5\n");
  EXPECT_EQ(ListItems("TXT", bare.Path(), &result), (Items{"ES|ES"}));
  EXPECT_EQ(ReadAll("TXT", bare.Path(), "ES").result, 1);
  EXPECT_EQ(ReadAll("TXT", bare.Path(), "NQ").result, -2);

  // The parent's "txtinfo.inf"; none at all gives an empty list.
  TempDir nested;
  d.ext = "prn";
  nested.Write("txtinfo.inf", Descriptor(d));
  nested.Write("sub/es.prn", "");
  nested.Write("sub/es.txt", "");
  EXPECT_EQ(ListItems("TXT", nested / "sub", &result), (Items{"es|es"}));
  TempDir none;
  none.Write("es.txt", "");
  EXPECT_EQ(ListItems("TXT", none.Path(), &result), Items{});
  EXPECT_EQ(result, 0);
}

TEST(TxtReader, DemoData) {
  // The demo root's S&P 500 file: every trading day from 2000-01-03 to 2020-04-17.
  const char* src = std::getenv("VX_SOURCE_DIR");
  const std::string demo = std::string(src ? src : "../..") + "/demo";
  const ReadResult r = ReadAll("TXT", demo, "SP500");
  ASSERT_EQ(r.result, 5105);
  EXPECT_EQ(r.info.FirstDate, 36528.0f);  // 2000-01-03
  EXPECT_EQ(r.info.LastDate, 43938.0f);   // 2020-04-17
  EXPECT_EQ(r.info.Periodicity, 'D');
  EXPECT_EQ(r.info.PriceFormat, 2);
  ASSERT_EQ(r.bars.size(), 5105u);
  EXPECT_EQ(r.bars.front().Open, 1469.25f);
  EXPECT_EQ(r.bars.back().Close, 2874.56f);
}

}  // namespace vx
