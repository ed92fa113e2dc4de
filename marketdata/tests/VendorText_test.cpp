// The vendor text layouts: CAN, CSF, CQG, QLK and VXI files typed by hand, the expected bars
// worked out from the layouts (2001-01-05 is day 36896, 2001-01-08 day 36899).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/testsupport/TempDir.h"
#include "marketdata/tests/TextFixtures.h"
#include "marketdata/src/readers/QLKFile.h"

namespace vx {

using namespace mkttest;

namespace {
void ExpectFields(const TMktInfoRec& info, std::vector<int> fields) {
  for (int i = 0; i < 8; ++i) EXPECT_EQ(info.Fields[i], fields[i]) << "field " << i;
}
void ExpectPrices(const TMktBarRec& b, float o, float h, float l, float c, float v, float oi) {
  EXPECT_EQ(b.Open, o);
  EXPECT_EQ(b.High, h);
  EXPECT_EQ(b.Low, l);
  EXPECT_EQ(b.Close, c);
  EXPECT_EQ(b.Volume, v);
  EXPECT_EQ(b.OpenInterest, oi);
}
using Items = std::vector<std::string>;
}  // namespace

TEST(CanReader, ThreeTokenDateAndFixedColumns) {
  TempDir tmp;
  tmp.Write("ES.can",
            "min = 5\r\n"
            "01 05 2001 09:30 X 100.25 101.00 99.75 100.50\r\n"
            "01 05 2001 09:30 X 1 1 1 1\r\n"  // same date and time: dropped
            "01 05 2001 09:35 X 100.50 101.25 100.00 101.00\r\n");
  const ReadResult r = ReadAll("CAN", tmp.Path(), "ES.can");
  ASSERT_EQ(r.result, 2);
  EXPECT_EQ(r.info.Periodicity, 'I');
  EXPECT_EQ(r.info.PriceFormat, 3);  // highest 101.25
  EXPECT_EQ(r.info.FirstDate, 36896.0f);
  ExpectFields(r.info, {1, 1, 1, 1, 1, 1, 0, 0});
  EXPECT_NEAR(r.bars[0].DateTime, 36896 + TimeOfDay(9, 30, 0), 1e-7);
  EXPECT_NEAR(r.bars[1].DateTime, 36896 + TimeOfDay(9, 35, 0), 1e-7);
  ExpectPrices(r.bars[0], 100.25f, 101.0f, 99.75f, 100.5f, 0, 0);
}

TEST(CsfReader, DailyCommaLines) {
  TempDir tmp;
  tmp.Write("IBM.CSF",
            "010105,100.25,101,99.75,100.5,12000,500\n"
            "10108,100.5,102,100,101.75,13000,510\n");  // lost its leading zero
  const ReadResult r = ReadAll("CSF", tmp.Path(), "ibm.csf");
  ASSERT_EQ(r.result, 2);
  EXPECT_EQ(r.info.Periodicity, 'D');
  ExpectFields(r.info, {1, 0, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(r.bars[0].DateTime, 36896.0);
  EXPECT_EQ(r.bars[1].DateTime, 36899.0);
  ExpectPrices(r.bars[0], 100.25f, 101.0f, 99.75f, 100.5f, 12000, 500);
  EXPECT_EQ(r.info.HighestPrice, 102.0f);
}

TEST(CqgReader, HeaderGivesPeriodicityAndFormat) {
  TempDir tmp;
  tmp.Write("ES.csv",
            "ES,5,xyz,FormatCode=2\r\nDate,Time,O,H,L,C,V\r\n"
            "01/05/2001,09:30,100,101,99,100.5,1200\r\n");
  tmp.Write("IBM.csv", "IBM,D\nDate,x,O,H,L,C,V,OI\n01/05/2001,x,100,101,99,100.5,1200,300\n");
  tmp.Write("BIG.csv",
            "BIG,D,FormatCode=66\n\n01/05/2001,x,0.000125,0.00013,0.00012,0.000125,7,0\n");
  tmp.Write("EMPTY.csv", "");

  const ReadResult es = ReadAll("CQG", tmp.Path(), "ES");
  ASSERT_EQ(es.result, 1);
  EXPECT_EQ(es.info.Periodicity, 'I');
  EXPECT_EQ(es.info.PriceFormat, 2);
  ExpectFields(es.info, {1, 1, 1, 1, 1, 1, 1, 0});
  EXPECT_NEAR(es.bars[0].DateTime, 36896 + TimeOfDay(9, 30, 0), 1e-7);
  ExpectPrices(es.bars[0], 100, 101, 99, 100.5f, 1200, 0);

  const ReadResult ibm = ReadAll("CQG", tmp.Path(), "IBM");
  ASSERT_EQ(ibm.result, 1);
  EXPECT_EQ(ibm.info.Periodicity, 'D');
  EXPECT_EQ(ibm.info.PriceFormat, 3);  // no code in the header: from the highest price
  ExpectFields(ibm.info, {1, 0, 1, 1, 1, 1, 1, 1});
  ExpectPrices(ibm.bars[0], 100, 101, 99, 100.5f, 1200, 300);

  // Code 66: prices times 10^6, shown without decimals.
  const ReadResult big = ReadAll("CQG", tmp.Path(), "BIG");
  ASSERT_EQ(big.result, 1);
  EXPECT_EQ(big.info.PriceFormat, 0);
  ExpectPrices(big.bars[0], 125, 130, 120, 125, 7, 0);

  EXPECT_EQ(ReadAll("CQG", tmp.Path(), "EMPTY").result, -1);  // no header line
  EXPECT_EQ(ReadAll("CQG", tmp.Path(), "NQ").result, -2);
}

TEST(QlkReader, VendorCodes) {
  const std::pair<int, int> cases[] = {{15, 15}, {16, 66}, {21, 10}, {22, 100},  {31, -8},
                                       {32, -8}, {33, -8}, {35, -8}, {34, 34},   {36, -6},
                                       {37, -5}, {38, -3}, {1, -1},  {10, -10},  {11, 1},
                                       {20, 10}, {23, 23}, {0, 0},   {-99, -99}, {-3, -3}};
  for (const auto& [code, mapped] : cases) EXPECT_EQ(mkt::QlkFormatCode(code), mapped) << code;
}

TEST(QlkReader, ZeroLines) {
  TempDir tmp;
  tmp.Write("ES.csv",
            "ES,1,FormatCode=2\nDate,Time,O,H,L,C,V\n"
            "01/05/2001,09:30,0,0,0,0,3\n"  // before any bar: skipped
            "01/05/2001,09:31,101,102,100,101.5,10\n"
            "01/05/2001,09:32,0,0,0,0,5\n"  // a flat bar at the last close
            "01/05/2001,09:33,101.5,103,101,102,7\n");
  const ReadResult r = ReadAll("QLK", tmp.Path(), "ES");
  ASSERT_EQ(r.bars.size(), 3u);
  EXPECT_EQ(r.result, 3);  // the count is what the reads deliver
  EXPECT_EQ(r.info.Periodicity, 'I');
  EXPECT_EQ(r.info.PriceFormat, -2);  // vendor code 2 is 1/4
  EXPECT_NEAR(r.bars[0].DateTime, 36896 + TimeOfDay(9, 31, 0), 1e-7);
  ExpectPrices(r.bars[1], 101.5f, 101.5f, 101.5f, 101.5f, 5, 0);
  EXPECT_NEAR(r.bars[1].DateTime, 36896 + TimeOfDay(9, 32, 0), 1e-7);
  EXPECT_EQ(r.bars[2].Close, 102.0f);

  // Daily data has no flat bars: the zero line is skipped.
  tmp.Write("IBM.csv", "IBM,D\n\n01/05/2001,x,100,101,99,100.5,1,0\n01/08/2001,x,0,0,0,0,0,0\n");
  const ReadResult d = ReadAll("QLK", tmp.Path(), "IBM");
  EXPECT_EQ(d.result, 1);
  EXPECT_EQ(d.bars.size(), 1u);

  // Vendor code 16 is code 66: prices times 10^6, format 0.
  tmp.Write("BIG.csv",
            "BIG,D,FormatCode=16\n\n01/05/2001,x,0.000125,0.00013,0.00012,0.000125,7,0\n");
  const ReadResult big = ReadAll("QLK", tmp.Path(), "BIG");
  ASSERT_EQ(big.result, 1);
  EXPECT_EQ(big.info.PriceFormat, 0);
  EXPECT_EQ(big.info.HighestPrice, 130.0f);
  ExpectPrices(big.bars[0], 125, 130, 120, 125, 7, 0);
}

// A line of zero prices stands for a bar without trades: passed over, it takes no date, so the
// real line of its day (or time) after it is the bar. After a traded minute it is a flat bar at
// the last close, a minute without trades, unless a traded line of its minute follows: that line
// is the minute's bar. Only a bar takes a date: a later line of a date a bar has is left out and
// told as a repeat, whatever its prices. Every case is read as the counting pass finds it (the
// open's count), as the reads deliver it, and in part (the last bars).
TEST(QlkReader, ALineWithoutTradesTakesNoDate) {
  const std::string daily = "IBM,D\n\n";
  const std::string minutes = "ES,1,FormatCode=2\nDate,Time,O,H,L,C,V\n";
  const std::string at930 = "01/05/2001,09:30,100,101,99.5,100.5,3\n";
  const double jan5 = 36896, jan8 = 36899, jan9 = 36900;
  const double m930 = jan5 + TimeOfDay(9, 30, 0), m931 = jan5 + TimeOfDay(9, 31, 0),
               m932 = jan5 + TimeOfDay(9, 32, 0);
  struct Bar {
    double dateTime;
    float open, high, low, close, volume;
  };
  const Bar day5{jan5, 100, 101, 99, 100.5f, 1}, day8{jan8, 101, 102, 100, 101.5f, 2},
      day9{jan9, 102, 103, 101, 102.5f, 3};
  const Bar bar930{m930, 100, 101, 99.5f, 100.5f, 3}, real931{m931, 100.5f, 102, 100, 101.5f, 7},
      flat931{m931, 100.5f, 100.5f, 100.5f, 100.5f, 5}, real932{m932, 101.5f, 103, 101, 102, 9};
  struct Case {
    const char* name;
    std::string text;
    std::vector<Bar> bars;
    int repeated;    // lines told as repeating a date a bar has
    int unreadable;  // lines told as not read
  } cases[] = {
      {"a day's no-trade row before its real row",
       daily + "01/05/2001,x,100,101,99,100.5,1,0\n01/08/2001,x,0,0,0,0,0,0\n"
               "01/08/2001,x,101,102,100,101.5,2,0\n",
       {day5, day8}, 0, 0},
      {"two no-trade rows before the real row, the file's first lines",
       daily + "01/08/2001,x,0,0,0,0,0,0\n01/08/2001,x,0,0,0,0,0,0\n"
               "01/08/2001,x,101,102,100,101.5,2,0\n01/09/2001,x,102,103,101,102.5,3,0\n",
       {day8, day9}, 0, 0},
      {"a no-trade row after its day's real row",
       daily + "01/08/2001,x,101,102,100,101.5,2,0\n01/08/2001,x,0,0,0,0,0,0\n"
               "01/09/2001,x,102,103,101,102.5,3,0\n",
       {day8, day9}, 1, 0},
      {"a day of no trades alone",
       daily + "01/05/2001,x,100,101,99,100.5,1,0\n01/08/2001,x,0,0,0,0,0,0\n"
               "01/09/2001,x,102,103,101,102.5,3,0\n",
       {day5, day9}, 0, 0},
      {"a real row written twice after a no-trade row",
       daily + "01/08/2001,x,0,0,0,0,0,0\n01/08/2001,x,101,102,100,101.5,2,0\n"
               "01/08/2001,x,101,103,100,102,2,0\n",
       {day8}, 1, 0},
      {"a minute's no-trade line before the first bar, at its time",
       minutes + "01/05/2001,09:31,0,0,0,0,3\n01/05/2001,09:31,100.5,102,100,101.5,7\n",
       {real931}, 0, 0},
      {"a minute's no-trade line after a traded minute, then its real line",
       minutes + at930 + "01/05/2001,09:31,0,0,0,0,5\n01/05/2001,09:31,100.5,102,100,101.5,7\n",
       {bar930, real931}, 0, 0},
      {"two no-trade lines of a minute, then its real line",
       minutes + at930 + "01/05/2001,09:31,0,0,0,0,5\n01/05/2001,09:31,0,0,0,0,6\n"
                         "01/05/2001,09:31,100.5,102,100,101.5,7\n",
       {bar930, real931}, 0, 0},
      {"a no-trade line, a line that does not read, then the minute's real line",
       minutes + at930 + "01/05/2001,09:31,0,0,0,0,5\n01/05/2001,09:31,rubbish\n"
                         "01/05/2001,09:31,100.5,102,100,101.5,7\n",
       {bar930, real931}, 0, 1},
      {"a minute's real line, then a no-trade line of it",
       minutes + at930 + "01/05/2001,09:31,100.5,102,100,101.5,7\n01/05/2001,09:31,0,0,0,0,5\n",
       {bar930, real931}, 1, 0},
      {"a minute without its real line: a flat bar",
       minutes + at930 + "01/05/2001,09:31,0,0,0,0,5\n01/05/2001,09:32,101.5,103,101,102,9\n",
       {bar930, flat931, real932}, 0, 0},
      {"two no-trade lines of a minute without its real line",
       minutes + at930 + "01/05/2001,09:31,0,0,0,0,5\n01/05/2001,09:31,0,0,0,0,6\n",
       {bar930, flat931}, 1, 0},
      {"a flat minute, then a no-trade line with the next minute's real line",
       minutes + at930 + "01/05/2001,09:31,0,0,0,0,5\n01/05/2001,09:32,0,0,0,0,4\n"
                         "01/05/2001,09:32,101.5,103,101,102,9\n",
       {bar930, flat931, real932}, 0, 0},
      {"a real line of the minute after a later line is out of order",
       minutes + at930 + "01/05/2001,09:31,0,0,0,0,5\n01/05/2001,09:32,101.5,103,101,102,9\n"
                         "01/05/2001,09:31,100.5,102,100,101.5,7\n",
       {bar930, flat931, real932}, 0, 0},
  };
  const auto expect = [](const std::vector<TMktBarRec>& got, const std::vector<Bar>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
      EXPECT_NEAR(got[k].DateTime, want[k].dateTime, 1e-7) << k;
      ExpectPrices(got[k], want[k].open, want[k].high, want[k].low, want[k].close,
                   want[k].volume, 0);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    tmp.Write("SP.csv", c.text);
    const ReadResult r = ReadAll("QLK", tmp.Path(), "SP");
    EXPECT_EQ(r.result, int32_t(c.bars.size()));
    expect(r.bars, c.bars);
    EXPECT_EQ(r.info.FirstDate, float(std::floor(c.bars.front().dateTime)));
    EXPECT_EQ(r.leftOut[mloRepeatedDate].count, c.repeated);
    EXPECT_EQ(r.leftOut[mloUnreadable].count, c.unreadable);
    const bool outOfOrder = std::string(c.name).find("out of order") != std::string::npos;
    EXPECT_EQ(r.leftOut[mloOutOfOrder].count, outOfOrder ? 1 : 0);

    TMktInfoRec info{};
    ASSERT_EQ(MktFileOpenPart("QLK", tmp.Path().c_str(), "SP", &info, mpLastBars, 2, 0),
              int32_t(std::min<std::size_t>(2, c.bars.size())));
    std::vector<TMktBarRec> last;
    for (TMktBarRec bar{}; MktReadBar(&bar);) last.push_back(bar);
    MktFileClose();
    expect(last, std::vector<Bar>(c.bars.end() - std::ptrdiff_t(last.size()), c.bars.end()));
  }
}

TEST(VxiReader, PeriodicityFromTheLastLetter) {
  TempDir tmp;
  const std::string head = "min = 5\nticks = 100\nDate Time Open High Low Close Volume\n";
  const std::string lines =
      "1010105 0930 100 101 99 100.5 1200\n"
      "1010105 0930 100.5 102 100 101 1300\n"
      "1010108 0935 101 103 100 102 1400\n";
  for (const char* name : {"ES.vxi", "ES.vxt", "ES.VXD"}) tmp.Write(name, head + lines);

  const ReadResult i = ReadAll("VXI", tmp.Path(), "ES.vxi");
  ASSERT_EQ(i.result, 2);  // the repeated date-time is dropped
  EXPECT_EQ(i.info.Periodicity, 'I');
  ExpectFields(i.info, {1, 1, 1, 1, 1, 1, 1, 0});
  EXPECT_NEAR(i.bars[0].DateTime, 36896 + TimeOfDay(9, 30, 0), 1e-7);
  ExpectPrices(i.bars[0], 100, 101, 99, 100.5f, 1200, 0);
  EXPECT_NEAR(i.bars[1].DateTime, 36899 + TimeOfDay(9, 35, 0), 1e-7);

  const ReadResult t = ReadAll("VXI", tmp.Path(), "ES.vxt");
  EXPECT_EQ(t.result, 3);  // tick files keep every line
  EXPECT_EQ(t.info.Periodicity, 'T');
  EXPECT_EQ(t.bars[1].Close, 101.0f);

  const ReadResult d = ReadAll("VXI", tmp.Path(), "ES.VXD");
  ASSERT_EQ(d.result, 2);  // no time column: the second 01-05 line is dropped
  EXPECT_EQ(d.info.Periodicity, 'D');
  EXPECT_EQ(d.info.Fields[1], 0);
  EXPECT_EQ(d.bars[0].DateTime, 36896.0);
  EXPECT_EQ(d.bars[1].DateTime, 36899.0);
}

TEST(TextItemLists, VendorLayouts) {
  TempDir tmp;
  for (const char* name :
       {"ES.csv", "a.CSV", "x.txt", "b.csf", "A.CSF", "ES.vxq", "es.txt", "NQ.can", "es.CAN"})
    tmp.Write(name, "");
  tmp.Write("ES.vxi", "min = 5\nticks = 0\n");
  tmp.Write("ES.vxt", "min = 0\r\nticks = 100\r\n");
  tmp.Write("ES.vxd", "");
  int32_t result = 1;
  for (const char* type : {"CQG", "QLK"}) {
    EXPECT_EQ(ListItems(type, tmp.Path(), &result), (Items{"a|a", "ES|ES"})) << type;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ListItems(type, tmp.Path(), &result, 1).size(), 1u);
    EXPECT_EQ(result, -15);
  }
  // CAN: the file names as they are; the callback's answer stops the list.
  EXPECT_EQ(ListItems("CAN", tmp.Path(), &result), (Items{"es.CAN|es.CAN", "NQ.can|NQ.can"}));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ListItems("CAN", tmp.Path(), &result, 1).size(), 1u);
  EXPECT_EQ(result, -15);
  // These lists go on whatever the callback answers.
  EXPECT_EQ(ListItems("CSF", tmp.Path(), &result, 1), (Items{"A.CSF|A.CSF", "b.csf|b.csf"}));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ListItems("VXI", tmp.Path(), &result, 1),
            (Items{"ES.vxd|ES.vxd", "ES.vxi 5min|ES.vxi", "ES.vxt 100tks|ES.vxt"}));
  EXPECT_EQ(result, 0);
}

TEST(TextItemLists, VxiHeaderThatCannotBeOpenedEndsTheList) {
  // A folder so deep that "<folder>/B.vxi" is longer than a path may be: the file is listed
  // by the folder scan, but opening it for its header fails with -9, which ends the list.
  TempDir tmp;
  std::string sub(249 - tmp.Path().size(), 'd');
  for (std::size_t i = 50; i + 1 < sub.size(); i += 51) sub[i] = '/';  // folders of 50
  const std::string dir = tmp / sub;
  ASSERT_EQ(dir.size(), 250u);
  tmp.Write(sub + "/A.vxd", "");
  tmp.Write(sub + "/B.vxi", "min = 5\n");
  tmp.Write(sub + "/C.vxd", "");
  int32_t result = 0;
  EXPECT_EQ(ListItems("VXI", dir, &result), Items{"A.vxd|A.vxd"});
  EXPECT_EQ(result, -9);
}

}  // namespace vx
