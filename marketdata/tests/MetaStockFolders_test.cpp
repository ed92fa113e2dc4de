// Every security and bar of three real MetaStock folders (written by other software), read
// through the data library, against the reference files an independent converter wrote for them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "marketdata/tests/MetaStockFixtures.h"
#include "platform/testsupport/TempDir.h"
#include "marketdata/include/ostrel4.h"

namespace vx {

namespace {

std::string DataRoot() {
  const char* src = std::getenv("VX_SOURCE_DIR");
  return src ? std::string(src) + "/marketdata/tests/data/metastock" : "data/metastock";
}

std::vector<std::vector<std::string>> ReadCsv(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> cells;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, ',');) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

struct Item {
  std::string display, key;
};
std::vector<Item> g_items;
bool Collect(const char* display, const char* key) {
  g_items.push_back({display, key});
  return true;
}

std::vector<Item> List(const char* type, const std::string& dir) {
  g_items.clear();
  EXPECT_EQ(MktGetItemList(type, dir.c_str(), Collect), 0) << type << ' ' << dir;
  return g_items;
}

// The day number (days since 1899-12-30) and the seconds of a "YYYY-MM-DD" and "HH:MM:SS".
int DayNumber(const std::string& ymd) {
  using namespace std::chrono;
  const year_month_day d{year(std::stoi(ymd.substr(0, 4))),
                         month(unsigned(std::stoi(ymd.substr(5, 2)))),
                         day(unsigned(std::stoi(ymd.substr(8, 2))))};
  return (sys_days(d) - sys_days(year(1899) / December / 30)).count();
}
long Seconds(const std::string& hms) {
  return std::stol(hms.substr(0, 2)) * 3600 + std::stol(hms.substr(3, 2)) * 60 +
         std::stol(hms.substr(6, 2));
}
std::string Five(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.5f", double(v));
  return buf;
}

// Opens `key` and compares every bar with the reference rows of `symbol`.
void CompareBars(const char* type, const std::string& dir, const std::string& key,
                 const std::vector<std::vector<std::string>>& rows) {
  SCOPED_TRACE(std::string(type) + " \"" + key + "\"");
  TMktInfoRec info{};
  const int32_t count = MktFileOpen(type, dir.c_str(), key.c_str(), &info);
  ASSERT_EQ(count, int32_t(rows.size()));
  EXPECT_EQ(info.BarCount, count);
  for (const auto& row : rows) {
    TMktBarRec bar{};
    ASSERT_EQ(MktReadBar(&bar), 1);
    const double days = std::floor(bar.DateTime);
    EXPECT_EQ(int(days), DayNumber(row[1])) << row[1];
    EXPECT_EQ(std::lround((bar.DateTime - days) * 86400.0), Seconds(row[2])) << row[2];
    EXPECT_EQ(Five(bar.Open), row[3]);
    EXPECT_EQ(Five(bar.High), row[4]);
    EXPECT_EQ(Five(bar.Low), row[5]);
    EXPECT_EQ(Five(bar.Close), row[6]);
    // Volume and open interest are printed rounded to whole numbers.
    EXPECT_EQ(std::llround(bar.Volume), std::llround(std::stod(row[7])));
    EXPECT_EQ(std::llround(bar.OpenInterest), std::llround(std::stod(row[8])));
  }
  TMktBarRec bar{};
  EXPECT_EQ(MktReadBar(&bar), 0);
  EXPECT_TRUE(MktFileClose());
}

struct Folder {
  std::string name;
  std::vector<std::vector<std::string>> symbols;                      // symbols.csv rows
  std::map<std::string, std::vector<std::vector<std::string>>> bars;  // by symbol
};

Folder Load(const std::string& name) {
  Folder f{name, ReadCsv(DataRoot() + "/" + name + ".symbols.csv"), {}};
  for (auto& row : ReadCsv(DataRoot() + "/" + name + ".bars.csv")) f.bars[row[0]].push_back(row);
  return f;
}

class MetaStockFolders : public ::testing::TestWithParam<const char*> {};

TEST_P(MetaStockFolders, EverySecurityListsAndReadsThroughTheFileLibrary) {
  const Folder f = Load(GetParam());
  ASSERT_FALSE(f.symbols.empty());
  const std::string dir = DataRoot() + "/" + f.name;
  const auto items = List("MSFL", dir);
  const auto bySymbol = List("MSFLS", dir);
  ASSERT_EQ(items.size(), f.symbols.size());
  ASSERT_EQ(bySymbol.size(), items.size());
  for (const auto& sec : f.symbols) {
    const std::string& symbol = sec[0];
    const char periodicity = sec[2][0];
    const Item* item = nullptr;
    for (const auto& it : items)
      if (it.key.rfind(symbol + ' ', 0) == 0) item = &it;
    ASSERT_NE(item, nullptr) << symbol;
    const std::string suffix = item->key.substr(symbol.size() + 1);
    if (periodicity == 'I')
      EXPECT_NE(suffix.find_first_of("0123456789"), std::string::npos) << item->key;
    else
      EXPECT_EQ(suffix, std::string(1, periodicity));
    // The display shows the security's name; the by-symbol list shows the key.
    EXPECT_EQ(item->display, sec[1] + ' ' + suffix);
    bool listedBySymbol = false;
    for (const auto& it : bySymbol) listedBySymbol |= it.key == item->key && it.display == it.key;
    EXPECT_TRUE(listedBySymbol) << item->key;
    // The first and last dates the master files state.
    TMktInfoRec info{};
    ASSERT_GE(MktFileOpen("MSFL", dir.c_str(), item->key.c_str(), &info), 0) << item->key;
    EXPECT_EQ(int(info.FirstDate), DayNumber(sec[3])) << item->key;
    EXPECT_EQ(int(info.LastDate), DayNumber(sec[4])) << item->key;
    MktFileClose();
    CompareBars("MSFL", dir, item->key, f.bars.at(symbol));
  }
}

TEST_P(MetaStockFolders, SecuritiesOfTheMasterReadThroughTheMasterFileReader) {
  const Folder f = Load(GetParam());
  const std::string dir = DataRoot() + "/" + f.name;
  const auto bySymbol = List("MSA", dir);
  const auto byName = List("MS", dir);
  ASSERT_EQ(byName.size(), bySymbol.size());
  std::size_t compared = 0;
  for (std::size_t i = 0; i < bySymbol.size(); ++i) {
    // An MSA key is the symbol as stored (blank padded to 16) and the periodicity letter.
    std::string symbol = bySymbol[i].key.substr(0, 16);
    symbol.erase(symbol.find_last_not_of(' ') + 1);
    ASSERT_TRUE(f.bars.count(symbol)) << symbol;
    CompareBars("MSA", dir, bySymbol[i].key, f.bars.at(symbol));
    CompareBars("MS", dir, byName[i].key, f.bars.at(symbol));
    ++compared;
  }
  // Securities with file numbers above 255 are not in the master.
  std::size_t inMaster = 0;
  for (const auto& sec : f.symbols) inMaster += std::stoi(sec[5]) <= 255;
  EXPECT_EQ(compared, inMaster);
}

INSTANTIATE_TEST_SUITE_P(Real, MetaStockFolders,
                         ::testing::Values("equis_b", "bbfinance", "stooq"));

TEST(MetaStockFolders, ExtendedMasterSecuritiesAndIntradayKeys) {
  const auto equis = List("MSFL", DataRoot() + "/equis_b");
  std::vector<std::string> keys;
  for (const auto& it : equis) keys.push_back(it.key);
  // F256.MWD and F2853.MWD are known to the extended master only.
  EXPECT_EQ(keys, (std::vector<std::string>{".DJX D", ".FCHI D", "AZM.L D", ".N225 D"}));

  // The intraday security: keyed by its interval under MSFL, by its name under MS.
  const auto stooq = List("MSFL", DataRoot() + "/stooq");
  ASSERT_EQ(stooq.size(), 1u);
  EXPECT_EQ(stooq[0].key, "2HR.DE 5");
  const auto ms = List("MS", DataRoot() + "/stooq");
  ASSERT_EQ(ms.size(), 1u);
  EXPECT_EQ(ms[0].key, "H&R             I");
  EXPECT_EQ(ms[0].display, "H&R              I");
  TMktInfoRec info{};
  ASSERT_EQ(MktFileOpen("MS", (DataRoot() + "/stooq").c_str(), "h&r", &info), -10);
  ASSERT_EQ(MktFileOpen("MS", (DataRoot() + "/stooq").c_str(), ms[0].key.c_str(), &info), 2);
  const uint8_t fields[8] = {1, 1, 1, 1, 1, 1, 1, 0};
  EXPECT_EQ(std::memcmp(info.Fields, fields, 8), 0);
  EXPECT_EQ(info.Periodicity, 'I');
  EXPECT_EQ(info.PriceFormat, 4);  // highest 8.65
  MktFileClose();
}

// Folders written here, read through the file library and the master-file reader alike.
TEST(MetaStockFolders, DamagedFilesEndCleanly) {
  using namespace mkttest;
  TempDir dir;
  // Lower-case names, a header count of 65,535 over two records, a missing data file, and a
  // master cut short in its third entry.
  const std::string master = MasterFile({{1, 0, 7, "SHORT", 980102, 980105, 'D', 0, "SH"},
                                         {2, 0, 7, "NO DATA", 980102, 980105, 'D', 0, "ND"},
                                         {3, 0, 7, "CUT", 980102, 980105, 'D', 0, "CUT"}});
  dir.Write("master", master.substr(0, 53 * 3 + 40));
  const std::vector<std::vector<double>> rows = {{980102, 1, 2, 0.5, 1.5, 10, 0},
                                                 {980105, 1.5, 2.5, 1, 2, 20, 0}};
  dir.Write("f1.dat", DataFile(7, rows, 65535));
  const auto items = List("MSFL", dir.Path());
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].key, "SH D");
  EXPECT_EQ(items[1].key, "ND D");

  TMktInfoRec info{};
  TMktBarRec bar{};
  // The file library counts the records there are.
  EXPECT_EQ(MktFileOpen("MSFL", dir.Path().c_str(), "SH D", &info), 2);
  EXPECT_EQ(info.HighestPrice, 2.5f);
  EXPECT_EQ(MktReadBar(&bar), 1);
  EXPECT_EQ(MktReadBar(&bar), 1);
  EXPECT_EQ(bar.Close, 2.0f);
  EXPECT_EQ(MktReadBar(&bar), 0);
  // So does the master-file reader: the header's count is cut to the records present.
  EXPECT_EQ(MktFileOpen("MS", dir.Path().c_str(), "SH              D", &info), 2);
  EXPECT_EQ(info.BarCount, 2);
  EXPECT_EQ(MktReadBar(&bar), 1);
  EXPECT_EQ(MktReadBar(&bar), 1);
  EXPECT_EQ(MktReadBar(&bar), 0);
  // A listed security without its data file cannot be read.
  EXPECT_EQ(MktFileOpen("MSFL", dir.Path().c_str(), "ND D", &info), -2);
  EXPECT_EQ(MktReadBar(&bar), 0);
  EXPECT_EQ(MktFileOpen("MSFL", dir.Path().c_str(), "CUT D", &info), -10);
  MktFileClose();
}

