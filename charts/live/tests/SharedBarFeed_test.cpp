// The shared-memory bar feed: records decoded by their offsets, routed to a chart window or the
// alert list, through the real feed library.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "charts/live/FeedQueue.h"
#include "core/services/ScriptedPrompt.h"
#include "charts/live/SharedBarFeed.h"
#include "platform/sharebar/SharedBarLayout.h"
#include "platform/testsupport/TempDir.h"
#include "core/tests/TestRoot.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {

using namespace vx;

namespace {

// A record laid out by hand at the offsets of the format (not through the feed's writer).
struct RawRecord {
  unsigned char bytes[104];
  RawRecord() { std::memset(bytes, 0xAB, sizeof bytes); }
  RawRecord& Text(std::size_t at, std::size_t size, const char* text) {
    std::memset(bytes + at, ' ', size);
    std::memcpy(bytes + at, text, std::strlen(text));
    return *this;
  }
  template <class T>
  RawRecord& Put(std::size_t at, T value) {
    std::memcpy(bytes + at, &value, sizeof value);  // the machine is little-endian, as the format
    return *this;
  }
  RawRecord& Prices(float o, float h, float l, float c, float v, float oi) {
    const float p[6] = {o, h, l, c, v, oi};
    for (int i = 0; i < 6; ++i) Put<float>(64 + 4 * std::size_t(i), p[i]);
    return *this;
  }
};

RawRecord Sample() {
  RawRecord r;
  r.Text(4, 26, "  es ").Text(30, 6, "5").Text(36, 26, "es-5 min");
  r.Prices(5000.25f, 5001.5f, 4999.75f, 5001.0f, 1200, 7);
  r.Put<int32_t>(88, 1240315).Put<int32_t>(92, 930).Put<double>(96, EncodeDate(2023, 1, 2) + 0.5);
  return r;
}

struct Route : IFeedBarRoute {
  std::string ChartName;  // the chart window that takes bars of its key
  bool AlertList = true;
  std::vector<std::string> Offered, Alerts;  // "key|interval", "symbol|interval"
  std::vector<TBar> Bars;
  std::string Refusal;       // what the chart of the key says when it refuses a bar
  bool Refused = false;      // the chart refused one before (of the same kind)
  bool TakenBeside = false;  // another window of the key takes the bar the chart refuses
  std::vector<TChartRefusal> OthersRefuse;         // other windows of the key refuse it so
  std::vector<std::pair<std::string, bool>> Told;  // each refusal told, and whether in a box
  bool OfferToChartWindows(const std::string& key, const std::string& interval, const TBar& bar,
                           std::vector<TChartRefusal>& refusals) override {
    Offered.push_back(key + "|" + interval);
    if (key != ChartName) return false;
    if (!Refusal.empty()) {
      refusals.push_back({Refusal, !Refused});
      refusals.insert(refusals.end(), OthersRefuse.begin(), OthersRefuse.end());
      Refused = true;
      if (TakenBeside) Bars.push_back(bar);
      return TakenBeside;
    }
    Bars.push_back(bar);
    return true;
  }
  void TellRefusal(const std::string& text, bool inBox) override {
    Told.emplace_back(text, inBox);
    IFeedBarRoute::TellRefusal(text, inBox);
  }
  bool HasAlertList() const override { return AlertList; }
  void CheckNewBar(const std::string& symbol, const std::string& interval,
                   const TBar& bar) override {
    Alerts.push_back(symbol + "|" + interval);
    Bars.push_back(bar);
  }
};

}  // namespace

