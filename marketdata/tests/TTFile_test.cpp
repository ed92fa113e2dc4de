/*
 * Checks the TT reader at two levels. The price and format functions are called directly with raw
 * numbers and name groups, and whole files are built from bytes in a temporary folder and then
 * read or listed through the shared Load and List helpers. A file is a 16-byte header followed by
 * 16-byte records, so its size fixes the bar count, and the file name as well as the header's
 * price code decides how raw prices turn into real ones.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "marketdata/tests/DjEsFsMtTtFixtures.h"
#include "platform/testsupport/TempDir.h"
#include "marketdata/src/readers/TTFile.h"

namespace vx {

using namespace mkttest;

namespace {
// Header with price code 2, then one record typed by hand: day 36528 (B0 8E, 2000-01-03),
// open 6502, high 6510, low 6500, close 6505, volume 0x1170 + 1 x 65536 = 70000, open interest
// 0x0001 + 2 x 65536 = 131073.
const char* kHalfTick =
    "02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    "B0 8E  66 19  6E 19  64 19  69 19  70 11 01  01 00 02";

// Builds one 16-byte record: the day and four prices at two bytes each, then volume and open
// interest at three bytes each, low 16 bits first. Both totals must therefore fit in 24 bits.
std::string Rec(int day, int o, int h, int l, int c, uint32_t v = 0, uint32_t oi = 0) {
  return Pack()
      .U16(day)
      .U16(o)
      .U16(h)
      .U16(l)
      .U16(c)
      .U16(v & 0xFFFF)
      .U8(v >> 16)
      .U16(oi & 0xFFFF)
      .U8(oi >> 16);
}
// The price code fills the first two bytes and 14 zeros complete the 16-byte header.
std::string Head(int code) { return Pack().I16(code).Zeros(14); }
}  // namespace

// The group comes from the start of the file name, in either letter case, and changes how the same
// raw number is read. A half-tick name turns 6502 under code 2 into 65.025 instead of 65.02.
TEST(TTReader, PriceDecoding) {
  const mkt::TTGroups none{}, half = mkt::TTGroupsOf("fc_z9.ttd"),
                              wrap = mkt::TTGroupsOf("NQ_H0.ttd"),
                              ndc = mkt::TTGroupsOf("$ndc.ttd"), oex = mkt::TTGroupsOf("$OEX.ttd");
  EXPECT_TRUE(half.halfTick && !half.wrap && !half.oex);
  EXPECT_TRUE(wrap.wrap && ndc.wrap && !wrap.halfTick);
  EXPECT_TRUE(oex.oex && !oex.wrap);
  // These are day numbers: 36528 is 2000-01-03 and 36494 is 1999-11-30, one on each side of the
  // wrap dates tried below.
  const uint32_t jan2000 = 36528, nov1999 = 36494;
  struct Case {
    uint32_t raw;
    int32_t code;
    mkt::TTGroups g;
    uint32_t day;
    double price;
  };
  // A wrapped price has 65536 added before it is scaled: 3000 becomes 68536, and code 1 then gives
  // 6853.6. Neighbouring days pin the first wrapped day: 36497 for $ndc and 36234 for $OEX. Codes
  // such as -4 split off the last digits as a numerator that may exceed the denominator, so 1234
  // is 12 + 34/16 = 14.125. Codes such as -24 divide the whole number, 2600 / 40 = 65. Codes
  // without a decoding give -1.
  const Case cases[] = {
      {6502, 2, half, jan2000, 65.025},
      {6500, 2, half, jan2000, 65.00},
      {6502, 2, none, jan2000, 65.02},
      {1234, -3, none, jan2000, 123.5},  // 123 + 4/8
      {100, -13, none, jan2000, 12.5},   // 100 / 8
      {2600, -24, none, jan2000, 65.0},
      {3000, 0, wrap, jan2000, 68536},
      {3000, 0, wrap, nov1999, 3000},
      {3000, 0, ndc, 36497, 68536},
      {3000, 0, ndc, 36496, 3000},
      {3000, 0, oex, 36234, 68536},
      {3000, 0, oex, 36233, 3000},
      {40000, 0, wrap, jan2000, 40000},  // 32768 and above never wrap
      {3000, 1, wrap, jan2000, 6853.6},
      {1234, 1, none, 0, 123.4},
      {1234, 3, none, 0, 1.234},
      {1234, 4, none, 0, 0.1234},
      {1234, 5, none, 0, 0.01234},
      {1234, 10, none, 0, 12340},
      {1000, -22, none, 0, 50},
      {1000, -25, none, 0, 20},
      {1000, -32, none, 0, 5},
      {1000, -34, none, 0, 2.5},
      {1000, -35, none, 0, 2},
      {1234, -1, none, 0, 125},       // 123 + 4/2
      {1234, -4, none, 0, 14.125},    // 12 + 34/16
      {1234, -7, none, 0, 2.828125},  // 1 + 234/128
      {1024, -19, none, 0, 2},        // 1024 / 512
      {1234, 6, none, 0, -1},
      {1234, -10, none, 0, -1},
      {1234, -20, none, 0, -1},
      {1234, 99, none, 0, -1},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(mkt::TTDecodePrice(c.raw, c.code, c.g, c.day), c.price, 1e-9)
        << c.raw << " code " << c.code << " day " << c.day;
}

// Codes that divide the whole number share the format of their fraction, so -13 gives -3 and -19
// gives -9. The codes 15 and 98 keep their last digit, while 99, -45 and -100 come back unchanged.
TEST(TTReader, PriceFormats) {
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0},     {2, 2},    {5, 5},    {7, 7},   {15, 5},  {98, 8},    {99, 99},    {-3, -3},
      {-10, -10}, {-13, -3}, {-19, -9}, {-24, 2}, {-35, 3}, {-45, -45}, {-100, -100}};
  for (auto [code, format] : cases) EXPECT_EQ(mkt::TTPriceFormat(code), format) << code;
}

TEST(TTReader, ReadsAHalfTickSeries) {
  TempDir tmp;
  // The typed record is followed by a generated one, so the second day also checks that Rec lays
  // out its bytes as the typed record does.
  tmp.Write("FC_Z9.ttd", Hex(kHalfTick) + Rec(36529, 6500, 6500, 6500, 6501));
  const auto l = Load("TT", tmp.Path(), "FC_Z9.ttd");
  ASSERT_EQ(l.result, 2);
  EXPECT_EQ(l.info.BarCount, 2);
  EXPECT_EQ(l.info.PriceFormat, 2);
  EXPECT_EQ(l.info.Periodicity, 'D');
  EXPECT_EQ(l.info.FirstDate, 36528.0f);
  EXPECT_EQ(l.info.LastDate, 36529.0f);
  const uint8_t fields[8] = {1, 0, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(l.info.Fields[i], fields[i]) << i;
  ASSERT_EQ(l.bars.size(), 2u);
  const auto& b = l.bars[0];
  EXPECT_EQ(b.DateTime, Day(2000, 1, 3));
  EXPECT_FLOAT_EQ(b.Open, 65.025f);
  EXPECT_FLOAT_EQ(b.High, 65.10f);
  EXPECT_FLOAT_EQ(b.Low, 65.00f);
  EXPECT_FLOAT_EQ(b.Close, 65.05f);
  EXPECT_EQ(b.Volume, 70000.0f);
  EXPECT_EQ(b.OpenInterest, 131073.0f);
  // 6501 gains the half tick too: 65.01 + 0.005.
  EXPECT_FLOAT_EQ(l.bars[1].Close, 65.015f);
}

// One file holds the same raw 3000 on both sides of the wrap date. Under code 1 the earlier record
// must read 300.0 and the later one 6853.6, so the choice has to be made per record and not once
// per file.
TEST(TTReader, WrapFollowsEachRecordsDate) {
  TempDir tmp;
  std::string bytes =
      Head(1) + Rec(36494, 3000, 3000, 3000, 3000) + Rec(36528, 3000, 3000, 3000, 3000);
  // Seven filler days bring the file to nine records, the last on 36529 + 6 = 36535.
  for (int i = 0; i < 7; ++i) bytes += Rec(36529 + i, 1, 1, 1, 1);
  tmp.Write("nq_h0.ttw", bytes);  // 160 bytes
  const auto l = Load("TT", tmp.Path(), "nq_h0.ttw");
  ASSERT_EQ(l.result, 9);
  EXPECT_EQ(l.info.Periodicity, 'W');
  EXPECT_EQ(l.info.LastDate, 36535.0f);
  ASSERT_EQ(l.bars.size(), 9u);
  EXPECT_FLOAT_EQ(l.bars[0].Close, 300.0f);
  EXPECT_FLOAT_EQ(l.bars[1].Close, 6853.6f);
}

TEST(TTReader, ListAndFailures) {
  TempDir tmp;
  // The extension counts in either case, as ES_1.TTD shows. ABCD000.ttd is listed, but
  // ABCDE000.ttd, one character longer, is not.
  for (const char* name : {"ABCDE000.ttd", "ES_1.TTD", "ab.tt", "other.txt", "ABCD000.ttd"})
    tmp.Write(name, Head(0) + Rec(1, 1, 1, 1, 1));
  // Reading must work on a file that grants no write permission.
  const std::string readOnly = tmp.Write("RO.ttm", Head(0) + Rec(1, 1, 1, 1, 1));
  ::chmod(readOnly.c_str(), 0444);
  // Listing goes by name alone, so a folder with a fitting name appears; only opening it fails.
  tmp.MakeDir("X.ttw");
  const auto l = List("TT", tmp.Path());
  EXPECT_EQ(l.result, 0);
  EXPECT_EQ(l.items, (Items{{"ABCD000.ttd", "ABCD000.ttd"},
                            {"ES_1.TTD", "ES_1.TTD"},
                            {"RO.ttm", "RO.ttm"},
                            {"X.ttw", "X.ttw"}}));
  // A callback that stops the listing turns the result into -15.
  EXPECT_EQ(List("TT", tmp.Path(), 1).result, -15);

  EXPECT_EQ(Load("TT", tmp.Path(), "X.ttw").result, -2);  // a listed folder
  EXPECT_EQ(Load("TT", tmp.Path(), "none.ttd").result, -2);
  EXPECT_EQ(Load("TT", tmp.Path(), "RO.ttm").result, 1);
  // None of these three holds one whole record: no bytes, a header alone, and a header with 4 of a
  // record's 16 bytes. Each ends in -5, unlike the -2 of a name that cannot be opened as a file.
  tmp.Write("empty.ttd", "");
  tmp.Write("header.ttd", Head(2));
  tmp.Write("partial.ttd", Head(2) + "abcd");
  for (const char* name : {"empty.ttd", "header.ttd", "partial.ttd"}) {
    const auto f = Load("TT", tmp.Path(), name);
    EXPECT_EQ(f.result, -5) << name;
    EXPECT_TRUE(f.bars.empty()) << name;
  }
}

}  // namespace vx
