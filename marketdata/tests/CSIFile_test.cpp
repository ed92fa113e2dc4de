// The CSI reader ("CSI", "CSIS") on folders written byte by byte.
#include <gtest/gtest.h>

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
bool g_stop = false;
bool Collect(const char* display, const char* key) {
  g_items.emplace_back(display, key);
  return !g_stop;
}

// A master entry: name, periodicity, the two format digits, the symbol at 45-50, in-use byte.
std::string QRecord(const std::string& name, char periodicity, const char* code,
                    const std::string& symbol, char inUse = '0') {
  std::string r(64, ' ');
  r.replace(4, 20, Padded(name, 20));
  r[24] = periodicity;
  r.replace(29, 2, code);
  r.replace(45, 6, Padded(symbol, 6));
  r[51] = inUse;
  return r;
}
std::string EndMarker() { return "9999" + std::string(60, ' '); }

// The 'C'-split entry, typed from the layout: name "ALPHA CORP", 'D', symbol characters 3-6
// "CDEF" at 25, format "-2", characters 1-2 "AB" at 36, 'C' at 38, in use.
const std::string kSplitEntry =
    Hex("20 20 20 20  41 4C 50 48 41 20 43 4F 52 50 20 20 20 20 20 20 20 20 20 20  44  43 44 45 46"
        "2D 32  20 20 20 20 20  41 42  43  20 20 20 20 20 20  20 20 20 20 20 20  30"
        "20 20 20 20 20 20 20 20 20 20 20 20");

// A price record: 980102, kind 1, open raw 12304, high raw 0x51234 (bits 16-17 and 18-19 in
// bytes 29 and 31, bits 5-4), low raw 12000, close raw 12308, volume 0x010203, open interest 5.
const std::string kPriceRecord =
    Hex("60 48 6F 94  01  10 30  34 12  E0 2E  14 30  00 00 00 00  03 02 01  05 00 00"
        "00 00 00 00 00 00  10  00  10");

std::string Record(double date, int8_t kind, uint32_t open) {
  std::string r = Mbf(date);
  r += static_cast<char>(kind);
  r += Le16(uint16_t(open & 0xFFFF));
  r += std::string(32 - r.size(), '\0');
  r[29] = static_cast<char>(((open >> 16) & 3) << 6);
  r[31] = static_cast<char>(((open >> 18) & 3) << 6);
  return r;
}

std::string Header(double count, double highest, double first, double last) {
  return Mbf(0) + Mbf(count) + Mbf(highest) + Mbf(0) + Mbf(first) + Mbf(last) +
         std::string(8, '\0');
}

struct CSIFileTest : ::testing::Test {
  void SetUp() override {
    g_items.clear();
    g_stop = false;
    dir.Write("QMASTER", kSplitEntry + QRecord("UNUSED", 'D', "02", "UNUSED", '1') +
                             QRecord("XYZ INC", 'W', " 2", "XYZ") + EndMarker());
    dir.Write("F001.DTA", Header(5, 123.25, 980102, 1050103) + kPriceRecord + Record(980103, 0, 1) +
                              Record(980104, 6, 1) + Record(1050103, 5, 0xFFFFF));
    dir.Write("f003.dta", Hex("00 00 00 00 00 00 00 00 00 00"));  // header cut short
  }
  void TearDown() override { MktFileClose(); }
  TempDir dir;
  TMktInfoRec info{};
};
}  // namespace

