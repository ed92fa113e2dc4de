// The master-file reader ("CT", "MS", "MSA") on folders written byte by byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "marketdata/tests/MetaStockFixtures.h"
#include "platform/testsupport/TempDir.h"
#include "marketdata/include/ostrel4.h"

namespace vx {

using namespace mkttest;

namespace {
std::vector<std::pair<std::string, std::string>> g_items;
bool Collect(const char* display, const char* key) {
  g_items.emplace_back(display, key);
  return false;  // this list goes on regardless
}

std::vector<std::pair<std::string, std::string>> List(const char* type, const std::string& dir) {
  g_items.clear();
  EXPECT_EQ(MktGetItemList(type, dir.c_str(), Collect), 0);
  return g_items;
}

std::vector<TMktBarRec> ReadAll() {
  std::vector<TMktBarRec> bars;
  TMktBarRec bar{};
  while (MktReadBar(&bar)) bars.push_back(bar);
  return bars;
}

struct CTFileTest : ::testing::Test {
  void TearDown() override { MktFileClose(); }
  TempDir dir;
  TMktInfoRec info{};
};

constexpr int kDay19980102 = 35797;  // 1999-01-01 is 36526 - 365, 1998-01-01 365 before that
constexpr int kDay20050101 = 38353;  // 2000-01-01 (36526) + 366 + 3 x 365 + 366
}  // namespace

TEST_F(CTFileTest, HandWrittenFolder) {
  // One 5-field daily entry (DATE HIGH LOW CLOSE VOL), record length 0 (4 x fields).
  std::string master = Hex("01 00 01 00") + std::string(49, '\0');
  master += Hex("01 65 00 00 05 00 00") + "IBM CORP        " + Hex("00 00") + Hex("60 48 6F 94") +
            Hex("60 48 6F 94") + "D" + Hex("00 00") + "IBM" + std::string(13, ' ') + Hex("00");
  ASSERT_EQ(master.size(), 106u);
  dir.Write("MASTER", master);
  // Header: 2 records with itself; then 980102, 123.25, 100, 1, 100.
  dir.Write("F1.DAT", Hex("00 00 02 00") + std::string(16, '\0') +
                          Hex("60 48 6F 94  00 80 76 87  00 00 48 87  00 00 00 81  00 00 48 87"));
  // The symbol is blank padded: the blanks and the letter are part of the key.
  EXPECT_EQ(MktFileOpen("MS", dir.Path().c_str(), "ibm", &info), -10);
  ASSERT_EQ(MktFileOpen("MS", dir.Path().c_str(), "ibm             D", &info), 1);
  EXPECT_EQ(info.BarCount, 1);
  EXPECT_EQ(info.FirstDate, float(kDay19980102));
  EXPECT_EQ(info.LastDate, float(kDay19980102));
  EXPECT_EQ(info.HighestPrice, 123.25f);
  EXPECT_EQ(info.PriceFormat, 3);  // highest above 10
  EXPECT_EQ(info.Periodicity, 'D');
  const uint8_t fields[8] = {1, 0, 0, 1, 1, 1, 1, 0};
  EXPECT_EQ(std::memcmp(info.Fields, fields, 8), 0);
  const auto bars = ReadAll();
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].DateTime, double(kDay19980102));
  EXPECT_EQ(bars[0].Open, 0.0f);
  EXPECT_EQ(bars[0].High, 123.25f);
  EXPECT_EQ(bars[0].Low, 100.0f);
  EXPECT_EQ(bars[0].Close, 1.0f);
  EXPECT_EQ(bars[0].Volume, 100.0f);
}

