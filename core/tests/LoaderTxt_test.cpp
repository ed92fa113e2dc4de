// The loader over the real data library and text data files written here.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/dates/DateParts.h"
#include "core/tests/LoaderFixtures.h"
#include "core/chart/Mktdata.h"
#include "marketdata/prices/AbsentPrices.h"
#include "platform/testsupport/Restore.h"

namespace vx {

using namespace loadertest;

namespace {

constexpr double kDay1 = 36896.0;  // 2001-01-05

// Pads the key to eight characters, so "cf" with value 2 becomes "cf", six spaces, " = 2" and a
// line end.
std::string KeyLine(const char* key, const std::string& value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%-8s = ", key);
  return buf + value + "\r\n";
}

// A comma-separated daily file: date as CCYYMMDD, open, high, low, close, volume.
std::string DailyDescriptor(const std::string& cf) {
  // Columns count from 1. Time and open interest get column 0 because the lines hold neither.
  return KeyLine("delimit", ",") + KeyLine("skip", "0") + KeyLine("dt", "1") + KeyLine("ti", "0") +
         KeyLine("op", "2") + KeyLine("hi", "3") + KeyLine("lo", "4") + KeyLine("cl", "5") +
         KeyLine("vol", "6") + KeyLine("oi", "0") + KeyLine("dtformat", "CCYYMMDD") +
         KeyLine("tiformat", "N/A") + KeyLine("ext", "txt") + KeyLine("cf", cf);
}

std::string DateText(double day) {
  const TDateParts p = DecodeDateTime(day);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", p.Year, p.Month, p.Day);
  return buf;
}

// Record k (1-based) is day kDay1 + k - 1 with close k + 0.25.
std::string DailyLines(int n) {
  std::string text;
  for (int k = 1; k <= n; ++k) {
    char buf[96];
    // Record 1 reads 20010105,1,2,0,1.25,101: the high and low lie one above and one below the
    // open. The quarter in the close is exact in a float, so tests can compare closes with plain
    // equality.
    std::snprintf(buf, sizeof buf, ",%d,%d,%d,%d.25,%d\r\n", k, k + 1, k - 1, k, 100 + k);
    text += DateText(kDay1 + k - 1) + buf;
  }
  return text;
}

// Every test starts with its own directory, holding ES with 100 daily records in price format 2,
// and with an empty list.
struct LoaderTxtTest : ::testing::Test {
  TempDir dir;
  VectorBarList list;
  void SetUp() override {
    dir.Write("ES.inf", DailyDescriptor("2"));
    dir.Write("ES.txt", DailyLines(100));
  }
};

}  // namespace

TEST_F(LoaderTxtTest, LastTenOfAHundred) {
  ASSERT_EQ(LoadMarketDataBars(list, dir.Path(), "ES", "TXT", lmLastBars, 0, 10), 10);
  // The last ten are records 91 to 100, so bar i has date kDay1 + 90 + i and close 91.25 + i,
  // while the bar numbers start again at 1.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(list.bars[i]->Number, i + 1);
    EXPECT_EQ(list.bars[i]->Date, kDay1 + 90 + i);
    EXPECT_EQ(list.bars[i]->Close, 91.25f + i);
    EXPECT_EQ(list.bars[i]->Volume, 191.0f + i);
  }
  EXPECT_EQ(list.periodicity, 'D');
  EXPECT_EQ(list.priceFormat, 2);

  // Asking for more than the file has gives all of it. The list still held ten bars, so this also
  // shows that a load replaces the earlier ones.
  ASSERT_EQ(LoadMarketDataBars(list, dir.Path(), "ES", "TXT", lmLastBars, 0, 1000), 100);
  EXPECT_EQ(list.bars.front()->Close, 1.25f);
  EXPECT_EQ(list.bars.back()->Number, 100);
}

