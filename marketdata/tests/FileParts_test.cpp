// Parts of files opened with MktFileOpenPart against the whole files read with MktFileOpen on
// the same files: text files read back from their end (daily, intraday, tick, with lines that are
// no bars and dates that do not rise), real MetaStock folders and CSI folders found by record
// number, and readers that read from the start.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "marketdata/include/ostrel4.h"
#include "marketdata/tests/MetaStockFixtures.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

using namespace mkttest;

namespace {

struct ReadResult {
  int32_t result = 0;
  TMktInfoRec info{};
  std::vector<TMktBarRec> bars;
};

ReadResult ReadAll(const char* type, const std::string& dir, const std::string& name) {
  ReadResult r;
  r.result = MktFileOpen(type, dir.c_str(), name.c_str(), &r.info);
  TMktBarRec bar{};
  while (MktReadBar(&bar)) r.bars.push_back(bar);
  MktFileClose();
  return r;
}

std::vector<std::string> g_keys;
bool Collect(const char*, const char* key) {
  g_keys.push_back(key);
  return true;
}

std::vector<std::string> Keys(const char* type, const std::string& dir) {
  g_keys.clear();
  MktGetItemList(type, dir.c_str(), Collect);
  return g_keys;
}

// The 13 lines of a TXT descriptor (no "cf").
struct DescriptorSpec {
  int skip = 0;
  int dt = 1, ti = 0, op = 0, hi = 0, lo = 0, cl = 0, vol = 0;
  std::string dtformat = "MM_DD_CCYY";
  std::string tiformat = "N/A";
};
std::string Descriptor(const DescriptorSpec& s) {
  std::string d;
  auto key = [&d](const char* k, const std::string& v) { d += std::string(k) + " = " + v + "\r\n"; };
  key("delimit", ",");
  key("skip", std::to_string(s.skip));
  key("dt", std::to_string(s.dt));
  key("ti", std::to_string(s.ti));
  key("op", std::to_string(s.op));
  key("hi", std::to_string(s.hi));
  key("lo", std::to_string(s.lo));
  key("cl", std::to_string(s.cl));
  key("vol", std::to_string(s.vol));
  key("oi", "0");
  key("dtformat", s.dtformat);
  key("tiformat", s.tiformat);
  key("ext", "txt");
  return d;
}

std::string DataRoot() {
  const char* src = std::getenv("VX_SOURCE_DIR");
  return src ? std::string(src) + "/marketdata/tests/data/metastock" : "data/metastock";
}

struct PartRead {
  int32_t result = 0;
  TMktInfoRec info{};
  std::vector<TMktBarRec> bars;
  bool endsAfterPart = true;  // MktReadBar gave nothing after the part's bars
};

PartRead ReadPart(const char* type, const std::string& dir, const std::string& name, int32_t part,
                  int32_t count, double from) {
  PartRead r;
  r.result = MktFileOpenPart(type, dir.c_str(), name.c_str(), &r.info, part, count, from);
  TMktBarRec bar{};
  for (int32_t i = 0; i < r.result && MktReadBar(&bar); ++i) r.bars.push_back(bar);
  r.endsAfterPart = MktReadBar(&bar) == 0;
  MktFileClose();
  return r;
}

bool SameBar(const TMktBarRec& a, const TMktBarRec& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// How the reader finds parts: by reading back or by record number (the info record describes
// the part), or from the start of the file (it keeps some of the whole file's values).
enum class Finds { FromTheEnd, FromTheStart };

// Every kind of part of one item, at several sizes and dates, against the whole item's bars.
void CompareParts(const char* type, const std::string& dir, const std::string& name, Finds finds) {
  SCOPED_TRACE(std::string(type) + " " + name);
  const ReadResult whole = ReadAll(type, dir, name);
  const auto& all = whole.bars;
  ASSERT_FALSE(all.empty());
  const int32_t n = int32_t(all.size());

  auto expect = [&](const PartRead& got, std::size_t first, std::size_t size, const char* what,
                    double arg) {
    SCOPED_TRACE(std::string(what) + " " + std::to_string(arg));
    ASSERT_EQ(got.result, int32_t(size));
    EXPECT_EQ(got.info.BarCount, int32_t(size));
    ASSERT_EQ(got.bars.size(), size);
    for (std::size_t i = 0; i < size; ++i)
      ASSERT_TRUE(SameBar(got.bars[i], all[first + i])) << "bar " << i;
    EXPECT_TRUE(got.endsAfterPart);
    // A reader that tells the periodicity by the dates' spacing may tell a few bars otherwise.
    if (size >= 100) {
      EXPECT_EQ(got.info.Periodicity, whole.info.Periodicity);
    }
    if (finds == Finds::FromTheEnd && size > 0) {
      EXPECT_EQ(got.info.FirstDate, float(std::floor(all[first].DateTime)));
      EXPECT_EQ(got.info.LastDate, float(std::floor(all[first + size - 1].DateTime)));
    }
    if (size == all.size()) {  // the whole file: the same description as an open
      EXPECT_EQ(got.info.PriceFormat, whole.info.PriceFormat);
      EXPECT_EQ(got.info.HighestPrice, whole.info.HighestPrice);
    }
  };

  for (int32_t count : {1, 2, 7, n / 2, n - 1, n, n + 3}) {
    if (count < 1) continue;
    const std::size_t size = std::size_t(std::min(count, n));
    expect(ReadPart(type, dir, name, mpLastBars, count, 0), all.size() - size, size, "last",
           count);
    expect(ReadPart(type, dir, name, mpFirstBars, count, 0), 0, size, "first", count);
  }
  const std::size_t late = std::size_t(std::max(n - 2, 1));
  const double dates[] = {all.front().DateTime - 1,
                          all.front().DateTime,
                          all[std::size_t(n / 3)].DateTime,
                          late < all.size() ? (all[late - 1].DateTime + all[late].DateTime) / 2
                                            : all.back().DateTime + 0.5,  // an item of one bar
                          all.back().DateTime,
                          all.back().DateTime + 1};
  for (double from : dates) {
    std::size_t first = 0;
    while (first < all.size() && all[first].DateTime < from) ++first;
    for (int32_t count : {1, 5, INT32_MAX}) {
      const std::size_t size = std::min(all.size() - first, std::size_t(count));
      expect(ReadPart(type, dir, name, mpFromDate, count, from), first, size, "from", from);
    }
  }
}

// A daily TXT file of `days` weekdays with what a real file carries besides bars: a header line,
// CR LF line ends, empty lines, a line whose date does not read, a repeated date early on, and
// no line end after the last line.
std::string DailyLines(int days) {
  std::string text = "Date,Open,High,Low,Close,Volume\r\n";
  int y = 1990, m = 1, d = 1;
  for (int i = 0; i < days; ++i) {
    char line[96];
    const double c = 100 + (i % 97) * 0.25 + i * 0.01;
    std::snprintf(line, sizeof line, "%02d/%02d/%04d,%.2f,%.2f,%.2f,%.2f,%d", m, d, y, c - 0.5,
                  c + 1.25, c - 1, c, 1000 + i);
    text += line;
    if (i + 1 < days) text += "\r\n";
    if (i % 500 == 250) text += "\r\n";                         // an empty line
    if (i == 40) text += std::string(line) + "\r\n";            // the same date again
    if (i % 777 == 100) text += "garbage,1,2,3,4,5\r\n";         // no date
    if (++d > 28) d = 1, m = m % 12 + 1, y += m == 1;
  }
  return text;
}

}  // namespace

TEST(FileParts, TextFilesReadBackFromTheEnd) {
  TempDir tmp;
  DescriptorSpec daily;
  daily.skip = 1;
  daily.op = 2, daily.hi = 3, daily.lo = 4, daily.cl = 5, daily.vol = 6;
  tmp.Write("DAY.inf", Descriptor(daily));
  tmp.Write("DAY.txt", DailyLines(6000));  // several blocks of the backward read
  CompareParts("TXT", tmp.Path(), "DAY", Finds::FromTheEnd);
  // A copy that stopped in the middle of its last line: the parts pass over it as an open does.
  tmp.Write("CUT.inf", Descriptor(daily));
  tmp.Write("CUT.txt", DailyLines(1200) + "\r\n12/01/1993,104.5,10");
  CompareParts("TXT", tmp.Path(), "CUT", Finds::FromTheEnd);

  // Intraday bars with seconds, a line near the end whose time goes back and one dated ahead of
  // the lines after it (both read the way an open reads them, the lines after passed over).
  DescriptorSpec intraday;
  intraday.ti = 2, intraday.hi = 3, intraday.lo = 4, intraday.cl = 5;
  intraday.dtformat = "CCYYMMDD";
  intraday.tiformat = "HH_MM_SS";
  tmp.Write("MIN.inf", Descriptor(intraday));
  std::string minutes;
  for (int i = 0; i < 3000; ++i) {
    char line[80];
    const int t = 9 * 3600 + 30 * 60 + (i % 390) * 60 + (i * 7) % 60;
    std::snprintf(line, sizeof line, "%d,%02d:%02d:%02d,%.2f,%.2f,%.2f\n", 20200102 + (i / 390),
                  t / 3600, t / 60 % 60, t % 60, 50 + i * 0.01, 49 + i * 0.01, 49.5 + i * 0.01);
    minutes += line;
    if (i == 2990) minutes += "20200102,09:31:00,1,1,1\n";  // back in time: passed over
    if (i == 2960) minutes += "20200131,09:31:00,1,1,1\n";  // ahead of all after it
  }
  tmp.Write("MIN.txt", minutes);
  CompareParts("TXT", tmp.Path(), "MIN", Finds::FromTheEnd);

  // Tick files keep every line, repeated times included.
  std::string ticks = "min = 1\nticks = 100\nDate Time Open High Low Close Volume\n";
  for (int i = 0; i < 2500; ++i)
    ticks += "1200106 " + std::to_string(930 + (i / 10) % 30) + " 10 11 9 " +
             std::to_string(10 + (i % 13) * 0.125) + " " + std::to_string(i) + "\n";
  tmp.Write("ES.vxt", ticks);
  CompareParts("VXI", tmp.Path(), "ES.vxt", Finds::FromTheEnd);

  // A vendor file whose price-less lines take the close before them is read from its start.
  std::string qlk = "ES,1,FormatCode=2\nDate,Time,O,H,L,C,V\n";
  for (int i = 0; i < 400; ++i)
    qlk += "01/05/2001," + std::to_string(9 + i / 60) + ":" + std::to_string(10 + i % 50) +
           (i % 9 == 4 ? ",0,0,0,0,5\n" : ",101,102,100,101.5,10\n");
  tmp.Write("ES.csv", qlk);
  CompareParts("QLK", tmp.Path(), "ES", Finds::FromTheStart);
}

TEST(FileParts, AHighestPriceAndPeriodicityOfTheTextPart) {
  // The early bars are dearer than the recent ones: the part's highest price decides.
  TempDir tmp;
  DescriptorSpec spec;
  spec.hi = 2, spec.cl = 3;
  spec.dtformat = "CCYYMMDD";
  tmp.Write("X.inf", Descriptor(spec));
  std::string lines;
  for (int i = 0; i < 300; ++i)
    lines += std::to_string(20100104 + i % 28 + (i / 28) * 100) + "," +
             (i < 200 ? "1500,1400\n" : "9.5,9\n");
  tmp.Write("X.txt", lines);
  const PartRead tail = ReadPart("TXT", tmp.Path(), "X", mpLastBars, 50, 0);
  ASSERT_EQ(tail.result, 50);
  EXPECT_EQ(tail.info.HighestPrice, 9.5f);
  EXPECT_EQ(tail.info.PriceFormat, 4);  // an open of the whole file gives 2
  EXPECT_EQ(tail.info.Periodicity, 'D');
  EXPECT_EQ(ReadAll("TXT", tmp.Path(), "X").info.PriceFormat, 2);

  // Arguments a part cannot have.
  TMktInfoRec info{};
  EXPECT_EQ(MktFileOpenPart("TXT", tmp.Path().c_str(), "X", &info, mpLastBars, 0, 0),
            mrInvalidParam);
  EXPECT_EQ(MktFileOpenPart("TXT", tmp.Path().c_str(), "X", &info, 3, 10, 0), mrInvalidParam);
  EXPECT_EQ(MktFileOpenPart("TXT", tmp.Path().c_str(), "NONE", &info, mpLastBars, 10, 0), -2);
  EXPECT_FALSE(MktFileClose());  // a failed open keeps no reader
}

// The real MetaStock folders: daily securities and the intraday one, through the master-file
// reader (record numbers) and the file library (read from the start).
TEST(FileParts, MetaStockFolders) {
  for (const char* folder : {"equis_b", "bbfinance", "stooq"}) {
    const std::string dir = DataRoot() + "/" + folder;
    for (const char* type : {"MS", "MSFL"}) {
      const auto keys = Keys(type, dir);
      ASSERT_FALSE(keys.empty()) << folder << ' ' << type;
      for (const std::string& key : keys) {
        CompareParts(type, dir, key,
                     std::string(type) == "MS" ? Finds::FromTheEnd : Finds::FromTheStart);
      }
    }
  }
}

// Master-file folders written here, long enough for several blocks of records: a daily security
// of seven columns and an intraday one whose seven columns hold a time.
TEST(FileParts, LongMasterFileFolders) {
  TempDir tmp;
  std::vector<std::vector<double>> daily, intraday;
  int y = 85, m = 1, d = 2;
  for (int i = 0; i < 5000; ++i) {
    const double date = (y >= 100 ? 1000000 + (y - 100) * 10000 : y * 10000) + m * 100 + d;
    const double c = 20 + (i % 300) * 0.5;
    daily.push_back({date, c - 1, c + 2, c - 2, c, 1000.0 + i, 77});
    const int minute = 9 * 60 + 30 + i % 390;
    intraday.push_back({1200106.0 + i / 390, (minute / 60) * 10000.0 + (minute % 60) * 100.0,
                        c - 1, c + 2, c - 2, c, 10.0 + i});
    if (++d > 28) d = 1, m = m % 12 + 1, y += m == 1;
  }
  tmp.Write("MASTER", MasterFile({{1, 0, 7, "DAILY", 850102, 1051228, 'D', 0, "DLY"},
                                  {2, 0, 7, "MINUTES", 1200106, 1200125, 'I', 1, "MIN"}}));
  tmp.Write("F1.DAT", DataFile(7, daily));
  tmp.Write("F2.DAT", DataFile(7, intraday));
  for (const char* type : {"MS", "MSA"})
    for (const std::string& key : Keys(type, tmp.Path()))
      CompareParts(type, tmp.Path(), key, Finds::FromTheEnd);
}

// A CSI folder whose price records are mixed with records of other kinds, over several blocks of
// the backward read.
TEST(FileParts, CsiFolder) {
  TempDir tmp;
  std::string master(64, ' ');
  master.replace(4, 20, Padded("LONG SERIES", 20));
  master[24] = 'D';
  master.replace(29, 2, "02");
  master.replace(45, 6, "LONGSR");
  master[51] = '0';
  tmp.Write("QMASTER", master + "9999" + std::string(60, ' '));
  auto record = [](double date, int8_t kind, uint32_t price) {
    std::string r = Mbf(date);
    r += static_cast<char>(kind);
    for (int i = 0; i < 4; ++i) r += Le16(uint16_t((price + uint32_t(i) * 8) & 0xFFFF));
    r += std::string(32 - r.size(), '\0');
    return r;
  };
  std::string data = Mbf(0) + Mbf(3000) + Mbf(500) + Mbf(0) + Mbf(900102) + Mbf(1071231) +
                     std::string(8, '\0');
  int y = 90, m = 1, d = 2;
  for (int i = 0; i < 3000; ++i) {
    const double date = (y >= 100 ? 1000000 + (y - 100) * 10000 : y * 10000) + m * 100 + d;
    data += record(date, int8_t(1 + i % 5), 1600 + uint32_t(i));
    if (i % 4 == 1) data += record(date, 0, 7);  // not a price record
    if (i % 9 == 3) data += record(date, 6, 7);
    if (++d > 28) d = 1, m = m % 12 + 1, y += m == 1;
  }
  tmp.Write("F001.DTA", data);
  CompareParts("CSI", tmp.Path(), "LONGSRD", Finds::FromTheEnd);
}

}  // namespace vx
