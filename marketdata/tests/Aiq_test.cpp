#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "marketdata/tests/AiqFixtures.h"
#include "marketdata/src/DataTypes.h"
#include "platform/testsupport/TempDir.h"
#include "marketdata/include/ostrel4.h"
#include "marketdata/src/readers/AIQFile.h"

namespace vx {

using namespace mkt;
using namespace mkttest;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An 'I' record: four prices and the stored volume.
std::string IRecord(uint32_t o, uint32_t h, uint32_t l, uint32_t c, uint32_t v) {
  return Le32(o) + Le32(h) + Le32(l) + Le32(c) + Le32(v);
}

std::vector<TMktBarRec> ReadAllBars(AIQFile& r) {
  std::vector<TMktBarRec> bars;
  TMktBarRec b{};
  while (r.ReadBar(&b)) bars.push_back(b);
  return bars;
}

const TMktDataTypeRow& AiqRow() { return DataTypeTable()[mdtAIQ]; }

}  // namespace

TEST(AiqCalendar, WeekdaysAndSlots) {
  struct Case {
    int32_t day;
    int32_t weekday;
    int32_t slot;
  };
  const Case cases[] = {
      {0, 0, 0},    // Monday 1979-12-31
      {1, 1, 1},    // Tuesday 1980-01-01
      {4, 4, 4},    // Friday
      {5, 5, 5},    // Saturday takes the next Monday's slot
      {6, 6, 5},    // Sunday too
      {7, 0, 5},    // Monday
      {-1, 6, 0},   // Sunday before day 0 shares its slot
      {-2, 5, 0},   // Saturday
      {-3, 4, -1},  // Friday
      {-7, 0, -5},  // Monday a week before
      {-8, 6, -5},  // the Sunday before that Monday
      {-512, 6, -365}, {-511, 0, -365},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AiqWeekday(c.day), c.weekday) << c.day;
    EXPECT_EQ(AiqWeekdaySlot(c.day), c.slot) << c.day;
  }
  EXPECT_EQ(AiqYearOfDay(1), 1980);
  EXPECT_EQ(AiqYearOfDay(0), 1979);
  EXPECT_EQ(AiqYearOfDay(7305), 1999);  // 1999-12-31
  EXPECT_EQ(AiqYearOfDay(7306), 2000);
  EXPECT_EQ(AiqDayIndex(1980, 1, 1), 1);
  EXPECT_EQ(AiqDayIndex(1998, 1, 2), 6577);
}

TEST(AiqCalendar, DayIndexFieldRoundTrips) {
  struct Case {
    const char* bytes;
    int32_t day;
  };
  const Case cases[] = {
      {"B1 19", 6577}, {"00 00", 0},    {"FF 7F", 32767}, {"FF 80", -1},   {"00 80", -256},
      {"FF FF", -257}, {"00 FF", -512}, {"07 FF", -505},  {"00 FE", -768}, {"00 81", -32768},
  };
  for (const auto& c : cases) {
    const std::string b = Hex(c.bytes);
    EXPECT_EQ(AiqDecodeDay(uint8_t(b[0]), uint8_t(b[1])), c.day) << c.bytes;
    uint8_t lo = 0, hi = 0;
    AiqEncodeDay(c.day, lo, hi);
    EXPECT_EQ(std::string({char(lo), char(hi)}), b) << c.day;
  }
  for (int32_t d = -32768; d <= 32767; ++d) {
    uint8_t lo = 0, hi = 0;
    AiqEncodeDay(d, lo, hi);
    ASSERT_EQ(AiqDecodeDay(lo, hi), d);
  }
}