TEST_F(LoaderTxtTest, FromADate) {
  // The start lies half a day after record 10 (kDay1 + 9), so the first bar is the next record, at
  // kDay1 + 10.
  ASSERT_EQ(LoadMarketDataBars(list, dir.Path(), "ES", "TXT", lmFromDate, kDay1 + 9.5, 5), 5);
  EXPECT_EQ(list.bars[0]->Date, kDay1 + 10);  // record 11
  EXPECT_EQ(list.bars[0]->Number, 1);
  // The last record is at kDay1 + 99. A start after it gives 0, and the five bars of the previous
  // load are dropped all the same.
  EXPECT_EQ(LoadMarketDataBars(list, dir.Path(), "ES", "TXT", lmFromDate, kDay1 + 100, 5), 0);
  EXPECT_TRUE(list.bars.empty());

  // Intraday records: the start is compared with the times rounded to the minute.
  dir.Write("NQ.inf", KeyLine("delimit", ",") + KeyLine("dt", "1") + KeyLine("ti", "2") +
                          KeyLine("cl", "3") + KeyLine("dtformat", "CCYYMMDD") +
                          KeyLine("tiformat", "HH_MM_SS") + KeyLine("ext", "txt") +
                          KeyLine("cf", "2"));
  dir.Write("NQ.txt", "20010105,10:13:10,1\n20010105,10:14:40,2\n20010105,10:16:00,3\n");
  const double day = kDay1;
  struct Case {
    int h, m;
    int32_t count;
    float firstClose;
  };
  // Rounded to the minute, the records are at 10:13, 10:15 and 10:16. A start of 10:14 or 10:15
  // therefore takes the last two, and 10:17 takes none.
  const Case cases[] = {{10, 14, 2, 2.0f},   // between the first two records
                        {10, 15, 2, 2.0f},   // on 10:14:40, which counts as 10:15
                        {10, 17, 0, 0.0f}};  // after the last
  for (const auto& c : cases) {
    const double start = day + (c.h * 60 + c.m) / 1440.0;
    ASSERT_EQ(LoadMarketDataBars(list, dir.Path(), "NQ", "TXT", lmFromDate, start, 10), c.count);
    if (c.count > 0) {
      EXPECT_EQ(list.bars[0]->Close, c.firstClose);
      // Both starts that find bars begin with the 10:14:40 record, whose bar carries the rounded
      // 10:15 and not the time in the file.
      EXPECT_DOUBLE_EQ(list.bars[0]->Date, day + (10 * 60 + 15) / 1440.0);
      EXPECT_EQ(list.periodicity, 'I');
    }
  }
}

// The loader reads only the part of a file its mode takes; the bars are those of reading the
// whole file: every mode, with start dates that fall on, between and half a minute around the
// records' times (seconds round to the minute before the comparison).
TEST_F(LoaderTxtTest, PartsGiveTheBarsOfTheWholeRead) {
  dir.Write("SEC.inf", KeyLine("delimit", ",") + KeyLine("dt", "1") + KeyLine("ti", "2") +
                           KeyLine("hi", "3") + KeyLine("lo", "4") + KeyLine("cl", "5") +
                           KeyLine("dtformat", "CCYYMMDD") + KeyLine("tiformat", "HH_MM_SS") +
                           KeyLine("ext", "txt") + KeyLine("cf", "2"));
  std::string text;
  std::vector<double> minutes;  // each record's time, rounded to its minute
  for (int i = 0; i < 2000; ++i) {
    // 37 and 60 share no factor, so 60 records in a row pass through all 60 seconds. Steps shorter
    // than a minute also put neighbours on the same rounded minute: 09:00:37 and 09:01:14 both
    // become 09:01.
    const int s = 9 * 3600 + i * 37;  // 37 seconds apart: every second of the minute comes up
    char buf[80];
    std::snprintf(buf, sizeof buf, "20010105,%02d:%02d:%02d,%d.5,%d,%d.25\n", s / 3600,
                  s / 60 % 60, s % 60, 100 + i % 50, 99 + i % 50, 100 + i % 50);
    text += buf;
    // Integer division after adding 30 rounds half a minute up: 09:00:37 is 32437 seconds, and
    // 32467 / 60 gives minute 541, which is 09:01.
    minutes.push_back(kDay1 + ((s + 30) / 60) / 1440.0);
  }
  dir.Write("SEC.txt", text);
  // Loads the same request twice, through ReadMarketDataBars into whole and through
  // LoadMarketDataBars into part, and expects the same result and the same bars. The trace names
  // the mode, start and limit, since one failing line stands for many combinations.
  auto same = [&](TBarLoadMode mode, double start, int32_t maxBars) {
    SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(start) + " " +
                 std::to_string(maxBars));
    VectorBarList whole, part;
    TMktInfoRec info{};
    // A copy is handed over, so the second call is sure to get the same limit as the first.
    int32_t count = maxBars;
    const int32_t read = ReadMarketDataBars(&whole, dir.Path(), "SEC", "TXT", info, mode, start,
                                            count);
    ASSERT_EQ(LoadMarketDataBars(part, dir.Path(), "SEC", "TXT", mode, start, maxBars), read);
    // Must stop here on a difference, as the loop below indexes both lists by the size of one.
    ASSERT_EQ(part.bars.size(), whole.bars.size());
    for (std::size_t k = 0; k < whole.bars.size(); ++k) {
      const TBar& a = *whole.bars[k];
      const TBar& b = *part.bars[k];
      ASSERT_TRUE(a.Number == b.Number && a.Date == b.Date && a.High == b.High &&
                  a.Low == b.Low && a.Close == b.Close)
          << "bar " << k;
    }
    // Periodicity and price format are held to be equal only from 100 bars up; shorter results are
    // compared by their bars alone.
    if (whole.bars.size() >= 100) {
      EXPECT_EQ(part.periodicity, whole.periodicity);
      EXPECT_EQ(part.priceFormat, whole.priceFormat);
    }
  };
  // The limits run from a single bar to just under the 2000 records, exactly all of them, and well
  // past the end.
  for (int32_t maxBars : {1, 10, 999, 1999, 2000, 5000}) {
    same(lmFirstBars, 0, maxBars);
    same(lmLastBars, 0, maxBars);
    // Starts are taken at the first two records, inside the file and at the last but one, each on
    // the rounded minute, 29 seconds before it and 31 seconds after it.
    for (std::size_t k : {std::size_t(0), std::size_t(1), std::size_t(700), std::size_t(1998)}) {
      same(lmFromDate, minutes[k], maxBars);
      same(lmFromDate, minutes[k] - 29.0 / 86400, maxBars);
      same(lmFromDate, minutes[k] + 31.0 / 86400, maxBars);
    }
    // One minute past the last record's rounded time, so the start is later than everything in the
    // file.
    same(lmFromDate, minutes.back() + 1.0 / 1440, maxBars);
  }
}

