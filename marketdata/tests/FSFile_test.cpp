#include <gtest/gtest.h>

#include "marketdata/tests/DjEsFsMtTtFixtures.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

using namespace mkttest;

namespace {
// Header typed by hand up to its flags: marker 0, first record at 164 (A4), record length 16 at
// byte 22, fraction index 0 at byte 38, flags 1 (companion) at byte 41; zeros to 164 bytes.
const char* kHeader16 =
    "00 00 00 00  A4 00 00 00  00 00 00 00 00 00 00 00 00 00 00 00 00 00  10"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  00  00 00  01";
// Price record: 4 unread bytes, day 36549 (C5 8E), open 1000, high 1010, low 990, close 1005.
const char* kPrice16 = "FF FF FF FF  C5 8E 00 00  E8 03  F2 03  DE 03  ED 03";
// Volume record: day, volume 500, open interest 300.
const char* kVoi16 = "00 00 00 00  C5 8E 00 00  F4 01  2C 01  00 00 00 00";

std::string Header(uint32_t first, unsigned length, unsigned flags, int32_t marker = 0) {
  std::string h = Pack().I32(marker).U32(first).Zeros(14).U8(length).Zeros(18).U8(flags);
  h.resize(164, '\0');
  return h;
}

std::string Price16(int day, int o, int h, int l, int c) {
  return Pack().Zeros(4).U16(day).Zeros(2).U16(o).U16(h).U16(l).U16(c);
}
std::string Price32(int day, uint32_t o, uint32_t h, uint32_t l, uint32_t c) {
  return Pack().Zeros(4).U16(day).Zeros(2).U32(o).U32(h).U32(l).U32(c);
}
std::string Voi16(int v, int oi) { return Pack().Zeros(8).U16(v).U16(oi).Zeros(4); }
std::string Voi32(uint32_t v, uint32_t oi) { return Pack().Zeros(8).U32(v).U32(oi); }

std::string Pad(std::string header) {
  header.resize(164, '\0');
  return header;
}
}  // namespace