TEST(AiqCalendar, ComputedHolidays) {
  struct Year {
    int32_t year;
    int32_t md[8][3];
  };
  const Year years[] = {
      {1995,
       {{1995, 1, 2},
        {1995, 2, 20},
        {1995, 4, 14},
        {1995, 5, 29},
        {1995, 7, 4},
        {1995, 9, 4},
        {1995, 11, 23},
        {1995, 12, 25}}},
      {2000,
       {{1999, 12, 31},
        {2000, 2, 21},
        {2000, 4, 21},
        {2000, 5, 29},
        {2000, 7, 4},
        {2000, 9, 4},
        {2000, 11, 23},
        {2000, 12, 25}}},
      {2004,
       {{2004, 1, 1},
        {2004, 2, 16},
        {2004, 4, 9},
        {2004, 5, 31},
        {2004, 7, 5},
        {2004, 9, 6},
        {2004, 11, 25},
        {2004, 12, 24}}},
  };
  for (const auto& y : years) {
    const HolidayTable t = ComputeHolidays(y.year);
    EXPECT_EQ(t.year, y.year);
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(t.days[i], AiqDayIndex(y.md[i][0], y.md[i][1], y.md[i][2]))
          << y.year << " " << t.names[i];
    EXPECT_EQ(t.days[8], 0);
    EXPECT_EQ(t.days[9], 0);
    EXPECT_EQ(t.names[0], "New Year's Day");
    EXPECT_EQ(t.names[6], "Thanksgiving Day");
    EXPECT_EQ(t.names[9], "Other");
  }
  HolidayCalendar cal;
  EXPECT_EQ(cal.DayCode(AiqDayIndex(1995, 1, 2)), 7);
  EXPECT_EQ(cal.DayCode(AiqDayIndex(1995, 1, 3)), 1);
  EXPECT_EQ(cal.DayCode(AiqDayIndex(1998, 1, 1)), 7);
  // The observed New Year of 2000 sits in the table of 2000, but its day belongs to 1999:
  // that Friday stays a trading day.
  EXPECT_EQ(cal.DayCode(AiqDayIndex(1999, 12, 31)), 4);
  EXPECT_EQ(cal.Table().year, 1999);
}

TEST(AiqCalendar, HolidayIndexFileOverridesItsYears) {
  TempDir tmp;
  // Record of 1998 at (1998 - 1970) x 244: one holiday "Blizzard" on Wednesday 1998-01-07.
  std::string rec = Le32(1998);
  for (int i = 0; i < 10; ++i) {
    std::string name = i == 8 ? "Blizzard" : "";
    name.resize(20, '\0');
    rec += name;
  }
  for (int i = 0; i < 10; ++i) rec += Le32(i == 8 ? 6582 : 0);
  ASSERT_EQ(rec.size(), 244u);
  tmp.Write("HOLIDAY.IDX", std::string(28 * 244, '\0') + rec);
  // The index is only read: a file without write permission serves as well.
  std::filesystem::permissions(tmp / "HOLIDAY.IDX", std::filesystem::perms::owner_read,
                               std::filesystem::perm_options::replace);
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(tmp.Path());
  HolidayCalendar cal;
  const int32_t blizzard = cal.DayCode(6582);
  const int32_t newYear = cal.DayCode(6576);  // 1998-01-01: not in the file's table
  const std::string name = cal.Table().names[8];
  const int32_t computed = cal.DayCode(AiqDayIndex(1995, 1, 2));  // 1995 has a zero record
  // Back to a year looked up before: the file's table again.
  const int32_t blizzardAgain = cal.DayCode(6582);
  const std::string nameAgain = cal.Table().names[8];
  std::filesystem::current_path(before);
  EXPECT_EQ(blizzard, 7);
  EXPECT_EQ(newYear, 3);
  EXPECT_EQ(name, "Blizzard");
  EXPECT_EQ(computed, 7);
  EXPECT_EQ(blizzardAgain, 7);
  EXPECT_EQ(nameAgain, "Blizzard");
}