// Both readers count a data file's records alike, whatever its 16-bit header count says: the
// header is believed up to the file's length, and a file too long for 16 bits is read whole.
TEST(MetaStockFolders, BothReadersCountRecordsAlike) {
  using namespace mkttest;
  struct Case {
    const char* symbol;
    int records;  // data records written
    int stated;   // header count; -1: records + 1, wrapped to 16 bits as a writer stores it
    int expected;
  };
  const Case cases[] = {
      {"WRAP", 70000, -1, 70000},        // 70,001 stored as 4,465
      {"FULL", 70000, 65535, 70000},     // a count held at its largest value
      {"EDGE", 65534, -1, 65534},        // the largest count 16 bits hold, file agrees
      {"ZERO", 65535, -1, 65535},        // 65,536 stored as 0
      {"SHORT", 3, 65535, 3},            // a cut file: only the records it has
      {"EXTRA", 5, 3, 2},                // records past the count are not data
  };
  TempDir dir;
  std::vector<MasterEntry> entries;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const auto n = static_cast<uint8_t>(i + 1);
    entries.push_back({n, 0, 5, c.symbol, 980102, 980105, 'D', 0, c.symbol});
    std::vector<std::vector<double>> rows(std::size_t(c.records), {980102, 12, 10, 11, 5});
    rows.back() = {980105, 13, 11, 12, 6};  // the last record tells whether the read got there
    dir.Write("F" + std::to_string(n) + ".DAT", DataFile(5, rows, c.stated));
  }
  dir.Write("MASTER", MasterFile(entries));

  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    for (const std::string& key : {Padded(c.symbol, 16) + "D", std::string(c.symbol) + " D"}) {
      const char* type = key.size() == 17 ? "MS" : "MSFL";
      SCOPED_TRACE(type);
      TMktInfoRec info{};
      ASSERT_EQ(MktFileOpen(type, dir.Path().c_str(), key.c_str(), &info), c.expected);
      EXPECT_EQ(info.BarCount, c.expected);
      EXPECT_EQ(info.HighestPrice, c.expected == c.records ? 13.0f : 12.0f);
      TMktBarRec bar{}, last{};
      int read = 0;
      while (MktReadBar(&bar)) last = bar, ++read;
      EXPECT_EQ(read, c.expected);
      EXPECT_EQ(last.Close, c.expected == c.records ? 12.0f : 11.0f);
      MktFileClose();
    }
  }
}