TEST_F(LoaderTxtTest, HundredthsBecomeThreeDecimals) {
  // With cf 15 the prices arrive as hundredths, 12.34 as 1234 and 12.5 as 1250. The volume of 7 is
  // not scaled, and the list is told format 3.
  dir.Write("CENTS.inf", DailyDescriptor("15"));
  dir.Write("CENTS.txt", "20010105,12,12.5,12,12.34,7\r\n");
  ASSERT_EQ(LoadMarketDataBars(list, dir.Path(), "CENTS", "TXT", lmFirstBars, 0, 10), 1);
  EXPECT_EQ(list.bars[0]->Close, 1234.0f);
  EXPECT_EQ(list.bars[0]->High, 1250.0f);
  EXPECT_EQ(list.bars[0]->Volume, 7.0f);
  EXPECT_EQ(list.priceFormat, 3);
}

// A file that leaves out some of a bar's prices (closes alone, as many vendors' sample files
// are, or no opens, no highs, ...): the bars stand on the prices it gives, never on 0. A missing
// open is the close, a missing high or low the highest or lowest price the bar has; the format
// comes from the prices given. The same whether the file is read whole or in part.
TEST_F(LoaderTxtTest, PricesAFileLeavesOutComeFromThoseItGives) {
  struct Bar {
    float o, h, l, c;
  };
  struct Case {
    const char* name;
    // Column numbers in the lines; 0 means the file does not give that price.
    int op, hi, lo, cl;
    const char* cf;  // empty: derived from the prices
    const char* lines;
    Bar bars[2];
    int32_t format;
  };
  // The second record of a row often turns the first around. With opens and closes alone, 100 and
  // 101 give high 101 and low 100, while 102 and 99 give high 102 and low 99. Where cf is empty,
  // 2874.56 leads to format 2, and the rows with whole prices or halves lead to 3.
  const Case cases[] = {
      {"closes alone",
       0,
       0,
       0,
       2,
       "",
       "20010105,2874.56\n20010108,2790\n",
       {{2874.56f, 2874.56f, 2874.56f, 2874.56f}, {2790, 2790, 2790, 2790}},
       2},
      {"closes alone in hundredths",
       0,
       0,
       0,
       2,
       "15",
       "20010105,12.34\n20010108,-0.5\n",
       {{1234, 1234, 1234, 1234}, {-50, -50, -50, -50}},
       3},
      {"no opens",
       0,
       2,
       3,
       4,
       "",
       "20010105,101,99,100.5\n20010108,12,11,11.5\n",
       {{100.5f, 101, 99, 100.5f}, {11.5f, 12, 11, 11.5f}},
       3},
      {"opens and closes",
       2,
       0,
       0,
       3,
       "",
       "20010105,100,101\n20010108,102,99\n",
       {{100, 101, 100, 101}, {102, 102, 99, 99}},
       3},
      {"no lows",
       2,
       3,
       0,
       4,
       "",
       "20010105,100,103,101\n20010108,100,103,99\n",
       {{100, 103, 100, 101}, {100, 103, 99, 99}},
       3},
      {"no highs",
       2,
       0,
       3,
       4,
       "",
       "20010105,100,98,99\n20010108,100,98,101\n",
       {{100, 100, 98, 99}, {100, 101, 98, 101}},
       3},
      {"every price",
       2,
       3,
       4,
       5,
       "",
       "20010105,100,103,98,101\n20010108,7,8,6,7.5\n",
       {{100, 103, 98, 101}, {7, 8, 6, 7.5f}},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir files;
    std::string inf = KeyLine("delimit", ",") + KeyLine("dt", "1") +
                      KeyLine("dtformat", "CCYYMMDD") + KeyLine("ext", "txt");
    const std::pair<const char*, int> columns[] = {
        {"op", c.op}, {"hi", c.hi}, {"lo", c.lo}, {"cl", c.cl}};
    // A price without a column gets no line in the descriptor at all, where DailyDescriptor writes
    // a 0.
    for (const auto& [key, column] : columns)
      if (column) inf += KeyLine(key, std::to_string(column));
    if (*c.cf) inf += KeyLine("cf", c.cf);
    files.Write("P.inf", inf);
    files.Write("P.txt", c.lines);
    // Run after each of the two ways of loading; the trace tells which one failed. It checks for
    // exactly two bars first, so the second run also shows that the bars of the first were not
    // kept.
    auto check = [&](const char* how) {
      SCOPED_TRACE(how);
      ASSERT_EQ(list.bars.size(), 2u);
      for (int i = 0; i < 2; ++i) {
        const TBar& b = *list.bars[std::size_t(i)];
        EXPECT_EQ(b.Open, c.bars[i].o) << "bar " << i + 1;
        EXPECT_EQ(b.High, c.bars[i].h) << "bar " << i + 1;
        EXPECT_EQ(b.Low, c.bars[i].l) << "bar " << i + 1;
        EXPECT_EQ(b.Close, c.bars[i].c) << "bar " << i + 1;
      }
      EXPECT_EQ(list.priceFormat, c.format);
    };
    // The limit of 10 is above the two records, so both ways must return the whole file.
    ASSERT_EQ(LoadMarketDataBars(list, files.Path(), "P", "TXT", lmLastBars, 0, 10), 2);
    check("the last bars");
    TMktInfoRec info{};
    int32_t maxBars = 10;
    ASSERT_EQ(ReadMarketDataBars(&list, files.Path(), "P", "TXT", info, lmFirstBars, 0, maxBars),
              2);
    check("the whole file");
  }
}

// A descriptor without a close column: the file is refused, however it is read, whatever
// other prices its lines hold; no bar of it stands on a close of 0.
TEST_F(LoaderTxtTest, AFileWithoutClosesIsRefused) {
  // The columns are ready descriptor lines; none of the rows has a "cl" line.
  const struct {
    const char* name;
    std::string columns;
    const char* lines;
  } cases[] = {
      {"highs and lows", KeyLine("hi", "2") + KeyLine("lo", "3"),
       "20200416,2806.51,2761.54\n20200417,2879.22,2830.88\n"},
      {"highs alone", KeyLine("hi", "2"), "20200416,2806.51\n20200417,2879.22\n"},
      {"opens, highs, lows and volumes",
       KeyLine("op", "2") + KeyLine("hi", "3") + KeyLine("lo", "4") + KeyLine("vol", "5"),
       "20200416,2799,2806.51,2761.54,5000\n20200417,2842,2879.22,2830.88,6000\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir files;
    files.Write("P.inf", KeyLine("delimit", ",") + KeyLine("dt", "1") + c.columns +
                             KeyLine("dtformat", "CCYYMMDD") + KeyLine("ext", "txt"));
    files.Write("P.txt", c.lines);
    // 43937 is the day of the first record, counted as kDay1 is, so lmFromDate would have records
    // to take if the file were not refused.
    for (const TBarLoadMode mode : {lmFirstBars, lmLastBars, lmFromDate}) {
      // A fresh list for each mode, so bars left by another load cannot blur the check for an
      // empty one.
      VectorBarList refused;
      EXPECT_EQ(LoadMarketDataBars(refused, files.Path(), "P", "TXT", mode, 43937, 10),
                kNoClosesResult)
          << mode;
      EXPECT_TRUE(refused.bars.empty()) << mode;
      TMktInfoRec info{};
      int32_t maxBars = 10;
      EXPECT_EQ(ReadMarketDataBars(&refused, files.Path(), "P", "TXT", info, mode, 43937, maxBars),
                kNoClosesResult)
          << mode;
      EXPECT_TRUE(refused.bars.empty()) << mode;
    }
  }
}

TEST_F(LoaderTxtTest, TickFileLoadsAsIntraday) {
  dir.Write("ES.vxt",
            "min = 0\nticks = 100\nDate Time Open High Low Close Volume\n"
            "1010105 0930 100 101 99 100.5 1200\n"
            "1010105 0930 100.5 102 100 101 1300\n");
  // The name is given with its extension here, unlike the TXT loads. Both records carry the time
  // 0930 and still become two separate bars.
  ASSERT_EQ(LoadMarketDataBars(list, dir.Path(), "ES.vxt", "VXI", lmFirstBars, 0, 10), 2);
  EXPECT_EQ(list.periodicity, 'I');
  EXPECT_EQ(list.bars[1]->Close, 101.0f);
}

TEST_F(LoaderTxtTest, QlkFileHeldByAWriter) {
  const std::string path = dir.Write("SP.csv",
                                     "SP,D\n\n01/05/2001,x,100,101,99,100.5,1,0\n"
                                     "01/08/2001,x,100,102,99,101.5,1,0\n");
  {
    WriterProcess writer(path);
    // Without the lock the load below would simply succeed, so the test stops here if the child
    // did not get it.
    ASSERT_TRUE(writer.Locked());
    TRestore keep(TextDataHoldPause());
    int pauses = 0;
    // Counts the pauses and returns at once, so the retries take no real waiting time.
    TextDataHoldPause() = [&](std::chrono::milliseconds) { ++pauses; };
    // The file stays locked through every try, so the load gives up with -1 after four pauses,
    // that is, on the fifth try.
    EXPECT_EQ(LoadMarketDataBars(list, dir.Path(), "SP", "QLK", lmFirstBars, 0, 10), -1);
    EXPECT_EQ(pauses, 4) << "every try but the last waits for the writer";
  }
  // The writer ended with the block above and its lock went with it, so the same call now gets
  // both records.
  ASSERT_EQ(LoadMarketDataBars(list, dir.Path(), "SP", "QLK", lmFirstBars, 0, 10), 2);
  EXPECT_EQ(list.bars[1]->Close, 101.5f);
  // The second line is dated three days after the first, which is kDay1.
  EXPECT_EQ(list.bars[1]->Date, kDay1 + 3);
}

TEST_F(LoaderTxtTest, LibraryFailuresComeBackAndLeaveNoReader) {
  // No descriptor named NONE was written, so the open fails and its -2 comes back as the load's
  // result.
  EXPECT_EQ(LoadMarketDataBars(list, dir.Path(), "NONE", "TXT", lmFirstBars, 0, 10), -2);
  EXPECT_FALSE(MktFileClose()) << "the reader of the failed open was closed";
  // A good load right after the failed one shows that nothing of the failure lingers. The close
  // that follows returns false again, as the loader has already closed its reader.
  EXPECT_EQ(LoadMarketDataBars(list, dir.Path(), "ES", "TXT", lmFirstBars, 0, 10), 10);
  EXPECT_FALSE(MktFileClose());
}

}  // namespace vx
