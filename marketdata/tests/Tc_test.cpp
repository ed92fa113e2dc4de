/*
 * Tests the TC reader from its number format upwards: first the fixture encoder and the field
 * count and date functions, then TCFile on single files, and last the same reader through the
 * exported calls. Files are a 48-byte header followed by records of 4-byte floats, and the header
 * decides how many floats make a record. Listing works differently, from a basename file beside
 * the letter folders. The typed bytes come first because the later tests build their files with
 * the encoder they confirm.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marketdata/tests/AiqFixtures.h"
#include "marketdata/src/DataTypes.h"
#include "marketdata/tests/TcFixtures.h"
#include "platform/testsupport/TempDir.h"
#include "marketdata/include/ostrel4.h"
#include "marketdata/src/readers/TCFile.h"

namespace vx {

using namespace mkt;
using namespace mkttest;

namespace {

std::vector<std::string> g_items;
// A negative value lets the listing run to its end; n makes the callback answer false at the n-th
// item.
int g_stopAfter = -1;
bool Collect(const char* display, const char* key) {
  g_items.push_back(std::string(display) + "|" + key);
  return g_stopAfter < 0 || int(g_items.size()) < g_stopAfter;
}

const TMktDataTypeRow& TcRow() { return DataTypeTable()[mdtTC]; }

// Reads until ReadBar answers false, so the reader must already be open and is left at its end.
std::vector<TMktBarRec> ReadAllBars(TCFile& r) {
  std::vector<TMktBarRec> bars;
  TMktBarRec b{};
  while (r.ReadBar(&b)) bars.push_back(b);
  return bars;
}

}  // namespace

// Compares the encoder with bytes typed by hand. 123.25 is 1.92578125 x 64: the exponent byte is
// 129 + 6 = 0x87, and the fraction times 128 is 118.5, stored as 0x76 with 0x80 below it.
TEST(TcFormat, MbfEncoderMatchesTypedBytes) {
  EXPECT_EQ(Mbf(1.0f), Hex("00 00 00 81"));
  EXPECT_EQ(Mbf(-1.0f), Hex("00 00 80 81"));
  EXPECT_EQ(Mbf(123.25f), Hex("00 80 76 87"));
  EXPECT_EQ(Mbf(980102.0f), Hex("60 48 6F 94"));
}

TEST(TcFormat, FieldCountAndDates) {
  struct Count {
    uint16_t version;
    uint8_t byte26;
    int32_t fields;
  };
  // Byte 26 is believed for versions 213 and 999. The versions 212, 1000 and 0 get six fields
  // whatever it says. A count of 0 is passed on as it is, and opening such a file is what fails.
  const Count counts[] = {{212, 7, 6},  {213, 7, 7}, {213, 5, 5}, {999, 7, 7},
                          {1000, 7, 6}, {0, 7, 6},   {213, 0, 0}};
  for (const auto& c : counts) {
    const std::string h = NdxHeader("X", c.version, c.byte26);
    EXPECT_EQ(TcFieldCount(reinterpret_cast<const unsigned char*>(h.data())), c.fields)
        << c.version << "/" << int(c.byte26);
  }
  struct Date {
    float value;
    int32_t day;
  };
  // A float keeps no leading zeros, so 103 stands for 000103 and 10105 for 010105. Two-digit years
  // 98 and 99 fall in the 1900s, 00 and 01 in the 2000s.
  const Date dates[] = {{103, 36528},     // 2000-01-03 written as YYMMDD
                        {991231, 36525},  // 1999-12-31
                        {10105, 36896},   // 2001-01-05
                        {1231, 36891},    // 2000-12-31
                        {980102, 35797},  // 1998-01-02
                        {1e20f, 0},       // beyond a date's digits: no date
                        {-1e20f, 0}};
  for (const auto& d : dates) EXPECT_EQ(TcDate(d.value), d.day) << d.value;
}

// Version 212, typed byte by byte: six fields whatever byte 26 holds.
TEST(TcReader, HandWrittenVersion212) {
  TempDir tmp;
  std::string header = "APPLE COMPUTER        ";  // 22 bytes, blank padded
  header += Hex("00 00 D4 00 07 00");             // version 212 at 24-25, byte 26 = 7
  header.resize(48, '\0');
  // Two records of six floats: date, high, low, close, volume, open. 60 48 6F 94 is 980102 and 00
  // 00 48 87 is 100. An exponent byte of 80 with no fraction is 0.5, the first volume.
  const std::string records =
      Hex("60 48 6F 94  00 00 48 87  00 00 00 81  00 80 76 87  00 00 00 80  00 00 80 81"
          "F0 FF 71 94  00 00 48 87  00 00 48 87  00 00 48 87  00 00 00 81  00 00 48 87");
  tmp.Write("A/AAPL.ndx", header + records);

  TCFile r(TcRow());
  TMktInfoRec info{};
  // The info record is handed over before Open, which fills it.
  r.SetInfo(&info);
  ASSERT_EQ(r.Open(tmp / "A", "AAPL"), 2);
  EXPECT_EQ(info.BarCount, 2);
  EXPECT_EQ(info.PriceFormat, 2);
  EXPECT_FLOAT_EQ(info.FirstDate, 35797);
  EXPECT_FLOAT_EQ(info.LastDate, 36525);
  EXPECT_EQ(info.Periodicity, 'D');
  const uint8_t fields[8] = {1, 0, 1, 1, 1, 1, 1, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(info.Fields[i], fields[i]) << i;
  const auto bars = ReadAllBars(r);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_DOUBLE_EQ(bars[0].DateTime, 35797);
  EXPECT_FLOAT_EQ(bars[0].High, 100);
  EXPECT_FLOAT_EQ(bars[0].Low, 1);
  EXPECT_FLOAT_EQ(bars[0].Close, 123.25f);
  EXPECT_FLOAT_EQ(bars[0].Volume, 0.5f);
  EXPECT_FLOAT_EQ(bars[0].Open, -1);
  EXPECT_FLOAT_EQ(bars[0].OpenInterest, 0);
  EXPECT_DOUBLE_EQ(bars[1].DateTime, 36525);
}

// Byte 26 = 7 adds a seventh field, open interest. Two records take 56 bytes, and the two stray
// bytes after them must not count as a third.
TEST(TcReader, Version213WithOpenInterest) {
  TempDir tmp;
  tmp.Write("A/AMZNLONG.ndx",
            NdxHeader("AMAZON", 213, 7) + NdxRecord({103, 12, 10, 11, 5000, 10.5f, 77}) +
                NdxRecord({10105, 22, 20, 21, 6000, 20.5f, 88}) + "xx");  // a torn record
  TCFile r(TcRow());
  TMktInfoRec info{};
  r.SetInfo(&info);
  ASSERT_EQ(r.Open(tmp / "A", "AMZNLONGER"), 2);  // the file of the first 8 characters
  EXPECT_EQ(info.Fields[mfOpenInterest], 1);
  EXPECT_FLOAT_EQ(info.FirstDate, 36528);
  EXPECT_FLOAT_EQ(info.LastDate, 36896);
  const auto bars = ReadAllBars(r);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_DOUBLE_EQ(bars[0].DateTime, 36528);
  EXPECT_FLOAT_EQ(bars[0].Open, 10.5f);
  EXPECT_FLOAT_EQ(bars[0].High, 12);
  EXPECT_FLOAT_EQ(bars[0].Low, 10);
  EXPECT_FLOAT_EQ(bars[0].Close, 11);
  EXPECT_FLOAT_EQ(bars[0].Volume, 5000);
  EXPECT_FLOAT_EQ(bars[0].OpenInterest, 77);
  EXPECT_FLOAT_EQ(bars[1].OpenInterest, 88);
}

// The codes tell the failures apart: -2 for a missing file or a folder, -5 for a header one byte
// short or one without records, and -1 for a field count of 0 or 1, too small for any price.
TEST(TcReader, DamagedFilesEndWithTheirCodes) {
  TempDir tmp;
  tmp.Write("A/SHORT.ndx", NdxHeader("S", 212, 0).substr(0, 47));
  tmp.Write("A/EMPTY.ndx", NdxHeader("E", 212, 0));
  tmp.Write("A/ZERO.ndx", NdxHeader("Z", 213, 0) + NdxRecord({103, 1, 1, 1, 1, 1}));
  tmp.Write("A/ONE.ndx", NdxHeader("O", 213, 1) + NdxRecord({103}));
  tmp.Write("A/FEW.ndx", NdxHeader("F", 213, 4) + NdxRecord({103, 5, 3, 4}));
  tmp.MakeDir("A/DIR.ndx");
  struct Case {
    const char* name;
    int32_t result;
  };
  tmp.Write("A/FAR.ndx", NdxHeader("F", 213, 6) + NdxRecord({1e20f, 5, 3, 4, 1, 4}));
  const Case cases[] = {{"MISSING", -2}, {"DIR", -2}, {"SHORT", -5}, {"EMPTY", -5},
                        {"ZERO", -1},    {"ONE", -1}, {"FEW", 1},    {"FAR", 1}};
  for (const auto& c : cases) {
    TCFile r(TcRow());
    EXPECT_EQ(r.Open(tmp / "A", c.name), c.result) << c.name;
    TMktBarRec b{};
    // After a failed open there must be nothing to read.
    if (c.result < 0) {
      EXPECT_FALSE(r.ReadBar(&b)) << c.name;
    }
  }
  // Fields beyond a short record read as zero.
  TCFile r(TcRow());
  // The four stored fields are date, high, low and close, so volume and open have no bytes of
  // their own.
  ASSERT_EQ(r.Open(tmp / "A", "FEW"), 1);
  TMktBarRec b{};
  ASSERT_TRUE(r.ReadBar(&b));
  EXPECT_FLOAT_EQ(b.Close, 4);
  EXPECT_FLOAT_EQ(b.Volume, 0);
  EXPECT_FLOAT_EQ(b.Open, 0);
  // A date of 1e20 in an index record is no date.
  TCFile far(TcRow());
  ASSERT_EQ(far.Open(tmp / "A", "FAR"), 1);
  // The bar is still delivered; only its date is 0.
  ASSERT_TRUE(far.ReadBar(&b));
  EXPECT_EQ(b.DateTime, 0.0);
}

TEST(TcReader, BasenameListsTheFolderGroup) {
  TempDir tmp;
  // The first line is a heading and is passed over although it begins with A. Of the symbols, IBM
  // belongs to another letter, ALOST has no file and AEMPTY has an empty one. The blank line is
  // skipped, and ABC counts without a line end. aMZN keeps this spelling in the list although its
  // file is amzn.ndx.
  tmp.Write("tc/basename", "ALPHA header line\r\nAAPL\r\naMZN\nIBM\r\nALOST\nAEMPTY\n\nABC");
  tmp.Write("tc/A/AAPL.ndx", NdxHeader("APPLE COMPUTER", 212, 0));
  tmp.Write("tc/A/amzn.ndx", NdxHeader("AMAZON COM", 213, 7));
  tmp.Write("tc/A/AEMPTY.ndx", "");
  tmp.Write("tc/A/ABC.ndx", "ABC CORP");  // shorter than a description: still listed
  tmp.Write("tc/I/IBM.ndx", NdxHeader("INTL BUSINESS MACHINES", 212, 0));
  const std::vector<std::string> groupA = {"AAPL APPLE COMPUTER|AAPL", "aMZN AMAZON COM|aMZN",
                                           "ABC ABC CORP|ABC"};
  // The folder's letter in either case; its files are found without regard to case.
  for (const std::string& dir : {tmp / "tc/A", tmp / "tc/A/", tmp / "tc/a"}) {
    g_items.clear();
    g_stopAfter = -1;
    EXPECT_EQ(MktGetItemList("TC", dir.c_str(), Collect), 0) << dir;
    EXPECT_EQ(g_items, groupA) << dir;
  }
  g_items.clear();
  EXPECT_EQ(MktGetItemList("TC", (tmp / "tc/I").c_str(), Collect), 0);
  EXPECT_EQ(g_items, (std::vector<std::string>{"IBM INTL BUSINESS MACHINES|IBM"}));
  g_items.clear();
  // Stopping at the first item gives -15, and the callback is not called again.
  g_stopAfter = 1;
  EXPECT_EQ(MktGetItemList("TC", (tmp / "tc/A").c_str(), Collect), -15);
  EXPECT_EQ(g_items.size(), 1u);
  g_items.clear();
  g_stopAfter = -1;
  EXPECT_EQ(MktGetItemList("TC", (tmp / "tc/A/AAPL.ndx").c_str(), Collect), 0);  // no basename
  EXPECT_TRUE(g_items.empty());
}

// The type name "TC" must lead to the same reader, and lower-case ibm must find IBM.ndx.
TEST(TcReader, ThroughTheExports) {
  TempDir tmp;
  tmp.Write("A/IBM.ndx", NdxHeader("IBM", 212, 0) + NdxRecord({980102, 3, 1, 2, 10, 1.5f}));
  TMktInfoRec info{};
  ASSERT_EQ(MktFileOpen("TC", (tmp / "A").c_str(), "ibm", &info), 1);
  TMktBarRec b{};
  EXPECT_EQ(MktReadBar(&b), 1);
  EXPECT_DOUBLE_EQ(b.DateTime, 35797);
  EXPECT_FLOAT_EQ(b.Open, 1.5f);
  EXPECT_EQ(MktReadBar(&b), 0);
  EXPECT_TRUE(MktFileClose());
}

}  // namespace vx
