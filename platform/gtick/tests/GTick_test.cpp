#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gtick/tests/HandTickFile.h"
#include "platform/gtick/src/Sessions.h"
#include "platform/testsupport/TempDir.h"
#include "platform/gtick/src/TickFile.h"
#include "platform/gtick/include/gtick/TickBars.h"

extern "C" {
void AllocateTickBars(TickBars* block, int32_t count);
int16_t GetTickBars(const char* path, int32_t fromDate, int32_t toDate, TickBars* block,
                    int32_t flags);
void FreeTickBars(TickBars* block);
}

namespace vx {

namespace {

using gticktest::HandHeader;
using gticktest::HexBytes;
using gticktest::kHandTicks;

struct TickFileTest : ::testing::Test {
  void SetUp() override {
    path = dir.File("ticks.gt");
    Write(HandHeader() + HexBytes(kHandTicks) + "xyz");  // a partial record at the end is ignored
    block = TickBars{};
    block.BarMinutes = 45;
    block.DaySession = 0;
    block.EveningSession = -1;
  }
  void TearDown() override { FreeTickBars(&block); }
  void Write(const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  TempDir dir;
  std::string path;
  TickBars block{};
};

}  // namespace

TEST_F(TickFileTest, HeaderAndRecords) {
  gtick::TickFile file;
  ASSERT_TRUE(file.Open(path.c_str()));
  EXPECT_EQ(file.Header().firstDate, 20240102);
  EXPECT_EQ(file.Header().lastDate, 20240103);
  EXPECT_EQ(file.Header().dayOpen, 930);
  EXPECT_EQ(file.Header().dayClose, 1615);
  EXPECT_EQ(file.Header().priceCode, 2);
  EXPECT_EQ(file.TickCount(), 6);
  gtick::Tick t;
  ASSERT_TRUE(file.ReadTick(5, t));
  EXPECT_EQ(t.date, 20240103);
  EXPECT_EQ(t.time, 93100);
  EXPECT_EQ(t.price, 10100.0f);
  EXPECT_EQ(t.volume, 7);
  EXPECT_EQ(file.FirstOnOrAfter(20240103), 5);
  EXPECT_EQ(file.FirstOnOrAfter(20240104), 6);
  EXPECT_FALSE(file.ReadTick(6, t));
}

TEST_F(TickFileTest, BarsOfOneDateAndTheNextDate) {
  AllocateTickBars(&block, 400);
  ASSERT_EQ(block.Capacity, 400);
  ASSERT_EQ(GetTickBars(path.c_str(), 20240102, 20240102, &block, 0), 3);
  struct Bar {
    int32_t date;
    int16_t time;
    float o, h, l, c;
    int32_t v1, v2;
  };
  const Bar expected[] = {
      {20240102, 930, 10050, 10075, 10050, 10075, 150, 0},
      {20240102, 1015, 10025, 10025, 10025, 10025, 0, 30},
      {20240102, 1530, 10000, 10000, 10000, 10000, 0, 10},  // the closing tick joins 15:30
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(block.Dates[i], expected[i].date);
    EXPECT_EQ(block.Times[i], expected[i].time);
    EXPECT_EQ(block.Open[i], expected[i].o);
    EXPECT_EQ(block.High[i], expected[i].h);
    EXPECT_EQ(block.Low[i], expected[i].l);
    EXPECT_EQ(block.Close[i], expected[i].c);
    EXPECT_EQ(block.Volume1[i], expected[i].v1);
    EXPECT_EQ(block.Volume2[i], expected[i].v2);
  }
  EXPECT_EQ(block.Dates[3], 20240103);

  // The 17:00 tick at 9999 lies outside the session but still prices the up tick after it.
  ASSERT_EQ(GetTickBars(path.c_str(), 20240103, 20240103, &block, 0), 1);
  EXPECT_EQ(block.Times[0], 930);
  EXPECT_EQ(block.Volume1[0], 7);
  EXPECT_EQ(block.Dates[1], 20240104);  // past the last tick: the day after the last date

  // A date without ticks, a date past the end, a missing file: 0 bars, the next date later.
  EXPECT_EQ(GetTickBars(path.c_str(), 20240101, 20240101, &block, 0), 0);
  EXPECT_EQ(block.Dates[0], 20240102);
  EXPECT_EQ(GetTickBars(path.c_str(), 20240229, 20240229, &block, 0), 0);
  EXPECT_EQ(block.Dates[0], 20240301);
  EXPECT_EQ(GetTickBars((path + "x").c_str(), 20240102, 20240102, &block, 0), 0);
  EXPECT_EQ(block.Dates[0], 20240103);
}

TEST_F(TickFileTest, NeverMoreBarsThanAllocated) {
  AllocateTickBars(&block, 2);
  ASSERT_EQ(block.Capacity, 2);
  EXPECT_EQ(GetTickBars(path.c_str(), 20240102, 20240102, &block, 0), 2);
  EXPECT_EQ(block.Times[1], 1015);
  EXPECT_EQ(block.Dates[2], 20240103);
  FreeTickBars(&block);  // a block is allocated once: released before it is set up again
  AllocateTickBars(&block, 0);
  EXPECT_EQ(GetTickBars(path.c_str(), 20240102, 20240102, &block, 0), 0);
  EXPECT_EQ(block.Dates[0], 20240103);
  TickBars empty{};
  EXPECT_EQ(GetTickBars(path.c_str(), 20240102, 20240102, &empty, 0), 0);  // never allocated
}

TEST(TickSessions, BarsOfASession) {
  struct Case {
    int32_t open, close, minutes, extend;
    int32_t bars;
    int32_t tick, bar;  // a tick's time HHMMSS and its bar (-1 outside)
    int16_t start;      // that bar's HHMM start
  };
  const Case cases[] = {
      {930, 1615, 45, 0, 9, 161500, 8, 1530},  // 405 minutes in 9 bars; the close tick
      {930, 1615, 45, 0, 9, 161501, -1, 0},    // a second after the close
      {930, 1615, 45, 0, 9, 92959, -1, 0},
      {930, 1615, 60, 0, 7, 160000, 6, 1530},   // a short last bar of 45 minutes
      {930, 1615, 60, 80, 6, 160000, 5, 1430},  // 45 < 80 % of 60: joins the bar before
      {930, 1615, 60, 75, 7, 160000, 6, 1530},  // 45 is not below 75 %
      {1800, 200, 60, 0, 8, 11500, 7, 100},     // across midnight: 480 minutes
      {1800, 200, 60, 0, 8, 235959, 5, 2300},
      {1800, 200, 60, 0, 8, 120000, -1, 0},
      {930, 930, 5, 0, 0, 93000, -1, 0},  // no session
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.open) + "-" + std::to_string(c.close) + " at " +
                 std::to_string(c.tick));
    const gtick::Session s = gtick::MakeSession(c.open, c.close, true, c.minutes, c.extend);
    EXPECT_EQ(s.bars, c.bars);
    EXPECT_EQ(gtick::BarOfTick(s, c.minutes, c.tick), c.bar);
    if (c.bar >= 0) {
      EXPECT_EQ(gtick::BarStart(s, c.minutes, c.bar), c.start);
    }
  }
  EXPECT_EQ(gtick::MakeSession(930, 1615, false, 45, 0).bars, 0);
  EXPECT_EQ(gtick::MakeSession(930, 1615, true, 0, 0).bars, 0);
}

