#include <gtest/gtest.h>

#include "marketdata/tests/DjEsFsMtTtFixtures.h"
#include "platform/testsupport/TempDir.h"
#include "marketdata/src/readers/ESFile.h"

namespace vx {

using namespace mkttest;

namespace {
// "hoursnew.dat" entry typed by hand: length 2, "ES", price code 7 at byte 11.
const char* kEsEntry =
    "02 45 53 00 00 00 00 00 00 00 00 07"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
// A daily record typed by hand: 20000124, open 1216, high 1224, low 1208, close 1300 (singles),
// volume 500, open interest 42.
const char* kEsDaily =
    "7C 2D 31 01  00 00 98 44  00 00 99 44  00 00 97 44  00 80 A2 44  F4 01 00 00  2A 00 00 00";

std::string TableEntry(int length, const std::string& symbol, unsigned code) {
  return Pack().U8(uint8_t(length)).Text(symbol, 10, '\0').U8(code).Zeros(36);
}

std::string Record(int32_t date, float o, float h, float l, float c, int32_t v, int32_t last) {
  return Pack().I32(date).F32(o).F32(h).F32(l).F32(c).I32(v).I32(last);
}

struct ESTree {
  TempDir tmp;
  std::string data;
  ESTree() {
    // The table sits two folders above the data; an empty entry and a negative length come
    // first and must not match; a length of 12 is cut to the 10 symbol bytes.
    tmp.Write("hoursnew.dat", TableEntry(0, "", 0) + TableEntry(0xFF, "E", 1) +
                                  TableEntry(12, "GCGCGCGCGC", 3) + Hex(kEsEntry));
    data = tmp.MakeDir("a/data");
    tmp.Write("a/data/ES.d", Hex(kEsDaily));
    tmp.Write("a/data/ESH0.d", Record(1000103, 1216, 1216, 1216, 1216, 1, 2));
    tmp.Write("a/data/ES.5", Record(20000124, 1300, 1300, 1300, 1300, 7, 930));
    tmp.Write("a/data/GCGCGCGCGCGC.d", Record(20000124, 1234, 1234, 1234, 1234, 0, 0));
    tmp.Write("a/data/CL.d", Record(20000124, 1234, 1234, 1234, 1234, 0, 0));
  }
};
}  // namespace

TEST(ESReader, ListRules) {
  TempDir tmp;
  for (const char* name : {"ES.d", "ESH0.d", "ES.5", "ES.15", "ES.W", "ES.x", "ES.0", "ES.00",
                           "ES.1234", "ES", "Symb.es", "SYMB.ES", "HOURSNEW.DAT", "a.5x"})
    tmp.Write(name, "");
  const auto l = List("ES", tmp.Path());
  EXPECT_EQ(l.result, 0);
  EXPECT_EQ(l.items, (Items{{"ES.15", "ES.15"},
                            {"ES.5", "ES.5"},
                            {"ES.d", "ES.d"},
                            {"ES.W", "ES.W"},
                            {"ESH0.d", "ESH0.d"}}));
  EXPECT_EQ(List("ES", tmp.Path(), 2).result, -15);
}

TEST(ESReader, PriceCodesAndRoots) {
  const std::pair<int, int> codes[] = {{0, 0},   {4, 4},  {5, -1}, {7, -3},
                                       {10, -6}, {11, 2}, {255, 2}};
  for (auto [code, vendor] : codes) EXPECT_EQ(mkt::ESVendorCode(code), vendor) << code;
  EXPECT_EQ(mkt::ESRoot("ESH0.d"), "ESH");
  EXPECT_EQ(mkt::ESRoot("ES.5"), "ES");
  EXPECT_EQ(mkt::ESRoot("5ES"), "");
}

TEST(ESReader, DailyFileWithTableTwoFoldersUp) {
  ESTree t;
  TMktInfoRec preset{};
  preset.HighestPrice = 3;
  const auto l = Load("ES", t.data, "ES.d", preset);
  ASSERT_EQ(l.result, 1);
  EXPECT_EQ(l.info.PriceFormat, -5);  // price code 7: vendor code -3
  EXPECT_EQ(l.info.Periodicity, 'D');
  EXPECT_EQ(l.info.BarCount, 1);
  EXPECT_EQ(l.info.FirstDate, float(Day(2000, 1, 24)));
  EXPECT_EQ(l.info.LastDate, float(Day(2000, 1, 24)));
  EXPECT_EQ(l.info.HighestPrice, 3.0f);
  const uint8_t fields[8] = {1, 0, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(l.info.Fields[i], fields[i]) << i;
  ASSERT_EQ(l.bars.size(), 1u);
  // Thirty-seconds below the hundreds: 1216 -> 12 16/32.
  EXPECT_EQ(l.bars[0].DateTime, Day(2000, 1, 24));
  EXPECT_EQ(l.bars[0].Open, 12.5f);
  EXPECT_EQ(l.bars[0].High, 12.75f);
  EXPECT_EQ(l.bars[0].Low, 12.25f);
  EXPECT_EQ(l.bars[0].Close, 13.0f);
  EXPECT_EQ(l.bars[0].Volume, 500.0f);
  EXPECT_EQ(l.bars[0].OpenInterest, 42.0f);
}

TEST(ESReader, TableCodesAcrossNames) {
  ESTree t;
  struct Case {
    const char* name;
    int32_t format;
    float open;
  };
  const Case cases[] = {
      {"ESH0.d", -5, 12.5f},  // same root letters as "ES.5": the same code
      {"ES.5", -5, 13.0f},
      {"GCGCGCGCGCGC.d", 3, 1.234f},  // the length 12 entry matched as 10 characters: code 3
      {"CL.d", 2, 12.34f},            // in no entry: vendor code 2
  };
  for (const auto& c : cases) {
    const auto l = Load("ES", t.data, c.name);
    ASSERT_EQ(l.result, 1) << c.name;
    EXPECT_EQ(l.info.PriceFormat, c.format) << c.name;
    ASSERT_EQ(l.bars.size(), 1u);
    EXPECT_FLOAT_EQ(l.bars[0].Open, c.open) << c.name;
  }
  // YYMMDD with the 2000 rule: 1000103 is year 100, month 1, day 3.
  EXPECT_EQ(Load("ES", t.data, "ESH0.d").bars[0].DateTime, Day(2000, 1, 3));
}

TEST(ESReader, IntradayRecordsCarryTheTime) {
  ESTree t;
  const auto l = Load("ES", t.data, "ES.5");
  ASSERT_EQ(l.bars.size(), 1u);
  EXPECT_EQ(l.info.Periodicity, 'I');
  const uint8_t fields[8] = {1, 1, 1, 1, 1, 1, 1, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(l.info.Fields[i], fields[i]) << i;
  const double expected = Day(2000, 1, 24) + (9 * 3600 + 30 * 60 + 0.1) / 86400.0;
  EXPECT_NEAR(l.bars[0].DateTime, expected, 1e-7);  // the time travels as a single
  EXPECT_EQ(l.bars[0].Volume, 7.0f);
  EXPECT_EQ(l.bars[0].OpenInterest, 0.0f);
}

TEST(ESReader, SymbolTextTableAndCounts) {
  TempDir tmp;
  tmp.Write("Symb.es", "\"CL\",a,b,c,d,1,x\r\n\"ES\",Emini,b,c,d,-2,x\r\n");
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += Record(20000103 + i, 1204, 1208, 1200, 1204, i, 0);
  tmp.Write("d/ES.w", ten);
  tmp.Write("d/CL.m", Record(20000131, 1234, 1234, 1234, 1234, 0, 0));
  tmp.Write("d/ES.1", std::string(27, '\x01'));
  const std::string dir = tmp.Path() + "/d/";  // a trailing separator changes nothing

  const auto l = Load("ES", dir, "ES.w");
  ASSERT_EQ(l.result, 10);  // 280 bytes
  EXPECT_EQ(l.info.PriceFormat, -4);
  EXPECT_EQ(l.info.Periodicity, 'W');
  EXPECT_EQ(l.info.FirstDate, float(Day(2000, 1, 3)));
  EXPECT_EQ(l.info.LastDate, float(Day(2000, 1, 12)));
  ASSERT_EQ(l.bars.size(), 10u);
  EXPECT_EQ(l.bars[0].Open, 12.25f);  // 1204 with code -2: 12 4/16
  EXPECT_EQ(l.bars[9].Volume, 9.0f);
  EXPECT_FLOAT_EQ(Load("ES", dir, "CL.m").bars[0].Close, 123.4f);  // code 1

  // Shorter than one record: no bars, and the dates are not read.
  TMktInfoRec preset{};
  preset.FirstDate = 5;
  preset.LastDate = 6;
  const auto s = Load("ES", dir, "ES.1", preset);
  EXPECT_EQ(s.result, 0);
  EXPECT_TRUE(s.bars.empty());
  EXPECT_EQ(s.info.FirstDate, 5.0f);
  EXPECT_EQ(s.info.LastDate, 6.0f);
}

TEST(ESReader, TextTableCodeBeyondTheTableIsNoCode) {
  TempDir tmp;
  tmp.Write("Symb.es", "\"ES\",a,b,c,d,-2147483648,x\r\n\"CL\",a,b,c,d,99999999999,x\r\n");
  tmp.Write("d/ES.w", Record(20000103, 1204, 1208, 1200, 1204, 1, 0));
  tmp.Write("d/CL.w", Record(20000103, 1204, 1208, 1200, 1204, 1, 0));
  for (const char* name : {"ES.w", "CL.w"}) {
    const auto l = Load("ES", tmp / "d", name);
    ASSERT_EQ(l.result, 1) << name;
    EXPECT_EQ(l.info.PriceFormat, 2) << name;  // the code of a symbol the table lacks
    EXPECT_FLOAT_EQ(l.bars.at(0).Open, 12.04f) << name;
  }
}

TEST(ESReader, Failures) {
  ESTree t;
  EXPECT_EQ(Load("ES", t.data, "NONE.d").result, -2);
  TempDir bare;  // no table anywhere above (the temporary folder's parents hold none)
  bare.Write("x/ES.d", Hex(kEsDaily));
  EXPECT_EQ(Load("ES", bare.Path() + "/x", "ES.d").result, -10);
  EXPECT_EQ(Load("ES", "ES", "ES.d").result, -10);  // a folder without a parent
}

}  // namespace vx