TEST_F(CSIFileTest, ReadsPackedPrices) {
  ASSERT_EQ(MktFileOpen("CSI", dir.Path().c_str(), "abcdefd", &info), 2);
  EXPECT_EQ(info.BarCount, 2);
  EXPECT_EQ(info.PriceFormat, -4);  // vendor -2
  EXPECT_EQ(info.HighestPrice, 123.25f);
  EXPECT_EQ(info.FirstDate, 35797.0f);
  EXPECT_EQ(info.LastDate, 38355.0f);  // 2005-01-03 in YYYMMDD form
  EXPECT_EQ(info.Periodicity, 'D');
  const uint8_t fields[8] = {1, 0, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(std::memcmp(info.Fields, fields, 8), 0);

  TMktBarRec bar{};
  ASSERT_EQ(MktReadBar(&bar), 1);
  EXPECT_EQ(bar.DateTime, 35797.0);
  EXPECT_EQ(bar.Open, 123.25f);  // 123 + 100 x 0.04 / 16
  EXPECT_EQ(bar.High, 3325.5f);  // 0x51234 = 332340: 3323 + 40 / 16
  EXPECT_EQ(bar.Low, 120.0f);
  EXPECT_EQ(bar.Close, 123.5f);     // 123 + 8 / 16
  EXPECT_EQ(bar.Volume, 66051.0f);  // 3 + 2 x 256 + 65536
  EXPECT_EQ(bar.OpenInterest, 5.0f);
  // The records of kinds 0 and 6 are skipped.
  ASSERT_EQ(MktReadBar(&bar), 1);
  EXPECT_EQ(bar.DateTime, 38355.0);
  EXPECT_EQ(bar.Open, 10489.6875f);  // 0xFFFFF = 1048575: 10485 + 75 / 16
  EXPECT_EQ(MktReadBar(&bar), 0);

  // By the trimmed name as well.
  EXPECT_EQ(MktFileOpen("CSIS", dir.Path().c_str(), "Alpha Corp", &info), 2);
}

TEST_F(CSIFileTest, ItemLists) {
  using Items = std::vector<std::pair<std::string, std::string>>;
  ASSERT_EQ(MktGetItemList("CSI", dir.Path().c_str(), Collect), 0);
  EXPECT_EQ(g_items, (Items{{"ALPHA CORP ABCDEF D", "ABCDEFD"}, {"XYZ INC XYZ    W", "XYZ   W"}}));
  g_items.clear();
  ASSERT_EQ(MktGetItemList("CSIS", dir.Path().c_str(), Collect), 0);
  EXPECT_EQ(g_items, (Items{{"ABCDEF D", "ABCDEFD"}, {"XYZ    W", "XYZ   W"}}));
  g_items.clear();
  g_stop = true;
  EXPECT_EQ(MktGetItemList("CSI", dir.Path().c_str(), Collect), -15);
  EXPECT_EQ(g_items.size(), 1u);
}

TEST_F(CSIFileTest, HeaderDatesBeyondTheirDigitsAreNoDates) {
  TempDir far;
  far.Write("QMASTER", QRecord("FAR", 'D', "00", "FAR") + EndMarker());
  far.Write("F001.DTA", Header(2, 1, 1e20, 1e30) + kPriceRecord);
  ASSERT_EQ(MktFileOpen("CSI", far.Path().c_str(), "FAR   D", &info), 1);
  EXPECT_EQ(info.FirstDate, 0.0f);
  EXPECT_EQ(info.LastDate, 0.0f);
}

TEST_F(CSIFileTest, FailuresAndFileNames) {
  EXPECT_EQ(MktFileOpen("CSI", dir.Path().c_str(), "XYZ   W", &info), -5);  // f003.dta is short
  EXPECT_EQ(MktFileOpen("CSI", dir.Path().c_str(), "NOPE", &info), -10);    // end marker first
  TMktBarRec bar{};
  EXPECT_EQ(MktReadBar(&bar), 0);

  // Entry 12 opens "f012.dta".
  TempDir twelve;
  std::string master;
  for (int i = 1; i < 12; ++i) master += QRecord("FREE", 'D', "00", "FREE", ' ');
  twelve.Write("qmaster", master + QRecord("TWELVE", 'D', "00", "T12") + EndMarker());
  twelve.Write("f012.dta", Header(1, 0, 980102, 980102));
  EXPECT_EQ(MktFileOpen("CSI", twelve.Path().c_str(), "T12   D", &info), 0);

  // A master without its end marker: the item is not there, whatever data files exist.
  TempDir open;
  open.Write("qmaster", kSplitEntry);
  open.Write("f002.dta", Header(2, 1, 980102, 980102) + kPriceRecord);
  EXPECT_EQ(MktFileOpen("CSI", open.Path().c_str(), "OTHER D", &info), -10);
  EXPECT_EQ(MktFileOpen("CSI", open.Path().c_str(), "ABCDEFD", &info), -2);  // no f001.dta

  // An empty master reads nothing; a missing one cannot be opened.
  TempDir empty;
  empty.Write("QMaster", "");
  EXPECT_EQ(MktFileOpen("CSI", empty.Path().c_str(), "ABCDEFD", &info), -5);
  EXPECT_EQ(MktGetItemList("CSI", empty.Path().c_str(), Collect), -5);
  TempDir none;
  EXPECT_EQ(MktFileOpen("CSI", none.Path().c_str(), "ABCDEFD", &info), -2);
  g_items.clear();
  EXPECT_EQ(MktGetItemList("CSI", none.Path().c_str(), Collect), 0);
  EXPECT_TRUE(g_items.empty());
}

}  // namespace vx
