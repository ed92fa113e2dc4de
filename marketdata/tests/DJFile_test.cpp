#include <gtest/gtest.h>

#include "marketdata/tests/DjEsFsMtTtFixtures.h"
#include "platform/testsupport/TempDir.h"
#include "marketdata/src/readers/DJFile.h"

namespace vx {

using namespace mkttest;

namespace {
// One 71-byte "mapinfo.dat" entry typed by hand: symbol "DJIA/TR ", qualifier 'Q', kind '8',
// first day 36549 (C5 8E), last day 36551 (C7 8E), name "Dow Industrials", periodicity 'D',
// code "IDX".
const char* kDowEntry =
    "44 4A 49 41 2F 54 52 20  51 20 38 20  C5 8E C7 8E  00 00 00 00"
    "44 6F 77 20 49 6E 64 75 73 74 72 69 61 6C 73"
    "00 00 00 00 00 00 00 00 00 00 00 00  44  49 44 58"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

std::string Header(int count) { return Pack().Zeros(45).I16(count).Zeros(24); }

std::string Entry(const std::string& symbol, char qualifier, char kind, int first, int last,
                  const std::string& name, char periodicity, const std::string& code) {
  return Pack()
      .Text(symbol, 8)
      .U8(uint8_t(qualifier))
      .U8(' ')
      .U8(uint8_t(kind))
      .U8(' ')
      .U16(first)
      .U16(last)
      .Zeros(4)
      .Text(name, 15)
      .Zeros(12)
      .U8(uint8_t(periodicity))
      .Text(code, 3)
      .Zeros(20);
}

struct DJFolder {
  TempDir tmp;
  DJFolder() {
    tmp.Write("mapinfo.dat",
              Header(2) + Hex(kDowEntry) + Entry("SPX", 'A', '1', 100, 200, "SP5", 'W', "IX"));
    // Kind '8': date value 15000 (2000-01-24), open 100, high 101.5, low 99.25, close 100.5,
    // volume 1000, open interest 2; then two records written field by field.
    const std::string first =
        Hex("98 3A  00 00 C8 42  00 00 CB 42  00 80 C6 42  00 00 C9 42  00 00 7A 44  00 00 00 40");
    tmp.Write("DJIA1TR",
              first + Pack().I16(15001).F32(1).F32(2).F32(3).F32(4).F32(5).F32(6).Bytes() +
                  Pack().I16(15002).F32(7).F32(8).F32(9).F32(10).F32(11).F32(12).Bytes());
    // Kind '1': 6-byte records, day value 0 (1958-12-30) and 1, then a partial record.
    tmp.Write("SPX", Pack().I16(0).F32(9).I16(1).F32(9).I16(2).Bytes());
    tmp.Write("spx.dat", Pack().I16(3).F32(0).Bytes());
    tmp.Write("SP5A12W", Pack().I16(4).F32(0).I16(5).F32(0).Bytes());
  }
};
}  // namespace

TEST(DJReader, DataFileNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"DJIA/TR D", "DJIA1TR"}, {"A/B+C<>|D", "A1B2C345"},   {"X=;\\     W", "X123"},
      {"IBM     D", "IBM"},     {"LONGNAME123", "LONGNAME"},
  };
  for (const auto& [name, file] : cases) EXPECT_EQ(mkt::DJFileName(name), file) << name;
}

TEST(DJReader, RecordKinds) {
  struct Case {
    char kind;
    int size;
    const char* fields;
  };  // fields: O H L C V I
  const Case cases[] = {{'1', 6, "000000"},  {'2', 10, "000010"}, {'3', 14, "011100"},
                        {'4', 18, "011110"}, {'5', 18, "111100"}, {'6', 22, "111101"},
                        {'7', 22, "111110"}, {'8', 26, "111111"}, {'9', 10, "000011"},
                        {'0', 18, "011110"}, {'X', 0, "000000"}};
  for (const auto& c : cases) {
    const auto l = mkt::DJLayoutOf(c.kind);
    const std::string got{char('0' + l.open),  char('0' + l.high),   char('0' + l.low),
                          char('0' + l.close), char('0' + l.volume), char('0' + l.oi)};
    EXPECT_EQ(l.size, c.size) << c.kind;
    EXPECT_EQ(got, c.fields) << c.kind;
  }
}

TEST(DJReader, ListsTheIndex) {
  DJFolder f;
  const auto l = List("DJ", f.tmp.Path());
  EXPECT_EQ(l.result, 0);
  EXPECT_EQ(l.items, (Items{{"DJIA/TR  D Q Dow Industrials IDX", "DJIA/TR D"},
                            {"SPX      W A SP5             IX ", "SPX     W"}}));
  EXPECT_EQ(List("DJ", f.tmp.Path(), 1).result, -15);
}