TEST(SharedBarRecord, KindsChooseTheDate) {
  const RawRecord r = Sample();
  for (uint32_t kind : {0u, 1u, 2u}) {
    TSharedBar b;
    ASSERT_TRUE(DecodeSharedBar(r.bytes, 1, kind, 0, b)) << kind;
    EXPECT_DOUBLE_EQ(b.Bar.Date, EncodeDate(2024, 3, 15) + 9.5 / 24) << kind;
  }
  for (uint32_t kind : {3u, 4u, 77u}) {
    TSharedBar b;
    ASSERT_TRUE(DecodeSharedBar(r.bytes, 1, kind, 0, b)) << kind;
    EXPECT_EQ(b.Bar.Date, EncodeDate(2023, 1, 2) + 0.5) << kind;
  }
  TSharedBar b;
  ASSERT_TRUE(DecodeSharedBar(r.bytes, 1, 2, 0, b));
  EXPECT_EQ(b.Symbol, "ES");
  EXPECT_EQ(b.Interval, "5");
  EXPECT_EQ(b.Key, "ES-5 MIN");
  EXPECT_EQ(b.Bar.Open, 5000.25f);
  EXPECT_EQ(b.Bar.High, 5001.5f);
  EXPECT_EQ(b.Bar.Low, 4999.75f);
  EXPECT_EQ(b.Bar.Close, 5001.0f);
  EXPECT_EQ(b.Bar.Volume, 1200.0f);
  EXPECT_EQ(b.Bar.OpenInterest, 7.0f);

  // The second record of an array: its own offset.
  unsigned char two[208];
  std::memcpy(two, RawRecord().bytes, 104);
  std::memcpy(two + 104, r.bytes, 104);
  ASSERT_TRUE(DecodeSharedBar(two, 2, 2, 1, b));
  EXPECT_EQ(b.Key, "ES-5 MIN");
}

TEST(SharedBarRecord, BadRecordsAreIgnored) {
  struct Case {
    const char* what;
    uint32_t kind;
    int32_t date, time;
    double dateTime;
  } cases[] = {
      {"month 0", 2, 1240015, 930, 0},
      {"day 0", 2, 1240300, 930, 0},
      {"30 February", 1, 1240230, 930, 0},
      {"time 2400", 0, 1240315, 2400, 0},
      {"minute 60", 2, 1240315, 960, 0},
      {"negative time", 2, 1240315, -5, 0},
      {"no date", 2, 0, 930, 0},
      {"NaN", 3, 1240315, 930, std::numeric_limits<double>::quiet_NaN()},
      {"infinity", 3, 1240315, 930, std::numeric_limits<double>::infinity()},
      {"past year 9999", 3, 1240315, 930, 3e6},
  };
  for (const auto& c : cases) {
    RawRecord r = Sample();
    r.Put<int32_t>(88, c.date).Put<int32_t>(92, c.time).Put<double>(96, c.dateTime);
    TSharedBar b;
    EXPECT_FALSE(DecodeSharedBar(r.bytes, 1, c.kind, 0, b)) << c.what;
  }
  // Values that are no bar, by the feed program's own rules.
  const float nan = std::numeric_limits<float>::quiet_NaN(),
              inf = std::numeric_limits<float>::infinity();
  struct Values {
    const char* what;
    float o, h, l, c, v, oi;
  } values[] = {
      {"NaN open", nan, 5001.5f, 4999.75f, 5001, 1200, 7},
      {"infinite high", 5000, inf, 4999.75f, 5001, 1200, 7},
      {"negative low", 5000, 5001.5f, -1, 5001, 1200, 7},
      {"negative volume", 5000, 5001.5f, 4999.75f, 5001, -1200, 7},
      {"infinite open interest", 5000, 5001.5f, 4999.75f, 5001, 1200, -inf},
      {"high below low", 5000, 4000, 4999.75f, 4000, 1200, 7},
      {"high below close", 5000, 5001.5f, 4999.75f, 5002, 1200, 7},
      {"low above open", 5000, 5001.5f, 5000.5f, 5001, 1200, 7},
      {"a price a chart cannot show", 5000, 3.4e38f, 4999.75f, 5001, 1200, 7},
      {"a price of 0", 0, 5001.5f, 0, 5001, 1200, 7},
      {"a volume a chart cannot show", 5000, 5001.5f, 4999.75f, 5001, 1e20f, 7},
  };
  for (const auto& v : values) {
    RawRecord r = Sample();
    r.Prices(v.o, v.h, v.l, v.c, v.v, v.oi);
    TSharedBar b;
    EXPECT_FALSE(DecodeSharedBar(r.bytes, 1, 2, 0, b)) << v.what;
  }
  const RawRecord r = Sample();
  TSharedBar b;
  EXPECT_FALSE(DecodeSharedBar(r.bytes, 1, 2, 1, b)) << "index past the count";
  EXPECT_FALSE(DecodeSharedBar(r.bytes, 0, 2, 0, b));
  EXPECT_FALSE(DecodeSharedBar(nullptr, 1, 2, 0, b));
}

