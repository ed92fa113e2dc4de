#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/tests/ChartFixtures.h"
#include "core/chart/Charts.h"
#include "platform/datetime/VxDateTime.h"
#include "core/dates/HolidayList.h"

namespace vx {

using namespace charttest;

namespace {
double D(const char* yyyymmdd) { return *vx::FromYyyymmdd(yyyymmdd); }
std::string Ymd(double date) { return std::to_string(vx::ToYyyymmdd(date)); }
std::string HhMm(double date) {
  int h, m, s, ms;
  vx::DecodeTime(date, h, m, s, ms);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
  return buf;
}

std::unique_ptr<TBar> Bar(double date, float close, float volume = 0, float oi = 0) {
  auto b = std::make_unique<TBar>();
  b->Date = date;
  b->Open = close - 1;
  b->High = close + 1;
  b->Low = close - 2;
  b->Close = close;
  b->Volume = volume;
  b->OpenInterest = oi;
  return b;
}

struct HolidayGuard {
  explicit HolidayGuard(std::vector<std::string> lines) {
    vx::HolidayList().SetLines(std::move(lines));
  }
  ~HolidayGuard() { vx::HolidayList().SetLines({}); }
};
}  // namespace

TEST(Compression, Weeks) {
  TBarList list;
  // Mon..Fri, then Mon..Wed; volume 1 each, open interest by day.
  const char* days[] = {"20030602", "20030603", "20030604", "20030605",
                        "20030606", "20030609", "20030610", "20030611"};
  float oi = 10;
  for (const char* d : days) list.AddBar(Bar(D(d), 100, 1, oi++));
  list.CompressWeekly();
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(Ymd(list.GetBar(1).Date), "20030606");
  EXPECT_EQ(Ymd(list.GetBar(2).Date), "20030611");
  EXPECT_EQ(list.GetBar(2).Volume, 3);
  EXPECT_EQ(list.GetBar(2).OpenInterest, 15);  // its Monday's
  EXPECT_EQ(list.GetBar(2).Number, 2);
  EXPECT_EQ(list.Periodicity, 'W');

  struct Case {
    std::vector<const char*> days;
    int weeks;
  };
  const Case cases[] = {
      {{"20030606", "20030607", "20030609"}, 2},  // Friday and Saturday one week, Monday the next
      {{"20030602", "20030610"}, 2},              // Monday, then Tuesday of the next week
      {{"20030604", "20030604"}, 2},              // a repeated weekday
  };
  for (const auto& c : cases) {
    TBarList l;
    for (const char* d : c.days) l.AddBar(Bar(D(d), 1));
    l.CompressWeekly();
    EXPECT_EQ(l.Count(), c.weeks) << c.days.front();
  }
}

TEST(Compression, Months) {
  struct Case {
    std::vector<const char*> days;
    int months;
  };
  const Case cases[] = {
      {{"20030130", "20030202"}, 2},
      {{"20030115", "20040115"}, 2},  // Januaries of two years never merge
      {{"20030102", "20030115", "20030131"}, 1},
  };
  for (const auto& c : cases) {
    TBarList l;
    for (const char* d : c.days) l.AddBar(Bar(D(d), 1));
    l.CompressMonthly();
    EXPECT_EQ(l.Count(), c.months) << c.days.front();
    EXPECT_EQ(l.Periodicity, 'M');
  }
}

TEST(FutureBars, DailyWeeklyMonthlyAnnual) {
  HolidayGuard holidays({"20030616"});
  TBarList daily;
  daily.SetPeriodicity('D', 2);
  for (const auto& b : Weekdays("20030526", 10)) {
    daily.AddBar(Bar(D(b.date.c_str()), b.close));
    daily.GetBar(daily.Count()).Number = daily.Count();
  }
  daily.RebuildVirtualBars();
  EXPECT_EQ(daily.RealCount, 10);
  EXPECT_EQ(daily.TotalCount, 20);
  EXPECT_EQ(Ymd(daily.GetBar(10).Date), "20030606");  // a Friday
  std::vector<std::string> future;
  for (int i = 11; i <= 20; ++i) future.push_back(Ymd(daily.GetBar(i).Date));
  EXPECT_EQ(future,
            (std::vector<std::string>{"20030609", "20030610", "20030611", "20030612", "20030613",
                                      "20030617", "20030618", "20030619", "20030620", "20030623"}));
  EXPECT_EQ(daily.GetBar(11).Number, 11);
  EXPECT_EQ(daily.GetBar(11).Close, daily.GetBar(10).Close);
  EXPECT_EQ(daily.GetBar(11).Volume, 0);

  TBarList weekly;
  weekly.SetPeriodicity('W', 2);
  weekly.AddBar(Bar(D("20030604"), 1));                           // a Wednesday
  EXPECT_EQ(Ymd(weekly.NextBarDate(D("20030604"))), "20030613");  // 7 days on, then Friday
  EXPECT_EQ(Ymd(weekly.NextBarDate(D("20030607"))), "20030614");  // a Saturday stays

  TBarList monthly;
  monthly.SetPeriodicity('M', 2);
  // May 2003 ends on a Saturday: the Friday before; with that Friday a holiday, the Thursday.
  EXPECT_EQ(Ymd(monthly.NextBarDate(D("20030430"))), "20030530");
  {
    HolidayGuard h({"20030530"});
    EXPECT_EQ(Ymd(monthly.NextBarDate(D("20030430"))), "20030529");
  }
  EXPECT_EQ(Ymd(monthly.NextBarDate(D("20031231"))), "20040130");  // December wraps
  monthly.SetPeriodicity('Q', 2);
  EXPECT_EQ(Ymd(monthly.NextBarDate(D("20030131"))), "20030430");

  TBarList annual;
  annual.SetPeriodicity('A', 2);
  EXPECT_EQ(Ymd(annual.NextBarDate(D("20030605"))), "20040605");
  EXPECT_EQ(Ymd(annual.NextBarDate(D("20040229"))), "20050228");
  annual.SetPeriodicity('X', 2);
  EXPECT_EQ(annual.NextBarDate(D("20030605")), D("20030605"));

  // A month whose weekdays are all holidays gives its last weekday.
  std::vector<std::string> all;
  for (int d = 1; d <= 30; ++d)
    all.push_back("200306" + std::string(d < 10 ? "0" : "") + std::to_string(d));
  HolidayGuard h(all);
  EXPECT_EQ(Ymd(LastTradingDayOfMonth(6, 2003)), "20030630");
}

// Weeks and months built from the file's days and the future ones after them are all dated by
// their last trading day: a holiday on a Friday or a month's last day, a week's last two days
// holidays, and a week of holidays only, which has no bar as the file's own days would give none.
TEST(FutureBars, WeeksAndMonthsFromDaysAreDatedByTheirLastTradingDay) {
  HolidayGuard holidays({"20200410", "20200521", "20200522", "20200529", "20200608", "20200609",
                         "20200610", "20200611", "20200612", "20200629", "20200630", "20200703"});
  struct Case {
    void (TBarList::*compress)();
    std::vector<std::string> own;     // the file's last two periods
    std::vector<std::string> future;  // the first future ones
  } cases[] = {
      {&TBarList::CompressWeekly,
       {"20200409", "20200417"},
       {"20200424", "20200501", "20200508", "20200515", "20200520", "20200528", "20200605",
        "20200619", "20200626", "20200702", "20200710"}},
      {&TBarList::CompressMonthly,
       {"20200331", "20200417"},
       {"20200528", "20200626", "20200731", "20200831"}},
  };
  for (const Case& c : cases) {
    TBarList list;
    list.SetPeriodicity('D', 2);
    for (double d = D("20200102"); d <= D("20200417"); d += 1)
      if (IsTradingDay(d)) list.AddBar(Bar(d, 100));
    (list.*c.compress)();
    list.RebuildVirtualBars();
    const int real = list.RealCount;
    ASSERT_GE(list.TotalCount, real + int(c.future.size()));
    std::vector<std::string> own, future;
    for (int n = real - 1; n <= real; ++n) own.push_back(Ymd(list.GetBar(n).Date));
    for (int n = 1; n <= int(c.future.size()); ++n)
      future.push_back(Ymd(list.GetBar(real + n).Date));
    EXPECT_EQ(own, c.own) << list.Periodicity;
    EXPECT_EQ(future, c.future) << list.Periodicity;
  }
}

TEST(FutureBars, IntradayTemplate) {
  TBarList list;
  list.SetPeriodicity('I', 2);
  // Thursday 09:30..16:00 and Friday 09:30..12:00 in five-minute bars.
  for (double day : {D("20030605"), D("20030606")})
    for (int m = 9 * 60 + 30; m <= (day == D("20030606") ? 12 * 60 : 16 * 60); m += 5)
      list.AddBar(Bar(day + m / 1440.0, 1));
  list.RebuildVirtualBars();
  ASSERT_TRUE(list.TimeTemplate);
  EXPECT_EQ(list.TimeTemplate->Count(), 79);
  EXPECT_EQ(HhMm(list.TimeTemplate->TimeAt(0)), "09:30");
  EXPECT_EQ(HhMm(list.TimeTemplate->TimeAt(1)), "09:35");
  EXPECT_EQ(HhMm(list.TimeTemplate->TimeAt(78)), "16:00");
  const int real = list.RealCount;
  EXPECT_EQ(Ymd(list.GetBar(real + 1).Date) + " " + HhMm(list.GetBar(real + 1).Date),
            "20030606 12:05");
  EXPECT_EQ(Ymd(list.GetBar(real + 48).Date) + " " + HhMm(list.GetBar(real + 48).Date),
            "20030606 16:00");
  EXPECT_EQ(Ymd(list.GetBar(real + 49).Date) + " " + HhMm(list.GetBar(real + 49).Date),
            "20030609 09:30");
  EXPECT_EQ(list.GetBarIntervalMinutes(), 5);
  int earliest, latest;
  list.GetTimeOfDayRange(earliest, latest);
  EXPECT_EQ(earliest, 9 * 60 + 30);
  EXPECT_EQ(latest, 16 * 60);

  // One intraday bar cannot learn a template: no future bars (a load of it fails).
  TBarList one;
  one.SetPeriodicity('I', 2);
  one.AddBar(Bar(D("20030605") + 0.4, 1));
  one.RebuildVirtualBars();
  EXPECT_FALSE(one.TimeTemplate);
  EXPECT_EQ(one.TotalCount, 1);

  // Several bars a minute: the step is one minute, and the loop ends.
  TBarList dense;
  dense.SetPeriodicity('I', 2);
  for (int s = 0; s < 20; ++s) dense.AddBar(Bar(D("20030605") + (600 * 60 + s * 10) / 86400.0, 1));
  dense.RebuildVirtualBars();
  ASSERT_TRUE(dense.TimeTemplate);
  EXPECT_LE(dense.TimeTemplate->Count(), 4);
}

namespace {
std::vector<std::string> TemplateTimes(const TVirBarTemplate& t) {
  std::vector<std::string> times;
  for (int i = 0; i < t.Count(); ++i) times.push_back(HhMm(t.TimeAt(i)));
  return times;
}
}  // namespace

TEST(FutureBars, TemplateStepDropsSeconds) {
  // Two days of bars 2:40 apart from 10:00: the gaps count as two minutes, so the template runs
  // 10:00, 10:02 (10:02:40 without its seconds), then two-minute steps up to the last bar's 10:08.
  TBarList list;
  list.SetPeriodicity('I', 2);
  for (double day : {D("20030605"), D("20030606")})
    for (int s : {0, 160, 320, 480}) list.AddBar(Bar(day + (10 * 3600 + s) / 86400.0, 1));
  list.RebuildVirtualBars();
  ASSERT_TRUE(list.TimeTemplate);
  EXPECT_EQ(TemplateTimes(*list.TimeTemplate),
            (std::vector<std::string>{"10:00", "10:02", "10:04", "10:06", "10:08"}));
}

TEST(FutureBars, TickVendorTemplateStopsEarly) {
  // Bars at 09:30, 09:33, then every five minutes 09:38 .. 15:58, and 16:00, on two days: first
  // 09:30, second 09:33, step 5, last 16:00.
  struct Case {
    bool tick, barsPerDay;
    int perDay;
    int count;
    std::string last2;
  };
  const Case cases[] = {
      {false, false, 0, 80, "15:58"},  // every step up to the last time
      {true, false, 0, 79, "15:53"},   // stops when less than a step is left before 16:00
      {true, true, 5, 5, "09:43"},     // stops at BarsPerDay - 1 times, then the last time
  };
  for (const auto& c : cases) {
    TBarList list;
    list.SetPeriodicity('I', 2);
    list.IsTickVendor = c.tick;
    list.Options.TickBars.IsBarsPerDay = c.barsPerDay;
    list.Options.TickBars.BarsPerDay = c.perDay;
    for (double day : {D("20030605"), D("20030606")}) {
      std::vector<int> minutes{9 * 60 + 30, 9 * 60 + 33};
      for (int m = 9 * 60 + 38; m <= 15 * 60 + 58; m += 5) minutes.push_back(m);
      minutes.push_back(16 * 60);
      for (int m : minutes) list.AddBar(Bar(day + m / 1440.0, 1));
    }
    list.RebuildVirtualBars();
    ASSERT_TRUE(list.TimeTemplate);
    const auto times = TemplateTimes(*list.TimeTemplate);
    EXPECT_EQ(int(times.size()), c.count) << c.tick << c.barsPerDay;
    EXPECT_EQ(times.back(), "16:00");
    EXPECT_EQ(times[times.size() - 2], c.last2) << c.tick << c.barsPerDay;
  }
}

TEST(BarList, SpreadPrices) {
  EXPECT_EQ(CombineSpreadPrice('/', 10, 0, 1, 1, 1), 0.0f);
  EXPECT_EQ(CombineSpreadPrice('/', 10, 4, 2, 1, 1), 5.0f);
  EXPECT_EQ(CombineSpreadPrice('-', 10, 4, 1, 2, 3), 8.0f);
  EXPECT_EQ(CombineSpreadPrice('*', 10, 4, 1, 1, 1), 40.0f);
  EXPECT_EQ(CombineSpreadPrice('+', 10, 4, 1, 1, 1), 14.0f);
  EXPECT_EQ(CombineSpreadPrice('?', 10, 4, 3, 1, 1), 30.0f);

  TBarList main, second;
  main.Options.Spread.Operation = '-';
  for (const char* d : {"20030602", "20030603", "20030604", "20030605", "20030606"})
    main.AddBar(Bar(D(d), 10));
  for (const char* d : {"20030603", "20030605", "20030606", "20030609"})
    second.AddBar(Bar(D(d), 4));
  main.CombineSpread(second);
  ASSERT_EQ(main.Count(), 3);  // 2 June before the second series, 4 June missing in it
  EXPECT_EQ(Ymd(main.GetBar(2).Date), "20030605");
  EXPECT_EQ(main.GetBar(3).Number, 3);
  EXPECT_EQ(main.GetBar(1).Close, 6.0f);
  EXPECT_EQ(main.GetBar(1).Volume, 0.0f);
  EXPECT_LE(main.GetBar(1).Low, main.GetBar(1).High);

  TBarList empty;
  int32_t e, l;
  empty.GetTimeOfDayRange(e, l);
  EXPECT_EQ(e, 10000);
  EXPECT_EQ(l, -10);
  EXPECT_EQ(empty.GetBarIntervalMinutes(), 360);
  EXPECT_THROW(empty.GetBar(1), std::out_of_range);
}

TEST(BarList, AppendTurnsFutureBarsReal) {
  TBarList list;
  list.SetPeriodicity('D', 2);
  for (const auto& b : Weekdays("20030602", 5)) list.AddBar(Bar(D(b.date.c_str()), b.close));
  list.RebuildVirtualBars();
  const double firstFuture = list.GetBar(6).Date;
  list.AppendBar(1, 300, 0.5, 2, 10, 0, firstFuture);
  EXPECT_EQ(list.RealCount, 6);
  EXPECT_EQ(list.TotalCount, 11);  // still five future bars
  EXPECT_EQ(list.GetBar(6).High, 300);
  EXPECT_EQ(list.MaxHigh, 300);
  EXPECT_EQ(list.MinLow, 0.5);
}

}  // namespace vx