TEST(MetaStockFolders, YenPricesThroughTheFileLibrary) {
  using namespace mkttest;
  TempDir dir;
  dir.Write("MASTER", MasterFile({{1, 0, 5, "YEN", 980102, 980102, 'D', 0, "jy"}}));
  dir.Write("F1.DAT", DataFile(5, {{980102, 0.8, 0.5, 0.75, 100}}));
  TMktInfoRec info{};
  ASSERT_EQ(MktFileOpen("MSFL", dir.Path().c_str(), "jy D", &info), 1);
  EXPECT_EQ(info.HighestPrice, 0.8f);
  EXPECT_EQ(info.PriceFormat, 4);
  TMktBarRec bar{};
  ASSERT_EQ(MktReadBar(&bar), 1);
  EXPECT_EQ(bar.High, 80.0f);
  EXPECT_EQ(bar.Close, 75.0f);
  EXPECT_EQ(bar.Volume, 100.0f);
  MktFileClose();
}

// The file library keeps what it read of a folder while the folder stays as it was, and reads
// it again once a master file or the folder's entries change.
TEST(MetaStockFolders, AChangedFolderIsReadAgain) {
  using namespace mkttest;
  TempDir dir;
  const MasterEntry one{1, 0, 5, "ONE", 980102, 980102, 'D', 0, "ONE"};
  const MasterEntry two{2, 0, 5, "TWO", 980102, 980102, 'D', 0, "TWO"};
  dir.Write("MASTER", MasterFile({one}));
  dir.Write("F1.DAT", DataFile(5, {{980102, 1, 2, 0.5, 1.5}}));
  const auto keys = [&] {
    std::vector<std::string> k;
    for (const auto& it : List("MSFL", dir.Path())) k.push_back(it.key);
    return k;
  };
  EXPECT_EQ(keys(), std::vector<std::string>{"ONE D"});
  dir.Write("MASTER", MasterFile({one, two}));  // a longer master
  EXPECT_EQ(keys(), (std::vector<std::string>{"ONE D", "TWO D"}));
  TMktInfoRec info{};
  EXPECT_EQ(MktFileOpen("MSFL", dir.Path().c_str(), "TWO D", &info), -2);  // no data file yet
  dir.Write("f2.dat", DataFile(5, {{980102, 1, 2, 0.5, 1.5}, {980105, 1, 3, 0.5, 2}}));
  EXPECT_EQ(MktFileOpen("MSFL", dir.Path().c_str(), "TWO D", &info), 2);
  MktFileClose();
  // Masters rewritten in place to the same size right after a read, as an updater writes them
  // while a scan runs: file times need not move within a clock tick.
  const MasterEntry twoWeekly{2, 0, 5, "2", 0, 0, 'W', 0, "TWO"};
  const MasterEntry three{2, 0, 5, "3", 0, 0, 'D', 0, "THREE"};
  dir.Write("MASTER", MasterFile({one, twoWeekly}));
  EXPECT_EQ(keys(), (std::vector<std::string>{"ONE D", "TWO W"}));
  dir.Write("MASTER", MasterFile({one, three}));
  EXPECT_EQ(keys(), (std::vector<std::string>{"ONE D", "THREE D"}));
  dir.Write("MASTER", MasterFile({one, twoWeekly}));
  EXPECT_EQ(keys(), (std::vector<std::string>{"ONE D", "TWO W"}));
}