TEST(SharedBarRecord, WriterAndReaderAgree) {
  sharebar::TSharedBarFields f;
  f.Symbol = "nq";
  f.Interval = "daily";
  f.Key = "Nasdaq-D";
  f.Open = 1, f.High = 2, f.Low = 0.5f, f.Close = 1.5f, f.Volume = 3, f.OpenInterest = 4;
  f.Date = 1240315;
  f.Time = 1600;
  f.DateTime = 45366.25;
  unsigned char r[104];
  sharebar::WriteSharedBar(r, f);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r + 4), 26), "nq" + std::string(24, ' '));
  TSharedBar b;
  ASSERT_TRUE(DecodeSharedBar(r, 1, 2, 0, b));
  EXPECT_EQ(b.Symbol + "|" + b.Interval + "|" + b.Key, "NQ|DAILY|NASDAQ-D");
  EXPECT_DOUBLE_EQ(b.Bar.Date, EncodeDate(2024, 3, 15) + 16.0 / 24);
  ASSERT_TRUE(DecodeSharedBar(r, 1, 3, 0, b));
  EXPECT_EQ(b.Bar.Date, 45366.25);
  EXPECT_EQ(sharebar::SharedMemoryName(), "/VX_SHAREBAR-" + std::to_string(::getuid()));
}

TEST(SharedBarFeed, BarsGoToTheirChartElseToTheAlertList) {
  TestRoot root;
  TScriptedPrompt prompt;
  TSharedBarFeed feed;
  const char* rootDir = std::getenv("VX_ROOT_DIR");
  ASSERT_TRUE(rootDir);
  feed.LibraryFolder = std::string(rootDir) + "/bin";

  // The record array of this user's feed, as a feed program writes it.
  void* module = ::dlopen((feed.LibraryFolder + "/libShareBarData.so").c_str(), RTLD_NOW);
  ASSERT_TRUE(module);
  auto get = reinterpret_cast<void (*)(void**)>(::dlsym(module, "GetDLLData"));
  auto count = reinterpret_cast<int32_t (*)()>(::dlsym(module, "GetDLLDataCount"));
  void* array = nullptr;
  get(&array);
  ASSERT_TRUE(array);
  ASSERT_GT(count(), 900);
  // A record of its own (other test programs may use the array meanwhile).
  const uint32_t index = uint32_t(::getpid() % 500);  // the other feed test takes 500 up
  unsigned char* record = static_cast<unsigned char*>(array) + index * 104;
  std::memcpy(record, Sample().bytes, 104);

  Route route;
  route.ChartName = "ES-5 MIN";
  feed.HandleSharedBarUpdate(2, index, route);
  ASSERT_EQ(route.Bars.size(), 1u);
  EXPECT_EQ(route.Offered, std::vector<std::string>{"ES-5 MIN|5"});  // with the record's interval
  EXPECT_TRUE(route.Alerts.empty());
  EXPECT_EQ(route.Bars[0].Close, 5001.0f);

  route.ChartName = "OTHER";
  feed.HandleSharedBarUpdate(2, index, route);
  EXPECT_EQ(route.Alerts, std::vector<std::string>{"ES|5"});

  // A blank key is offered to no chart window.
  RawRecord blank = Sample();
  blank.Text(36, 26, "");
  std::memcpy(record, blank.bytes, 104);
  route.Offered.clear();
  feed.HandleSharedBarUpdate(2, index, route);
  EXPECT_TRUE(route.Offered.empty());
  EXPECT_EQ(route.Alerts.size(), 2u);

  // Without an alert list nothing takes it; a bad index or record is passed over.
  route.AlertList = false;
  feed.HandleSharedBarUpdate(2, index, route);
  EXPECT_EQ(route.Alerts.size(), 2u);
  feed.HandleSharedBarUpdate(2, uint32_t(count()), route);
  EXPECT_EQ(route.Bars.size(), 3u);
  EXPECT_TRUE(prompt.Messages.empty());
  ::dlclose(module);
}