TEST(DJReader, OpensTheListKeyAndReadsAKind8File) {
  DJFolder f;
  TMktInfoRec preset{};
  preset.PriceFormat = 77;
  preset.HighestPrice = 5;
  const auto l = Load("DJ", f.tmp.Path(), "DJIA/TR D", preset);
  ASSERT_EQ(l.result, 3);
  EXPECT_EQ(l.info.PriceFormat, 0);
  EXPECT_EQ(l.info.BarCount, 3);
  EXPECT_EQ(l.info.Periodicity, 'D');
  EXPECT_EQ(l.info.FirstDate, 36549.0f);
  EXPECT_EQ(l.info.LastDate, 36551.0f);
  EXPECT_EQ(l.info.HighestPrice, 5.0f);
  const uint8_t fields[8] = {1, 0, 1, 1, 1, 1, 1, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(l.info.Fields[i], fields[i]) << i;
  ASSERT_EQ(l.bars.size(), 3u);
  const auto& b = l.bars[0];
  EXPECT_EQ(b.DateTime, Day(2000, 1, 24));
  EXPECT_EQ(b.Open, 100.0f);
  EXPECT_EQ(b.High, 101.5f);
  EXPECT_EQ(b.Low, 99.25f);
  EXPECT_EQ(b.Close, 100.5f);
  EXPECT_EQ(b.Volume, 1000.0f);
  EXPECT_EQ(b.OpenInterest, 2.0f);
  EXPECT_EQ(l.bars[2].DateTime, Day(2000, 1, 26));
  EXPECT_EQ(l.bars[2].Open, 7.0f);
  EXPECT_EQ(l.bars[2].OpenInterest, 12.0f);
}

TEST(DJReader, Kind1RecordsCarryOnlyTheDate) {
  DJFolder f;
  for (const char* key : {"SPX     W", "SPXW", "spxW"}) {
    const auto l = Load("DJ", f.tmp.Path(), key);
    ASSERT_EQ(l.result, 2) << key;  // 14 bytes of 6-byte records; the partial one is no bar
    EXPECT_EQ(l.info.Periodicity, 'W');
    EXPECT_EQ(l.info.FirstDate, 100.0f);
    const uint8_t fields[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(l.info.Fields[i], fields[i]) << i;
    ASSERT_EQ(l.bars.size(), 2u);
    EXPECT_EQ(l.bars[0].DateTime, Day(1958, 12, 30));
    EXPECT_EQ(l.bars[0].Close, 0.0f);  // the 4 bytes after the date are not a field of kind '1'
    EXPECT_EQ(l.bars[1].DateTime, Day(1958, 12, 31));
  }
}

TEST(DJReader, NameRuleOpensTheNamedFile) {
  DJFolder f;
  // "spx.dat": the symbol is its first L - 4 characters; the file is the name itself.
  const auto l = Load("DJ", f.tmp.Path(), "spx.dat");
  ASSERT_EQ(l.result, 1);
  ASSERT_EQ(l.bars.size(), 1u);
  EXPECT_EQ(l.bars[0].DateTime, Day(1959, 1, 2));
  // "SP5A12W": the entry's name "SP5" in the first L - 4 characters, its qualifier 'A' at
  // character L - 3 and its periodicity 'W' last.
  const auto n = Load("DJ", f.tmp.Path(), "SP5A12W");
  ASSERT_EQ(n.result, 2);
  EXPECT_EQ(n.info.Periodicity, 'W');
  EXPECT_EQ(n.bars.at(0).DateTime, Day(1959, 1, 3));
  EXPECT_EQ(Load("DJ", f.tmp.Path(), "SP5B12W").result, -10);  // qualifier differs
}

TEST(DJReader, Failures) {
  DJFolder f;
  EXPECT_EQ(Load("DJ", f.tmp.Path(), "NONE    D").result, -10);
  EXPECT_EQ(Load("DJ", f.tmp.Path(), "SPX     D").result, -10);  // periodicity differs
  TempDir empty;
  EXPECT_EQ(Load("DJ", empty.Path(), "SPX     W").result, -2);
  EXPECT_EQ(List("DJ", empty.Path()).result, -2);

  TempDir shortHeader;
  shortHeader.Write("mapinfo.dat", std::string(70, '\0'));
  EXPECT_EQ(Load("DJ", shortHeader.Path(), "SPX     W").result, -5);
  EXPECT_EQ(List("DJ", shortHeader.Path()).result, -5);

  TempDir truncated;  // says 3 entries, holds 1 and a half
  truncated.Write("mapinfo.dat", Header(3) + Hex(kDowEntry) + std::string(30, 'x'));
  const auto l = List("DJ", truncated.Path());
  EXPECT_EQ(l.result, -5);
  EXPECT_EQ(l.items.size(), 1u);
  EXPECT_EQ(Load("DJ", truncated.Path(), "NONE    D").result, -5);
  EXPECT_EQ(Load("DJ", truncated.Path(), "DJIA/TR D").result, -2);  // found, no data file

  TempDir badKind;
  badKind.Write("mapinfo.dat", Header(1) + Entry("ABC", 'A', 'Z', 1, 2, "ABC", 'D', "X"));
  badKind.Write("ABC", std::string(12, '\0'));
  EXPECT_EQ(Load("DJ", badKind.Path(), "ABC     D").result, -1);

  TempDir negative;  // a negative count lists nothing
  negative.Write("mapinfo.dat", Header(-4) + Hex(kDowEntry));
  EXPECT_EQ(List("DJ", negative.Path()).result, 0);
  EXPECT_TRUE(List("DJ", negative.Path()).items.empty());
}

}  // namespace vx