TEST(TickDates, FullDatesAndNextDays) {
  EXPECT_EQ(gtick::FullDate(991231), 19991231);
  EXPECT_EQ(gtick::FullDate(50101), 20050101);
  EXPECT_EQ(gtick::FullDate(19050101), 20050101);
  EXPECT_EQ(gtick::FullDate(19950101), 19950101);
  EXPECT_EQ(gtick::FullDate(20240229), 20240229);
  EXPECT_EQ(gtick::NextDay(20240228), 20240229);
  EXPECT_EQ(gtick::NextDay(20230228), 20230301);
  EXPECT_EQ(gtick::NextDay(19991231), 20000101);
  EXPECT_EQ(gtick::NextDay(21000228), 21000301);
  // Years below 1700 count from 1900, as the reader's day numbers do.
  EXPECT_EQ(gtick::FullDate(6750208), 25750208);
  EXPECT_EQ(gtick::FullDate(16991231), 35991231);
  EXPECT_EQ(gtick::FullDate(1000101), 20000101);
  // The largest numbers stay in range and never step back.
  EXPECT_EQ(gtick::NextDay(INT32_MAX), INT32_MAX);
  EXPECT_EQ(gtick::NextDay(2147481231), INT32_MAX);
  EXPECT_EQ(gtick::NextDay(2147400000), 2147400001);  // month 0: no calendar date
  EXPECT_EQ(gtick::FullDate(INT32_MAX), INT32_MAX);
}

// A header whose dates lie before 1700 as stored: past the file's ticks the next date lies
// beyond its last date as the reader counts it, so the reader's walk ends after one call.
TEST_F(TickFileTest, NextDateBeyondALastDateOfAnEarlyYear) {
  std::string h = HandHeader();
  h.replace(90, 8, HexBytes("00 00 67 00  FF 43 03 01"));  // 6750208 and 16991231
  Write(h);
  AllocateTickBars(&block, 10);
  EXPECT_EQ(GetTickBars(path.c_str(), 6750208, 6750208, &block, 0), 0);
  EXPECT_EQ(block.Dates[0], 36000101);
  h.replace(94, 4, HexBytes("FF FF FF 7F"));  // the largest last date
  Write(h);
  EXPECT_EQ(GetTickBars(path.c_str(), 6750208, 6750208, &block, 0), 0);
  EXPECT_EQ(block.Dates[0], INT32_MAX);
}

}  // namespace vx
