// Live charts over the scripted quote service.
#include <gtest/gtest.h>

#include "core/live/tests/LiveFixtures.h"
#include "platform/quotes/ScriptedQuoteService.h"
#include "core/settings/Vxdb.h"

namespace vx {

using namespace vx::quotes;

namespace {

// Gives each test a connected client of a scripted service that holds ES in 5-minute and daily
// bars, with the load pauses replaced by steps of the service's clock.
class LiveCharts : public ::testing::Test {
 protected:
  void SetUp() override {
    service.AddSymbol("ES", "CME:ES", {"Open", "High", "Low", "Close", "Volume"}, 12);
    service.AddSeries("ES", "5", quotetest::ToRecords(quotetest::EsIntradayBars()));
    service.AddSeries("ES", "Daily", quotetest::ToRecords(quotetest::EsDailyBars()));
    client = service.CreateClient();
    ASSERT_TRUE(client->Connect());
    // Delivers the events of the connect now, so that a test's later dispatch brings what the test
    // itself caused.
    client->DispatchEvents();
    // A pause moves the service's clock instead of sleeping, so delayed records arrive with no
    // real wait. The hook holds this fixture's address; the destructor of env takes it out again.
    SetLiveLoadSleep([this](int ms) {
      service.AdvanceTime(ms);
      ++sleeps;
    });
  }

  // The default of 500 bars is more than the 155 intraday records, so a chart opened without a
  // count holds the whole series.
  std::unique_ptr<TChartLiveQuoteCom> Open(const std::string& symbol, const std::string& interval,
                                           int32_t& status, int barCount = 500,
                                           bool allSessions = true) {
    return std::make_unique<TChartLiveQuoteCom>(*client, symbol, interval, allSessions, barCount,
                                                LivePeriodicityOf(interval), &form, status,
                                                liveBarCount);
  }