// A record with values a chart cannot show (a price of 3.4e38 leaves its window blank), or a bar
// its chart does not take by its date, goes nowhere: not to the chart, not to the alert list.
// Each is told with the reason: the first record in a message box, a chart's refusal in one when
// the chart window says it is its first of its kind, the others without a box.
TEST(SharedBarFeed, BarsAChartCannotShowAreRefusedAndTold) {
  TestRoot root;
  TScriptedPrompt prompt;
  TSharedBarFeed feed;
  const char* rootDir = std::getenv("VX_ROOT_DIR");
  ASSERT_TRUE(rootDir);
  feed.LibraryFolder = std::string(rootDir) + "/bin";
  void* module = ::dlopen((feed.LibraryFolder + "/libShareBarData.so").c_str(), RTLD_NOW);
  ASSERT_TRUE(module);
  auto get = reinterpret_cast<void (*)(void**)>(::dlsym(module, "GetDLLData"));
  void* array = nullptr;
  get(&array);
  ASSERT_TRUE(array);
  const uint32_t index = uint32_t(::getpid() % 500);
  unsigned char* record = static_cast<unsigned char*>(array) + index * 104;

  Route route;
  route.ChartName = "ES-5 MIN";
  for (const float high : {3.4e38f, 2e9f}) {
    RawRecord huge = Sample();
    huge.Prices(5000.25f, high, 4999.75f, 5001.0f, 1200, 7);
    std::memcpy(record, huge.bytes, 104);
    feed.HandleSharedBarUpdate(2, index, route);
  }
  EXPECT_TRUE(route.Bars.empty());
  EXPECT_TRUE(route.Alerts.empty());
  EXPECT_TRUE(route.Offered.empty());
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "The bar feed's record " + std::to_string(index) +
                " holds no bar a chart can show: the high 3.39999995e+38 is outside what a chart "
                "shows (from 1e-06 to 1e+09). It was passed over.");

  // Its chart refuses it: said once, and the alert list does not get it either.
  std::memcpy(record, Sample().bytes, 104);
  route.Refusal = "its date 12/31/9999 is more than a year after the chart's last bar (4/17/2020)";
  feed.HandleSharedBarUpdate(2, index, route);
  feed.HandleSharedBarUpdate(2, index, route);
  EXPECT_TRUE(route.Bars.empty());
  EXPECT_TRUE(route.Alerts.empty());
  ASSERT_EQ(prompt.Messages.size(), 2u);
  const std::string refused =
      "The bar feed's bar for \"ES-5 MIN\" was not added to its chart: its date 12/31/9999 is "
      "more than a year after the chart's last bar (4/17/2020).";
  EXPECT_EQ(prompt.Messages[1].Text, refused);
  // None was silent: the later ones were told without a box.
  const std::string huge = prompt.Messages[0].Text;
  EXPECT_EQ(route.Told,
            (std::vector<std::pair<std::string, bool>>{
                {huge, true},
                {"The bar feed's record " + std::to_string(index) +
                     " holds no bar a chart can show: the high 2e+09 is outside what a chart "
                     "shows (from 1e-06 to 1e+09). It was passed over.",
                 false},
                {refused, true},
                {refused, false}}));
  route.Refusal.clear();
  feed.HandleSharedBarUpdate(2, index, route);
  EXPECT_EQ(route.Bars.size(), 1u);
  EXPECT_EQ(route.Told.size(), 4u);

  // Another window of the key takes the bar its chart refuses: the refusal is told all the same.
  // Two more windows refuse it, one alike (told with it, in a box as its first of the kind), one
  // by a last bar of its own.
  const std::string chart = "The bar feed's bar for \"ES-5 MIN\" was not added to its chart: ";
  const std::string before35 =
      "its date 3/15/2024 09:30 is before the chart's last bar (3/15/2024 09:35)";
  const std::string before40 =
      "its date 3/15/2024 09:30 is before the chart's last bar (3/15/2024 09:40)";
  route.Refusal = before35;
  route.TakenBeside = true;
  route.OthersRefuse = {{before35, true}, {before40, false}};
  feed.HandleSharedBarUpdate(2, index, route);
  EXPECT_EQ(route.Bars.size(), 2u);
  EXPECT_TRUE(route.Alerts.empty());
  EXPECT_EQ(std::vector(route.Told.begin() + 4, route.Told.end()),
            (std::vector<std::pair<std::string, bool>>{{chart + before35 + ".", true},
                                                       {chart + before40 + ".", false}}));
  // Refused by every window, the bar goes to no alert list either.
  route.TakenBeside = false;
  route.OthersRefuse = {{before40, false}};
  feed.HandleSharedBarUpdate(2, index, route);
  EXPECT_EQ(route.Bars.size(), 2u);
  EXPECT_TRUE(route.Alerts.empty());
  EXPECT_EQ(std::vector(route.Told.begin() + 6, route.Told.end()),
            (std::vector<std::pair<std::string, bool>>{{chart + before35 + ".", false},
                                                       {chart + before40 + ".", false}}));
  ::dlclose(module);
}

