#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/tests/ChartFixtures.h"
#include "core/chart/Charts.h"
#include "platform/datetime/VxDateTime.h"
#include "core/settings/Vxdb.h"
#include "core/dates/HolidayList.h"

namespace vx {

using namespace charttest;

namespace {
double D(const char* yyyymmdd) { return *vx::FromYyyymmdd(yyyymmdd); }
std::string Ymd(double date) { return std::to_string(vx::ToYyyymmdd(date)); }

TBarListOptions Options() {
  TBarListOptions o;
  o.LoadMode = lmFirstBars;
  o.MaxBars = 100000;
  return o;
}

struct ChartTest : ::testing::Test {
  TestRoot root;
  std::string data = root.Str() + "data";
  void SetUp() override { std::filesystem::create_directories(data); }
  std::unique_ptr<TChart> Open(int chartNo, const TBarListOptions& o, bool& ok) {
    return std::make_unique<TChart>(chartNo, o, ok);
  }
};
}  // namespace

TEST_F(ChartTest, LoadsARowAndClampsBars) {
  WriteTxt(data, "DAILY", Weekdays("20030602", 5));  // Monday..Friday
  const int no = AddChartRow(data, "DAILY", 'D');
  bool ok = false;
  auto chart = Open(no, Options(), ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(chart->GetRealBarCount(), 5);
  EXPECT_EQ(chart->GetTotalBarCount(), 10);
  EXPECT_EQ(chart->GetPeriodicity(), 'D');
  EXPECT_EQ(chart->GetIntervalCaption(), "D");
  EXPECT_EQ(&chart->GetBar(0), &chart->GetBar(1));
  EXPECT_EQ(&chart->GetBar(-5), &chart->GetBar(1));
  EXPECT_EQ(&chart->GetBar(25), &chart->GetBar(10));
  EXPECT_EQ(chart->GetFirstDate(), D("20030602"));
  EXPECT_EQ(chart->GetLastDate(), chart->GetBar(10).Date);
  EXPECT_FLOAT_EQ(chart->GetNetChange(1), chart->GetClose(1) - chart->GetOpen(1));
  EXPECT_FLOAT_EQ(chart->GetNetChange(3), 1.0f);
  EXPECT_FLOAT_EQ(chart->GetNetChange(0), 0.0f);  // bar 1 against itself, not Close - Open
  EXPECT_EQ(chart->GetCloseText(3), "C 102.00");
  EXPECT_EQ(chart->GetHighText(3), "H 103.00");
  EXPECT_EQ(chart->GetRangeText(3), "R 2.00");
  EXPECT_EQ(chart->GetNetChangeText(3), "1.00");
  EXPECT_EQ(chart->GetTickSize(), 0.01f);
  EXPECT_EQ(chart->GetDateText(3), "4Jun03");
  EXPECT_EQ(chart->GetBarDateTimeText(3), "6/4/2003");
  EXPECT_EQ(chart->DateToLongText(D("20030604")), "Wed 4-Jun-2003");
  EXPECT_EQ(chart->DateToMediumText(D("20030604")), "Wed 4-Jun-03");

  // Nearest bar; before the first, after the last future bar; half-way ties go to the bar the
  // search reached last.
  struct Case {
    double date;
    int index;
  };
  const Case cases[] = {{D("20030101"), 1},
                        {D("20040101"), 10},
                        {D("20030603"), 2},
                        {D("20030603") + 0.5, 2},
                        {D("20030603") + 0.75, 3},
                        {D("20030607"), 5},
                        // the search ends on bar 4 (5 June) above the date: a tie stays there
                        {D("20030604") + 0.5, 4},
                        {D("20030604") + 0.25, 3}};
  for (const auto& c : cases) EXPECT_EQ(chart->IndexOfDate(c.date), c.index) << c.date;

  // Both dates after the last real bar: never touched; a range inside bar 2's is.
  EXPECT_FALSE(chart->RangeTouched(D("20030609"), 50, D("20030613"), 500));
  EXPECT_TRUE(chart->RangeTouched(D("20030603"), 101.5, D("20030602"), 100));
  EXPECT_FALSE(chart->RangeTouched(D("20030602"), 500, D("20030603"), 400));
}

TEST_F(ChartTest, ProvisionalBarAndLiveChanges) {
  WriteTxt(data, "D", Weekdays("20030602", 5));
  bool ok = false;
  auto chart = Open(AddChartRow(data, "D", 'D'), Options(), ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(chart->AddProvisionalBar());
  EXPECT_FALSE(chart->AddProvisionalBar());
  EXPECT_EQ(chart->GetRealBarCount(), 6);
  EXPECT_EQ(chart->GetLastRealBar().Date, D("20030609"));
  EXPECT_EQ(chart->GetLastRealBar().Close, chart->GetClose(5));
  chart->SetLastClose(200);
  EXPECT_EQ(chart->GetLastRealBar().High, 200);
  chart->RemoveProvisionalBar();
  EXPECT_EQ(chart->GetRealBarCount(), 5);
  EXPECT_EQ(chart->GetTotalBarCount(), 10);
  EXPECT_EQ(chart->GetMaxHigh(), 200);  // the removed bar lives on as the first future bar

  // A reload (auto update, training) brings the file's bars back and the what-if bar goes with
  // them: a later what-if bar is a new one, and removing it keeps the file's last bar.
  for (bool withCount : {false, true}) {
    SCOPED_TRACE(withCount);
    ASSERT_TRUE(chart->AddProvisionalBar());
    ASSERT_TRUE(withCount ? chart->ReloadWithCount(5) : chart->Reload());
    EXPECT_FALSE(chart->ProvisionalBar);
    ASSERT_EQ(chart->GetRealBarCount(), 5);
    EXPECT_TRUE(chart->AddProvisionalBar());
    EXPECT_EQ(chart->GetRealBarCount(), 6);
    chart->RemoveProvisionalBar();
    EXPECT_EQ(chart->GetRealBarCount(), 5);
    EXPECT_EQ(chart->GetLastRealBar().Date, D("20030606"));
  }

  TBar replacement;
  replacement.Number = 99;
  replacement.Close = 7;
  chart->ReplaceLastBar(replacement);
  EXPECT_EQ(chart->GetLastRealBar().Number, 5);
  EXPECT_EQ(chart->GetLastRealBar().Close, 7);

  int32_t prev = 0, next = 0;
  EXPECT_FALSE(chart->GetSwingAtBar(1, 3, prev, next));
  EXPECT_EQ(prev, -1);
  EXPECT_EQ(chart->GetPivotBarNoFromEnd(1, 1), -1);
}

TEST_F(ChartTest, IntradayTextsAndNetChange) {
  std::vector<DayBar> bars;
  for (const char* day : {"20010104", "20010105"})
    for (const char* t : {"0930", "0935", "0940"}) bars.push_back({day, t, 10, 11, 9, 10, 1});
  bars[2].close = 12;  // the previous day's last close
  bars[5].close = 15;
  WriteTxt(data, "ES", bars);
  bool ok = false;
  auto chart = Open(AddChartRow(data, "ES", 'I'), Options(), ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(chart->GetPeriodicity(), 'I');
  EXPECT_EQ(chart->GetIntervalCaption(), "5");
  EXPECT_FLOAT_EQ(chart->GetNetChange(6), 3.0f);  // third bar of the day: 15 - 12
  EXPECT_FLOAT_EQ(chart->GetNetChange(3), 2.0f);  // first day: against bar 1
  EXPECT_FLOAT_EQ(chart->GetNetChange(0), 0.0f);  // clamped to bar 1 against itself
  EXPECT_EQ(chart->DateToIntradayText(D("20010105") + 9.5 / 24), "5Ja9:30");
  EXPECT_EQ(chart->DateToText(D("20010105") + 9.5 / 24), "5Ja9:30");
  EXPECT_EQ(chart->GetBarDateTimeText(4), "1/5/2001 9:30");
  EXPECT_EQ(chart->DateToLongText(D("20010105") + 9.5 / 24), "5-Jan-01 Fri 9:30");
}

TEST_F(ChartTest, DailyTextUnderEnglishNames) {
  const auto chart = TChart::CreateFromBar(D("20010105"), 1, 2, 0.5, 1.5, 10, 0);
  EXPECT_EQ(chart->DateToText(D("20010105")), "5Jan01");
  EXPECT_EQ(chart->GetRealBarCount(), 2);
  EXPECT_EQ(chart->GetTotalBarCount(), 4);
  EXPECT_EQ(chart->GetBar(3).Date, D("20010105"));  // no periodicity: future bars keep the date
  EXPECT_EQ(MonthCode(2), "Fb");
  EXPECT_EQ(MonthCode(13), "");
  struct Case {
    int code;
    float tick;
  };
  for (const Case c : {Case{0, 1}, Case{3, 0.001f}, Case{-5, 1 / 32.0f}, Case{-24, 0.0005f},
                       Case{100, 100}, Case{15, 1}})
    EXPECT_EQ(TickSizeOfFormat(c.code), c.tick) << c.code;
}

TEST_F(ChartTest, FailuresAndSpreads) {
  bool ok = true;
  auto missingRow = Open(4242, Options(), ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(missingRow->BarList);

  WriteTxt(data, "GONE", Weekdays("20030602", 5));
  const int gone = AddChartRow(data, "GONE", 'D');
  std::filesystem::remove(data + "/GONE.txt");
  auto vanished = Open(gone, Options(), ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(vanished->GetTotalBarCount(), 0);

  WriteTxt(data, "EMPTY", {});
  auto empty = Open(AddChartRow(data, "EMPTY", 'D'), Options(), ok);
  EXPECT_FALSE(ok);

  WriteTxt(data, "A", Weekdays("20030602", 10));
  WriteTxt(data, "B", Weekdays("20030604", 10));
  TBarListOptions spread = Options();
  spread.Spread.IsSpread = true;
  spread.Spread.Dir = data;
  spread.Spread.File = "B";
  spread.Spread.Vendor = "TXT";
  spread.Spread.Operation = '/';
  auto ratio = Open(AddChartRow(data, "A", 'D'), spread, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ratio->GetRealBarCount(), 8);  // the common dates
  EXPECT_EQ(ratio->GetPriceFormat(), 3);
  EXPECT_FLOAT_EQ(ratio->GetClose(1), 102.0f / 100.0f);

  spread.Spread.File = "MISSING";
  auto broken = Open(AddChartRow(data, "A", 'D'), spread, ok);
  EXPECT_FALSE(ok);  // a second series that fails fails the whole load
  EXPECT_EQ(broken->GetRealBarCount(), 0);

  // Weekly and monthly bars from a daily row.
  TBarListOptions weekly = Options();
  weekly.RequestedPeriodicity = 'W';
  auto weeks = Open(AddChartRow(data, "A", 'D'), weekly, ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(weeks->GetRealBarCount(), 2);
  EXPECT_EQ(weeks->GetPeriodicity(), 'W');
  EXPECT_EQ(vx::DayOfWeek(weeks->GetBar(3).Date), 6);  // future weeks on Fridays
}

TEST_F(ChartTest, DemoRootChartLoads) {
  const std::string source = VX_SOURCE_TREE;
  std::filesystem::copy(source + "/demo/SP500.txt", data + "/SP500.txt");
  std::filesystem::copy(source + "/demo/SP500.inf", data + "/SP500.inf");
  bool ok = false;
  auto chart = Open(AddChartRow(data, "SP500", 'D'), Options(), ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(chart->GetRealBarCount(), 5105);
  EXPECT_EQ(chart->GetTotalBarCount(), 5405);
  EXPECT_EQ(chart->GetDateText(1), "3Jan00");
  EXPECT_EQ(chart->GetDateText(5105), "17Apr20");
  EXPECT_EQ(chart->GetDateText(5106), "20Apr20");  // the next Monday
}

}  // namespace vx

namespace vx {

// A reload that cannot read the file (away while its vendor writes it anew, emptied) leaves the
// chart as it was, what-if bar and all, and says why in its result; the file back, it reads.
TEST_F(ChartTest, AReloadThatFailsLeavesTheBarsAsTheyWere) {
  WriteTxt(data, "AWAY", Weekdays("20030602", 8));
  const int no = AddChartRow(data, "AWAY", 'D');
  bool ok = false;
  auto chart = Open(no, Options(), ok);
  ASSERT_TRUE(ok);
  chart->AppendBar(1, 2, 0.5, 1.5, 10, 0, D("20030612"));
  ASSERT_TRUE(chart->AddProvisionalBar());
  const int real = chart->GetRealBarCount(), total = chart->GetTotalBarCount();
  const TBar last = chart->GetLastRealBar();
  const std::string file = data + "/AWAY.txt";
  for (const bool away : {true, false}) {
    if (away)
      std::filesystem::rename(file, file + ".writing");
    else
      std::ofstream(file, std::ios::trunc) << "";
    EXPECT_FALSE(chart->Reload()) << away;
    EXPECT_LT(chart->BarList->LoadResult, away ? 0 : 1) << away;
    EXPECT_EQ(chart->GetRealBarCount(), real) << away;
    EXPECT_EQ(chart->GetTotalBarCount(), total) << away;
    EXPECT_EQ(chart->GetLastRealBar().Date, last.Date) << away;
    EXPECT_TRUE(chart->ProvisionalBar) << away;
    if (away) std::filesystem::rename(file + ".writing", file);
  }
  WriteTxt(data, "AWAY", Weekdays("20030602", 8));
  EXPECT_TRUE(chart->Reload());
  EXPECT_EQ(chart->GetRealBarCount(), 8);
  EXPECT_FALSE(chart->ProvisionalBar);
}

// A chart's bars saved and put back whole after a read that cut them: every bar, the future ones
// and what the load learnt (the time template, the interval, the file's days of the last week),
// the bars a feed added and the what-if mark; a bar added then is dated as before the cut.
TEST_F(ChartTest, SavedBarsArePutBackWhole) {
  std::vector<DayBar> minutes;
  for (int t = 9 * 60 + 35; t <= 10 * 60 + 30; t += 5) {
    char hhmm[8];
    std::snprintf(hhmm, sizeof hhmm, "%02d%02d", t / 60, t % 60);
    minutes.push_back({"20030611", hhmm, 10, 11, 9, 10, 1});
  }
  WriteTxt(data, "MINUTES", minutes);
  WriteTxt(data, "DAYS", Weekdays("20030602", 8));
  TBarListOptions weekly = Options();
  weekly.RequestedPeriodicity = 'W';
  struct Case {
    const char* Name;
    int ChartNo;
    TBarListOptions Options;
    double Added;  // a date after the file's last bar
  } cases[] = {
      {"minutes", AddChartRow(data, "MINUTES", 'I'), Options(),
       D("20030611") + (10 * 60 + 35) / 1440.0},
      {"weeks of days", AddChartRow(data, "DAYS", 'D'), weekly, D("20030616")},
  };
  auto bars = [](const TChart& c) {
    std::vector<std::vector<double>> all;
    for (int i = 1; i <= c.GetTotalBarCount(); ++i) {
      const TBar& b = c.GetBar(i);
      all.push_back({b.Date, b.Open, b.High, b.Low, b.Close, b.Volume, double(b.Number)});
    }
    return all;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    bool ok = false;
    auto chart = Open(c.ChartNo, c.Options, ok);
    ASSERT_TRUE(ok);
    chart->AppendBar(12, 13, 11, 12.5f, 7, 0, c.Added);
    ASSERT_TRUE(chart->AddProvisionalBar());
    const auto before = bars(*chart);
    const std::string interval = chart->GetIntervalCaption();
    const std::vector<TBar> lastBars = chart->BarList->LoadedLastBars;
    const float high = chart->GetMaxHigh(), low = chart->GetMinLow();

    TBarListState saved = chart->SaveBars();
    ASSERT_TRUE(chart->ReloadWithCount(2));  // the file's first two records
    ASSERT_LE(chart->GetRealBarCount(), 2);
    EXPECT_FALSE(chart->ProvisionalBar);
    chart->RestoreBars(std::move(saved));

    EXPECT_EQ(bars(*chart), before);
    EXPECT_TRUE(chart->ProvisionalBar);
    EXPECT_EQ(chart->GetIntervalCaption(), interval);
    EXPECT_EQ(chart->BarList->LoadedLastBars.size(), lastBars.size());
    EXPECT_EQ(chart->GetMaxHigh(), high);
    EXPECT_EQ(chart->GetMinLow(), low);
    // The chart goes on from there as one never cut does.
    auto uncut = Open(c.ChartNo, c.Options, ok);
    ASSERT_TRUE(ok);
    uncut->AppendBar(12, 13, 11, 12.5f, 7, 0, c.Added);
    ASSERT_TRUE(uncut->AddProvisionalBar());
    for (TChart* t : {chart.get(), uncut.get()}) {
      t->RemoveProvisionalBar();
      t->AppendCopyOfLastBar();
    }
    EXPECT_EQ(bars(*chart), bars(*uncut));
  }
}

// A chart built of the file's days keeps the days of its last week or month as the file gave
// them, and knows its weeks or months for its own, not the file's (a file of weeks or months has
// its own, a read that fails keeps what the chart had); a chart of minutes keeps the interval of
// its file whatever bars are added.
TEST_F(ChartTest, TheFilesOwnBarsOfTheLastBarAndTheIntervalItGives) {
  WriteTxt(data, "DAYS", Weekdays("20030602", 8));  // to Wednesday 11-Jun-2003
  const int days = AddChartRow(data, "DAYS", 'D');
  TBarListOptions weekly = Options();
  weekly.RequestedPeriodicity = 'W';
  bool ok = false;
  auto chart = Open(days, weekly, ok);
  ASSERT_TRUE(ok);
  std::vector<std::string> lastWeek;
  for (const TBar& b : chart->BarList->LoadedLastBars) lastWeek.push_back(Ymd(b.Date));
  EXPECT_EQ(lastWeek, (std::vector<std::string>{"20030609", "20030610", "20030611"}));
  EXPECT_TRUE(chart->BarList->BuiltOfDays);
  std::filesystem::rename(data + "/DAYS.txt", data + "/DAYS.txt.writing");
  EXPECT_FALSE(chart->Reload());
  EXPECT_TRUE(chart->BarList->BuiltOfDays);
  std::filesystem::rename(data + "/DAYS.txt.writing", data + "/DAYS.txt");
  auto plain = Open(days, Options(), ok);
  ASSERT_TRUE(ok);
  EXPECT_FALSE(plain->BarList->BuiltOfDays);

  // Weeks dated by their Mondays and months by their first days, asked for as weeks or months.
  for (const char* period : {"W", "M"}) {
    std::vector<DayBar> own;
    for (const char* date : period[0] == 'W'
                                ? std::vector<const char*>{"20030526", "20030602", "20030609"}
                                : std::vector<const char*>{"20030401", "20030501", "20030601"})
      own.push_back({date, "", 10, 11, 9, 10, 1});
    WriteTxt(data, "OWN", own);
    TBarListOptions asked = Options();
    asked.RequestedPeriodicity = period[0];
    auto periods = Open(AddChartRow(data, "OWN", 'D'), asked, ok);
    ASSERT_TRUE(ok) << period;
    EXPECT_EQ(periods->GetPeriodicity(), period[0]) << period;
    EXPECT_EQ(periods->GetRealBarCount(), 3) << period;
    EXPECT_FALSE(periods->BarList->BuiltOfDays) << period;
    EXPECT_EQ(periods->BarList->LoadedLastBars.size(), 1u) << period;
  }

  std::vector<DayBar> minutes;
  for (int t = 9 * 60 + 35; t <= 10 * 60 + 30; t += 5)
    minutes.push_back({"20030611", std::to_string(t / 60 * 100 + t % 60), 10, 11, 9, 10, 1});
  for (DayBar& b : minutes)
    if (b.time.size() < 4) b.time = "0" + b.time;
  WriteTxt(data, "MINUTES", minutes);
  const int intraday = AddChartRow(data, "MINUTES", 'I');
  auto fives = Open(intraday, Options(), ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(fives->GetIntervalCaption(), "5");
  fives->AppendBar(10, 11, 9, 10, 1, 0, D("20030611") + (10 * 60 + 32) / 1440.0);
  EXPECT_EQ(fives->GetIntervalCaption(), "5");
  EXPECT_EQ(fives->BarList->LoadedLastBars.size(), 1u);
}

}  // namespace vx