TEST_F(CTFileTest, KeysAndDisplays) {
  MasterEntry intraday{1, 0, 8, "ES MINI", 1050101, 1050101, 'I', 5, "ES"};
  MasterEntry daily = intraday;
  daily.fileNumber = 2, daily.periodicity = 'D', daily.symbol = "  ESD";  // leading blanks go
  MasterEntry nameOnly{3, 0, 7, "NO SYMBOL", 980102, 980102, 'W', 0, ""};
  MasterEntry folder{4, 0, 7, "SUB  FOLD  <DIR>", 0, 0, 'D', 0, "SUB"};
  MasterEntry longName{5, 0, 7, "ABCDEFGHIJKLMNOP", 0, 0, 'D', 0, "LONG"};
  std::string master = MasterFile({intraday, daily, nameOnly, folder, longName});
  master[53 * 5 + 23] = 'X';  // the byte after a full 16-character name is not part of it
  dir.Write("Master", master);

  using Items = std::vector<std::pair<std::string, std::string>>;
  const std::string pad(16, ' ');
  auto key = [&](const std::string& text, char letter) {
    return (text + pad).substr(0, 16) + letter;
  };
  EXPECT_EQ(List("MS", dir.Path()),
            (Items{{"ES MINI          I", key("ES MINI", 'I')},
                   {"ES MINI          D", "ESD           "},  // zero-filled: no letter
                   {"NO SYMBOL        W", key("NO SYMBOL", 'W')},
                   {"ABCDEFGHIJKLMNOP D", key("LONG", 'D')}}));
  EXPECT_EQ(List("MSA", dir.Path()), (Items{{key("ES", 'I'), key("ES", 'I')},
                                            {"ESD           ", "ESD           "},
                                            {"", ""},  // a blank symbol: an empty text, zero-filled
                                            {key("LONG", 'D'), key("LONG", 'D')}}));
  // CT keys like MS.
  EXPECT_EQ(List("CT", dir.Path())[0].second, key("ES MINI", 'I'));

  // The search compares 17 characters without regard to case; the sub-folder entry is skipped.
  dir.Write("F1.DAT", DataFile(8, {}));
  EXPECT_EQ(MktFileOpen("MS", dir.Path().c_str(), key("es mini", 'I').c_str(), &info), 0);
  EXPECT_EQ(MktFileOpen("MS", dir.Path().c_str(), "ES MINI", &info), -10);  // blanks are part of it
  EXPECT_EQ(MktFileOpen("MS", dir.Path().c_str(), key("ES", 'I').c_str(), &info), -10);
  EXPECT_EQ(MktFileOpen("MSA", dir.Path().c_str(), key("ES", 'I').c_str(), &info), 0);
  EXPECT_EQ(MktFileOpen("MS", dir.Path().c_str(), key("SUB", 'D').c_str(), &info), -10);
  EXPECT_EQ(MktFileOpen("MS", dir.Path().c_str(), "esd           ", &info), -2);  // no F2.DAT
}

TEST_F(CTFileTest, ZeroPaddedTextComparesWithoutTheLetter) {
  MasterEntry e{1, 0, 7, "", 980102, 980102, 'W', 0, ""};
  std::string master = MasterFile({e});
  std::memcpy(&master[53 + 36], "IBM\0\0\0\0\0\0\0\0\0\0\0\0\0", 16);
  dir.Write("MASTER", master);
  dir.Write("F1.DAT", DataFile(7, {}));
  g_items.clear();
  ASSERT_EQ(MktGetItemList("MSA", dir.Path().c_str(), Collect), 0);
  ASSERT_EQ(g_items.size(), 1u);
  EXPECT_EQ(g_items[0].second, "IBM");
  EXPECT_EQ(g_items[0].first, "IBM");
  EXPECT_EQ(MktFileOpen("MSA", dir.Path().c_str(), "ibm", &info), 0);
}

TEST_F(CTFileTest, DefaultColumnsByFieldCount) {
  struct Case {
    int fields;
    char periodicity;
    uint8_t flags[8];
    std::vector<double> row;
    TMktBarRec bar;  // expected, date and time aside
  };
  // 7 columns of an intraday file carry a time in place of open interest.
  const Case cases[] = {
      {5, 'D', {1, 0, 0, 1, 1, 1, 1, 0}, {980102, 12, 10, 11, 500}, {0, 0, 12, 10, 11, 500, 0}},
      {6, 'D', {1, 0, 1, 1, 1, 1, 1, 0}, {980102, 9, 12, 8, 11, 500}, {0, 9, 12, 8, 11, 500, 0}},
      {7,
       'D',
       {1, 0, 1, 1, 1, 1, 1, 1},
       {980102, 9, 12, 8, 11, 500, 70},
       {0, 9, 12, 8, 11, 500, 70}},
      {7,
       'I',
       {1, 1, 1, 1, 1, 1, 1, 0},
       {980102, 93000, 9, 12, 8, 11, 500},
       {0, 9, 12, 8, 11, 500, 0}},
      {8,
       'I',
       {1, 1, 1, 1, 1, 1, 1, 1},
       {980102, 93000, 9, 12, 8, 11, 500, 70},
       {0, 9, 12, 8, 11, 500, 70}},
      {9,
       'D',
       {1, 1, 1, 1, 1, 1, 1, 1},
       {980102, 0, 9, 12, 8, 11, 500, 70, 99},
       {0, 9, 12, 8, 11, 500, 70}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.fields) + c.periodicity);
    TempDir d;
    d.Write("MASTER",
            MasterFile({{1, 0, int8_t(c.fields), "X", 980102, 980102, c.periodicity, 0, "X"}}));
    d.Write("F1.DAT", DataFile(c.fields, {c.row}));
    const std::string key = c.periodicity == 'I' ? "X" + std::string(15, ' ') + "I" : "X";
    ASSERT_EQ(
        MktFileOpen("MS", d.Path().c_str(),
                    (key + std::string(16, ' ')).substr(0, 16).append(1, c.periodicity).c_str(),
                    &info),
        1);
    EXPECT_EQ(std::memcmp(info.Fields, c.flags, 8), 0);
    TMktBarRec bar{};
    ASSERT_EQ(MktReadBar(&bar), 1);
    // 09:30:00 is 9 x 1800 + 30 x 30 = 17,100 two-second units of 43,200 a day.
    const double time = c.flags[1] && c.row[1] != 0 ? 17100.0 / 43200.0 : 0.0;
    EXPECT_FLOAT_EQ(float(bar.DateTime - kDay19980102), float(time));
    EXPECT_EQ(bar.Open, c.bar.Open);
    EXPECT_EQ(bar.High, c.bar.High);
    EXPECT_EQ(bar.Low, c.bar.Low);
    EXPECT_EQ(bar.Close, c.bar.Close);
    EXPECT_EQ(bar.Volume, c.bar.Volume);
    EXPECT_EQ(bar.OpenInterest, c.bar.OpenInterest);
    MktFileClose();
  }
  // Fewer than five fields have no layout.
  dir.Write("MASTER", MasterFile({{1, 0, 4, "X", 0, 0, 'D', 0, "X"}}));
  dir.Write("F1.DAT", DataFile(4, {{980102, 1, 2, 3}}));
  EXPECT_EQ(MktFileOpen("MS", dir.Path().c_str(), "X               D", &info), -1);
}