// The worked file: 1998-01-02 to 1998-01-09, layout 'I', typed byte by byte. Wednesday 7 has
// zero prices and is skipped; the weekend has no record.
TEST(AiqReader, HandWrittenIntegerFile) {
  TempDir tmp;
  std::string header = Hex("49 42 4D 00 00 00 00 00");  // "IBM"
  header += std::string(36, '\0');                      // name and byte 43
  header += "II";                                       // layout, display
  header += std::string(26, '\0');                      // bytes 46-71
  header += Hex("B1 19 B8 19 B8 19");                   // first 6577, last 6584, third
  header.resize(512, '\0');
  std::string records =
      Hex("0A000000 0C000000 09000000 0B000000 05000000"    // Fri 2 Jan at 1024
          "0B000000 0D000000 0A000000 0C000000 06000000"    // Mon 5 at 1044
          "0C000000 0E000000 0B000000 0D000000 07000000"    // Tue 6 at 1064
          "00000000 00000000 00000000 00000000 09000000"    // Wed 7 at 1084: no prices
          "0D000000 0F000000 0C000000 0E000000 08000000"    // Thu 8 at 1104
          "0E000000 10000000 0D000000 0F000000 00000080");  // Fri 9 at 1124
  records.resize(512, '\0');
  tmp.Write("IBM.DTA", header + std::string(512, '\0') + records);

  AIQFile r(AiqRow());
  TMktInfoRec info{};
  r.SetInfo(&info);
  ASSERT_EQ(r.Open(tmp.Path(), "IBM"), 5);
  EXPECT_EQ(info.BarCount, 5);
  EXPECT_EQ(info.PriceFormat, 0);
  EXPECT_FLOAT_EQ(info.FirstDate, 35797.0f);
  EXPECT_FLOAT_EQ(info.LastDate, 35804.0f);
  EXPECT_EQ(info.Periodicity, 'D');
  const uint8_t fields[8] = {1, 0, 1, 1, 1, 1, 1, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(info.Fields[i], fields[i]) << i;

  const auto bars = ReadAllBars(r);
  ASSERT_EQ(bars.size(), 5u);
  const double dates[5] = {35797, 35800, 35801, 35803, 35804};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(bars[i].DateTime, dates[i]) << i;
  EXPECT_FLOAT_EQ(bars[0].Open, 10);
  EXPECT_FLOAT_EQ(bars[0].High, 12);
  EXPECT_FLOAT_EQ(bars[0].Low, 9);
  EXPECT_FLOAT_EQ(bars[0].Close, 11);
  EXPECT_FLOAT_EQ(bars[0].Volume, 500);
  EXPECT_FLOAT_EQ(bars[0].OpenInterest, 0);
  EXPECT_FLOAT_EQ(bars[3].Close, 14);
  // 0x80000000 hundreds: the product needs more than 32 bits.
  EXPECT_FLOAT_EQ(bars[4].Volume, 214748364800.0f);
}

TEST(AiqReader, EveryRecordLayout) {
  struct Case {
    char layout;
    char display;
    const char* record;
    float price;
    int32_t format;
  };
  // Each record holds open = high = low = close and a stored volume of 3 (300 shares).
  const Case cases[] = {
      {'I', 'I', "7B000000 7B000000 7B000000 7B000000 03000000", 123.0f, 0},
      {'D', 'D', "7B0019 7B0019 7B0019 7B0019 03000000", 123.25f, 2},
      {'F', 'F', "7B0008 7B0008 7B0008 7B0008 03000000", 123.25f, -3},
      {'4', '4', "7B00C409 7B00C409 7B00C409 7B00C409 03000000", 123.25f, 4},
      {'X', '2', "7B00 7B00 7B00 7B00 03000000", 123.0f, '2'},
  };
  for (const auto& c : cases) {
    TempDir tmp;
    AiqFixture f;
    f.layout = c.layout;
    f.display = c.display;
    f.first = f.last = 6577;
    f.records = {Hex(c.record)};
    ASSERT_EQ(f.records[0].size(), size_t(AiqRecordSize(c.layout))) << c.layout;
    tmp.Write("IBM.DTA", f.Bytes());
    AIQFile r(AiqRow());
    TMktInfoRec info{};
    r.SetInfo(&info);
    ASSERT_EQ(r.Open(tmp.Path(), "IBM"), 1) << c.layout;
    EXPECT_EQ(info.PriceFormat, c.format) << c.layout;
    TMktBarRec b{};
    ASSERT_TRUE(r.ReadBar(&b));
    EXPECT_FLOAT_EQ(b.Open, c.price) << c.layout;
    EXPECT_FLOAT_EQ(b.Close, c.price) << c.layout;
    EXPECT_FLOAT_EQ(b.Volume, 300.0f) << c.layout;
    EXPECT_FALSE(r.ReadBar(&b));
  }
}

TEST(AiqReader, RecordsFollowWeekdaySlotsAcrossBlocks) {
  // 'D' records, 32 per block. Eight weeks from Monday 1998-01-05 to Sunday 1998-03-01: 40
  // weekday slots; Presidents' Day (Monday 1998-02-16, slot 30) keeps its slot but gives no bar,
  // although its record holds prices; slots 32 on lie in the second record block.
  TempDir tmp;
  AiqFixture f;
  f.layout = 'D';
  f.first = 6580;
  f.last = 6635;
  for (uint32_t k = 0; k < 40; ++k) {
    std::string price = Le16(100 + k) + std::string(1, '\0');
    f.records.push_back(price + price + price + price + Le32(1));
  }
  tmp.Write("IBM.DTA", f.Bytes());
  ASSERT_EQ(f.Bytes().size(), 4u * 512u);
  AIQFile r(AiqRow());
  ASSERT_EQ(r.Open(tmp.Path(), "IBM"), 39);
  const auto bars = ReadAllBars(r);
  ASSERT_EQ(bars.size(), 39u);
  int i = 0;
  for (int k = 0; k < 40; ++k) {
    if (k == 30) continue;
    const double date = 6580 + 29220 + (k / 5) * 7 + k % 5;
    EXPECT_DOUBLE_EQ(bars[i].DateTime, date) << k;
    EXPECT_FLOAT_EQ(bars[i].Close, float(100 + k)) << k;
    ++i;
  }
}

TEST(AiqReader, ComputedHolidayWithPricesIsSkipped) {
  TempDir tmp;
  AiqFixture f;
  f.first = 6575;  // Wed 1997-12-31
  f.last = 6577;   // Fri 1998-01-02; Thu 1998-01-01 is New Year's Day
  for (uint32_t c : {10u, 11u, 12u}) f.records.push_back(IRecord(c, c, c, c, 1));
  tmp.Write("IBM.DTA", f.Bytes());
  AIQFile r(AiqRow());
  ASSERT_EQ(r.Open(tmp.Path(), "IBM"), 2);
  const auto bars = ReadAllBars(r);
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_DOUBLE_EQ(bars[0].DateTime, 35795);
  EXPECT_FLOAT_EQ(bars[0].Close, 10);
  EXPECT_DOUBLE_EQ(bars[1].DateTime, 35797);
  EXPECT_FLOAT_EQ(bars[1].Close, 12);
}

TEST(AiqReader, ShortFileIsExtendedByZeroBlocks) {
  // Header says 1998-01-05 to 1998-03-27 ('I': 25 records a block); only the first record block
  // is there. Reading extends the copy up to the block of the last day (slot 59 -> block 5).
  TempDir tmp;
  AiqFixture f;
  f.first = 6580;
  f.last = 6580 + 81;
  for (uint32_t k = 0; k < 25; ++k) f.records.push_back(IRecord(k + 1, k + 1, k + 1, k + 1, 1));
  const std::string original = f.Bytes();
  ASSERT_EQ(original.size(), 1536u);
  const std::string path = tmp.Write("IBM.DTA", original);
  {
    AIQFile r(AiqRow());
    EXPECT_EQ(r.Open(tmp.Path(), "IBM"), 25);
    EXPECT_FALSE(r.ReadOnly());
  }
  const std::string after = ReadAll(path);
  ASSERT_EQ(after.size(), 5u * 512u);
  EXPECT_EQ(after.substr(512, 1024), original.substr(512, 1024));  // blocks 2 and 3 untouched
  EXPECT_EQ(after.substr(1536), std::string(1024, '\0'));
}

TEST(AiqReader, ShortLastBlockKeepsItsRecords) {
  TempDir tmp;
  AiqFixture f;
  f.first = 6580;
  f.last = 6580 + 4 + 7;  // two weeks: 10 slots
  for (uint32_t k = 0; k < 3; ++k) f.records.push_back(IRecord(7, 7, 7, 7, 1));
  const std::string original = f.Bytes().substr(0, 1024 + 60);  // three records, no padding
  const std::string path = tmp.Write("IBM.DTA", original);
  {
    AIQFile r(AiqRow());
    EXPECT_EQ(r.Open(tmp.Path(), "IBM"), 3);
  }
  const std::string after = ReadAll(path);
  ASSERT_EQ(after.size(), 1536u);
  EXPECT_EQ(after.substr(512, 572), original.substr(512, 572));
  EXPECT_EQ(after.substr(1084), std::string(1536 - 1084, '\0'));
}

TEST(AiqReader, HeaderIsWrittenBackOnClose) {
  TempDir tmp;
  AiqFixture f;
  f.symbol = "OLD";
  f.first = -512;  // Sunday 1978-08-06
  f.last = -505;   // the Sunday after
  for (uint32_t k = 0; k < 5; ++k) f.records.push_back(IRecord(5, 5, 5, 5, 1));
  std::string bytes = f.Bytes();
  bytes.replace(76, 2, Hex("00 00"));           // third day: written back as the last day
  bytes.replace(8 + 4, 3, Hex("00 58 59"));     // bytes after a name's end zero are not kept
  bytes.replace(67, 5, Hex("01 02 03 04 05"));  // outside every field: kept
  bytes.replace(100, 1, Hex("AA"));
  const std::string path = tmp.Write("LONGSYMBOL.DTA", bytes);
  {
    AIQFile r(AiqRow());
    TMktInfoRec info{};
    r.SetInfo(&info);
    ASSERT_EQ(r.Open(tmp.Path(), "LONGSYMBOL"), 5);
    EXPECT_FLOAT_EQ(info.FirstDate, float(29220 - 512));
    TMktBarRec b{};
    ASSERT_TRUE(r.ReadBar(&b));
    EXPECT_DOUBLE_EQ(b.DateTime, 29220 - 511);  // Monday
    // Not yet written: the header changes when the reader goes.
    EXPECT_EQ(ReadAll(path).substr(0, 8), Hex("4F 4C 44 00 00 00 00 00"));
  }
  const std::string after = ReadAll(path);
  EXPECT_EQ(after.substr(0, 8), "LONGSYMB");
  EXPECT_EQ(after.substr(8, 8), Hex("49 4E 54 4C 00 00 00 00"));  // "INTL", then zeros
  EXPECT_EQ(after.substr(44, 2), "ID");
  EXPECT_EQ(after.substr(67, 5), Hex("01 02 03 04 05"));
  EXPECT_EQ(after.substr(72, 6), Hex("00 FF 07 FF 07 FF"));
  EXPECT_EQ(after[100], char(0xAA));
  EXPECT_EQ(after.substr(512), bytes.substr(512));
}

TEST(AiqReader, ReadOnlyFileOrFolderIsNeverWritten) {
  namespace fs = std::filesystem;
  for (bool lockFolder : {false, true}) {
    TempDir tmp;
    AiqFixture f;
    f.first = 6580;
    f.last = 6580 + 81;  // beyond the data, as above
    f.records.push_back(IRecord(3, 4, 2, 3, 1));
    const std::string original = f.Bytes();
    const std::string dir = tmp.MakeDir("ro");
    const std::string path = tmp.Write("ro/IBM.DTA", original);
    fs::permissions(lockFolder ? dir : path,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    {
      AIQFile r(AiqRow());
      ASSERT_EQ(r.Open(dir, "IBM"), 1) << lockFolder;
      EXPECT_TRUE(r.ReadOnly());
      TMktBarRec b{};
      ASSERT_TRUE(r.ReadBar(&b));
      EXPECT_FLOAT_EQ(b.High, 4);
      EXPECT_FALSE(r.ReadBar(&b));
    }
    EXPECT_EQ(ReadAll(path), original) << lockFolder;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
  }
}

TEST(AiqReader, LongFileReadsEveryBlockInTurn) {
  // 990 'I' records (25 a block) from Monday 1998-01-05, close = slot + 1, the last block short;
  // the header runs 60 slots further. Whether the copy may grow or not, the bars are the same:
  // every weekday with prices but the holidays, in order, across many blocks and four years;
  // the copy that may grow gains zero blocks up to the last day's block, the other stays.
  constexpr uint32_t kRecords = 990;
  constexpr int32_t kFirst = 6580;
  auto dayOfSlot = [](int32_t k) { return kFirst + (k / 5) * 7 + k % 5; };
  AiqFixture f;
  f.first = kFirst;
  f.last = dayOfSlot(kRecords + 59);
  for (uint32_t k = 0; k < kRecords; ++k) f.records.push_back(IRecord(1, k + 2, 1, k + 1, 1));
  const std::string original = f.Bytes().substr(0, 41 * 512 + 15 * 20);
  HolidayCalendar calendar;
  std::vector<std::pair<double, float>> expected;
  for (int32_t k = 0; k < int32_t(kRecords); ++k)
    if (calendar.DayCode(dayOfSlot(k)) != 7)
      expected.emplace_back(dayOfSlot(k) + 29220.0, float(k + 1));
  ASSERT_GT(expected.size(), 960u);
  for (bool readOnly : {false, true}) {
    TempDir tmp;
    const std::string path = tmp.Write("IBM.DTA", original);
    if (readOnly)
      std::filesystem::permissions(path, std::filesystem::perms::owner_read,
                                   std::filesystem::perm_options::replace);
    {
      AIQFile r(AiqRow());
      ASSERT_EQ(r.Open(tmp.Path(), "IBM"), int32_t(expected.size())) << readOnly;
      EXPECT_EQ(r.ReadOnly(), readOnly);
      const auto bars = ReadAllBars(r);
      ASSERT_EQ(bars.size(), expected.size()) << readOnly;
      for (std::size_t i = 0; i < bars.size(); ++i) {
        ASSERT_DOUBLE_EQ(bars[i].DateTime, expected[i].first) << readOnly << " " << i;
        ASSERT_FLOAT_EQ(bars[i].Close, expected[i].second) << readOnly << " " << i;
        ASSERT_FLOAT_EQ(bars[i].High, expected[i].second + 1) << readOnly << " " << i;
      }
    }
    const std::string after = ReadAll(path);
    if (readOnly) {
      EXPECT_EQ(after, original);
    } else {
      // Slot 1049 lies in block 2 + 1049 / 25 = 43.
      ASSERT_EQ(after.size(), 44u * 512u);
      EXPECT_EQ(after.substr(512, original.size() - 512), original.substr(512));
      EXPECT_EQ(after.substr(original.size()), std::string(after.size() - original.size(), '\0'));
    }
  }
}

TEST(AiqReader, DeviceNamesAndDamagedFiles) {
  TempDir tmp;
  AiqFixture f;
  f.first = f.last = 6577;
  f.records.push_back(IRecord(1, 2, 1, 2, 1));
  tmp.Write("CONXX.DTA", f.Bytes());
  tmp.Write("short.dta", f.Bytes().substr(0, 511));
  tmp.Write("headonly.dta", f.Bytes().substr(0, 512));
  tmp.MakeDir("folder.dta");
  {
    AIQFile r(AiqRow());
    EXPECT_EQ(r.Open(tmp.Path(), "CON.DTA"), 1);
  }
  {
    AIQFile r(AiqRow());
    EXPECT_EQ(r.Open(tmp.Path(), "con"), 1);  // names are matched without regard to case
  }
  for (const char* name : {"missing", "short", "folder"}) {
    AIQFile r(AiqRow());
    EXPECT_EQ(r.Open(tmp.Path(), name), -2) << name;
    TMktBarRec b{};
    EXPECT_FALSE(r.ReadBar(&b));
  }
  // A header without record blocks: the read-write copy grows to hold the day, which is empty.
  AIQFile r(AiqRow());
  EXPECT_EQ(r.Open(tmp.Path(), "headonly"), 0);
}

TEST(AiqReader, ExportsAndItemList) {
  TempDir tmp;
  AiqFixture f;
  f.first = f.last = 6577;
  f.records.push_back(IRecord(1, 2, 1, 2, 1));
  tmp.Write("IBM.DTA", f.Bytes());
  tmp.Write("msft.dta", f.Bytes());
  tmp.Write("notes.txt", "x");
  static std::vector<std::string> items;
  items.clear();
  EXPECT_EQ(MktGetItemList("AIQ", tmp.Path().c_str(),
                           [](const char* d, const char* k) {
                             items.push_back(std::string(d) + "|" + k);
                             return true;
                           }),
            0);
  EXPECT_EQ(items, (std::vector<std::string>{"IBM.DTA|IBM", "msft.dta|msft"}));
  TMktInfoRec info{};
  ASSERT_EQ(MktFileOpen("aiq", tmp.Path().c_str(), "msft", &info), 1);
  TMktBarRec b{};
  EXPECT_EQ(MktReadBar(&b), 1);
  EXPECT_DOUBLE_EQ(b.DateTime, 35797);
  EXPECT_EQ(MktReadBar(&b), 0);
  EXPECT_TRUE(MktFileClose());
}

TEST(AiqReader, ReadOnlyShortLastBlockReadsItsRecords) {
  // Three 'I' records of Mon 5, Tue 6 and Wed 7 Jan 1998 end the file 60 bytes into block 3;
  // the header runs to Fri 16 Jan. A copy that may not be written reads the same bars as one
  // that may, and stays as it was.
  TempDir tmp;
  AiqFixture f;
  f.first = 6580;
  f.last = 6591;
  for (uint32_t k = 0; k < 3; ++k) f.records.push_back(IRecord(20 + k, 22 + k, 19 + k, 21 + k, 4));
  const std::string original = f.Bytes().substr(0, 1024 + 60);
  const std::string path = tmp.Write("IBM.DTA", original);
  std::filesystem::permissions(path, std::filesystem::perms::owner_read,
                               std::filesystem::perm_options::replace);
  {
    AIQFile r(AiqRow());
    ASSERT_EQ(r.Open(tmp.Path(), "IBM"), 3);
    EXPECT_TRUE(r.ReadOnly());
    const auto bars = ReadAllBars(r);
    ASSERT_EQ(bars.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      EXPECT_DOUBLE_EQ(bars[k].DateTime, 35800 + k) << k;
      EXPECT_FLOAT_EQ(bars[k].Open, 20 + k) << k;
      EXPECT_FLOAT_EQ(bars[k].Close, 21 + k) << k;
      EXPECT_FLOAT_EQ(bars[k].Volume, 400) << k;
    }
  }
  EXPECT_EQ(ReadAll(path), original);
}

}  // namespace vx
