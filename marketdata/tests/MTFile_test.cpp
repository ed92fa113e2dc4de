#include <gtest/gtest.h>

#include "marketdata/tests/DjEsFsMtTtFixtures.h"
#include "platform/testsupport/TempDir.h"
#include "marketdata/src/readers/MTFile.h"

namespace vx {

using namespace mkttest;

namespace {
// Two records typed by hand: day count 6209 (41 18, 1999-12-31), open 25.5, high 26, low 25,
// close 25.75, volume 1000, open interest 2; then day count 6212 (44 18), high 27.
const char* kClz99 =
    "41 18  00 00 CC 41  00 00 D0 41  00 00 C8 41  00 00 CE 41  00 00 7A 44  00 00 00 40"
    "44 18  00 00 CC 41  00 00 D8 41  00 00 C8 41  00 00 CE 41  00 00 7A 44  00 00 00 40";

// A list line with its fields at 1-based character positions: the code in characters 1-2,
// the description from character 4, and texts placed from character 48 and 52.
std::string Line(const std::string& code, const std::string& description, const std::string& at48,
                 const std::string& at52) {
  std::string line = code + " " + description;
  line.resize(46, ' ');
  line += '9';  // character 47: read only by a reader that counts from 0
  line += at48;
  if (!at52.empty()) {
    line.resize(51, ' ');
    line += at52;
  }
  return line;
}

struct MTTree {
  TempDir tmp;
  std::string dir;
  MTTree() {
    tmp.Write("ccmaster.lst", Line("CL", "Crude Oil", "-1", "") + "\r\n\r\n" +
                                  Line("jy", "Japanese Yen", "3", "-2") + "\r\n" + "GC Gold\r\n");
    dir = tmp.MakeDir("mt");
    tmp.Write("mt/CLZ99.pro", Hex(kClz99));
    tmp.Write("mt/JYY.pro", Pack().I16(0).F32(1).F32(1).F32(1).F32(1).F32(0).F32(0).Bytes());
    tmp.Write("mt/JYZ9.pro", Pack().I16(0).F32(1).F32(1).F32(1).F32(1).F32(0).F32(0).Bytes());
    tmp.Write("mt/GCG0.PRO", Pack().I16(1).F32(1).F32(350.5f).F32(1).F32(1).F32(0).F32(0).Bytes() +
                                 Pack().I16(2).F32(1).F32(20).F32(1).F32(1).F32(0).F32(0).Bytes());
    tmp.Write("mt/EMPTY.pro", "");
    tmp.Write("mt/notes.txt", "");
  }
};
}  // namespace

TEST(MTReader, ListsContractsWithDescriptions) {
  MTTree t;
  const auto l = List("MT", t.dir);
  EXPECT_EQ(l.result, 0);
  EXPECT_EQ(l.items, (Items{{"CLZ99 Crude Oil", "CLZ99"},
                            {"EMPTY", "EMPTY"},
                            {"GCG0 Gold", "GCG0"},
                            {"JYY Japanese Yen", "JYY"},
                            {"JYZ9 Japanese Yen", "JYZ9"}}));
  EXPECT_EQ(List("MT", t.dir, 1).result, -15);
  // A trailing separator still finds the parent folder's list.
  EXPECT_EQ(List("MT", t.dir + "/").items.front().first, "CLZ99 Crude Oil");
}

TEST(MTReader, ReadsAContract) {
  MTTree t;
  const auto l = Load("MT", t.dir, "CLZ99");
  ASSERT_EQ(l.result, 2);  // 52 bytes
  EXPECT_EQ(l.info.BarCount, 2);
  EXPECT_EQ(l.info.PriceFormat, -3);  // list code -1 at character 48
  EXPECT_EQ(l.info.Periodicity, 'D');
  EXPECT_EQ(l.info.FirstDate, float(Day(1999, 12, 31)));
  EXPECT_EQ(l.info.LastDate, float(Day(2000, 1, 3)));
  const uint8_t fields[8] = {1, 0, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(l.info.Fields[i], fields[i]) << i;
  ASSERT_EQ(l.bars.size(), 2u);
  const auto& b = l.bars[0];
  EXPECT_EQ(b.DateTime, Day(1999, 12, 31));
  EXPECT_EQ(b.Open, 25.5f);
  EXPECT_EQ(b.High, 26.0f);
  EXPECT_EQ(b.Low, 25.0f);
  EXPECT_EQ(b.Close, 25.75f);
  EXPECT_EQ(b.Volume, 1000.0f);
  EXPECT_EQ(b.OpenInterest, 2.0f);
  EXPECT_EQ(l.bars[1].High, 27.0f);
}

TEST(MTReader, PriceCodes) {
  MTTree t;
  struct Case {
    const char* name;
    int32_t format;
  };
  const Case cases[] = {
      {"JYY", -4},  // last letter 'Y': character 52 holds -2
      {"JYZ9", 3},  // character 48
      {"GCG0", 3},  // the line is too short: decimals from the highest high 350.5
  };
  for (const auto& c : cases)
    EXPECT_EQ(Load("MT", t.dir, c.name).info.PriceFormat, c.format) << c.name;
  EXPECT_EQ(Load("MT", t.dir, "JYY").bars.at(0).DateTime, Day(1982, 12, 31));
  EXPECT_EQ(Load("MT", t.dir, "GCG0").info.LastDate, float(Day(1983, 1, 2)));

  // A code beyond the table is no code: the decimals come from the highest high.
  TempDir far;
  far.Write("ccmaster.lst", Line("GC", "Gold", "-9223372036854775808", "2147483647") + "\r\n");
  far.Write("mt/GCG0.pro", Pack().I16(1).F32(1).F32(350.5f).F32(1).F32(1).F32(0).F32(0).Bytes());
  far.Write("mt/GCY.pro", Pack().I16(1).F32(1).F32(5.5f).F32(1).F32(1).F32(0).F32(0).Bytes());
  EXPECT_EQ(Load("MT", far / "mt", "GCG0").info.PriceFormat, 3);
  EXPECT_EQ(Load("MT", far / "mt", "GCY").info.PriceFormat, 4);

  TempDir bare;  // no list: every format from the prices
  bare.Write("d/CLZ99.pro", Hex(kClz99));
  EXPECT_EQ(Load("MT", bare / "d", "CLZ99").info.PriceFormat, 3);
  EXPECT_EQ(List("MT", bare / "d").items, (Items{{"CLZ99", "CLZ99"}}));
}

TEST(MTReader, ListPathAndFailures) {
  EXPECT_EQ(mkt::MTContractList::ListPath("/data/mt"), "/data/ccmaster.lst");
  EXPECT_EQ(mkt::MTContractList::ListPath("/data/mt//"), "/data/ccmaster.lst");
  EXPECT_EQ(mkt::MTContractList::ListPath("mt"), "ccmaster.lst");
  MTTree t;
  EXPECT_EQ(Load("MT", t.dir, "EMPTY").result, -5);
  EXPECT_EQ(Load("MT", t.dir, "NONE").result, -2);
}

}  // namespace vx
