// Binary price files cut short (a copy or download that stopped) and headers promising more
// records than the file holds: whatever a reader gives back is one of the file's whole records,
// never a bar made of a record's first bytes and zeros.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "marketdata/tests/AiqFixtures.h"
#include "marketdata/tests/DjEsFsMtTtFixtures.h"
#include "marketdata/tests/MetaStockFixtures.h"
#include "marketdata/tests/TcFixtures.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

using namespace mkttest;

namespace {

constexpr int kBars = 5;

// One reader's folder: its side files, the price file (whole, and with a header that promises
// more records than follow when the format counts them) and where its records start.
struct Row {
  const char* what;
  const char* type;
  std::string dir;   // below the folder
  std::string name;  // opened; empty: the first item the reader lists
  std::function<void(const TempDir&)> sides;
  std::string dataFile;  // below the folder
  std::string whole;
  std::string promisingMore;  // empty where the header holds no count
  std::size_t header;
  std::size_t record;
};

std::string Mbf4(double v) { return mkttest::Mbf(v); }

// A CSI price record: date, kind 1, open/high/low/close as 16-bit raws, volume, open interest.
std::string CsiRecord(double date, unsigned o, unsigned h, unsigned l, unsigned c) {
  std::string r = Mbf4(date) + '\x01' + Le16(uint16_t(o)) + Le16(uint16_t(h)) + Le16(uint16_t(l)) +
                  Le16(uint16_t(c)) + std::string(4, '\0') + "\x03\x02\x01" +
                  std::string("\x05\x00\x00", 3);
  return r + std::string(9, '\0');
}
std::string CsiHeader(double count, double first, double last) {
  return Mbf4(0) + Mbf4(count) + Mbf4(200) + Mbf4(0) + Mbf4(first) + Mbf4(last) +
         std::string(8, '\0');
}
std::string CsiMaster() {
  std::string r(64, ' ');
  r.replace(4, 20, Padded("XYZ INC", 20));
  r[24] = 'D';
  r.replace(29, 2, "00");
  r.replace(45, 6, Padded("XYZ", 6));
  r[51] = '0';
  return r + "9999" + std::string(60, ' ');
}

// The DJ index entry of "DJIA/TR" (kind '8', data file "DJIA1TR"), typed from the layout.
const char* kDowEntry =
    "44 4A 49 41 2F 54 52 20  51 20 38 20  C5 8E C7 8E  00 00 00 00"
    "44 6F 77 20 49 6E 64 75 73 74 72 69 61 6C 73"
    "00 00 00 00 00 00 00 00 00 00 00 00  44  49 44 58"
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

std::vector<Row> Rows() {
  std::vector<Row> rows;
  {  // DJ: 26-byte records of a day and six singles, no header.
    std::string data;
    for (int i = 0; i < kBars; ++i)
      data +=
          Pack().I16(15000 + i).F32(100 + i).F32(102 + i).F32(99 + i).F32(101 + i).F32(7).F32(3);
    rows.push_back({"DJ", "DJ", "", "DJIA/TR D",
                    [](const TempDir& t) {
                      t.Write("mapinfo.dat", Pack().Zeros(45).I16(1).Zeros(24).Raw(Hex(kDowEntry)));
                    },
                    "DJIA1TR", data, "", 0, 26});
  }
  {  // ES: 28-byte records, the code from the symbol table beside the folder.
    std::string data;
    for (int i = 0; i < kBars; ++i)
      data += Pack()
                  .I32(20000103 + i)
                  .F32(1204 + i)
                  .F32(1208 + i)
                  .F32(1200 + i)
                  .F32(1206 + i)
                  .I32(10 + i)
                  .I32(0);
    rows.push_back({"ES", "ES", "d", "ES.d",
                    [](const TempDir& t) { t.Write("Symb.es", "\"ES\",Emini,b,c,d,1,x\r\n"); },
                    "d/ES.d", data, "", 0, 28});
  }
  {  // FS: a 164-byte header naming where the 16-byte records start.
    std::string header = Pack().I32(0).U32(164).Zeros(14).U8(16).Zeros(18).U8(0);
    header.resize(164, '\0');
    std::string data = header;
    for (int i = 0; i < kBars; ++i)
      data += Pack().Zeros(4).U16(36549 + i).Zeros(2).U16(1000 + i).U16(1010 + i).U16(990 + i).U16(
          1005 + i);
    rows.push_back({"FS", "FS", "", "X.DAT", nullptr, "X.DAT", data, "", 164, 16});
  }
  {  // MT: 26-byte records, the contract list one folder up.
    std::string data;
    for (int i = 0; i < kBars; ++i)
      data += Pack()
                  .I16(6209 + i)
                  .F32(25.5f + i)
                  .F32(26 + i)
                  .F32(25 + i)
                  .F32(25.75f + i)
                  .F32(1000)
                  .F32(2);
    rows.push_back({"MT", "MT", "mt", "CLZ99",
                    [](const TempDir& t) {
                      std::string line = "CL Crude Oil";
                      line.resize(47, ' ');
                      t.Write("ccmaster.lst", line + "-1\r\n");
                    },
                    "mt/CLZ99.pro", data, "", 0, 26});
  }
  {  // TT: a 16-byte head record, then 16-byte records.
    std::string data = Pack().I16(0).Zeros(14);
    for (int i = 0; i < kBars; ++i)
      data += Pack()
                  .U16(36528 + i)
                  .U16(6502 + i)
                  .U16(6510 + i)
                  .U16(6500 + i)
                  .U16(6505 + i)
                  .U16(0x1170)
                  .U8(1)
                  .U16(1)
                  .U8(2);
    rows.push_back({"TT", "TT", "", "FC_Z9.ttd", nullptr, "FC_Z9.ttd", data, "", 16, 16});
  }
  {  // MS: a header record holding the record count with itself, 7 columns of singles.
    std::vector<std::vector<double>> prices;
    for (int i = 0; i < kBars; ++i)
      prices.push_back({980102.0 + i, 10.0 + i, 12.0 + i, 9.0 + i, 11.0 + i, 500, 70});
    rows.push_back({"MS", "MS", "", "X               D",
                    [](const TempDir& t) {
                      t.Write("MASTER", MasterFile({{1, 0, 7, "X", 980102, 980106, 'D', 0, "X"}}));
                    },
                    "F1.DAT", DataFile(7, prices), DataFile(7, prices, kBars + 4), 28, 28});
  }
  {  // CSI: a 32-byte header with the count, then 32-byte records.
    std::string records;
    for (int i = 0; i < kBars; ++i)
      records += CsiRecord(980102 + i, 12304 + i, 12400 + i, 12000 + i, 12308 + i);
    rows.push_back({"CSI", "CSI", "", "", [](const TempDir& t) { t.Write("QMASTER", CsiMaster()); },
                    "F001.DTA", CsiHeader(kBars, 980102, 980106) + records,
                    CsiHeader(kBars + 4, 980102, 980112) + records, 32, 32});
  }
  {  // TC: a 48-byte header, then records of six singles.
    std::string data = NdxHeader("SP", 212, 0);
    for (int i = 0; i < kBars; ++i)
      data += NdxRecord({980102.0f + i, 3.0f + i, 1.0f + i, 2.0f + i, 10, 1.5f + i});
    rows.push_back({"TC", "TC", "A", "SP", nullptr, "A/SP.ndx", data, "", 48, 24});
  }
  {  // AIQ: two 512-byte header blocks and 20-byte records by weekday from Monday 1998-01-05;
     // the header's last day says how many slots follow.
    AiqFixture f;
    f.first = 6580;
    f.last = 6584;
    for (uint32_t i = 0; i < kBars; ++i)
      f.records.push_back(Le32(10 + i) + Le32(12 + i) + Le32(9 + i) + Le32(11 + i) + Le32(5));
    const std::string whole = f.Bytes().substr(0, 1024 + kBars * 20);
    f.last = 6584 + 14;
    rows.push_back({"AIQ", "AIQ", "", "IBM", nullptr, "IBM.DTA", whole,
                    f.Bytes().substr(0, 1024 + kBars * 20), 1024, 20});
  }
  return rows;
}

bool SameBar(const TMktBarRec& a, const TMktBarRec& b) {
  return a.DateTime == b.DateTime && a.Open == b.Open && a.High == b.High && a.Low == b.Low &&
         a.Close == b.Close && a.Volume == b.Volume && a.OpenInterest == b.OpenInterest;
}

bool SameBars(const std::vector<TMktBarRec>& a, const std::vector<TMktBarRec>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameBar);
}