TEST(FSReader, PricesWithTheCompanionFile) {
  TempDir tmp;
  tmp.Write("X.DAT", Pad(Hex(kHeader16)) + Hex(kPrice16) + Price16(36550, 1, 2, 3, 4) +
                         Price16(36553, 5, 6, 7, 8));
  tmp.Write("X.DVI", Header(164, 16, 0) + Hex(kVoi16) + Voi16(10, 11) + Voi16(12, 13));
  TMktInfoRec preset{};
  preset.Periodicity = 'Z';
  preset.PriceFormat = 9;
  const auto l = Load("FS", tmp.Path(), "X.DAT", preset);
  ASSERT_EQ(l.result, 3);
  EXPECT_EQ(l.info.BarCount, 3);
  EXPECT_EQ(l.info.Periodicity, 'D');
  EXPECT_EQ(l.info.PriceFormat, 0);
  EXPECT_EQ(l.info.FirstDate, 36549.0f);
  EXPECT_EQ(l.info.LastDate, 36553.0f);
  const uint8_t fields[8] = {1, 0, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(l.info.Fields[i], fields[i]) << i;
  ASSERT_EQ(l.bars.size(), 3u);
  const auto& b = l.bars[0];
  EXPECT_EQ(b.DateTime, 36549.0);
  EXPECT_EQ(b.Open, 1000.0f);
  EXPECT_EQ(b.High, 1010.0f);
  EXPECT_EQ(b.Low, 990.0f);
  EXPECT_EQ(b.Close, 1005.0f);
  EXPECT_EQ(b.Volume, 500.0f);
  EXPECT_EQ(b.OpenInterest, 300.0f);
  EXPECT_EQ(l.bars[2].Close, 8.0f);
  EXPECT_EQ(l.bars[2].OpenInterest, 13.0f);
}

TEST(FSReader, WithoutAUsableCompanionVolumesAreZero) {
  TempDir tmp;
  const std::string prices = Pad(Hex(kHeader16)) + Hex(kPrice16);
  tmp.Write("a/X.DAT", prices);  // no companion
  tmp.Write("b/X.DAT", prices);
  tmp.Write("b/X.DVI", std::string(100, '\0'));  // short header
  tmp.Write("c/x.dat", prices);
  tmp.Write("c/X.DVI", Header(164, 16, 0) + Hex(kVoi16));  // found without regard to case
  for (const char* dir : {"a", "b"}) {
    const auto l = Load("FS", tmp / dir, "X.DAT");
    ASSERT_EQ(l.result, 1) << dir;
    EXPECT_EQ(l.info.Fields[mfVolume], 0) << dir;
    EXPECT_EQ(l.info.Fields[mfOpenInterest], 0) << dir;
    ASSERT_EQ(l.bars.size(), 1u);
    EXPECT_EQ(l.bars[0].Close, 1005.0f);
    EXPECT_EQ(l.bars[0].Volume, 0.0f);
  }
  const auto l = Load("FS", tmp / "c", "x.dat");
  ASSERT_EQ(l.bars.size(), 1u);
  EXPECT_EQ(l.bars[0].Volume, 500.0f);
}

TEST(FSReader, WideRecordsAndStrides) {
  TempDir tmp;
  // 32-bit prices (flags 3) in 28-byte records; the companion's own header picks 32-bit
  // volumes (flags 2) in 20-byte records starting at 200.
  tmp.Write("W.DAT", Header(170, 28, 3) + std::string(6, '\x7f') +
                         Price32(40000, 70000, 80000, 60000, 75000) + "pad!" +
                         Price32(40001, 1, 2, 3, 4) + "pad!");
  tmp.Write("W.DVI", Header(200, 20, 2) + std::string(36, '\x7f') + Voi32(100000, 200000) + "gap!" +
                         Voi32(3, 4) + "gap!");
  const auto l = Load("FS", tmp.Path(), "W.DAT");
  ASSERT_EQ(l.result, 2);
  ASSERT_EQ(l.bars.size(), 2u);
  EXPECT_EQ(l.bars[0].DateTime, 40000.0);
  EXPECT_EQ(l.bars[0].High, 80000.0f);
  EXPECT_EQ(l.bars[0].Close, 75000.0f);
  EXPECT_EQ(l.bars[0].Volume, 100000.0f);
  EXPECT_EQ(l.bars[0].OpenInterest, 200000.0f);
  EXPECT_EQ(l.bars[1].DateTime, 40001.0);
  EXPECT_EQ(l.bars[1].Low, 3.0f);
  EXPECT_EQ(l.bars[1].OpenInterest, 4.0f);
  EXPECT_EQ(l.info.LastDate, 40001.0f);
}

TEST(FSReader, HeaderRulesAndCounts) {
  TempDir tmp;
  struct Case {
    const char* name;
    std::string bytes;
    int32_t result;
  };
  const Case cases[] = {
      {"count.dat", Header(164, 16, 0) + std::string(1024 - 164, '\0'), 53},  // integer division
      {"marker.dat", Header(164, 16, 0, 1) + Price16(1, 1, 1, 1, 1), -1},
      {"zero.dat", Header(164, 0, 0) + Price16(1, 1, 1, 1, 1), -1},     // no record length
      {"narrow.dat", Header(164, 20, 2) + std::string(40, '\0'), -1},   // 20 < 24 bytes
      {"beyond.dat", Header(5000, 16, 0) + Price16(1, 1, 1, 1, 1), 0},  // offset past the end
      {"short.dat", std::string(100, '\0'), -5},
  };
  for (const auto& c : cases) {
    tmp.Write(c.name, c.bytes);
    const auto l = Load("FS", tmp.Path(), c.name);
    EXPECT_EQ(l.result, c.result) << c.name;
    if (c.result <= 0) {
      EXPECT_TRUE(l.bars.empty()) << c.name;
    }
  }
  EXPECT_EQ(Load("FS", tmp.Path(), "missing.dat").result, -2);
  // The type has no mask: its list finds nothing.
  const auto list = List("FS", tmp.Path());
  EXPECT_EQ(list.result, 0);
  EXPECT_TRUE(list.items.empty());
}

}  // namespace vx