TEST_F(CTFileTest, DatesAndTimesBeyondTheirDigits) {
  // A date column of 1e20 is no date (day 0); time columns of 1e20 and 2e13 read as midnight.
  dir.Write("MASTER", MasterFile({{1, 0, 7, "X", 980102, 980102, 'I', 0, "X"}}));
  dir.Write("F1.DAT", DataFile(7, {{1e20, 93000, 9, 12, 8, 11, 500},
                                   {980102, 1e20, 9, 12, 8, 11, 500},
                                   {980102, 2e13, 9, 12, 8, 11, 500}}));
  ASSERT_EQ(MktFileOpen("MS", dir.Path().c_str(), "X               I", &info), 3);
  const auto bars = ReadAll();
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_DOUBLE_EQ(bars[0].DateTime, float(17100.0 / 43200.0));  // 09:30 of no date
  EXPECT_EQ(bars[1].DateTime, double(kDay19980102));
  EXPECT_EQ(bars[2].DateTime, double(kDay19980102));
}

TEST_F(CTFileTest, ColumnFile) {
  // Only DATE and CLOSE named: CLOSE becomes column 2, the other fields keep their columns.
  // Lines end in CR LF, a line of fewer than three tokens is skipped, Ctrl-Z ends the file.
  dir.Write("MASTER", MasterFile({{1, 0, 7, "X", 980102, 980102, 'D', 0, "X"},
                                  {2, 0, 7, "Y", 980102, 980102, 'D', 0, "Y"}}));
  dir.Write("F1.DAT", DataFile(7, {{980102, 9, 12, 8, 11, 500, 70}}));
  dir.Write("F1.DOP", "\"DATE\",0,0\r\n\"COMMENT\r\n\"close\",0,2\r\n\x1a\r\n\"OPEN\",0,0\r\n");
  ASSERT_EQ(MktFileOpen("MS", dir.Path().c_str(), "X               D", &info), 1);
  EXPECT_EQ(info.PriceFormat, 3);  // CLOSE's code 2 is not negative: decimals from 12
  TMktBarRec bar{};
  ASSERT_EQ(MktReadBar(&bar), 1);
  EXPECT_EQ(bar.Open, 9.0f);
  EXPECT_EQ(bar.Close, 9.0f);
  EXPECT_EQ(bar.High, 12.0f);
  EXPECT_EQ(bar.OpenInterest, 70.0f);

  // A negative format code of the last price field holds whatever the prices.
  dir.Write("F2.DAT", DataFile(7, {{980102, 90000, 90000, 90000, 90000, 1, 1}}));
  dir.Write("f2.dop", "\"Date\",1,0\n\"Open\",1,0\n\"High\",1,0\n\"Low\",1,0\n\"Close\",1,-3\n");
  ASSERT_EQ(MktFileOpen("MS", dir.Path().c_str(), "Y               D", &info), 1);
  EXPECT_EQ(info.PriceFormat, -3);
  EXPECT_EQ(info.HighestPrice, 90000.0f);
}