TEST(SharedBarFeed, MissingLibraryIsToldOnce) {
  TestRoot root;
  TScriptedPrompt prompt;
  TempDir empty;
  TSharedBarFeed feed;
  feed.LibraryFolder = empty.Path();
  feed.LibraryName = "libNoShareBarData.so";  // found neither in the folder nor by name
  Route route;
  feed.HandleSharedBarUpdate(2, 0, route);
  feed.HandleSharedBarUpdate(2, 0, route);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Unable to locate ShareBarData.dll");
  EXPECT_FALSE(feed.Loaded());
  EXPECT_TRUE(route.Bars.empty());

  // Read as the notice comes, whatever stands on the screen, it shows nothing: the message is
  // shown when the read is handed on, and read once only.
  TSharedBarFeed later;
  later.LibraryFolder = empty.Path();
  later.LibraryName = "libNoShareBarData.so";
  const std::optional<TFeedRead> first = later.Read(2, 0);
  EXPECT_FALSE(later.Read(2, 1).has_value());
  EXPECT_EQ(prompt.Messages.size(), 1u);
  ASSERT_TRUE(first.has_value());
  later.Hand(*first, route);
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[1].Text, "Unable to locate ShareBarData.dll");
}

// The reads waiting for their turn: every bar read is kept, in order, but one that is the same
// as the newest waiting (a record sent again unchanged); the room bounds them.
TEST(FeedQueue, KeepsEveryBarReadButTheNewestAgain) {
  auto bar = [](const char* key, float close, TFeedRead::TWhat what = TFeedRead::TWhat::Bar) {
    TFeedRead r;
    r.What = what;
    r.Bar.Key = key;
    r.Bar.Bar.Date = EncodeDate(2020, 4, 20);
    r.Bar.Bar.Close = close;
    if (what != TFeedRead::TWhat::Bar) r.Text = key;
    return r;
  };
  auto with = [](TFeedRead r, const std::function<void(TSharedBar&)>& change) {
    change(r.Bar);
    return r;
  };
  using W = TFeedRead::TWhat;
  const struct {
    const char* Name;
    std::vector<TFeedRead> Pushed;
    std::vector<std::string> Kept;  // key and close
  } cases[] = {
      {"one record sent again unchanged", {bar("A", 1), bar("A", 1), bar("A", 1)}, {"A 1"}},
      {"a record written again", {bar("A", 1), bar("A", 2), bar("A", 1)}, {"A 1", "A 2", "A 1"}},
      {"two records in turn", {bar("A", 1), bar("B", 1), bar("A", 1)}, {"A 1", "B 1", "A 1"}},
      {"another symbol",
       {bar("A", 1), with(bar("A", 1), [](TSharedBar& b) { b.Symbol = "X"; })},
       {"A 1", "A 1"}},
      {"another interval",
       {bar("A", 1), with(bar("A", 1), [](TSharedBar& b) { b.Interval = "W"; })},
       {"A 1", "A 1"}},
      {"another date",
       {bar("A", 1), with(bar("A", 1), [](TSharedBar& b) { b.Bar.Date += 1; })},
       {"A 1", "A 1"}},
      {"another volume",
       {bar("A", 1), with(bar("A", 1), [](TSharedBar& b) { b.Bar.Volume = 5; })},
       {"A 1", "A 1"}},
      {"a record that holds no bar, again",
       {bar("R7", 0, W::BadRecord), bar("R7", 0, W::BadRecord)},
       {"R7 0"}},
      {"a message and a bar alike", {bar("M", 0, W::Message), bar("M", 0)}, {"M 0", "M 0"}},
  };
  for (const auto& c : cases) {
    TFeedQueue queue;
    for (const TFeedRead& r : c.Pushed) queue.Push(r);
    std::vector<std::string> kept;
    while (!queue.Empty()) {
      const TFeedRead r = queue.Pop();
      char close[16];
      std::snprintf(close, sizeof close, "%g", r.Bar.Bar.Close);
      kept.push_back(r.Bar.Key + " " + close);
    }
    EXPECT_EQ(kept, c.Kept) << c.Name;
  }
  // The room: full at its capacity, and again after one is taken.
  TFeedQueue small(3);
  for (float c : {1.0f, 2.0f}) small.Push(bar("A", c));
  EXPECT_FALSE(small.Full());
  small.Push(bar("A", 3));
  EXPECT_TRUE(small.Full());
  EXPECT_EQ(small.Pop().Bar.Bar.Close, 1.0f);
  EXPECT_FALSE(small.Full());
  EXPECT_EQ(TFeedQueue(0).Capacity(), 1u);
}

// A library that hands out no array because the shared memory is not this user's to use: the
// reason is told once, and no notice is taken.
TEST(SharedBarFeed, SharedMemoryThatCannotBeUsedIsToldOnce) {
  TestRoot root;
  TScriptedPrompt prompt;
  const std::string name = "/VX_SHAREBAR-test-" + std::to_string(::getpid());
  const int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  ::fchmod(fd, 0666);  // as a careless or hostile program made it
  ::close(fd);
  TSharedBarFeed feed;
  const std::string library = VX_NULL_FEED_LIBRARY;
  feed.LibraryFolder = library.substr(0, library.rfind('/'));
  feed.LibraryName = library.substr(library.rfind('/') + 1);
  feed.SharedMemory = name;
  Route route;
  feed.HandleSharedBarUpdate(2, 0, route);
  feed.HandleSharedBarUpdate(2, 1, route);
  ::shm_unlink(name.c_str());
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "The shared memory \"/dev/shm" + name +
                "\" can be used by other users (mode 0666): the bar feed cannot use it. Remove it "
                "(rm /dev/shm" + name + ") and start the feed programs again.");
  EXPECT_TRUE(route.Bars.empty());
}

}  // namespace vx