  // Declared first, so it is destroyed last: the globals are put back after the form, the client
  // and the service are gone.
  TLiveEnvironment env;
  TScriptedQuoteService service;
  std::unique_ptr<IQuoteClient> client;
  TRecordingForm form;
  int sleeps = 0;
  int32_t liveBarCount = 100;  // the settings' live bar count
};

}  // namespace

TEST(LivePriceTypes, FormatOfEachType) {
  // The format is not always the type with its sign changed: 37 shares -5 with type 5, 12 and 16
  // share 2, 13 and 15 share 3, and 0, 7 and 17 all give -8.
  const std::pair<int, int> cases[] = {{1, -1},  {2, -2}, {3, -3}, {4, -4}, {5, -5}, {6, -6},
                                       {37, -5}, {11, 1}, {12, 2}, {16, 2}, {13, 3}, {15, 3},
                                       {14, 4},  {0, -8}, {7, -8}, {17, -8}};
  for (const auto& [type, format] : cases) EXPECT_EQ(QuotePriceTypeToFormat(type), format) << type;
  EXPECT_EQ(LivePeriodicityOf("Daily"), 'D');
  EXPECT_EQ(LivePeriodicityOf("Weekly"), 'W');
  EXPECT_EQ(LivePeriodicityOf("Monthly"), 'M');
  EXPECT_EQ(LivePeriodicityOf("15"), 'I');
  EXPECT_EQ(LivePeriodicityOf("daily"), 'I') << "the interval texts are matched as they stand";
}

TEST_F(LiveCharts, FiveMinutesAllSessions) {
  // Starts at a value the load does not give, so the 0 below must have been written by the
  // constructor.
  int32_t status = 99;
  auto chart = Open("ES", "5", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(service.Log, (std::vector<std::string>{"OPEN ES,5:255", "REQ ES,5:255 500 0"}));
  EXPECT_EQ(chart->GetName(), "ES-5 min");
  EXPECT_EQ(chart->GetPeriodicity(), 'I');
  EXPECT_EQ(chart->GetVendor(), "QCOM");
  EXPECT_EQ(chart->ChartNo, 0);
  EXPECT_TRUE(chart->IsLive());
  EXPECT_EQ(chart->GetDisplayName(), "ES");
  EXPECT_EQ(chart->GetIntervalText(), "5");
  EXPECT_TRUE(chart->GetAllSessions());
  EXPECT_EQ(chart->GetPriceFormat(), 2);
  auto* bars = chart->LiveBars();
  EXPECT_DOUBLE_EQ(bars->BarInterval, 5.0 / 1440);
  EXPECT_EQ(bars->Exchange, "CME");
  ASSERT_EQ(chart->GetRealBarCount(), 155);
  // The 155 records are followed by as many future bars: 155 + 155 = 310.
  EXPECT_EQ(chart->GetTotalBarCount(), 310);
  EXPECT_FALSE(bars->TimeTemplate) << "live bars date their future bars by the market hours";
  EXPECT_EQ(sleeps, 0) << "the records were there at the first look";

  const auto fixture = quotetest::EsIntradayBars();
  const TBar& last = chart->GetBar(155);
  EXPECT_EQ(last.Number, 155);
  // Dates are days with the time as a fraction, so they are compared within 1e-9 of a day, less
  // than a millisecond.
  EXPECT_NEAR(last.Date, At(2024, 3, 15, 15, 50), 1e-9);
  EXPECT_EQ(last.Close, float(fixture.back().Close));
  EXPECT_EQ(last.Volume, float(fixture.back().Volume));
  // After 15:50 comes 15:55; after 15:55 the next trading day's open (Monday).
  EXPECT_NEAR(chart->GetBar(156).Date, At(2024, 3, 15, 15, 55), 1e-9);
  EXPECT_NEAR(chart->GetBar(157).Date, At(2024, 3, 18, 9, 30), 1e-9);
  EXPECT_NEAR(chart->GetBar(158).Date, At(2024, 3, 18, 9, 35), 1e-9);
  // The session times are fractions of a day too, from the 09:30 to 16:00 block that
  // TLiveEnvironment sets.
  EXPECT_NEAR(bars->SessionOpen, 9.5 / 24, 1e-9);
  EXPECT_NEAR(bars->SessionClose, 16.0 / 24, 1e-9);
  EXPECT_TRUE(env.Prompt.Messages.empty());
}

TEST_F(LiveCharts, DailyAndOneSession) {
  int32_t status;
  auto chart = Open("ES", "Daily", status, 10, false);
  ASSERT_EQ(status, 0);
  // Without all sessions the name goes out without the ":255" that the 5-minute chart above sends.
  EXPECT_EQ(service.Log.front(), "OPEN ES,Daily");
  EXPECT_EQ(chart->GetName(), "ES-D");
  EXPECT_EQ(chart->GetPeriodicity(), 'D');
  ASSERT_EQ(chart->GetRealBarCount(), 10);
  // Of the longer daily series the newest ten records are taken, so bar 10 is the last one, Friday
  // 15 March; the future bar after it skips the weekend.
  EXPECT_NEAR(chart->GetBar(10).Date, At(2024, 3, 15), 1e-9);
  EXPECT_NEAR(chart->GetBar(11).Date, At(2024, 3, 18), 1e-9);
  EXPECT_EQ(chart->LiveBars()->BarInterval, 0);
}

TEST_F(LiveCharts, ChangesPostReloadOrTick) {
  int32_t status;
  auto chart = Open("ES", "5", status, 50);
  ASSERT_EQ(status, 0);
  // Copied before any change, because reloading overwrites the chart's bars. The 50 bars are
  // records 106 to 155.
  const std::vector<TBar> before = [&] {
    std::vector<TBar> v;
    for (int i = 1; i <= 50; ++i) v.push_back(chart->GetBar(i));
    return v;
  }();

  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<int> posted;
  };
  // The steps run in this order on one chart and build on each other: "same close" posts nothing
  // because the tick before it already brought the close to 5040.
  const Step steps[] = {
      {"tick", [&] { service.Tick("ES,5", 5040, 5); }, {WM_LIVETICK}},
      {"same close", [&] { service.Tick("ES,5", 5040, 5); }, {}},
      {"volume only",
       [&] {
         // Record 0 is the newest one and field 4 its volume, as bar 50 shows after the reload at
         // the end.
         service.Revise("ES,5", 0, {{4, 12345.0}});
       },
       {}},
      {"older record",
       [&] {
         // Record 150 is among the 50 held, so changing its prices calls for a reload; a tick
         // message would refresh the last bar alone.
         service.Revise("ES,5", 150, {{0, 1.0}, {1, 1.0}, {2, 1.0}, {3, 1.0}});
       },
       {WM_LIVERELOAD}},
      {"new bar",
       [&] {
         service.PushBar("ES,5", At(2024, 3, 15, 15, 55), {5041, 5042, 5040, 5041.5, 7});
       },
       {WM_LIVERELOAD}},
  };
  for (const auto& step : steps) {
    form.Posted.clear();
    step.change();
    EXPECT_TRUE(form.Posted.empty()) << "nothing is posted inside the service's call";
    // The service's call has just queued the change; the dispatch is what lets the chart post, so
    // the two checks around it tell the stages apart.
    client->DispatchEvents();
    EXPECT_EQ(form.Posted, step.posted) << step.what;
    if (std::string(step.what) == "tick") {
      // The window's handling of the tick: the last bar anew, the rest and the dates untouched.
      ASSERT_TRUE(chart->ReloadWithCount(1));
      const TBar& last = chart->GetBar(50);
      EXPECT_EQ(last.Close, 5040.0f);
      EXPECT_EQ(last.High, 5040.0f);
      // Five is added once: the second tick of 5 comes in a later step.
      EXPECT_EQ(last.Volume, float(before[49].Volume + 5));
      EXPECT_EQ(last.Date, before[49].Date);
      for (int i = 0; i < 49; ++i) EXPECT_EQ(chart->GetBar(i + 1).Close, before[i].Close) << i;
      EXPECT_EQ(chart->GetRealBarCount(), 50);
    }
  }
  // The reload takes the new bar and dates the future bars after it.
  ASSERT_TRUE(chart->Reload());
  // The chart grows from 50 to 51 bars; its first record stays 106 and does not move on.
  ASSERT_EQ(chart->GetRealBarCount(), 51);
  EXPECT_EQ(chart->GetBar(51).Close, 5041.5f);
  // The volume change posted nothing, yet the next full reload picks it up.
  EXPECT_EQ(chart->GetBar(50).Volume, 12345.0f);
  EXPECT_EQ(chart->GetBar(45).Close, 1.0f) << "records 106 to 156 are held: 150 is bar 45";
  EXPECT_NEAR(chart->GetBar(52).Date, At(2024, 3, 18, 9, 30), 1e-9);
}

TEST_F(LiveCharts, PriceTypesScaleAndMissingHighReadsTheClose) {
  // The fields are found by name, not by place: Low stands second here, where ES has High, and
  // must not be read as the high.
  service.AddSymbol("CT", "NYB:CT", {"Open", "Low", "Close", "Volume"}, 15);
  service.AddSeries(
      "CT", "Daily",
      {{At(2024, 3, 14), {12.30, 12.20, 12.34, 5}}, {At(2024, 3, 15), {12.34, 12.25, 12.5, 6}}});
  service.AddSymbol("GC", "CMX:GC", {"Open", "High", "Low", "Close"}, 16);
  service.AddSeries("GC", "Daily", {{At(2024, 3, 15), {1.2345, 1.3, 1.2, 1.25}}});
  int32_t status;
  auto ct = Open("CT", "Daily", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ct->GetPriceFormat(), 3);
  // Type 15 scales prices by 100, so 12.34 becomes 1234; type 16 below scales by 10000, so 1.2345
  // becomes 12345.
  EXPECT_EQ(ct->GetBar(1).Close, 1234.0f);
  EXPECT_EQ(ct->GetBar(1).Open, 1230.0f);
  EXPECT_EQ(ct->GetBar(1).High, 1234.0f) << "no High field: the close";
  EXPECT_EQ(ct->GetBar(1).Volume, 5.0f) << "volume is not scaled";
  EXPECT_EQ(ct->GetBar(1).OpenInterest, 0.0f);
  auto gc = Open("GC", "Daily", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(gc->GetPriceFormat(), 2);
  EXPECT_EQ(gc->GetBar(1).Open, 12345.0f);
  EXPECT_EQ(gc->GetBar(1).Volume, 0.0f) << "no Volume field";
}

TEST_F(LiveCharts, UnknownSymbolsFailWithoutWaiting) {
  int32_t status = 0;
  // The symbol was never added, so the open itself is refused and the wait for records is not
  // entered. The chart object still exists, with no bars.
  auto chart = Open("NQ", "5", status);
  EXPECT_EQ(status, -1);
  EXPECT_FALSE(chart->ChartRec);
  EXPECT_EQ(chart->GetRealBarCount(), 0);
  EXPECT_EQ(sleeps, 0);
  EXPECT_TRUE(env.Prompt.Messages.empty());
}

TEST_F(LiveCharts, OpeningWaitsForRecordsOnTheirWay) {
  TBookSymbol& slow = service.AddSymbol("SLOW", "CME:ES", {"Open", "High", "Low", "Close"}, 12);
  // The sleep hook advances the clock by 500 ms a pause, so the records are there after 2000 / 500
  // = 4 pauses.
  slow.LoadDelayMs = 2000;
  service.AddSeries("SLOW", "5", {{At(2024, 3, 15, 9, 30), {1, 2, 0.5, 1.5}}});
  int32_t status;
  auto chart = Open("SLOW", "5", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(sleeps, 4) << "four pauses of 500 ms";
  EXPECT_EQ(chart->GetRealBarCount(), 1);

  // A set that holds nothing and loads nothing: eleven pauses; one always loading: thirty.
  service.AddSymbol("EMPTY", "TST:E", {"Open", "Close"}, 12);
  service.AddSeries("EMPTY", "5", {});
  sleeps = 0;
  Open("EMPTY", "5", status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(sleeps, 11);
  TBookSymbol& never = service.AddSymbol("NEVER", "TST:N", {"Open", "Close"}, 12);
  // Far more than thirty pauses of 500 ms, 15000 ms in all, so the set is still loading when the
  // chart gives up.
  never.LoadDelayMs = 1000000;
  service.AddSeries("NEVER", "5", {{At(2024, 3, 15, 9, 30), {1, 1}}});
  sleeps = 0;
  Open("NEVER", "5", status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(sleeps, 30);
}

TEST_F(LiveCharts, RefusedRequestIsReportedAndLoadingGoesOn) {
  // Open is given 0 bars below, which makes the chart ask for this count instead; the service
  // refuses the negative number.
  liveBarCount = -5;
  int32_t status;
  Open("ES", "5", status, 0);
  liveBarCount = 100;
  EXPECT_EQ(service.Log.back(), "REQ ES,5:255 -5 0");
  ASSERT_FALSE(env.Prompt.Messages.empty());
  EXPECT_EQ(env.Prompt.Messages[0].Text, "Error initializing Client Recors Set. #-1");
  // The refusal does not end the load: the set stays empty and the chart gives up after the same
  // eleven pauses as for a set that loads nothing.
  EXPECT_EQ(status, -1);
  EXPECT_EQ(sleeps, 11);

  // A bar count of 0 or less is the live bar count.
  service.Log.clear();
  Open("ES", "5", status, 0);
  EXPECT_EQ(service.Log.back(), "REQ ES,5:255 " + std::to_string(liveBarCount) + " 0");
}

TEST_F(LiveCharts, TradingDaysSkipHolidaysAndStopWhenNoneComes) {
  vx::HolidayList().SetLines({"20240318"});
  int32_t status;
  auto chart = Open("ES", "5", status);
  ASSERT_EQ(status, 0);
  // Bar 156 is still 15:55 on Friday; with Monday the 18th a holiday, the next one opens on
  // Tuesday the 19th.
  EXPECT_NEAR(chart->GetBar(157).Date, At(2024, 3, 19, 9, 30), 1e-9);

  // A block whose every day is closed: one message, no endless search.
  vx::HolidayList().SetLines({});
  vx::SetMarketHoursLines({"20240101H", ":CME:ES*"});
  // Missing trading times do not fail the chart: the status is 0 and all 310 bars are there, with
  // one message for the 155 future bars.
  auto closed = Open("ES", "5", status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(env.Prompt.Messages.size(), 1u);
  EXPECT_EQ(env.Prompt.Messages[0].Text, "Cannot find trading times");
  EXPECT_EQ(closed->GetTotalBarCount(), 310);

  // No block for the exchange: the same message, once for all future bars.
  env.Prompt.Messages.clear();
  // The block now names NYB:CT alone, so CME:ES finds none.
  vx::SetMarketHoursLines({"=  {[09:30,16:00,1]}", ":NYB:CT"});
  Open("ES", "5", status);
  ASSERT_EQ(env.Prompt.Messages.size(), 1u);
  EXPECT_EQ(env.Prompt.Messages[0].Text, "Cannot find trading times");
}

TEST_F(LiveCharts, MoreHistoryWithoutAReload) {
  int32_t status;
  auto chart = Open("ES", "5", status, 20);
  ASSERT_EQ(chart->GetRealBarCount(), 20);
  // The argument is the number of bars to add: 20 + 30 = 50. The request names the new total and
  // ends in -1, where opening a chart sends 0.
  chart->ExtendHistory(30);
  EXPECT_EQ(chart->GetRealBarCount(), 50);
  EXPECT_EQ(service.Log.back(), "REQ ES,5:255 50 -1");
  chart->ExtendBars(10);
  EXPECT_EQ(chart->GetRealBarCount(), 60);
  EXPECT_EQ(service.Log.back(), "REQ ES,5:255 60 -1");
  // The records fetched by the two extensions must not come back as a change, or the window would
  // reload what it already has.
  client->DispatchEvents();
  EXPECT_TRUE(form.Posted.empty());
  // The change event is hooked again.
  service.PushBar("ES,5", At(2024, 3, 15, 15, 55), {1, 2, 0.5, 1.5, 1});
  client->DispatchEvents();
  EXPECT_EQ(form.Posted, std::vector<int>{WM_LIVERELOAD});
}

}  // namespace vx
