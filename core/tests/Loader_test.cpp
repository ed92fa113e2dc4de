/*
 * Runs the bar loader against a scripted fake of the market data library and checks the bars it
 * delivers, the codes it returns and the calls it makes. The fixture installs the fake's call
 * table. Each test then scripts records and reported info, loads into a list or counts without
 * one, and reads the fake's counters. That fake is shared state, so it is reset before each test
 * and its counters start again with each script. The tests on held text files use real files in
 * temporary folders and probe them with a write lock. The last test checks the error texts alone.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <type_traits>

#include "core/tests/LoaderFixtures.h"
#include "core/chart/Mkterr.h"
#include "core/chart/Mktdata.h"
#include "marketdata/prices/AbsentPrices.h"
#include "platform/testsupport/Restore.h"

namespace vx {

using namespace loadertest;

namespace {

// The scoped library keeps the address of the table it is given: a table that dies first, a
// temporary, is refused.
static_assert(std::is_constructible_v<TScopedMktLibrary, const TMktLibraryCalls&>);
static_assert(!std::is_constructible_v<TScopedMktLibrary, TMktLibraryCalls>);
// Checked apart from the line above because a const temporary does not bind to TMktLibraryCalls&&.
// With just that overload deleted it would still slip in through const TMktLibraryCalls&.
static_assert(!std::is_constructible_v<TScopedMktLibrary, const TMktLibraryCalls>);

constexpr double kDay1 = 36896.0;  // 2001-01-05

// The same lock taken in this process on an open file of its own.
int LockForWriting(const std::string& path) {
  // A write lock through fcntl needs a descriptor open for writing, hence O_RDWR.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return -1;
  // Zeroed on purpose: l_start and l_len of 0 cover the whole file however long it grows, and an
  // OFD lock requires l_pid to be 0.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // An OFD lock belongs to the open file, not to the process, so it conflicts with a lock the
  // loader holds in this same process. A plain F_SETLK would not. The call does not wait: a
  // conflict fails at once and gives -1.
  if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

struct LoaderTest : ::testing::Test {
  TScopedMktLibrary library{FakeCalls()};
  VectorBarList list;
  void SetUp() override {
    ResetFake();
    Fake().reported.Periodicity = 'D';
    Fake().reported.PriceFormat = 2;
  }
  // A fresh file of n daily records; the counts of calls start again.
  void Script(int n) {
    // Only the counters, hook, records and open result change here. What is set in Fake().reported
    // stays, so a second Script in one test keeps the earlier PriceFormat, Periodicity and Fields.
    Fake().opens = Fake().reads = Fake().closes = 0;
    Fake().onRead = nullptr;
    Fake().records = DailyRecords(n, kDay1);
    // An open that succeeds returns the number of records; zero and negative results are covered
    // by FailedOpensAreClosedAndPassedOn.
    Fake().openResult = n;
  }
  // The default type TXT is not held during the read, so the folder "/data" need not exist. Types
  // QLK and VXI need a real file.
  int32_t Load(TBarLoadMode mode, int32_t maxBars, double startDate = 0.0,
               const std::string& type = "TXT") {
    return LoadMarketDataBars(list, "/data", "ES", type, mode, startDate, maxBars);
  }
};

}  // namespace

TEST_F(LoaderTest, LastBarsTakesTheEndOfTheFile) {
  Script(100);
  ASSERT_EQ(Load(lmLastBars, 10), 10);
  ASSERT_EQ(list.bars.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    // Numbers count from 1 within the loaded list, not within the file: record 91 becomes bar 1,
    // with close 10 + 90 = 100.
    EXPECT_EQ(list.bars[i]->Number, i + 1);
    EXPECT_EQ(list.bars[i]->Close, 10.0f + 90 + i) << "record " << 91 + i;
    EXPECT_DOUBLE_EQ(list.bars[i]->Date, kDay1 + 90 + i + 16.0 / 24.0);
  }
  EXPECT_EQ(list.capacity, 10);
  EXPECT_EQ(list.periodicity, 'D');
  EXPECT_EQ(list.priceFormat, 2);
  EXPECT_EQ(list.bars[0]->Volume, 1090.0f);
  EXPECT_EQ(list.bars[0]->OpenInterest, 7.0f);
  EXPECT_EQ(Fake().closes, 1);
}

TEST_F(LoaderTest, MoreBarsAskedThanTheFileHolds) {
  // With a limit above the file's length both modes must give the same bars, starting at record 1
  // and not at a negative offset.
  for (TBarLoadMode mode : {lmFirstBars, lmLastBars}) {
    Script(100);
    ASSERT_EQ(Load(mode, 500), 100);
    EXPECT_EQ(list.bars.front()->Number, 1);
    EXPECT_EQ(list.bars.front()->Close, 10.0f);
    EXPECT_EQ(list.bars.back()->Number, 100);
  }
}

TEST_F(LoaderTest, FirstBarsAndUnknownModes) {
  for (TBarLoadMode mode : {lmFirstBars, TBarLoadMode{7}}) {
    Script(100);
    ASSERT_EQ(Load(mode, 10), 10);
    EXPECT_EQ(list.bars.front()->Close, 10.0f);
    EXPECT_EQ(list.bars.back()->Close, 19.0f);
    EXPECT_EQ(Fake().reads, 10) << "reading stops at the limit";
  }
}

TEST_F(LoaderTest, FromDateStartsAtTheFirstRecordOnOrAfterIt) {
  Script(100);
  // Records stand at 16:00, so record 10 is at kDay1 + 9.67 and record 11 at kDay1 + 10.67. The
  // start of 9.8 skips the first ten, and the first bar closes at 10 + 10 = 20.
  ASSERT_EQ(Load(lmFromDate, 5, kDay1 + 9.8), 5);  // between records 10 and 11
  EXPECT_EQ(list.bars[0]->Close, 20.0f);
  EXPECT_EQ(list.bars[0]->Number, 1);
  EXPECT_EQ(list.bars[4]->Number, 5);

  // A record on the start date after rounding to the minute is included.
  Script(3);
  // 10:14:40 rounds up to 10:15, exactly the start date below. Compared unrounded it would fall
  // before the start, and one bar would load instead of two.
  Fake().records[1].DateTime = kDay1 + 1 + (10 * 60 + 14 + 40.0 / 60) / 1440.0;  // 10:14:40
  ASSERT_EQ(Load(lmFromDate, 10, kDay1 + 1 + (10 * 60 + 15) / 1440.0), 2);
  EXPECT_EQ(list.bars[0]->Close, 11.0f);
  EXPECT_DOUBLE_EQ(list.bars[0]->Date, kDay1 + 1 + (10 * 60 + 15) / 1440.0);

  Script(100);
  EXPECT_EQ(Load(lmFromDate, 10, kDay1 + 200), 0);  // after the last record
  EXPECT_TRUE(list.bars.empty());
  EXPECT_EQ(Fake().closes, 1);
}

TEST_F(LoaderTest, CountingWithoutAList) {
  Script(100);
  TMktInfoRec info{};
  int32_t maxBars = 1000;
  // Without a list the return value is the file's record count, and maxBars comes back as the
  // number of records from the start date on: 100 - 90 = 10.
  EXPECT_EQ(
      ReadMarketDataBars(nullptr, "/data", "ES", "TXT", info, lmFromDate, kDay1 + 89.8, maxBars),
      100);
  EXPECT_EQ(maxBars, 10);  // records 91..100
  EXPECT_EQ(Fake().reads, 91) << "counting stops at the first record on or after the date";

  Script(100);
  maxBars = 1000;
  EXPECT_EQ(
      ReadMarketDataBars(nullptr, "/data", "ES", "TXT", info, lmFromDate, kDay1 + 500, maxBars),
      100);
  EXPECT_EQ(maxBars, 0);  // none on or after the date

  // The count asked for plays no part in counting.
  for (int32_t asked : {0, -3}) {
    Script(100);
    maxBars = asked;
    EXPECT_EQ(
        ReadMarketDataBars(nullptr, "/data", "ES", "TXT", info, lmFromDate, kDay1 + 89.8, maxBars),
        100);
    EXPECT_EQ(maxBars, 10);
  }
}

TEST_F(LoaderTest, PricesInHundredthsAndTickData) {
  Script(3);
  // With format 15 reported, prices arrive multiplied by 100 and the list is told format 3. The
  // high was scripted as 13, so it loads as 1300.
  Fake().reported.PriceFormat = 15;
  Fake().records[2].Close = 12.34f;
  Fake().records[2].Volume = 12.34f;
  ASSERT_EQ(Load(lmFirstBars, 10), 3);
  EXPECT_EQ(list.bars[2]->Close, 1234.0f);
  EXPECT_EQ(list.bars[2]->High, 1300.0f);
  EXPECT_EQ(list.bars[2]->Volume, 12.34f);  // volume is not a price
  EXPECT_EQ(list.priceFormat, 3);

  Script(3);
  Fake().reported.Periodicity = 'T';
  ASSERT_EQ(Load(lmFirstBars, 10), 3);
  EXPECT_EQ(list.periodicity, 'I');
}

// Whatever the reader, the prices it says a file does not carry are taken from the close: a
// vendor's records of closes alone stand at their closes. A reader that flags nothing has its
// prices taken as it gives them.
TEST_F(LoaderTest, PricesAReaderSaysAreAbsentComeFromTheClose) {
  struct Case {
    const char* name;
    uint8_t fields[8];          // date, time, open, high, low, close, volume, open interest
    float given[4], loaded[4];  // open, high, low, close
  };
  // The flag decides, not the value. In "no opens" the open becomes the close, 10, while high 11
  // and low 9 stay; in "no flags" the zero open, high and low are kept.
  const Case cases[] = {
      {"closes alone",
       {1, 0, 0, 0, 0, 1, 0, 0},
       {0, 0, 0, 2874.56f},
       {2874.56f, 2874.56f, 2874.56f, 2874.56f}},
      {"a close below zero", {1, 1, 0, 0, 0, 1, 1, 0}, {0, 0, 0, -5}, {-5, -5, -5, -5}},
      {"no opens", {1, 0, 0, 1, 1, 1, 1, 1}, {0, 11, 9, 10}, {10, 11, 9, 10}},
      {"no flags", {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 10}, {0, 0, 0, 10}},
      {"every price", {1, 0, 1, 1, 1, 1, 1, 1}, {9, 11, 8, 10}, {9, 11, 8, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Script(1);
    std::memcpy(Fake().reported.Fields, c.fields, sizeof c.fields);
    TMktBarRec& r = Fake().records[0];
    r.Open = c.given[0], r.High = c.given[1], r.Low = c.given[2], r.Close = c.given[3];
    ASSERT_EQ(Load(lmFirstBars, 10), 1);
    const TBar& b = *list.bars[0];
    EXPECT_EQ(b.Open, c.loaded[0]);
    EXPECT_EQ(b.High, c.loaded[1]);
    EXPECT_EQ(b.Low, c.loaded[2]);
    EXPECT_EQ(b.Close, c.loaded[3]);
    EXPECT_EQ(b.Volume, 1000.0f);  // not a price
  }
}

// A reader that flags a file's fields and no close among them: no bar is taken, whatever other
// prices it gives, in every mode, and the file is closed.
TEST_F(LoaderTest, AFileAReaderSaysHasNoClosesIsRefused) {
  const struct {
    const char* name;
    uint8_t fields[8];  // date, time, open, high, low, close, volume, open interest
  } cases[] = {
      {"highs and lows", {1, 0, 0, 1, 1, 0, 0, 0}}, {"highs alone", {1, 0, 0, 1, 0, 0, 0, 0}},
      {"opens, highs and lows", {1, 1, 1, 1, 1, 0, 1, 1}}, {"volumes alone", {1, 0, 0, 0, 0, 0, 1, 0}},
      {"dates alone", {1, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const TBarLoadMode mode : {lmFirstBars, lmLastBars, lmFromDate}) {
      Script(3);
      std::memcpy(Fake().reported.Fields, c.fields, sizeof c.fields);
      EXPECT_EQ(Load(mode, 10, kDay1), kNoClosesResult) << mode;
      EXPECT_TRUE(list.bars.empty()) << mode;
      // The refusal rests on the info filled in by the open, so no record is read.
      EXPECT_EQ(Fake().reads, 0) << mode;
      EXPECT_EQ(Fake().closes, 1) << mode;
    }
  }
}

TEST_F(LoaderTest, FailedOpensAreClosedAndPassedOn) {
  for (int32_t code : {0, -2, -10}) {
    ResetFake();
    Fake().openResult = code;
    TMktInfoRec info{};
    int32_t maxBars = 10;
    EXPECT_EQ(ReadMarketDataBars(&list, "/data", "ES", "TXT", info, lmFirstBars, 0, maxBars), code);
    EXPECT_EQ(Fake().reads, 0);
    EXPECT_EQ(Fake().closes, 1) << "the reader of a failed open is not left in the library";
    if (code < 0) {
      EXPECT_EQ(info.Periodicity, 0);
    }
  }
  EXPECT_EQ(list.drops, 0);
}

TEST_F(LoaderTest, NothingAskedNothingCalled) {
  Script(10);
  EXPECT_EQ(Load(lmFirstBars, 0), 0);
  EXPECT_EQ(Load(lmLastBars, -5), 0);
  EXPECT_EQ(Fake().opens, 0);
}

TEST_F(LoaderTest, InfoStartsClearWithTheTickBarInputs) {
  Script(2);
  Fake().leaveOutputsAlone = true;
  // The inputs travel in the same Fields that a reader uses for its flags. This reader leaves them
  // as they came, with slot 5, the close, at 0, and the load must still give 2 bars. 0x1FF does
  // not fit in a byte and arrives as 0xFF.
  list.options = {true, false, true, 9, 0x1FF};
  ASSERT_EQ(Load(lmFirstBars, 10), 2);
  const TMktInfoRec& seen = Fake().seen;
  EXPECT_EQ(seen.BarCount, 9);
  const uint8_t fields[8] = {1, 0, 1, 0, 0xFF, 0, 0, 0};
  EXPECT_EQ(std::memcmp(seen.Fields, fields, 8), 0);
  EXPECT_EQ(seen.PriceFormat, 0);
  EXPECT_EQ(seen.Periodicity, 0);
  EXPECT_EQ(list.priceFormat, 0);  // a reader that says nothing leaves zeros, not garbage
  EXPECT_EQ(list.periodicity, 0);

  TMktInfoRec garbage;
  // A nonzero fill makes any member the prefill fails to set show up below.
  std::memset(&garbage, 0xA5, sizeof garbage);
  PrefillMarketInfo(false, true, false, 3, 50, garbage);
  EXPECT_EQ(garbage.PriceFormat, 0);
  EXPECT_EQ(garbage.FirstDate, 0.0f);
  EXPECT_EQ(garbage.HighestPrice, 0.0f);
  EXPECT_EQ(garbage.Fields[1], 1);
  EXPECT_EQ(garbage.Fields[3], 0);
  EXPECT_EQ(garbage.Fields[4], 50);
}

TEST_F(LoaderTest, TextsReachTheLibraryWhole) {
  Script(1);
  const std::string folder = "/" + std::string(99, 'f');
  const std::string type = "Abcdefghijklmnopq";
  ASSERT_EQ(LoadMarketDataBars(list, folder, std::string(40, 'n'), type, lmFirstBars, 0, 5), 1);
  EXPECT_EQ(Fake().dir, folder);
  EXPECT_EQ(Fake().name, std::string(40, 'n'));
  EXPECT_EQ(Fake().type, type);
}

TEST_F(LoaderTest, AnErrorOfTheListPassesOnAndEverythingIsClosed) {
  TempDir dir;
  const std::string path = dir.Write("ES.csv", "x\n");
  Script(5);
  // The list throws midway, so the reader and the file lock have to be released while the
  // exception unwinds.
  list.throwAt = 2;
  EXPECT_THROW(LoadMarketDataBars(list, dir.Path(), "ES", "QLK", lmFirstBars, 0, 5),
               std::runtime_error);
  EXPECT_EQ(Fake().closes, 1);
  const int fd = LockForWriting(path);
  EXPECT_GE(fd, 0) << "the text file is no longer held";
  if (fd >= 0) ::close(fd);
}

TEST_F(LoaderTest, QlkAndVxiFilesAreHeldWhileRead) {
  TempDir dir;
  const std::string qlk = dir.Write("ES.CSV", "x\n");  // names from the vendor ignore case
  const std::string vxi = dir.Write("NQ.vx5", "x\n");
  const std::string txt = dir.Write("YM.txt", "x\n");
  struct Case {
    const char* type;
    const char* name;
    std::string path;
    bool held;
  };
  const Case cases[] = {
      {"QLK", "ES", qlk, true}, {"vxi", "NQ.vx5", vxi, true}, {"TXT", "YM.txt", txt, false}};
  for (const auto& c : cases) {
    Script(3);
    int writerLocks = 0;
    // Set after Script, which clears the hook. It runs during the load and tries to lock the file
    // as a writer would.
    Fake().onRead = [&] {
      const int fd = LockForWriting(c.path);
      if (fd >= 0) {
        ++writerLocks;
        ::close(fd);
      }
    };
    ASSERT_EQ(LoadMarketDataBars(list, dir.Path(), c.name, c.type, lmFirstBars, 0, 10), 3)
        << c.type;
    // A held file refuses each try. The TXT row gets a lock at each read, which also shows that
    // the probe can succeed.
    EXPECT_EQ(writerLocks, c.held ? 0 : Fake().reads) << c.type;
    const int fd = LockForWriting(c.path);
    EXPECT_GE(fd, 0) << c.type << " released after the read";
    if (fd >= 0) ::close(fd);
  }
}

TEST_F(LoaderTest, MissingQlkFileFailsAtOnce) {
  TempDir dir;
  Script(3);
  TRestore keep(TextDataHoldPause());
  std::vector<std::chrono::milliseconds> pauses;
  // Replaces the wait between tries with a recorder, so the test does not sleep. It captures a
  // local vector and must not stay installed after the test.
  TextDataHoldPause() = [&](std::chrono::milliseconds pause) { pauses.push_back(pause); };
  EXPECT_EQ(LoadMarketDataBars(list, dir.Path(), "ES", "QLK", lmFirstBars, 0, 10), mrFileNotFound);
  EXPECT_TRUE(pauses.empty()) << "nothing to wait for";
  EXPECT_EQ(Fake().opens, 0);
}

TEST_F(LoaderTest, QlkFileLockedByAWriterFailsAfterTheRetries) {
  TempDir dir;
  const std::string path = dir.Write("ES.csv", "x\n");
  WriterProcess writer(path);
  // Without the writer's lock in place the load below would succeed and prove nothing.
  ASSERT_TRUE(writer.Locked());
  Script(3);
  TRestore keep(TextDataHoldPause());
  std::vector<std::chrono::milliseconds> pauses;
  TextDataHoldPause() = [&](std::chrono::milliseconds pause) { pauses.push_back(pause); };
  EXPECT_EQ(LoadMarketDataBars(list, dir.Path(), "ES", "QLK", lmFirstBars, 0, 10), -1);
  // Five tries have four pauses between them, two seconds in all.
  EXPECT_EQ(pauses, std::vector<std::chrono::milliseconds>(4, std::chrono::milliseconds(500)))
      << "five tries, half a second apart";
  EXPECT_EQ(Fake().opens, 0);
  writer.Stop();
  EXPECT_EQ(LoadMarketDataBars(list, dir.Path(), "ES", "QLK", lmFirstBars, 0, 10), 3);
}

TEST(MktErrorText, TheTableAndEverythingElse) {
  // The far codes catch narrowing to a byte, where 236 would turn into -20 and -256 into 0.
  // INT32_MIN has no positive counterpart, so negating it for a table index would overflow.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "Successful"},           {-1, "Invalid Param"},    {-2, "Can't access data file"},
      {-3, "File Already Open"},   {-4, "Mem Alloc Failed"}, {-10, "File Not Found"},
      {-14, "StackUnderflow"},     {-15, "Item List Full"},  {-18, "Charts Uninitialized"},
      {-20, "Max Grids Exceeded"}, {-21, "Unknown"},         {1, "Unknown"},
      {-100, "Unknown"},           {-256, "Unknown"},        {236, "Unknown"},
      {INT32_MIN, "Unknown"}};
  for (const auto& [code, text] : cases) EXPECT_EQ(MktErrorText(code), text) << code;
  for (int32_t code = 0; code >= -20; --code) EXPECT_LE(MktErrorText(code).size(), 24u);
}

}  // namespace vx