namespace vx {

// A bar appended after a gap (days the feed missed, a holiday it does not know) makes the future
// bars again from it: each the next day, week or month after the one before.
TEST(BarList, AppendAfterAGapMakesTheFutureBarsAgain) {
  const struct {
    char Periodicity;
    const char* Appended;
    std::vector<const char*> Next;  // the first future bars after it
  } cases[] = {
      {'D', "20030616", {"20030617", "20030618", "20030619"}},
      {'W', "20030627", {"20030704", "20030711", "20030718"}},
      {'D', "20030606", {"20030609", "20030610", "20030611"}},  // the first future bar itself
  };
  for (const auto& c : cases) {
    TBarList list;
    list.SetPeriodicity(c.Periodicity, 2);
    for (const auto& b : Weekdays("20030602", 4)) list.AddBar(Bar(D(b.date.c_str()), b.close));
    list.RebuildVirtualBars();
    list.AppendBar(1, 2, 0.5, 1.5, 10, 0, D(c.Appended));
    ASSERT_EQ(list.RealCount, 5) << c.Appended;
    EXPECT_EQ(Ymd(list.GetBar(5).Date), c.Appended);
    for (size_t i = 0; i < c.Next.size(); ++i)
      EXPECT_EQ(Ymd(list.GetBar(6 + int(i)).Date), c.Next[i]) << c.Appended << " " << i;
    for (int i = 6; i <= list.Count(); ++i)
      ASSERT_GT(list.GetBar(i).Date, list.GetBar(i - 1).Date) << c.Appended << " " << i;
    EXPECT_EQ(list.TotalCount, list.Count());
  }
}

}  // namespace vx
