#include <dlfcn.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "marketdata/src/Conversions.h"
#include "marketdata/tests/GtFixtures.h"
#include "platform/gtick/tests/HandTickFile.h"
#include "platform/testsupport/TempDir.h"
#include "marketdata/include/ostrel4.h"
#include "marketdata/src/readers/GTFile.h"
#include "marketdata/src/readers/TickLibrary.h"

namespace vx {

using gticktest::HandHeader;
using gticktest::HexBytes;
using gticktest::kHandTicks;
using mkttest::GtFileBytes;
using mkttest::GtHeaderSpec;
using mkttest::GtTick;

namespace {

struct Inputs {
  int32_t barsPerDay = 9;
  bool isDay = true;
  bool isEvening = false;
  bool isBarsPerDay = true;
  uint8_t extendPct = 0;
};

TMktInfoRec InfoFor(const Inputs& in) {
  TMktInfoRec info{};
  info.BarCount = in.barsPerDay;
  info.Fields[mtiIsDay] = in.isDay;
  info.Fields[mtiIsEvening] = in.isEvening;
  info.Fields[mtiIsBarsPerDay] = in.isBarsPerDay;
  info.Fields[mtiExtendPct] = in.extendPct;
  return info;
}

std::vector<TMktBarRec> ReadAll() {
  std::vector<TMktBarRec> bars;
  TMktBarRec bar{};
  while (bars.size() < 100000 && MktReadBar(&bar)) bars.push_back(bar);
  return bars;
}

// The time of day of a bar in minutes, from its date-time.
int MinuteOf(const TMktBarRec& bar) {
  const double fraction = bar.DateTime - int(bar.DateTime);
  return int(fraction * 1440.0 + 0.01);
}

std::vector<std::pair<std::string, std::string>> g_items;
bool Collect(const char* display, const char* key) {
  g_items.emplace_back(display, key);
  return true;
}

struct GtTest : ::testing::Test {
  void SetUp() override {
    mkt::TickLibrary::SetPath(GTICK_PATH);
    MktFileClose();
  }
  void TearDown() override {
    MktFileClose();
    mkt::TickLibrary::SetPath("");
  }
  TempDir dir;
};

}  // namespace

TEST_F(GtTest, HandWrittenFileIn45MinuteBars) {
  dir.Write("ES01.gt", HandHeader() + HexBytes(kHandTicks));
  TMktInfoRec info = InfoFor({});  // 09:30-16:15 is 405 minutes; 9 bars a day: 45 minutes
  ASSERT_EQ(MktFileOpen("GT", dir.Path().c_str(), "ES01", &info), 4);
  EXPECT_EQ(info.BarCount, 4);
  EXPECT_EQ(info.PriceFormat, 2);
  EXPECT_EQ(info.FirstDate, 45293.0f);  // 2024-01-02
  EXPECT_EQ(info.LastDate, 45294.0f);
  EXPECT_EQ(info.Periodicity, 'T');
  const uint8_t fields[8] = {1, 1, 1, 1, 1, 1, 1, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(info.Fields[i], fields[i]) << i;

  struct Expected {
    double dateTime;
    float o, h, l, c, v;
  };
  // Day 45293 and 45294; HHMM h:m as (h x 1800 + m x 30) / 43200 + 1/864000.
  const Expected expected[] = {
      {45293.3958344907, 100.50f, 100.75f, 100.50f, 100.75f, 150},  // 09:30
      {45293.4270844907, 100.25f, 100.25f, 100.25f, 100.25f, 30},   // 10:15
      {45293.6458344907, 100.00f, 100.00f, 100.00f, 100.00f, 10},   // 15:30, the closing tick
      {45294.3958344907, 101.00f, 101.00f, 101.00f, 101.00f, 7},
  };
  const auto bars = ReadAll();
  ASSERT_EQ(bars.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(bars[i].DateTime, expected[i].dateTime, 1e-6);
    EXPECT_FLOAT_EQ(bars[i].Open, expected[i].o);
    EXPECT_FLOAT_EQ(bars[i].High, expected[i].h);
    EXPECT_FLOAT_EQ(bars[i].Low, expected[i].l);
    EXPECT_FLOAT_EQ(bars[i].Close, expected[i].c);
    EXPECT_EQ(bars[i].Volume, expected[i].v);
    EXPECT_EQ(bars[i].OpenInterest, 0.0f);
  }
  TMktBarRec bar{};
  EXPECT_EQ(MktReadBar(&bar), 0);
  EXPECT_EQ(MktReadBar(&bar), 0);
}

TEST_F(GtTest, ItemListKeysTheNameWithoutExtension) {
  dir.Write("ES01.gt", HandHeader());
  dir.Write("$SPX00.GT", HandHeader());
  dir.Write("notes.txt", "x");
  dir.MakeDir("sub.gt");
  g_items.clear();
  EXPECT_EQ(MktGetItemList("GT", dir.Path().c_str(), Collect), 0);
  const std::vector<std::pair<std::string, std::string>> expected = {{"$SPX00.GT", "$SPX00"},
                                                                     {"ES01.gt", "ES01"}};
  EXPECT_EQ(g_items, expected);
}

TEST_F(GtTest, BarLengthFromTheInputs) {
  GtHeaderSpec h{20240102, 20240103, 930, 1615, 0, 0, 0};
  h.eveningOpen = 1800;
  h.eveningClose = 200;  // across midnight: 480 minutes
  const std::vector<GtTick> ticks = {
      {20240102, 93000, 10, 1}, {20240102, 93400, 11, 1},  {20240102, 93500, 12, 1},
      {20240102, 94100, 13, 1}, {20240102, 233000, 14, 1}, {20240103, 11500, 15, 1},
  };
  dir.Write("CL01.gt", GtFileBytes(h, ticks));
  struct Case {
    const char* what;
    Inputs in;
    int32_t result;
    std::vector<int> minutes;  // bar starts, minutes of the day
  };
  const Case cases[] = {
      {"5-minute bars as given", {5, true, false, false}, 3, {570, 575, 580}},
      {"9 bars a day of 405 minutes", {9, true, false, true}, 1, {570}},
      {"evening across midnight in 8 bars", {8, false, true, true}, 2, {1380, 60}},
      // 295-minute bars: 09:30 and 14:25, 18:00 and 22:55 (the last one's ticks on two dates)
      {"both sessions, 885 minutes in 3 bars", {3, true, true, true}, 3, {570, 1375, 1375}},
      {"no bars per day", {0, true, false, true}, -1, {}},
      {"negative bars per day", {-3, true, false, false}, -1, {}},
      {"no session used", {9, false, false, true}, -1, {}},
      {"more bars than minutes", {500, true, false, true}, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMktInfoRec info = InfoFor(c.in);
    ASSERT_EQ(MktFileOpen("GT", dir.Path().c_str(), "CL01", &info), c.result);
    if (c.result < 0) {
      TMktBarRec bar{};
      EXPECT_EQ(MktReadBar(&bar), 0);
      continue;
    }
    std::vector<int> minutes;
    for (const auto& bar : ReadAll()) minutes.push_back(MinuteOf(bar));
    EXPECT_EQ(minutes, c.minutes);
  }
}

TEST_F(GtTest, IndexItemAcrossTwoFiles) {
  // Two-digit years: the earlier file ends 1999, the named file starts 2000.
  GtHeaderSpec earlier{991230, 991231, 930, 1615, 0, 0, 2};
  GtHeaderSpec later{103, 104, 930, 1615, 0, 0, 2};
  dir.Write("$SPX99.gt",
            GtFileBytes(earlier, {{991230, 100000, 1000, 1}, {991231, 100000, 1100, 1}}));
  dir.Write("$SPX00.gt", GtFileBytes(later, {{103, 100000, 1200, 1}, {104, 100000, 1300, 1}}));
  dir.Write("$SPX98.gt", GtFileBytes(earlier, {}));  // never read: only one step back
  for (const char* name : {"$SPX00", "$spx00"}) {
    SCOPED_TRACE(name);
    TMktInfoRec info = InfoFor({});
    ASSERT_EQ(MktFileOpen("GT", dir.Path().c_str(), name, &info), 4);
    EXPECT_EQ(info.FirstDate, 36524.0f);  // 1999-12-30, from the earlier file
    EXPECT_EQ(info.LastDate, 36529.0f);   // 2000-01-04, from the named file
    std::vector<double> days;
    std::vector<float> closes;
    for (const auto& bar : ReadAll()) {
      days.push_back(int(bar.DateTime));
      closes.push_back(bar.Close);
    }
    EXPECT_EQ(days, (std::vector<double>{36524, 36525, 36528, 36529}));
    EXPECT_EQ(closes, (std::vector<float>{10, 11, 12, 13}));
  }
  // Without the earlier file, or without the prefix, one file.
  TMktInfoRec info = InfoFor({});
  ASSERT_EQ(MktFileOpen("GT", dir.Path().c_str(), "$SPX99", &info), 0);  // $SPX98 is empty
  EXPECT_EQ(info.LastDate, 36525.0f);
  dir.Write("ES99.gt", GtFileBytes(earlier, {{991230, 100000, 1000, 1}}));
  dir.Write("ES00A.gt", GtFileBytes(later, {{103, 100000, 1200, 1}}));
  info = InfoFor({});
  ASSERT_EQ(MktFileOpen("GT", dir.Path().c_str(), "ES00A", &info), 1);
  EXPECT_EQ(info.FirstDate, 36528.0f);
  // A name ending in a letter: the number sits before it.
  dir.Write("$DJ99x.gt", GtFileBytes(earlier, {{991231, 100000, 1100, 1}}));
  dir.Write("$DJ00x.gt", GtFileBytes(later, {{104, 100000, 1300, 1}}));
  info = InfoFor({});
  ASSERT_EQ(MktFileOpen("GT", dir.Path().c_str(), "$DJ00x", &info), 2);
  EXPECT_EQ(info.FirstDate, 36524.0f);
}

TEST_F(GtTest, TrailingZeroVolumeBarsAreNotCounted) {
  GtHeaderSpec h{20240102, 20240103, 930, 1615, 0, 0, 0};
  const std::vector<GtTick> ticks = {
      {20240102, 93000, 1, 5},  {20240102, 110000, 2, 0},  // a zero bar, then a later date
      {20240103, 93000, 3, 0},  {20240103, 103000, 4, 7},  // a later date resets the tail
      {20240103, 113000, 5, 0}, {20240103, 123000, 6, 0}, {20240103, 133000, 7, 0},
  };
  dir.Write("NQ01.gt", GtFileBytes(h, ticks));
  TMktInfoRec info = InfoFor({60, true, false, false});
  EXPECT_EQ(MktFileOpen("GT", dir.Path().c_str(), "NQ01", &info), 4);
  EXPECT_EQ(info.BarCount, 4);
  EXPECT_EQ(ReadAll().size(), 7u);  // the walk itself still holds them
}

TEST_F(GtTest, VolumePartsAddWithoutOverflow) {
  GtHeaderSpec h{20240102, 20240102, 930, 1615, 0, 0, 0};
  dir.Write("YM01.gt", GtFileBytes(h, {{20240102, 93000, 100, 2000000000},
                                       {20240102, 93100, 99, 2000000000}}));
  TMktInfoRec info = InfoFor({60, true, false, false});
  ASSERT_EQ(MktFileOpen("GT", dir.Path().c_str(), "YM01", &info), 1);
  const auto bars = ReadAll();
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_FLOAT_EQ(bars[0].Volume, 4.0e9f);  // up and down volume of 2e9 each
}

TEST_F(GtTest, FailuresEndCleanly) {
  dir.Write("ES01.gt", HandHeader() + HexBytes(kHandTicks));
  dir.Write("SHORT01.gt", std::string(145, '\0'));
  const std::string longName(300, 'a');
  struct Case {
    const char* what;
    const char* library;
    const char* name;
    int32_t result;
  };
  const Case cases[] = {
      {"no tick-bar library", "/nonexistent/libgtick32.so", "ES01", -13},
      {"no allocation function", GTICK_NO_ALLOCATE_PATH, "ES01", -4},
      {"no bar function", GTICK_NO_GET_PATH, "ES01", -13},
      {"a library that never moves on, without a free function", GTICK_STUCK_PATH, "ES01", 0},
      {"no tick file", GTICK_PATH, "XX01", -2},
      {"a short header", GTICK_PATH, "SHORT01", -5},
      {"an empty name", GTICK_PATH, "", -9},
      {"a name that makes the path too long", GTICK_PATH, longName.c_str(), -9},
  };
  const auto openFiles = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mkt::TickLibrary::SetPath(c.library);
    TMktInfoRec info = InfoFor({});
    const auto filesBefore = openFiles();
    EXPECT_EQ(MktFileOpen("GT", dir.Path().c_str(), c.name, &info), c.result);
    // A failed open keeps no file open and leaves no reader to close.
    if (c.result < 0) {
      EXPECT_EQ(openFiles(), filesBefore);
    }
    TMktBarRec bar{};
    EXPECT_EQ(MktReadBar(&bar), 0);
    EXPECT_EQ(MktFileClose(), c.result >= 0);
  }
}

TEST_F(GtTest, DamagedTicksEndCleanly) {
  // Dates, times, prices and volumes of no meaning, and a header whose sessions are no times.
  std::string bytes = GtFileBytes({20240102, 20241231, 930, 1615, 2500, -7000, -3}, {});
  uint32_t state = 12345;
  for (int i = 0; i < 16 * 500 + 7; ++i) {
    state = state * 1103515245u + 12345u;
    bytes += char(state >> 24);
  }
  // Every tenth record carries a date of the header's range so some bars are built.
  for (int i = 0; i < 500; i += 10) bytes.replace(146 + 16 * i, 4, HexBytes("E7 D6 34 01"));
  dir.Write("BAD01.gt", bytes);
  for (const Inputs& in : {Inputs{1, true, true, false}, Inputs{9, true, true, true}}) {
    TMktInfoRec info = InfoFor(in);
    const int32_t count = MktFileOpen("GT", dir.Path().c_str(), "BAD01", &info);
    if (count < 0) {
      EXPECT_EQ(count, -1);  // the evening session's minutes are no number of minutes
      continue;
    }
    EXPECT_LE(size_t(count), ReadAll().size());
  }
}

// Stored years below 1700 count from 1900 for the reader and the tick-bar library alike, so the
// walk asks for the dates the file holds and ends after its last one.
TEST_F(GtTest, EarlyStoredYearsAndTheLargestLastDate) {
  dir.Write("EA01.gt", GtFileBytes({6750208, 16991231, 930, 1615, 0, 0, 0},
                                   {{6750208, 93000, 10, 1}, {6750209, 93000, 11, 1}}));
  TMktInfoRec info = InfoFor({});
  ASSERT_EQ(MktFileOpen("GT", dir.Path().c_str(), "EA01", &info), 2);
  const int32_t first = mkt::DateToDayNumber(2575, 2, 8);
  EXPECT_EQ(info.FirstDate, float(first));
  EXPECT_EQ(info.LastDate, float(mkt::DateToDayNumber(3599, 12, 31)));
  auto bars = ReadAll();
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(int(bars[0].DateTime), first);
  EXPECT_EQ(int(bars[1].DateTime), first + 1);

  dir.Write("BIG01.gt",
            GtFileBytes({20240102, INT32_MAX, 930, 1615, 0, 0, 0}, {{20240102, 93000, 10, 1}}));
  // A last date that is no calendar date ends the walk before it starts.
  info = InfoFor({});
  EXPECT_EQ(MktFileOpen("GT", dir.Path().c_str(), "BIG01", &info), 0);
  EXPECT_TRUE(ReadAll().empty());
}

TEST_F(GtTest, FreeFunctionBoundAtOpenAndCalledOnce) {
  dir.Write("ES01.gt", HandHeader());
  // Held open here so its counter outlives the reader's load and release.
  void* lib = dlopen(GTICK_NO_GET_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr);
  auto frees = reinterpret_cast<int32_t (*)()>(dlsym(lib, "FaultyFreeCount"));
  ASSERT_NE(frees, nullptr);
  const int32_t before = frees();
  mkt::TickLibrary::SetPath(GTICK_NO_GET_PATH);
  TMktInfoRec info = InfoFor({});
  EXPECT_EQ(MktFileOpen("GT", dir.Path().c_str(), "ES01", &info), -13);  // after allocation
  EXPECT_EQ(frees(), before + 1);  // the failed open released what it allocated
  EXPECT_FALSE(MktFileClose());
  EXPECT_EQ(frees(), before + 1);
  dlclose(lib);
}

TEST(GtLibrary, FoundBesideTheSharedLibrary) {
  // The shared library as programs load it, with the tick-bar library built beside it.
  void* lib = dlopen(OSTREL4_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  auto open = reinterpret_cast<decltype(&MktFileOpen)>(dlsym(lib, "MktFileOpen"));
  auto close = reinterpret_cast<decltype(&MktFileClose)>(dlsym(lib, "MktFileClose"));
  ASSERT_TRUE(open && close);
  TempDir dir;
  dir.Write("ES01.gt", HandHeader() + HexBytes(kHandTicks));
  TMktInfoRec info = InfoFor({});
  EXPECT_EQ(open("GT", dir.Path().c_str(), "ES01", &info), 4);
  EXPECT_TRUE(close());
  dlclose(lib);
}

TEST(GtPathItem, TwoDigitNumberAtTheCursor) {
  mkt::StrDirectory item;
  item.SetPath("/data/$SPX07b.gt");
  EXPECT_FALSE(item.ReadNumber());  // no cursor yet
  item.SetNumberCursor(10);
  ASSERT_TRUE(item.ReadNumber());
  EXPECT_EQ(item.Number(), 7);
  ASSERT_TRUE(item.SetNumber(99));
  EXPECT_EQ(item.Path(), "/data/$SPX99b.gt");
  EXPECT_FALSE(item.SetNumber(100));
  item.SetNumberCursor(9);  // "X9"
  EXPECT_FALSE(item.ReadNumber());
  item.SetNumberCursor(15);  // one character before the end
  EXPECT_FALSE(item.ReadNumber());
  EXPECT_FALSE(item.SetNumber(1));
  EXPECT_EQ(item.Path(), "/data/$SPX99b.gt");
}

}  // namespace vx