TEST_F(CTFileTest, RecordCountsAndTheEndOfTheData) {
  dir.Write("MASTER", MasterFile({{1, 0, 5, "A", 0, 0, 'D', 0, "A"},
                                  {2, 0, 5, "B", 0, 0, 'D', 0, "B"},
                                  {3, 0, 5, "C", 0, 0, 'D', 0, "C"},
                                  {4, 0, 5, "D", 0, 0, 'D', 0, "D"},
                                  {5, 20, 7, "E", 0, 0, 'D', 0, "E"}}));
  const std::vector<std::vector<double>> rows = {{980102, 12, 10, 11, 5},
                                                 {980105, 13, 11, 12, 6},
                                                 {980106, 32767, 0, 0, 0},
                                                 {980107, 99, 1, 1, 1}};
  auto open = [&](const char* key) {
    return MktFileOpen("MS", dir.Path().c_str(),
                       (std::string(key) + std::string(15, ' ') + "D").c_str(), &info);
  };
  // A second column of 32767 ends the data; the highest price is taken before it.
  dir.Write("F1.DAT", DataFile(5, rows));
  EXPECT_EQ(open("A"), 4);
  EXPECT_EQ(info.HighestPrice, 13.0f);
  EXPECT_EQ(ReadAll().size(), 2u);
  // Header counts of 1 and 0 both give no bars.
  dir.Write("F2.DAT", DataFile(5, rows, 1));
  EXPECT_EQ(open("B"), 0);
  dir.Write("F3.DAT", DataFile(5, rows, 0));
  EXPECT_EQ(open("C"), 0);
  EXPECT_EQ(info.BarCount, 0);
  // A count beyond the file's end is cut to the records there are.
  dir.Write("F4.DAT", DataFile(5, {rows[0], rows[1]}, 65535));
  EXPECT_EQ(open("D"), 2);
  EXPECT_EQ(info.BarCount, 2);
  EXPECT_EQ(info.HighestPrice, 13.0f);
  const auto bars = ReadAll();
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[1].DateTime, kDay19980102 + 3.0);
  // A record of 20 bytes holds 5 columns: volume and open interest (columns 6, 7) are absent.
  std::string five = DataFile(5, {{1050101, 1, 2, 0.5, 1.5}});
  five[2] = 2;
  dir.Write("F5.DAT", five);
  EXPECT_EQ(open("E"), 1);
  const uint8_t fields[8] = {1, 0, 1, 1, 1, 1, 0, 0};
  EXPECT_EQ(std::memcmp(info.Fields, fields, 8), 0);
  TMktBarRec bar{};
  ASSERT_EQ(MktReadBar(&bar), 1);
  EXPECT_EQ(bar.DateTime, double(kDay20050101));  // YYYMMDD after 1999
  EXPECT_EQ(bar.Close, 1.5f);
  EXPECT_EQ(bar.Volume, 0.0f);
  EXPECT_EQ(info.PriceFormat, 4);
}

TEST_F(CTFileTest, DamagedAndMissingMasters) {
  // No master: not found, empty list.
  EXPECT_EQ(MktFileOpen("MS", dir.Path().c_str(), "A", &info), -10);
  EXPECT_TRUE(List("MS", dir.Path()).empty());
  // A master whose header promises three entries but holds one and a half.
  const std::string full = MasterFile({{1, 0, 5, "A", 0, 0, 'D', 0, "A"},
                                       {2, 0, 5, "B", 0, 0, 'D', 0, "B"},
                                       {3, 0, 5, "C", 0, 0, 'D', 0, "C"}});
  dir.Write("MASTER", full.substr(0, 53 * 2 + 30));
  dir.Write("F1.DAT", DataFile(5, {{980102, 12, 10, 11, 5}}));
  dir.Write("F2.DAT", DataFile(5, {{980102, 12, 10, 11, 5}}));
  EXPECT_EQ(List("MS", dir.Path()).size(), 1u);
  EXPECT_EQ(MktFileOpen("MS", dir.Path().c_str(), "A               D", &info), 1);
  EXPECT_EQ(MktFileOpen("MS", dir.Path().c_str(), "B               D", &info), -10);
  // A header shorter than a record.
  dir.Write("MASTER", full.substr(0, 20));
  EXPECT_TRUE(List("MS", dir.Path()).empty());
  // A data file without a whole header.
  dir.Write("MASTER", full);
  dir.Write("F3.DAT", Hex("00 00"));
  EXPECT_EQ(MktFileOpen("MS", dir.Path().c_str(), "C               D", &info), -5);
  TMktBarRec bar{};
  EXPECT_EQ(MktReadBar(&bar), 0);
}

}  // namespace vx