// Writes the price file (over the one before) and opens it twice: a reader that writes to the
// file it reads must leave it so that the next open reads the same bars.
Loaded Read(const Row& row, const TempDir& tmp, const std::string& data) {
  tmp.Write(row.dataFile, data);
  const std::string dir = row.dir.empty() ? tmp.Path() : tmp / row.dir;
  std::string name = row.name;
  if (name.empty()) {
    const auto items = List(row.type, dir).items;
    if (items.empty()) return {};
    name = items.front().second;
  }
  const Loaded first = Load(row.type, dir, name);
  EXPECT_TRUE(SameBars(Load(row.type, dir, name).bars, first.bars)) << "opened again";
  return first;
}

}  // namespace

TEST(CutRecords, EveryBarReadIsAWholeRecord) {
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.what);
    TempDir tmp;
    if (row.sides) row.sides(tmp);
    const auto Read = [&](const std::string& data) { return vx::Read(row, tmp, data); };
    const Loaded whole = Read(row.whole);
    ASSERT_EQ(int(whole.bars.size()), kBars);
    ASSERT_EQ(row.whole.size(), row.header + kBars * row.record);
    for (const auto& b : whole.bars) ASSERT_GT(b.Close, 0.0f);

    std::vector<std::string> files = {row.whole};
    if (!row.promisingMore.empty()) {
      // The count (or last day) promised beyond the file gives the same bars as the whole file.
      const Loaded more = Read(row.promisingMore);
      EXPECT_TRUE(SameBars(more.bars, whole.bars));
      files.push_back(row.promisingMore);
    }
    for (const std::string& file : files) {
      // A few lengths inside the header, then every length at and inside each record.
      std::vector<std::size_t> cuts = {0, 1, row.header / 2};
      for (std::size_t cut = std::max<std::size_t>(row.header, 2) - 1; cut < file.size(); ++cut)
        cuts.push_back(cut);
      for (std::size_t cut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const Loaded l = Read(file.substr(0, cut));
        const std::size_t kept = cut > row.header ? (cut - row.header) / row.record : 0;
        EXPECT_LE(l.bars.size(), kept);
        for (const auto& b : l.bars)
          EXPECT_TRUE(std::any_of(whole.bars.begin(), whole.bars.end(),
                                  [&](const TMktBarRec& w) { return SameBar(w, b); }))
              << "a bar of " << b.DateTime << " O " << b.Open << " H " << b.High << " L " << b.Low
              << " C " << b.Close;
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

}  // namespace vx