// A master changed right after it was read, in place and without its stamp moving (written
// through a mapping, whose later writes leave the file's times alone, as writes within one tick
// of a coarse clock do), is read again: its change time was too recent to vouch for it.
TEST(MetaStockFolders, AMasterChangedWithinATickIsReadAgain) {
  using namespace mkttest;
  TempDir dir;
  const MasterEntry one{1, 0, 5, "ONE", 980102, 980102, 'D', 0, "ONE"};
  const std::string before = MasterFile({one, {2, 0, 5, "2", 0, 0, 'W', 0, "TWO"}});
  const std::string after = MasterFile({one, {2, 0, 5, "3", 0, 0, 'D', 0, "THREE"}});
  ASSERT_EQ(before.size(), after.size());
  const std::string master = dir.Write("MASTER", before);
  const auto keys = [&] {
    std::vector<std::string> k;
    for (const auto& it : List("MSFL", dir.Path())) k.push_back(it.key);
    return k;
  };
  const int fd = ::open(master.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  void* mapped = ::mmap(nullptr, before.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  ASSERT_NE(mapped, MAP_FAILED);
  const auto start = std::chrono::steady_clock::now();
  std::memcpy(mapped, before.data(), before.size());  // stamps the file; the page stays writable
  EXPECT_EQ(keys(), (std::vector<std::string>{"ONE D", "TWO W"}));
  const auto read = std::chrono::steady_clock::now() - start;
  struct stat was {};
  ::stat(master.c_str(), &was);
  std::memcpy(mapped, after.data(), after.size());
  struct stat now {};
  ::stat(master.c_str(), &now);
  ::munmap(mapped, before.size());
  if (now.st_ctim.tv_sec != was.st_ctim.tv_sec || now.st_ctim.tv_nsec != was.st_ctim.tv_nsec)
    GTEST_SKIP() << "the second write moved the file's times";
  if (read > std::chrono::milliseconds(40)) GTEST_SKIP() << "the first read came too late";
  EXPECT_EQ(keys(), (std::vector<std::string>{"ONE D", "THREE D"}));
}

// Damaged intraday times of the data file read as midnight.
TEST(MetaStockFolders, TimesBeyondTheirDigitsReadAsMidnight) {
  using namespace mkttest;
  TempDir dir;
  dir.Write("MASTER", MasterFile({{1, 0, 7, "I", 980102, 980102, 'I', 5, "I"}}));
  dir.Write("F1.DAT", DataFile(7, {{980102, 3e8, 1, 2, 0.5, 1.5, 10},
                                   {980102, -93000, 1, 2, 0.5, 1.5, 10},
                                   {980102, 93000, 1, 2, 0.5, 1.5, 10}}));
  TMktInfoRec info{};
  ASSERT_EQ(MktFileOpen("MSFL", dir.Path().c_str(), "I 5", &info), 3);
  std::vector<double> times;
  for (TMktBarRec bar{}; MktReadBar(&bar);)
    times.push_back(bar.DateTime - std::floor(bar.DateTime));
  MktFileClose();
  ASSERT_EQ(times.size(), 3u);
  EXPECT_EQ(times[0], 0.0);
  EXPECT_EQ(times[1], 0.0);
  EXPECT_NEAR(times[2] * 24, 9.5, 1e-4);
}

// A folder without MASTER is read from its other master files alone.
TEST(MetaStockFolders, ExtendedMastersWithoutTheMaster) {
  TempDir dir;
  const std::string equis = DataRoot() + "/equis_b/";
  for (const char* name : {"EMASTER", "XMASTER", "F1.DAT", "F2.DAT", "F256.MWD", "F2853.MWD"})
    std::filesystem::copy_file(equis + name, dir / name);
  const auto items = List("MSFL", dir.Path());
  std::vector<std::string> keys;
  for (const auto& it : items) keys.push_back(it.display + " | " + it.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"1/100 Dow Jones INDU D | .DJX D",
                                            "CAC 40 INDICE D | .FCHI D", "AZM.L D | AZM.L D",
                                            "NIKKEI 225 INDEX D | .N225 D"}));
  const Folder f = Load("equis_b");
  for (const auto& it : items)
    CompareBars("MSFL", dir.Path(), it.key, f.bars.at(it.key.substr(0, it.key.size() - 2)));
  // The master-file reader needs MASTER.
  EXPECT_TRUE(List("MS", dir.Path()).empty());
}

}  // namespace

}  // namespace vx
