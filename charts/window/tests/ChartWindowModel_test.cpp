// The chart window's rules as tables: pane layout, caption, first view, last-bar panel, when
// updates may run, the feed, the message of a failed read, auto-update retries, mouse modes,
// panning and tick-bar settings.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <vector>

#include "charts/window/ChartMouse.h"
#include "charts/window/ChartWindowRules.h"
#include "charts/window/DataFileReadFailure.h"
#include "charts/window/GenTickSettings.h"
#include "charts/window/PaneLayout.h"
#include "core/tests/TestRoot.h"
#include "marketdata/prices/AbsentPrices.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {

using namespace vx;

namespace {

TEST(PaneLayout, ColumnsRightOfThePaneInTheirOrder) {
  struct Case {
    const char* name;
    TPaneLayoutInput in;
    TPaneRect pane, time, prz, cpp, axis;
  } cases[] = {
      // 640 x 500, axis 60, top panel, both study columns: w = 640 - 60 - 20 - 30, h = 500 - 36.
      {"all", {640, 500, true, 18, 60, false, 0, true, true},
       {0, 18, 530, 464}, {0, 482, 530, 18}, {530, 18, 20, 464}, {550, 18, 30, 464},
       {580, 18, 60, 464}},
      // Hidden columns take no room; the axis follows the pane.
      {"bare", {640, 500, false, 18, 60, false, 0, false, false},
       {0, 0, 580, 482}, {0, 482, 580, 18}, {580, 0, 20, 482}, {580, 0, 30, 482},
       {580, 0, 60, 482}},
      // The label column comes first; PRZ and CPP after it.
      {"labels", {700, 400, true, 18, 50, true, 40, false, true},
       {0, 18, 580, 364}, {0, 382, 580, 18}, {620, 18, 20, 364}, {620, 18, 30, 364},
       {650, 18, 50, 364}},
  };
  for (const Case& c : cases) {
    const TPaneLayout l = ArrangePanes(c.in);
    EXPECT_EQ(l.Pane, c.pane) << c.name;
    EXPECT_EQ(l.TimeAxis, c.time) << c.name;
    EXPECT_EQ(l.Prz, c.prz) << c.name;
    EXPECT_EQ(l.Cpp, c.cpp) << c.name;
    EXPECT_EQ(l.PriceAxis, c.axis) << c.name;
  }
  // Indicator panes at the bottom lower the price pane; the time axis stays right below it.
  const TPaneLayout l = ArrangePanes({640, 500, true, 18, 60, false, 0, false, false},
                                     [](int h, int w, int client) {
                                       EXPECT_EQ(h, 464);
                                       EXPECT_EQ(w, 580);
                                       EXPECT_EQ(client, 500);
                                       return 120;
                                     });
  EXPECT_EQ(l.Pane, (TPaneRect{0, 18, 580, 344}));
  EXPECT_EQ(l.TimeAxis, (TPaneRect{0, 362, 580, 18}));
}

TEST(ChartWindowRules, Caption) {
  struct Case {
    TCaptionFacts f;
    const char* want;
  } cases[] = {
      {{"S&P 500", false, false, 0, false, 'D'}, "S&P 500-D"},
      {{"S&P 500", false, false, 0, false, 'W'}, "S&P 500-W"},
      {{"ES", true, true, 10, false, 'I'}, "ES (10 bpd)"},
      {{"ES", true, false, 5, false, 'I'}, "ES (5 min)"},
      {{"ESM4", false, false, 0, true, 'I'}, "ESM4"},  // live: no suffix
  };
  for (const Case& c : cases) EXPECT_EQ(ChartCaption(c.f), c.want);
}

TEST(ChartWindowRules, FirstViewAndLastBarPanel) {
  EXPECT_EQ(FirstOfLastBars(1000, 263), 737);  // 737..1000: 264 bars
  EXPECT_EQ(FirstOfLastBars(100, 263), 1);
  EXPECT_EQ(FirstOfLastBars(264, 263), 1);
  EXPECT_EQ(FirstOfLastBars(265, 263), 2);

  for (const char* red : {"-1.25", "-0`12", "  -3"}) EXPECT_TRUE(LastBarChangeIsRed(red)) << red;
  for (const char* green : {"1.25", "0.00", "+2", ""}) EXPECT_FALSE(LastBarChangeIsRed(green));
  EXPECT_EQ(LastBarLabelLefts({100, 40, 40, 35}), (std::vector<int>{3, 113, 163, 213}));
}

TEST(ChartWindowRules, UpdatesAllowed) {
  using K = TActiveFormKind;
  struct Case {
    TUpdateFacts f;
    bool allowed;
  } cases[] = {
      {{false, K::Other, true, true, true}, true},  // not the active chart window: always
      {{true, K::MainWindow, false, false, false}, true},
      {{true, K::ChartWindow, false, false, false}, true},
      {{true, K::AlertSetup, false, false, false}, true},
      {{true, K::Other, false, false, false}, false},  // a dialog in front
      {{true, K::MainWindow, true, false, false}, false},  // cross-hair
      {{true, K::MainWindow, false, true, false}, false},  // drawing tool
      {{true, K::ChartWindow, false, false, true}, false},  // zoom tool
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(UpdatesAllowed(cases[i].f), cases[i].allowed) << "row " << i;
}

TEST(ChartWindowRules, FeedBars) {
  using A = TFeedAction;
  struct Case {
    const char* name;
    TFeedFacts f;
    A want;
    float lastClose = 5;  // the chart's last bar's
  } cases[] = {
      {"empty key", {"ES", "", 10, 100, 101, 5, -1}, A::NotThisChart},
      {"blank key", {"ES", "    ", 10, 100, 101, 5, -1}, A::NotThisChart},
      {"other chart", {"NQ", "ES", 10, 100, 101, 5, -1}, A::NotThisChart},
      {"name in any case", {"es mini", "ES", 10, 100, 101, 5, -1}, A::Append},
      {"padded key", {"ESM4", "ES  ", 10, 100, 101, 5, -1}, A::Append},
      {"no bars", {"ES", "ES", 0, 0, 101, 5, -1}, A::NotThisChart},
      {"older", {"ES", "ES", 10, 100, 99.5, 5, -1}, A::Older},
      {"same bar, new close", {"ES", "ES", 10, 100, 100, 5, 4.75f}, A::SetClose},
      {"same bar, same close", {"ES", "ES", 10, 100, 100, 5, 5}, A::Unchanged},
      // The feed's last close was another bar's, or a read of the file replaced it.
      {"the feed's last close, not the bar's",
       {"ES", "ES", 10, 100, 100, 5, 5},
       A::SetClose,
       4.75f},
  };
  for (Case c : cases) {
    c.f.ChartInterval = c.f.BarInterval = "D";
    c.f.LastClose = c.lastClose;
    EXPECT_EQ(FeedBarAction(c.f), c.want) << c.name;
  }
  EXPECT_FALSE(FeedAnswer(A::NotThisChart));
  EXPECT_FALSE(FeedAnswer(A::Older));
  EXPECT_TRUE(FeedAnswer(A::Unchanged));
}

// A feed bar dated far after the chart's last bar would stand at its end for good and turn every
// real bar after it away: it is refused, as an older one is, and the refusal names both dates.
TEST(ChartWindowRules, FeedBarsOutsideTheChartsDatesAreRefusedWithTheReason) {
  using A = TFeedAction;
  const double first = EncodeDate(2000, 1, 3), last = EncodeDate(2020, 4, 17);
  auto facts = [&](double date) {
    TFeedFacts f{"SP500", "SP500", 5000, last, date, 2900, -1};
    f.FirstDate = first;
    f.ChartInterval = f.BarInterval = "D";
    return f;
  };
  struct Case {
    const char* Name;
    double Date;
    A Want;
    std::string Refusal;
  } cases[] = {
      {"the next day", EncodeDate(2020, 4, 20), A::Append, ""},
      {"a year on", last + 366, A::Append, ""},
      {"more than a year on", last + 367, A::TooLate,
       "its date 4/19/2021 is more than a year after the chart's last bar (4/17/2020)"},
      {"the last day of the calendar", EncodeDate(9999, 12, 31), A::TooLate,
       "its date 12/31/9999 is more than a year after the chart's last bar (4/17/2020)"},
      {"an intraday time far on", EncodeDate(2030, 1, 2) + 0.5, A::TooLate,
       "its date 1/2/2030 12:00 is more than a year after the chart's last bar (4/17/2020)"},
      {"older", EncodeDate(2020, 4, 16), A::Older,
       "its date 4/16/2020 is before the chart's last bar (4/17/2020); the feed adds bars after "
       "it, and a bar of its date sets its close"},
      {"before the first bar", EncodeDate(1999, 12, 31), A::Older,
       "its date 12/31/1999 is before the chart's first bar (1/3/2000)"},
      {"the last bar's own date", last, A::SetClose, ""},
  };
  for (const Case& c : cases) {
    const TFeedFacts f = facts(c.Date);
    const A action = FeedBarAction(f);
    EXPECT_EQ(action, c.Want) << c.Name;
    EXPECT_EQ(FeedRefusal(f, action), c.Refusal) << c.Name;
    EXPECT_EQ(FeedAnswer(action), c.Refusal.empty()) << c.Name;
  }
}

// A minute bar goes on an intraday chart only at one of its steps: a bar between two would make
// the chart one of other minutes, and every bar at its own steps a bar off the new ones.
TEST(ChartWindowRules, MinuteBarsOffTheChartsStepsAreRefusedWithTheReason) {
  using A = TFeedAction;
  const double fri = EncodeDate(2020, 4, 17), mon = EncodeDate(2020, 4, 20);
  std::vector<int> fiveMinutes;  // 9:35 to 15:55
  for (int t = 9 * 60 + 35; t <= 15 * 60 + 55; t += 5) fiveMinutes.push_back(t);
  std::vector<int> hours;  // 10:30 to 15:30, and the close at 16:00
  for (int t = 10 * 60 + 30; t <= 15 * 60 + 30; t += 60) hours.push_back(t);
  hours.push_back(16 * 60);
  // Seven minutes in sessions from 18:00 over midnight to 16:59: 18:00 to 23:57, then 00:04 to
  // 16:59 (a day of 1440 minutes is no whole number of sevens).
  std::vector<int> overnight;
  for (int t = 18 * 60; t < 1440; t += 7) overnight.push_back(t);
  for (int t = overnight.back() + 7 - 1440; t <= 16 * 60 + 59; t += 7) overnight.push_back(t);
  // Two sessions a day, each on steps from its own first bar: seven minutes from 08:45 to 15:10
  // and from 16:30 over midnight to 05:27 (16:30 is no whole number of sevens from 08:45), and
  // thirteen minutes from 08:45 to 15:02 and from 16:30 to 23:39.
  std::vector<int> twoSessions7, twoSessions13;
  for (int t = 8 * 60 + 45; t <= 15 * 60 + 10; t += 7) twoSessions7.push_back(t);
  for (int t = 16 * 60 + 30; t < 1440; t += 7) twoSessions7.push_back(t);
  for (int t = twoSessions7.back() + 7 - 1440; t <= 5 * 60 + 27; t += 7) twoSessions7.push_back(t);
  std::sort(twoSessions7.begin(), twoSessions7.end());
  for (int t = 8 * 60 + 45; t <= 15 * 60 + 2; t += 13) twoSessions13.push_back(t);
  for (int t = 16 * 60 + 30; t <= 23 * 60 + 39; t += 13) twoSessions13.push_back(t);
  auto at = [](double day, int hh, int mm) { return day + (hh * 60 + mm) / 1440.0; };
  const struct {
    const char* Name;
    const char* Interval;
    const std::vector<int>& Times;
    double Date;
    A Want;
    std::string Refusal;
  } cases[] = {
      {"between two five-minute bars", "5", fiveMinutes, at(mon, 9, 32), A::OffStep,
       "its date 4/20/2020 09:32 falls between the chart's 5-minute bars (09:30 and 09:35)"},
      {"at a five-minute step", "5", fiveMinutes, at(mon, 9, 35), A::Append, ""},
      {"at a step before the session", "5", fiveMinutes, at(mon, 8, 0), A::Append, ""},
      {"a second off a step", "5", fiveMinutes, at(mon, 9, 40) + 1 / 86400.0, A::Append, ""},
      {"at the hour's bars", "60", hours, at(mon, 11, 30), A::Append, ""},
      {"at the close's own time", "60", hours, at(mon, 16, 0), A::Append, ""},
      {"between two hour bars", "60", hours, at(mon, 10, 45), A::OffStep,
       "its date 4/20/2020 10:45 falls between the chart's 60-minute bars (10:30 and 11:30)"},
      // The close is a bar of its own, no step of others: the hours stay at :30.
      {"at the hour after the close's minute", "60", hours, at(mon, 11, 0), A::OffStep,
       "its date 4/20/2020 11:00 falls between the chart's 60-minute bars (10:30 and 11:30)"},
      {"a quarter past a bar", "60", hours, at(mon, 11, 45), A::OffStep,
       "its date 4/20/2020 11:45 falls between the chart's 60-minute bars (11:30 and 12:30)"},
      {"at the first bar's time", "60", hours, at(mon, 10, 30), A::Append, ""},
      {"between the last hour and the close", "60", hours, at(mon, 15, 45), A::OffStep,
       "its date 4/20/2020 15:45 falls between the chart's 60-minute bars (15:30 and 16:00)"},
      {"between the close and the next hour", "60", hours, at(mon, 16, 15), A::OffStep,
       "its date 4/20/2020 16:15 falls between the chart's 60-minute bars (16:00 and 16:30)"},
      {"an hour after the session", "60", hours, at(mon, 16, 30), A::Append, ""},
      {"an hour before the session", "60", hours, at(mon, 9, 30), A::Append, ""},
      {"at the hour before the session", "60", hours, at(mon, 10, 0), A::OffStep,
       "its date 4/20/2020 10:00 falls between the chart's 60-minute bars (09:30 and 10:30)"},
      {"after midnight, before the day's first step", "60", hours, at(mon, 0, 10), A::OffStep,
       "its date 4/20/2020 00:10 falls between the chart's 60-minute bars (23:30 and 00:30)"},
      {"before midnight, after the day's last step", "60", hours, at(mon, 23, 45), A::OffStep,
       "its date 4/20/2020 23:45 falls between the chart's 60-minute bars (23:30 and 00:30)"},
      {"the last bar's own time", "5", fiveMinutes, at(fri, 15, 52), A::SetClose, ""},
      // The steps of a session over midnight run from its first bar, not from the earliest
      // time of day its bars have (00:04).
      {"at an overnight session's first bar", "7", overnight, at(mon, 18, 0), A::Append, ""},
      {"two minutes into an overnight session", "7", overnight, at(mon, 18, 2), A::OffStep,
       "its date 4/20/2020 18:02 falls between the chart's 7-minute bars (18:00 and 18:07)"},
      {"three minutes into an overnight session", "7", overnight, at(mon, 18, 3), A::OffStep,
       "its date 4/20/2020 18:03 falls between the chart's 7-minute bars (18:00 and 18:07)"},
      {"at an overnight session's second bar", "7", overnight, at(mon, 18, 7), A::Append, ""},
      {"at an overnight session's last bar before midnight", "7", overnight, at(mon, 23, 57),
       A::Append, ""},
      {"across midnight in an overnight session", "7", overnight, at(mon, 23, 59), A::OffStep,
       "its date 4/20/2020 23:59 falls between the chart's 7-minute bars (23:57 and 00:04)"},
      {"at an overnight session's first bar after midnight", "7", overnight, at(mon, 0, 4),
       A::Append, ""},
      {"at an overnight session's last bar", "7", overnight, at(mon, 16, 59), A::Append, ""},
      {"between an overnight session and the next", "7", overnight, at(mon, 17, 58), A::OffStep,
       "its date 4/20/2020 17:58 falls between the chart's 7-minute bars (17:55 and 18:00)"},
      // The night session's steps run from 16:30, not on from the day session's 08:45.
      {"at a night session's first bar", "7", twoSessions7, at(mon, 16, 30), A::Append, ""},
      {"two minutes into a night session", "7", twoSessions7, at(mon, 16, 32), A::OffStep,
       "its date 4/20/2020 16:32 falls between the chart's 7-minute bars (16:30 and 16:37)"},
      {"at the day session's step in a night session", "7", twoSessions7, at(mon, 16, 34),
       A::OffStep,
       "its date 4/20/2020 16:34 falls between the chart's 7-minute bars (16:30 and 16:37)"},
      {"at a night session's second bar", "7", twoSessions7, at(mon, 16, 37), A::Append, ""},
      {"at a night session's bar after midnight", "7", twoSessions7, at(mon, 0, 5), A::Append, ""},
      {"at a day session's bar", "7", twoSessions7, at(mon, 12, 1), A::Append, ""},
      {"after a day session's last bar", "7", twoSessions7, at(mon, 15, 12), A::OffStep,
       "its date 4/20/2020 15:12 falls between the chart's 7-minute bars (15:10 and 15:17)"},
      {"at a day session's step after its last bar", "7", twoSessions7, at(mon, 15, 17), A::Append,
       ""},
      {"before a day session, on the night's steps", "7", twoSessions7, at(mon, 8, 44), A::OffStep,
       "its date 4/20/2020 08:44 falls between the chart's 7-minute bars (08:43 and 08:45)"},
      {"at the night's step before a day session", "7", twoSessions7, at(mon, 8, 43), A::Append,
       ""},
      {"three minutes into a second session", "13", twoSessions13, at(mon, 16, 33), A::OffStep,
       "its date 4/20/2020 16:33 falls between the chart's 13-minute bars (16:30 and 16:43)"},
      {"at a second session's second bar", "13", twoSessions13, at(mon, 16, 43), A::Append, ""},
      {"at a first session's bar", "13", twoSessions13, at(mon, 9, 50), A::Append, ""},
      {"after a second session, before midnight", "13", twoSessions13, at(mon, 23, 59), A::OffStep,
       "its date 4/20/2020 23:59 falls between the chart's 13-minute bars (23:52 and 00:05)"},
  };
  for (const auto& c : cases) {
    TFeedFacts f{"ES5", "ES5", 234, at(fri, 15, 52), c.Date, 5061, -1};
    f.FirstDate = EncodeDate(2020, 4, 15);
    f.ChartInterval = f.BarInterval = c.Interval;
    f.DayTimes = c.Times;
    const A action = FeedBarAction(f);
    EXPECT_EQ(action, c.Want) << c.Name;
    EXPECT_EQ(FeedRefusal(f, action), c.Refusal) << c.Name;
    EXPECT_EQ(FeedAnswer(action), c.Refusal.empty()) << c.Name;
  }
}

// Over every minute of a day, on charts of intervals that divide the day and that do not, with a
// close off their interval, a second bar off it, a session over midnight, two sessions a day: a
// bar is taken exactly at the times of day the chart's bars have and at a whole number of
// intervals from the first bar of a session, and a bar refused names the nearest of these before
// and after it (of the day before or after when the day has none on that side).
TEST(ChartWindowRules, TheStepsOfAnIntradayChartOverEveryMinuteOfTheDay) {
  auto every = [](int from, int to, int step) {
    std::vector<int> times;
    for (int t = from; t <= to; t += step) times.push_back(t);
    return times;
  };
  auto plus = [](std::vector<int> times, const std::vector<int>& more) {
    times.insert(times.end(), more.begin(), more.end());
    std::sort(times.begin(), times.end());
    return times;
  };
  // Minutes From to To (past 1440: on into the next day) on steps from Anchor.
  struct Grid {
    int From, To, Anchor;
  };
  auto allDay = [](int anchor) { return std::vector<Grid>{{0, 1440, anchor}}; };
  const struct {
    const char* Name;
    int Step;
    std::vector<int> Times;  // as a chart's file gives them
    // Where each session's steps run, from its first bar to the next session's: within the day
    // when no session runs over midnight (the first back to midnight, the last on to it), else
    // on across midnight.
    std::vector<Grid> Grids;
  } charts[] = {
      {"five minutes", 5, every(9 * 60 + 35, 15 * 60 + 55, 5), allDay(9 * 60 + 35)},
      {"hours at :30 and a 16:00 close", 60, plus(every(10 * 60 + 30, 15 * 60 + 30, 60), {960}),
       allDay(10 * 60 + 30)},
      // A bar at 09:30 and then five minutes from 09:38: a session of its own before them.
      {"a second bar off the five minutes", 5,
       plus(every(9 * 60 + 38, 15 * 60 + 58, 5), {9 * 60 + 30, 16 * 60}),
       {{0, 9 * 60 + 38, 9 * 60 + 30}, {9 * 60 + 38, 1440, 9 * 60 + 38}}},
      {"seven minutes, no divisor of the day", 7, plus(every(9 * 60 + 30, 15 * 60 + 55, 7), {960}),
       allDay(9 * 60 + 30)},
      {"half hours over midnight, a 16:15 close", 30,
       plus(every(0, 16 * 60, 30), {16 * 60 + 15, 18 * 60, 18 * 60 + 30, 23 * 60 + 30}),
       {{18 * 60, 23 * 60 + 30, 18 * 60}, {23 * 60 + 30, 1440 + 18 * 60, 23 * 60 + 30}}},
      {"one minute", 1, every(9 * 60 + 30, 16 * 60, 1), allDay(9 * 60 + 30)},
      {"a day of minutes", 1440, {16 * 60}, allDay(16 * 60)},
      {"more minutes than a day", 2000, {9 * 60 + 30, 16 * 60}, allDay(9 * 60 + 30)},
      {"the longest interval a record can name", INT_MAX, {9 * 60 + 30, 16 * 60},
       allDay(9 * 60 + 30)},
      {"seven minutes, sessions from 18:00 over midnight to 16:59", 7,
       plus(every(18 * 60, 23 * 60 + 57, 7), every(4, 16 * 60 + 59, 7)),
       {{18 * 60, 1440 + 18 * 60, 18 * 60}}},
      {"twenty-five minutes, sessions from 17:00 over midnight, a 16:00 close", 25,
       plus(plus(every(17 * 60, 23 * 60 + 40, 25), every(5, 15 * 60 + 55, 25)), {16 * 60}),
       {{17 * 60, 1440 + 17 * 60, 17 * 60}}},
      {"seven minutes, a day session and a night session over midnight", 7,
       plus(plus(every(8 * 60 + 45, 15 * 60 + 10, 7), every(16 * 60 + 30, 23 * 60 + 58, 7)),
            every(5, 5 * 60 + 27, 7)),
       {{8 * 60 + 45, 16 * 60 + 30, 8 * 60 + 45},
        {16 * 60 + 30, 1440 + 8 * 60 + 45, 16 * 60 + 30}}},
      {"thirteen minutes, two sessions within the day", 13,
       plus(every(8 * 60 + 45, 15 * 60 + 2, 13), every(16 * 60 + 30, 23 * 60 + 39, 13)),
       {{0, 16 * 60 + 30, 8 * 60 + 45}, {16 * 60 + 30, 1440, 16 * 60 + 30}}},
  };
  const double fri = EncodeDate(2020, 4, 17), mon = EncodeDate(2020, 4, 20);
  for (const auto& c : charts) {
    SCOPED_TRACE(c.Name);
    // The steps by their definition, looked up minute by minute.
    std::vector<bool> step(1440, false);
    for (int t : c.Times) step[std::size_t(t)] = true;
    for (const Grid& g : c.Grids)
      for (long long m = g.From; m < g.To; ++m)
        if ((m - g.Anchor) % c.Step == 0) step[std::size_t(m % 1440)] = true;
    auto isStep = [&](int m) { return step[std::size_t((m % 1440 + 1440) % 1440)]; };
    auto hhmm = [](int m) {
      m = (m % 1440 + 1440) % 1440;
      char text[8];
      std::snprintf(text, sizeof text, "%02d:%02d", m / 60, m % 60);
      return std::string(text);
    };
    for (int m = 0; m < 1440; ++m) {
      TFeedFacts f{"ES", "ES", 500, fri + 0.6, mon + m / 1440.0, 5061, -1};
      f.FirstDate = EncodeDate(2020, 1, 2);
      f.ChartInterval = f.BarInterval = std::to_string(c.Step);
      f.DayTimes = c.Times;
      const TFeedAction action = FeedBarAction(f);
      ASSERT_EQ(action, isStep(m) ? TFeedAction::Append : TFeedAction::OffStep) << hhmm(m);
      if (action == TFeedAction::Append) continue;
      int before = m, after = m + 1;
      while (!isStep(before)) --before;
      while (!isStep(after)) ++after;
      const std::string want = "(" + hhmm(before) + " and " + hhmm(after) + ")";
      const std::string why = FeedRefusal(f, action);
      ASSERT_EQ(why.substr(why.size() - want.size()), want) << why;
    }
  }
}

TEST(ChartWindowRules, IntervalsAsRecordsAndChartsWriteThem) {
  using K = TBarIntervalKind;
  const struct {
    const char* Text;
    TBarInterval Want;
  } cases[] = {
      {"D", {K::Daily}},
      {"DAILY", {K::Daily}},
      {"Daily", {K::Daily}},
      {" d ", {K::Daily}},
      {"W", {K::Weekly}},
      {"WEEKLY", {K::Weekly}},
      {"M", {K::Monthly}},
      {"Monthly", {K::Monthly}},
      {"5", {K::Minutes, 5}},
      {"60", {K::Minutes, 60}},
      {"1440", {K::Minutes, 1440}},
      {"", {}},
      {"0", {}},
      {"-5", {}},
      {"5M", {}},
      {"5 MIN", {}},
      {"I", {}},
      {"Q", {}},
      {"DAY", {}},
      {"99999999999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadBarInterval(c.Text), c.Want) << '"' << c.Text << '"';
}

// A bar goes to the charts of its own interval; a day goes into the bar of its week or month on
// a chart of weeks or months, or starts the next one; every other chart leaves it.
TEST(ChartWindowRules, FeedBarsGoToChartsOfTheirIntervalAndDaysIntoTheirWeekOrMonth) {
  using A = TFeedAction;
  const double fri17 = EncodeDate(2020, 4, 17), mon20 = EncodeDate(2020, 4, 20),
               tue21 = EncodeDate(2020, 4, 21), thu30 = EncodeDate(2020, 4, 30),
               fri1 = EncodeDate(2020, 5, 1), tue28 = EncodeDate(2020, 4, 28);
  const double wed1 = EncodeDate(2020, 4, 1), wed22 = EncodeDate(2020, 4, 22),
               fri24 = EncodeDate(2020, 4, 24), mon27 = EncodeDate(2020, 4, 27),
               tue31Mar = EncodeDate(2020, 3, 31);
  const double minute = 1.0 / 1440;
  const struct {
    const char* Name;
    const char* Chart;  // the chart's interval caption
    double Last;        // its last bar's date
    const char* Bar;    // the record's interval
    double Date;
    A Want;
    std::string Refusal;
    // Of a file that writes its weeks or months itself: the date it gives the last one, and the
    // days the feed put into it since.
    std::optional<double> FileLast = {};
    std::vector<double> Fed = {};
  } cases[] = {
      {"a day to a daily chart", "D", fri17, "D", mon20, A::Append, ""},
      {"a day written out", "D", fri17, "DAILY", mon20, A::Append, ""},
      {"a day to a live daily chart", "Daily", fri17, "D", mon20, A::Append, ""},
      {"a day's new close", "D", mon20, "D", mon20, A::SetClose, ""},
      {"a day of the next week", "W", fri17, "D", mon20, A::Append, ""},
      {"a day of the same week", "W", mon20, "D", tue21, A::Fold, ""},
      {"to a live weekly chart", "Weekly", mon20, "DAILY", tue21, A::Fold, ""},
      {"a later weekday a week on", "W", mon20, "D", tue28, A::Append, ""},
      {"the week's last day again", "W", tue21, "D", tue21, A::SetClose, ""},
      {"a day before the week's last", "W", tue21, "D", mon20, A::Older,
       "its date 4/20/2020 is before the chart's last bar (4/21/2020); the feed adds bars after "
       "it, and a bar of its date sets its close"},
      {"a week to a weekly chart", "W", fri17, "W", EncodeDate(2020, 4, 24), A::Append, ""},
      // A bar of the last bar's week or month is that bar's newest state, never a second bar.
      {"a week's bar of the last bar's week", "W", tue28, "W", tue28 + 1, A::SetClose, ""},
      {"dated before the last in its week", "W", tue28, "W", tue28 - 1, A::SetClose, ""},
      {"a week's bar of an earlier week", "W", tue28, "W", EncodeDate(2020, 4, 24), A::Older,
       "its date 4/24/2020 is before the chart's last bar (4/28/2020); the feed adds bars after "
       "it, and a bar of its date sets its close"},
      {"a month's bar of the last bar's month", "M", fri17, "M", thu30, A::SetClose, ""},
      {"a month's bar of the next month", "M", thu30, "M", fri1, A::Append, ""},
      // A day is a day whatever time of it a record carries.
      {"a timed bar of the last day", "D", mon20, "D", mon20 + 16.0 / 24, A::SetClose, ""},
      {"the day again after its timed bar", "D", mon20 + 16.0 / 24, "D", mon20, A::SetClose, ""},
      {"a timed bar of the day before", "D", mon20, "D", fri17 + 0.7, A::Older,
       "its date 4/17/2020 16:48 is before the chart's last bar (4/20/2020); the feed adds bars "
       "after it, and a bar of its date sets its close"},
      {"a timed day of the week's last day", "W", tue21, "D", tue21 + 0.5, A::SetClose, ""},
      {"minutes keep their times", "5", fri17 + 0.5, "5", fri17 + 0.5 - 5 * minute, A::Older,
       "its date 4/17/2020 11:55 is before the chart's last bar (4/17/2020 12:00); the feed adds "
       "bars after it, and a bar of its date sets its close"},
      {"a day of the same month", "M", fri17, "D", thu30, A::Fold, ""},
      {"a day of the next month", "M", thu30, "D", fri1, A::Append, ""},
      // A file's own week or month is dated by whichever of its days the vendor chooses: a day
      // of it goes into it, whether before or after that date, or that date itself.
      {"a day of a month dated by its first day", "M", wed1, "D", mon20, A::Fold, "", wed1},
      {"the day that dates a month dated by its first day", "M", wed1, "D", wed1, A::Fold, "",
       wed1},
      {"a day of a month dated by its last day", "M", thu30, "D", mon20, A::Fold, "", thu30},
      {"the first day of a month dated by its last day", "M", thu30, "D", wed1, A::Fold, "", thu30},
      {"the day that dates a month dated by its last day", "M", thu30, "D", thu30, A::Fold, "",
       thu30},
      {"a timed bar of the day that dates a month", "M", thu30, "D", thu30 + 0.5, A::Fold, "",
       thu30},
      {"a day of a week dated by its Friday", "W", fri24, "D", wed22, A::Fold, "", fri24},
      {"the Friday that dates its week", "W", fri24, "D", fri24, A::Fold, "", fri24},
      {"the Monday of a week dated by its Friday", "W", fri24, "D", mon20, A::Fold, "", fri24},
      {"a day of a week dated by its Monday", "W", mon20, "D", wed22, A::Fold, "", mon20},
      {"the Monday that dates its week", "W", mon20, "D", mon20, A::Fold, "", mon20},
      {"a day of the week after one dated by its Friday", "W", fri24, "D", mon27, A::Append, "",
       fri24},
      {"a day of the month after one dated by its last day", "M", tue31Mar, "D", mon20, A::Append,
       "", tue31Mar},
      {"a day of the week before one dated by its Friday", "W", fri24, "D", fri17, A::Older,
       "its date 4/17/2020 is before the chart's last bar (4/24/2020); the feed adds bars after "
       "it, and a bar of its date sets its close",
       fri24},
      {"a day of the month before one dated by its last day", "M", thu30, "D", tue31Mar, A::Older,
       "its date 3/31/2020 is before the chart's last bar (4/30/2020); the feed adds bars after "
       "it, and a bar of its date sets its close",
       thu30},
      // The days the feed gave go in whatever their order; one it gave already sets the close
      // when it is the latest it gave, as on a chart of days, and is older than it else.
      {"a day after the feed's day in a month dated by its last day", "M", mon20, "D", tue21,
       A::Fold, "", thu30, {mon20}},
      {"a day before the feed's day in a month dated by its last day", "M", tue21, "D", mon20,
       A::Fold, "", thu30, {tue21}},
      {"a day before the feed's day in a week dated by its Friday", "W", wed22, "D", tue21,
       A::Fold, "", fri24, {wed22}},
      {"the dating day after the feed's later day", "W", wed22, "D", mon20, A::Fold, "", mon20,
       {wed22}},
      {"the dating day after the feed's earlier day", "W", wed22, "D", fri24, A::Fold, "", fri24,
       {wed22}},
      {"the feed's latest day again", "W", fri24, "D", fri24, A::SetClose, "", fri24,
       {wed22, fri24}},
      {"the feed's latest day again, after an earlier one came", "W", fri24, "D", fri24,
       A::SetClose, "", fri24, {fri24, wed22}},
      {"an earlier day the feed gave again", "W", fri24, "D", wed22, A::Older,
       "its date 4/22/2020 is before the chart's last bar (4/24/2020); the feed adds bars after "
       "it, and a bar of its date sets its close",
       fri24, {wed22, fri24}},
      {"a day of a week the feed began", "W", mon27, "D", tue28, A::Fold, "", fri24, {mon27}},
      {"a day before the one that began the feed's week", "W", tue28, "D", mon27, A::Fold, "",
       fri24, {tue28}},
      {"a week's bar of a week dated by its Friday", "W", fri24, "W", wed22, A::SetClose, "",
       fri24},
      {"a week to a monthly chart", "M", fri17, "W", EncodeDate(2020, 4, 24), A::NotThisChart, ""},
      {"a day to a weekly chart", "D", fri17, "W", EncodeDate(2020, 4, 24), A::NotThisChart, ""},
      {"a day to an intraday chart", "5", fri17 + 0.5, "D", mon20, A::NotThisChart, ""},
      {"5 minutes to a daily chart", "D", fri17, "5", mon20 + 0.4, A::NotThisChart, ""},
      {"5 minutes to a 15-minute chart", "15", fri17 + 0.5, "5", fri17 + 0.5 + 5 * minute,
       A::NotThisChart, ""},
      {"5 minutes to a 5-minute chart", "5", fri17 + 0.5, "5", fri17 + 0.5 + 5 * minute, A::Append,
       ""},
      {"a day to a quarterly chart", "Q", fri17, "D", mon20, A::NotThisChart, ""},
      {"no interval", "D", fri17, "", mon20, A::UnreadInterval,
       "it names no interval (D, Daily, W, Weekly, M, Monthly or a number of minutes)"},
      {"an interval of no form", "D", fri17, "5X", mon20, A::UnreadInterval,
       "its interval \"5X\" is none of D, Daily, W, Weekly, M, Monthly or a number of minutes"},
  };
  for (const auto& c : cases) {
    TFeedFacts f{"S&P 500", "S&P 500", 5000, c.Last, c.Date, 2810, -1, EncodeDate(2000, 1, 3)};
    f.ChartInterval = c.Chart;
    f.BarInterval = c.Bar;
    f.FileLastDate = c.FileLast;
    f.FedDays = c.Fed;
    const A action = FeedBarAction(f);
    EXPECT_EQ(action, c.Want) << c.Name;
    EXPECT_EQ(FeedRefusal(f, action), c.Refusal) << c.Name;
    EXPECT_EQ(FeedAnswer(action), c.Refusal.empty() && c.Want != A::NotThisChart) << c.Name;
  }
  // A record of another key is no chart's, whatever its interval.
  TFeedFacts other{"S&P 500", "NQ", 5000, fri17, mon20, 2810, -1};
  other.ChartInterval = "D";
  other.BarInterval = "5X";
  EXPECT_EQ(FeedBarAction(other), A::NotThisChart);
}

// A live chart's bars are its source's records. A feed bar stands after them (Append) and the
// feed goes on with its own bar as on any chart; a bar of the period of the source's own last bar
// leaves that bar as the source gives it, where a chart of a file takes its close or its day.
TEST(ChartWindowRules, ALiveChartsSourceBarsStandAsTheSourceGivesThem) {
  using A = TFeedAction;
  const double fri17 = EncodeDate(2020, 4, 17), mon20 = EncodeDate(2020, 4, 20),
               tue21 = EncodeDate(2020, 4, 21), thu30 = EncodeDate(2020, 4, 30),
               fri1 = EncodeDate(2020, 5, 1);
  const double m1410 = fri17 + (14 * 60 + 10) / 1440.0, m1415 = m1410 + 5 / 1440.0;
  const std::vector<int> fiveMinutes{14 * 60 + 5, 14 * 60 + 10};
  const struct {
    const char* Name;
    const char* Chart;
    double Last;
    bool FeedLast;  // the chart's last bar is the feed's, after the source's
    const char* Bar;
    double Date;
    float Close;
    A File, Live;  // on a chart of a file; on a live chart
  } cases[] = {
      {"the next minute bar", "5", m1410, false, "5", m1415, 10, A::Append, A::Append},
      {"the source's last minute bar", "5", m1410, false, "5", m1410, 10, A::SetClose,
       A::SourceHolds},
      {"its close again", "5", m1410, false, "5", m1410, 5, A::Unchanged, A::SourceHolds},
      {"the feed's own minute bar", "5", m1415, true, "5", m1415, 10, A::SetClose, A::SetClose},
      {"the feed's own bar, its close again", "5", m1415, true, "5", m1415, 5, A::Unchanged,
       A::Unchanged},
      {"before the source's last bar", "5", m1410, false, "5", m1410 - 5 / 1440.0, 10, A::Older,
       A::Older},
      {"before the feed's bar", "5", m1415, true, "5", m1410, 10, A::Older, A::Older},
      {"the next day", "Daily", fri17, false, "D", mon20, 10, A::Append, A::Append},
      {"the source's last day", "Daily", mon20, false, "D", mon20, 10, A::SetClose, A::SourceHolds},
      {"a day of the source's last week", "Weekly", mon20, false, "D", tue21, 10, A::Fold,
       A::SourceHolds},
      {"a day of the feed's week", "Weekly", mon20, true, "D", tue21, 10, A::Fold, A::Fold},
      {"a day of the next week", "Weekly", fri17, false, "D", mon20, 10, A::Append, A::Append},
      {"the source's week as a week", "Weekly", mon20, false, "W", tue21, 10, A::SetClose,
       A::SourceHolds},
      {"a day of the source's last month", "Monthly", mon20, false, "D", thu30, 10, A::Fold,
       A::SourceHolds},
      {"a day of the next month", "Monthly", thu30, false, "D", fri1, 10, A::Append, A::Append},
      {"another interval", "5", m1410, false, "D", mon20, 10, A::NotThisChart, A::NotThisChart},
  };
  for (const auto& c : cases) {
    TFeedFacts f{"ES-5 min", "ES", 100, c.Last, c.Date, c.Close, 5, EncodeDate(2020, 1, 2)};
    f.LastClose = 5;
    f.ChartInterval = c.Chart;
    f.BarInterval = c.Bar;
    f.DayTimes = fiveMinutes;
    EXPECT_EQ(FeedBarAction(f), c.File) << c.Name << ", a file's chart";
    f.SourceBars = c.FeedLast ? f.RealBars - 1 : f.RealBars;
    const A live = FeedBarAction(f);
    EXPECT_EQ(live, c.Live) << c.Name << ", a live chart";
    EXPECT_FALSE(IsFeedChange(live) && !c.FeedLast && live != A::Append) << c.Name;
    EXPECT_EQ(FeedAnswer(live), FeedAnswer(c.File)) << c.Name;
    EXPECT_EQ(FeedRefusal(f, live), FeedRefusal(f, c.File)) << c.Name;
  }
}

// A spread, ratio or product carries its first series' name, so a bar keyed by that name would
// match it; yet the bar is of one series, and on the chart of two it would stand as a price of
// another scale. No bar goes to such a chart, whatever it would do to a chart of one series, and
// the user is told no refusal: the bar is none of its.
TEST(ChartWindowRules, AChartOfTwoSeriesTakesNoBarOfOne) {
  using A = TFeedAction;
  const double fri17 = EncodeDate(2020, 4, 17), mon20 = EncodeDate(2020, 4, 20);
  const std::vector<int> fiveMinutes{9 * 60 + 35, 9 * 60 + 40, 9 * 60 + 45};
  const struct {
    const char* Name;
    const char* Chart;  // the chart's interval caption
    double Last;
    const char* Bar;  // the record's interval
    double Date;
    float Close, LastTickClose;
    A OneSeries;  // what a chart of one series does with it
  } cases[] = {
      {"the next day", "D", fri17, "D", mon20, 2900, -1, A::Append},
      {"a new close of the last day", "D", fri17, "D", fri17, 2900, -1, A::SetClose},
      {"the close the last day has", "D", fri17, "D", fri17, 5, 5, A::Unchanged},
      {"a day of the last bar's week", "W", mon20, "D", mon20 + 1, 2900, -1, A::Fold},
      {"a week's bar", "W", fri17, "W", fri17 + 7, 2900, -1, A::Append},
      {"a month's bar", "M", fri17, "M", fri17 + 13, 2900, -1, A::SetClose},
      {"an older day", "D", fri17, "D", fri17 - 1, 2900, -1, A::Older},
      {"a day far ahead", "D", fri17, "D", fri17 + 400, 2900, -1, A::TooLate},
      {"no interval", "D", fri17, "", mon20, 2900, -1, A::UnreadInterval},
      {"five minutes off the steps", "5", mon20 + 0.5, "5", mon20 + 0.5 + 2.0 / 1440, 2900, -1,
       A::OffStep},
      {"five minutes at a step", "5", mon20 + 0.5, "5", mon20 + 0.5 + 5.0 / 1440, 2900, -1,
       A::Append},
  };
  for (const auto& c : cases) {
    TFeedFacts f{"S&P 500", "S&P 500", 260, c.Last, c.Date, c.Close, c.LastTickClose,
                 EncodeDate(2019, 4, 22)};
    f.ChartInterval = c.Chart;
    f.BarInterval = c.Bar;
    f.LastClose = 5;
    if (std::string(c.Chart) == "5") f.DayTimes = fiveMinutes;
    EXPECT_EQ(FeedBarAction(f), c.OneSeries) << c.Name << ", one series";
    f.TwoSeries = true;
    const A action = FeedBarAction(f);
    EXPECT_EQ(action, A::NotThisChart) << c.Name;
    EXPECT_FALSE(FeedAnswer(action)) << c.Name;
    EXPECT_EQ(FeedRefusal(f, action), "") << c.Name;
  }
}

// After a read of the data file a kept bar gives way only to a later bar of the file, or to the
// file's own bar of its day, week or month written after the bar came: a bar of the file's last
// day, week or month as the file held it then stays to set that bar's close again. A bar older
// than the file's last bar already when it came is named, as it would have been refused then.
TEST(ChartWindowRules, KeptFeedBarsGiveWayOnlyToALaterBarOfTheFile) {
  const double thu9 = EncodeDate(2020, 4, 9), thu16 = EncodeDate(2020, 4, 16),
               fri17 = EncodeDate(2020, 4, 17), mon20 = EncodeDate(2020, 4, 20),
               tue21 = EncodeDate(2020, 4, 21);
  const double mon13 = EncodeDate(2020, 4, 13), fri24 = EncodeDate(2020, 4, 24),
               tue31Mar = EncodeDate(2020, 3, 31), wed1 = EncodeDate(2020, 4, 1),
               thu30 = EncodeDate(2020, 4, 30);
  auto bar = [](double date, float close) {
    TBar b;
    b.Date = date;
    b.Close = close;
    return b;
  };
  auto dates = [](const std::vector<TKeptFeedBar>& k) {
    std::vector<double> d;
    for (const TKeptFeedBar& b : k) d.push_back(b.Bar.Date);
    return d;
  };
  // The file's end: its last bar of the chart, made of these bars of the file (the bar alone
  // when none are given).
  auto end = [](TBar last, std::vector<TBar> bars = {}) {
    if (bars.empty()) bars.push_back(last);
    return TFileEnd{last, bars};
  };
  // The end of a file that writes the chart's weeks or months itself.
  auto periods = [](TBar last) { return TFileEnd{last, {last}, true}; };
  const std::optional<TFileEnd> unstamped;
  const struct {
    const char* Name;
    const char* Chart;
    TFileEnd File;
    const char* Interval;
    std::vector<double> Kept;
    std::optional<TFileEnd> Then;  // the file's end when they came
    std::vector<double> Left;
    std::string Told = "";
  } cases[] = {
      {"the file ends before them",
       "D",
       end(bar(fri17, 359)),
       "D",
       {fri17, mon20, tue21},
       unstamped,
       {fri17, mon20, tue21}},
      {"the file gained a day",
       "D",
       end(bar(mon20, 360)),
       "D",
       {fri17, mon20, tue21},
       unstamped,
       {mon20, tue21}},
      {"the file gained both",
       "D",
       end(bar(tue21, 361)),
       "D",
       {fri17, mon20, tue21},
       unstamped,
       {tue21}},
      {"a timed bar of the file's last day",
       "D",
       end(bar(mon20, 360)),
       "D",
       {mon20 + 0.5},
       unstamped,
       {mon20 + 0.5}},
      {"days of the file's last week",
       "W",
       end(bar(mon20, 360)),
       "D",
       {mon20, tue21},
       unstamped,
       {mon20, tue21}},
      {"a week's bar of the file's week",
       "W",
       end(bar(tue21, 361)),
       "W",
       {mon20},
       unstamped,
       {mon20}},
      {"a month's bar of the file's month",
       "M",
       end(bar(tue21, 361)),
       "M",
       {fri17},
       unstamped,
       {fri17}},
      {"the file's last day unchanged since",
       "D",
       end(bar(fri17, 359)),
       "D",
       {fri17, mon20},
       end(bar(fri17, 359)),
       {fri17, mon20}},
      {"the file's last day rewritten since",
       "D",
       end(bar(fri17, 2810)),
       "D",
       {fri17, mon20},
       end(bar(fri17, 359)),
       {mon20}},
      {"the file gained the feed's day since",
       "D",
       end(bar(mon20, 2810)),
       "D",
       {fri17, mon20, tue21},
       end(bar(fri17, 359)),
       {tue21}},
      {"the file's week gained a day since",
       "W",
       end(bar(tue21, 2810)),
       "D",
       {mon20, tue21},
       end(bar(mon20, 360)),
       {}},
      {"the file's week unchanged since",
       "W",
       end(bar(tue21, 2810)),
       "W",
       {mon20},
       end(bar(tue21, 2810)),
       {mon20}},
      {"older than the file's last bar when it came",
       "D",
       end(bar(fri17, 359)),
       "D",
       {thu9, fri17},
       end(bar(fri17, 359)),
       {fri17},
       "its date 4/9/2020 is before the chart's last bar (4/17/2020); the feed adds bars after "
       "it, and a bar of its date sets its close"},
      {"older only since the bar came",
       "D",
       end(bar(tue21, 361)),
       "D",
       {mon20},
       end(bar(fri17, 359)),
       {}},
      {"a day of the file's week it never wrote, after a day it gained",
       "W",
       end(bar(mon20, 2823), {bar(mon20, 2823)}),
       "D",
       {mon20, tue21},
       end(bar(fri17, 359), {bar(thu16, 358), bar(fri17, 359)}),
       {tue21}},
      {"a day of the file's month it never wrote, after a day it gained",
       "M",
       end(bar(mon20, 2823), {bar(thu16, 358), bar(fri17, 359), bar(mon20, 2823)}),
       "D",
       {mon20, tue21},
       end(bar(fri17, 359), {bar(thu16, 358), bar(fri17, 359)}),
       {tue21}},
      {"a day of the file's week unchanged since",
       "W",
       end(bar(tue21, 2810), {bar(mon20, 360), bar(tue21, 2810)}),
       "D",
       {tue21},
       end(bar(tue21, 2810), {bar(mon20, 360), bar(tue21, 2810)}),
       {tue21}},
      {"the file's last day taken away since",
       "D",
       end(bar(thu16, 358)),
       "D",
       {fri17},
       end(bar(fri17, 359)),
       {fri17}},
      {"the last day of the file's week taken away since",
       "W",
       end(bar(thu16, 358), {bar(thu16, 358)}),
       "D",
       {fri17},
       end(bar(fri17, 359), {bar(thu16, 358), bar(fri17, 359)}),
       {fri17}},
      // A file of weeks or months writes no days: its bar of a day's week or month is the
      // day's own, whichever day the vendor dates it by.
      {"a month dated by its first day, rewritten since",
       "M",
       periods(bar(wed1, 2736.56f)),
       "D",
       {mon20, tue21},
       periods(bar(wed1, 2700)),
       {}},
      {"a month dated by its first day, unchanged since",
       "M",
       periods(bar(wed1, 2700)),
       "D",
       {mon20, tue21},
       periods(bar(wed1, 2700)),
       {mon20, tue21}},
      {"a week dated by its Monday, written since",
       "W",
       periods(bar(mon20, 2736.56f)),
       "D",
       {mon20, tue21},
       periods(bar(mon13, 359)),
       {}},
      {"a week dated by its Monday, the week before unchanged",
       "W",
       periods(bar(mon13, 359)),
       "D",
       {mon20, tue21},
       periods(bar(mon13, 359)),
       {mon20, tue21}},
      {"a week dated by its Friday, written since",
       "W",
       periods(bar(fri24, 2736.56f)),
       "D",
       {mon20, tue21},
       periods(bar(fri17, 359)),
       {}},
      {"a week dated by its last day so far, written anew since",
       "W",
       periods(bar(mon20, 2736.56f)),
       "D",
       {mon20, tue21},
       periods(bar(mon20, 2700)),
       {}},
      {"a month dated by its last day, written since",
       "M",
       periods(bar(thu30, 2736.56f)),
       "D",
       {mon20, tue21},
       periods(bar(tue31Mar, 359)),
       {}},
      {"a month dated by its last day, unchanged since",
       "M",
       periods(bar(thu30, 2700)),
       "D",
       {mon20, tue21},
       periods(bar(thu30, 2700)),
       {mon20, tue21}},
      {"a month dated by its last day, rewritten since",
       "M",
       periods(bar(thu30, 2736.56f)),
       "D",
       {mon20, tue21},
       periods(bar(thu30, 2700)),
       {}},
      {"a week dated by its Friday, unchanged since",
       "W",
       periods(bar(fri24, 2700)),
       "D",
       {mon20, tue21},
       periods(bar(fri24, 2700)),
       {mon20, tue21}},
      {"a week's bar of a file of weeks, its week unchanged since",
       "W",
       periods(bar(mon20, 2700)),
       "W",
       {fri24},
       periods(bar(mon20, 2700)),
       {fri24}},
      {"the file's month taken away since",
       "M",
       periods(bar(tue31Mar, 359)),
       "D",
       {mon20, tue21},
       periods(bar(wed1, 2700)),
       {mon20, tue21}},
      // A file shorter than it was when the bar came wrote no bar anew.
      {"a week's bar, the file read short inside its week since",
       "W",
       end(bar(thu16, 358), {bar(mon13, 355), bar(thu16, 358)}),
       "W",
       {fri17},
       end(bar(fri17, 359), {bar(mon13, 355), bar(thu16, 358), bar(fri17, 359)}),
       {fri17}},
      {"a month's bar, the file read short inside its month since",
       "M",
       end(bar(thu16, 358)),
       "M",
       {fri17},
       end(bar(fri17, 359)),
       {fri17}},
  };
  for (const auto& c : cases) {
    TFeedFacts file{"SPX", "", 5000, c.File.Last.Date, 0, 0, -1, EncodeDate(2000, 1, 3)};
    file.ChartInterval = c.Chart;
    if (c.File.OwnPeriods) file.FileLastDate = c.File.Last.Date;
    TFeedFacts then = file;
    if (c.Then) then.LastDate = c.Then->Last.Date;
    if (c.Then && c.Then->OwnPeriods) then.FileLastDate = c.Then->Last.Date;
    std::vector<TKeptFeedBar> k;
    for (double d : c.Kept) {
      k.push_back({"SPX", c.Interval, bar(d, 2900), true});
      StampFileEnd(k.back(), then, c.Then);
    }
    const TFeedBarRefused told = DropFeedBarsTheFileHolds(k, file, c.File);
    EXPECT_EQ(dates(k), c.Left) << c.Name;
    EXPECT_EQ(told.Why, c.Told) << c.Name;
    EXPECT_EQ(told.Symbol, c.Told.empty() ? "" : "SPX") << c.Name;
  }
}

// A read that finds the data file shorter (its vendor caught part-way through writing it) leaves
// the kept bars it cannot take kept, to go on at the next read of the whole file. On the whole
// file a bar taken before goes when a bar of the feed before it ends the chart later, and a bar
// that waited and never went on is refused as it would have been when it came.
TEST(ChartWindowRules, KeptFeedBarsTheChartAsReadNowRefusesWaitForALaterRead) {
  using A = TFeedAction;
  const double fri17 = EncodeDate(2020, 4, 17), tue21 = EncodeDate(2020, 4, 21),
               feb25 = EncodeDate(2010, 2, 25), far = EncodeDate(2030, 1, 2),
               mar31 = EncodeDate(2020, 3, 31);
  std::vector<int> fiveMinutes;  // 9:35 to 15:55
  for (int t = 9 * 60 + 35; t <= 15 * 60 + 55; t += 5) fiveMinutes.push_back(t);
  std::vector<int> shifted;  // 9:32 to 15:57, as a part of the file may give them
  for (int t = 9 * 60 + 32; t <= 15 * 60 + 57; t += 5) shifted.push_back(t);
  const std::optional<TBar> none;
  auto at = [](double date) {
    TBar b;
    b.Date = date;
    return b;
  };
  const struct {
    const char* Name;
    const char* Chart;
    double Read;       // the file's last bar as read now
    double ChartLast;  // the chart's last bar, the bars of the feed before this one on it
    double Date;
    bool Applied;
    std::optional<TBar> FileLast;  // the file's last bar when the bar came
    A Action;
    bool Kept;
    std::vector<int> Times = {};
  } cases[] = {
      {"taken, a shorter file", "D", feb25, feb25, tue21, true, at(fri17), A::TooLate, true},
      {"taken, a shorter file of weeks", "W", feb25, feb25, tue21, true, at(fri17), A::TooLate,
       true},
      {"taken, a shorter file of months", "M", feb25, feb25, tue21, true, at(fri17), A::TooLate,
       true},
      {"taken, no file to look at", "D", feb25, feb25, tue21, true, none, A::TooLate, true},
      {"taken, the file whole again", "D", fri17, fri17, tue21, true, at(fri17), A::Append,
       false},
      {"taken, older than a bar of the feed on the whole file", "D", fri17, tue21 + 1, tue21,
       true, at(fri17), A::Older, false},
      {"taken, older than a bar of the feed on a shorter file", "M", mar31, tue21 + 1, tue21,
       true, at(fri17), A::Older, true},
      {"taken, off the steps of a part of the file", "5", fri17 + 0.5, fri17 + 0.5,
       fri17 + 0.5 + 5 / 1440.0, true, at(fri17 + 0.5), A::OffStep, true, shifted},
      {"waited, a shorter file", "D", feb25, feb25, tue21, false, at(fri17), A::TooLate, true},
      {"waited, far after the file when it came", "D", feb25, feb25, far, false, at(fri17),
       A::TooLate, false},
      {"waited, far after the whole file", "D", fri17, fri17, far, false, at(fri17), A::TooLate,
       false},
      {"waited, no file to look at", "D", feb25, feb25, tue21, false, none, A::TooLate, false},
      {"waited, older than a bar of the feed on the whole file", "D", fri17, tue21 + 1, tue21,
       false, at(fri17), A::Older, false},
      {"waited, older than a bar of the feed on a shorter file", "M", mar31, tue21 + 1, tue21,
       false, at(fri17), A::Older, true},
      {"waited, off the chart's steps", "5", fri17 + 0.5, fri17 + 0.5, fri17 + 0.5 + 2 / 1440.0,
       false, at(fri17 + 0.5), A::OffStep, false, fiveMinutes},
      {"waited, taken now", "D", fri17, fri17, tue21, false, at(fri17), A::Append, false},
  };
  for (const auto& c : cases) {
    TFeedFacts f{"SPX", "SPX", 5000, c.ChartLast, c.Date, 2900, -1, EncodeDate(2000, 1, 3)};
    f.ChartInterval = c.Chart;
    f.BarInterval = std::string(c.Chart) == "5" ? "5" : "D";
    f.DayTimes = c.Times;
    TKeptFeedBar k{"SPX", f.BarInterval, at(c.Date), c.Applied, c.FileLast};
    const A action = FeedBarAction(f);
    ASSERT_EQ(action, c.Action) << c.Name;
    EXPECT_EQ(KeptForALaterRead(k, f, action, TFileEnd{at(c.Read), {at(c.Read)}}), c.Kept)
        << c.Name;
  }
}

// A read that finds the file ending before its last bar when a kept bar came, and its bar of
// the kept bar's own day, week or month otherwise than then, holds the kept bar back: the file
// wrote nothing anew, it is shorter (caught part-way through a rewrite, or cut back).
TEST(ChartWindowRules, AShorterFileHoldsBackTheKeptBarsOfItsChangedLastBar) {
  const double mon13 = EncodeDate(2020, 4, 13), thu16 = EncodeDate(2020, 4, 16),
               fri17 = EncodeDate(2020, 4, 17), mon20 = EncodeDate(2020, 4, 20),
               wed1 = EncodeDate(2020, 4, 1), tue31Mar = EncodeDate(2020, 3, 31);
  auto bar = [](double date, float close) {
    TBar b;
    b.Date = date;
    b.Close = close;
    return b;
  };
  auto end = [](TBar last, std::vector<TBar> bars = {}, bool ownPeriods = false) {
    if (bars.empty()) bars.push_back(last);
    return TFileEnd{last, bars, ownPeriods};
  };
  const TFileEnd wholeWeek =
      end(bar(fri17, 359), {bar(mon13, 355), bar(thu16, 358), bar(fri17, 359)});
  const struct {
    const char* Name;
    const char* Chart;
    const char* Interval;
    double Date;
    std::optional<TFileEnd> Then;  // the file's end when the bar came
    TFileEnd Now;
    bool Held;
  } cases[] = {
      {"a week's bar, the file short inside its week", "W", "W", fri17, wholeWeek,
       end(bar(thu16, 358), {bar(mon13, 355), bar(thu16, 358)}), true},
      {"a week's bar, its week written anew", "W", "W", fri17, wholeWeek,
       end(bar(fri17, 2810), {bar(mon13, 355), bar(thu16, 358), bar(fri17, 2810)}), false},
      {"a week's bar, its week as it was", "W", "W", fri17, wholeWeek, wholeWeek, false},
      {"a week's bar, the file short before its week", "W", "W", fri17, wholeWeek,
       end(bar(EncodeDate(2020, 4, 10), 354)), false},
      {"a day of the file's week, the file short inside it", "W", "D", fri17, wholeWeek,
       end(bar(thu16, 358), {bar(mon13, 355), bar(thu16, 358)}), false},
      {"the file's last day, the file short before it", "D", "D", fri17, end(bar(fri17, 359)),
       end(bar(thu16, 358)), false},
      {"a day after the file's end, the file short", "D", "D", mon20, end(bar(fri17, 359)),
       end(bar(EncodeDate(2010, 2, 25), 1100)), false},
      {"a day of a file of months, the file short before its month", "M", "D", mon20,
       end(bar(wed1, 2700), {}, true), end(bar(tue31Mar, 2600), {}, true), false},
      {"no file to look at", "W", "W", fri17, std::nullopt,
       end(bar(thu16, 358), {bar(mon13, 355), bar(thu16, 358)}), false},
  };
  for (const auto& c : cases) {
    TFeedFacts chart{"SPX", "", 5000, c.Then ? c.Then->Last.Date : fri17, 0, 0, -1,
                     EncodeDate(2000, 1, 3)};
    chart.ChartInterval = c.Chart;
    TKeptFeedBar k{"SPX", c.Interval, bar(c.Date, 2900), true};
    StampFileEnd(k, chart, c.Then);
    chart.LastDate = c.Now.Last.Date;
    EXPECT_EQ(HeldBackByShorterFile(k, WithFeedBar(chart, "SPX", c.Interval, k.Bar), c.Now),
              c.Held)
        << c.Name;
  }
}

// A chart that waits for a read of its file (its updates blocked) refuses a bar at once only
// where the file as it was when the bar came refuses it too: the chart may show a read of the
// file caught part-way, or bars of the feed the file replaces at the read.
TEST(ChartWindowRules, AChartThatWaitsRefusesOnlyWhatItsFileRefusesToo) {
  using A = TFeedAction;
  const double fri17 = EncodeDate(2020, 4, 17), tue21 = EncodeDate(2020, 4, 21),
               feb25 = EncodeDate(2010, 2, 25), thu9 = EncodeDate(2020, 4, 9);
  auto last = [](double date) {
    TBar b;
    b.Date = date;
    return std::optional<TBar>(b);
  };
  const struct {
    const char* Name;
    double ChartLast;
    double Date;
    std::optional<TBar> FileLast;
    A Action;
    bool Refused;
  } cases[] = {
      {"after the chart's last bar", fri17, tue21, last(fri17), A::Append, false},
      {"far after a read of the file cut short", feb25, tue21, last(fri17), A::TooLate, false},
      {"far after the file too", fri17, EncodeDate(2030, 1, 2), last(fri17), A::TooLate, true},
      {"far after a chart with no file to look at", feb25, tue21, std::nullopt, A::TooLate, true},
      {"older than a bar of the feed only", tue21, EncodeDate(2020, 4, 20), last(fri17), A::Older,
       false},
      {"older than the file's last bar", fri17, thu9, last(fri17), A::Older, true},
  };
  for (const auto& c : cases) {
    TFeedFacts f{"SPX", "SPX", 5000, c.ChartLast, c.Date, 2900, -1, EncodeDate(2000, 1, 3)};
    f.ChartInterval = f.BarInterval = "D";
    TBar b;
    b.Date = c.Date;
    const TKeptFeedBar k{"SPX", "D", b, false, c.FileLast};
    const A action = FeedBarAction(f);
    ASSERT_EQ(action, c.Action) << c.Name;
    EXPECT_EQ(SurelyRefusedBeforeARead(k, f, action), c.Refused) << c.Name;
  }
}

TEST(ChartWindowRules, FileInUseRetries) {
  TAutoUpdateRetry r;
  std::vector<std::pair<bool, bool>> seen;  // (retry timer, report) per failure
  for (int i = 0; i < 7; ++i) {
    const auto b = r.FileBusy(10000);
    seen.emplace_back(b.StartRetryTimer, b.Report);
  }
  const std::vector<std::pair<bool, bool>> want = {{true, false}, {true, false}, {true, false},
                                                   {true, false}, {true, false}, {false, true},
                                                   {true, false}};
  EXPECT_EQ(seen, want);
  // Two seconds or less: no retry timer, the next regular tick retries.
  TAutoUpdateRetry quick;
  EXPECT_FALSE(quick.FileBusy(2000).StartRetryTimer);
  EXPECT_TRUE(quick.FileBusy(2001).StartRetryTimer);
  quick.FileFree();
  EXPECT_EQ(quick.Count, 0);
  EXPECT_STREQ(kFileInUseMessage, "Cannot update. File is in use by another application.");
}

// Frequency x unit x 1000 ms; what a damaged workspace or settings file holds never gives a
// timer of no period (a reload on every pass of the event loop) nor one past an int.
TEST(ChartWindowRules, AutoUpdatePeriod) {
  struct Case {
    int frequency, unitSeconds, ms;
  } cases[] = {{10, 1, 10000},
               {10, 60, 600000},
               {9999, 60, 599940000},
               {0, 1, 1000},
               {-5, 60, 1000},
               {1, 0, 1000},
               {2000000000, 60, INT_MAX},
               {40000, 3600, INT_MAX},
               {-2000000000, -60, INT_MAX}};
  for (const Case& c : cases)
    EXPECT_EQ(AutoUpdatePeriodMs(c.frequency, c.unitSeconds), c.ms)
        << c.frequency << " x " << c.unitSeconds;
}

TEST(ChartWindowRules, AutoUpdateFilePaths) {
  TestRoot root;
  root.Write("ES.CSV", "");
  EXPECT_TRUE(NeedsFreeFileCheck("qlk"));
  EXPECT_TRUE(NeedsFreeFileCheck("VXI"));
  EXPECT_FALSE(NeedsFreeFileCheck("TXT"));
  const std::string dir = root.Path();  // no trailing separator
  EXPECT_EQ(AutoUpdateFilePath("QLK", dir, "ES"), dir + "/ES.CSV");
  EXPECT_EQ(AutoUpdateFilePath("QLK", dir, "NQ"), dir + "/NQ.csv");
  EXPECT_EQ(AutoUpdateFilePath("VXI", dir + "/", "ES.vxt"), dir + "/ES.vxt");
  EXPECT_EQ(AutoUpdateFilePath("VXI", "data\\vxi", "ES.vxt"), "data/vxi/ES.vxt");
}

// The message of a read that failed names the file at fault, the bars before the layout that
// describes them, and says why in words: a file gone, a folder or another kind of entry in its
// place, an empty file; else the data file, with the reader's reason.
TEST(ChartWindowRules, AReadThatFailedNamesTheDataFileAndWhy) {
  TempDir dir;
  const std::string inf = dir.Write("SP500.inf", "ext = txt\n"), txt = dir / "SP500.txt";
  const std::vector<std::string> files{inf, txt};  // sorted, as the chart's files are found
  const std::string kept = "The chart keeps the bars it shows; the next update reads the file again.";
  struct Case {
    const char* Name;
    std::function<void()> Lay;  // the files' state
    int32_t LoadResult;
    std::string Named, Why;
  };
  const auto bars = [&] { dir.Write("SP500.txt", "20200417,358.5,360,358,359,1259\n"); };
  const auto away = [&] { std::filesystem::remove_all(txt); };
  const std::vector<Case> cases = {
      {"an empty data file", [&] { dir.Write("SP500.txt", ""); }, 0, txt, "it is empty"},
      {"a folder in its place", [&] { dir.MakeDir("SP500.txt"); }, -2, txt, "it is a folder"},
      // Not opened to look: a pipe without a writer would keep the program waiting.
      {"a pipe in its place", [&] { ASSERT_EQ(::mkfifo(txt.c_str(), 0600), 0); }, -2, txt,
       "it is no plain file"},
      {"the data file gone", away, -2, txt, "No such file or directory"},
      {"no bar in its lines", [&] { dir.Write("SP500.txt", "date,open\n"); }, 0, txt,
       "it holds no bar that could be read"},
      {"held by another program", bars, -3, txt, "another program holds it"},
      {"the layout gone",
       [&] {
         bars();
         std::filesystem::remove(inf);
       },
       -2, inf, "No such file or directory"},
  };
  for (const Case& c : cases) {
    away();
    if (!std::filesystem::exists(inf)) dir.Write("SP500.inf", "ext = txt\n");
    c.Lay();
    EXPECT_EQ(DataFileReadFailureText(files, c.LoadResult),
              "The data file \"" + c.Named + "\" could not be read: " + c.Why + ".\n" + kept)
        << c.Name;
  }
  // A chart whose file was never found is named by its folder and file name.
  EXPECT_EQ(DataFileReadFailureText({dir / "SP500"}, -2),
            "The data file \"" + dir / "SP500" + "\" could not be read: No such file or "
            "directory.\n" + kept);
  // Training that ended without the file says what the chart shows then.
  EXPECT_EQ(DataFileReadFailureText({dir / "SP500"}, -2, TReadFailureShows::TrainingStart),
            "The data file \"" + dir / "SP500" + "\" could not be read: No such file or "
            "directory.\nTraining ends on the chart as it was when training began, with the bar "
            "feed's bars since; the next update reads the file again.");
}

// Every result code a reader may stop with is said in words, each its own; a code of no known
// kind is named by its number.
TEST(ChartWindowRules, EveryReadResultHasItsWords) {
  std::set<std::string> seen;
  std::vector<int32_t> codes;
  for (int32_t code = 0; code >= -20; --code) codes.push_back(code);
  codes.push_back(kNoClosesResult);
  for (const int32_t code : codes) {
    const std::string why = ReadFailureReason(code);
    EXPECT_EQ(why.find("code"), std::string::npos) << code << ": " << why;
    EXPECT_TRUE(seen.insert(why).second) << code << ": " << why << " twice";
  }
  EXPECT_EQ(ReadFailureReason(kNoClosesResult),
            "it gives no closes, and a chart stands on its closes");
  EXPECT_EQ(ReadFailureReason(-2), "its reader could not open it");
  EXPECT_EQ(ReadFailureReason(-10), "its folder's list of its charts does not name it");
  EXPECT_EQ(ReadFailureReason(-19), "its reader stopped (Max Lines Exceeded)");
  for (int32_t code : {-21, -1000, INT_MIN, 2})
    EXPECT_EQ(ReadFailureReason(code), "its reader stopped with an error of no known kind (code " +
                                           std::to_string(code) + ")");
}

TEST(ChartMouse, ButtonsByMode) {
  using A = TPaneAction;
  constexpr auto L = TMouseButton::Left, R = TMouseButton::Right, M = TMouseButton::Middle;
  struct Case {
    int mode;
    TMouseButton b;
    bool shift, zoom, tool;
    A want;
  } cases[] = {
      {0, L, false, false, false, A::ClearHit},
      {0, L, true, false, false, A::ClearHitCrosshair},
      {0, M, true, false, false, A::ClearHitCrosshair},
      {0, R, false, false, false, A::ObjectPopup},
      {1, L, false, false, false, A::ArrowMode},  // no zoom tool
      {1, R, false, false, false, A::ArrowMode},
      {1, L, false, true, false, A::ZoomClick},
      {1, R, false, true, false, A::CancelZoom},
      {1, M, false, true, false, A::None},
      {2, L, false, false, false, A::None},  // no tool of this window
      {2, L, false, false, true, A::ToolClick},
      {2, R, false, false, true, A::EndTool},
      {2, M, false, false, true, A::None},
      {3, L, false, false, false, A::CrosshairMenu},
      {3, M, false, false, false, A::CrosshairMenu},
      {3, R, false, false, false, A::CrosshairOff},
      {4, L, false, false, false, A::PickCompareSwings},
      {4, R, false, false, false, A::PickCompareSwings},  // right feeds it as left does
      {5, R, false, false, false, A::PickTimeBetween},
      {6, M, false, false, false, A::PickFuturePast},
      {7, L, false, false, false, A::EditPivot},
      {7, M, false, false, false, A::EditPivot},
      {7, R, false, false, false, A::EndSwingEdit},
      {8, R, false, false, false, A::PickSwingToUpdate},
      {9, L, false, false, false, A::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PaneMouseDownAction(c.mode, c.b, c.shift, c.zoom, c.tool), c.want)
        << "mode " << c.mode << " button " << int(c.b);
}

TEST(ChartMouse, PanningDecidesItsAxisOnce) {
  TPanState pan;
  pan.Start(400, 200, 101, 200);
  // 30 left and 10 up: horizontal, 3 bars later at 10 pixels per bar.
  TPanState::TStep s = pan.Move(370, 190, 10, 1000);
  EXPECT_TRUE(s.AxisDecided);
  EXPECT_EQ(s.Axis, TPanState::Horizontal);
  EXPECT_TRUE(s.ApplyRange);
  EXPECT_EQ(s.First, 104);
  EXPECT_EQ(s.Last, 203);
  // Later mostly vertical: still horizontal, measured from the start.
  s = pan.Move(365, 100, 10, 1000);
  EXPECT_FALSE(s.AxisDecided);
  EXPECT_EQ(s.Axis, TPanState::Horizontal);
  EXPECT_EQ(s.First, 105);  // dx 35: 3.5 bars, to the even 4
  pan.Start(400, 200, 101, 200);
  EXPECT_EQ(pan.Move(390, 190, 10, 1000).Axis, TPanState::Horizontal);  // equal: horizontal
}

TEST(ChartMouse, HorizontalPanRoundsHalvesToEvenAndGuardsTheRange) {
  struct Case {
    int dx;
    int first, last, total;
    bool applied;
    int wantFirst;
  } cases[] = {
      {25, 101, 200, 1000, true, 103},   // 2.5 bars -> 2
      {35, 101, 200, 1000, true, 105},   // 3.5 bars -> 4
      {-25, 101, 200, 1000, true, 99},   // -2.5 -> -2
      {-15, 101, 200, 1000, true, 99},   // -1.5 -> -2
      {-20, 2, 100, 1000, false, 0},     // first bar would be 0
      {-10, 2, 100, 1000, true, 1},
      {20, 800, 998, 1000, false, 802},  // last bar would reach the total count
      {10, 800, 998, 1000, true, 801},
  };
  for (const Case& c : cases) {
    TPanState pan;
    pan.Start(500, 100, c.first, c.last);
    const TPanState::TStep s = pan.Move(500 - c.dx, 100, 10, c.total);
    EXPECT_EQ(s.ApplyRange, c.applied) << "dx " << c.dx;
    EXPECT_EQ(s.First, c.wantFirst) << "dx " << c.dx;
  }
}

TEST(ChartMouse, VerticalPanMovesStepByStep) {
  TPanState pan;
  pan.Start(100, 100, 1, 50);
  TPanState::TStep s = pan.Move(102, 80, 10, 1000);
  EXPECT_EQ(s.Axis, TPanState::Vertical);
  EXPECT_EQ(s.ShiftDy, 20);
  EXPECT_FALSE(s.ApplyRange);
  s = pan.Move(140, 75, 10, 1000);  // from the last row, not the start
  EXPECT_EQ(s.Axis, TPanState::Vertical);
  EXPECT_EQ(s.ShiftDy, 5);
  s = pan.Move(140, 85, 10, 1000);
  EXPECT_EQ(s.ShiftDy, -10);
}

TEST(ChartMouse, AxisDrags) {
  EXPECT_EQ(PriceAxisDrag(100, 96), TAxisDrag::NarrowMargins);
  EXPECT_EQ(PriceAxisDrag(100, 104), TAxisDrag::WidenMargins);
  EXPECT_EQ(PriceAxisDrag(100, 100), TAxisDrag::WidenMargins);
  EXPECT_EQ(TimeAxisDrag(50, 51), TAxisDrag::ExtendLeft2);
  EXPECT_EQ(TimeAxisDrag(50, 49), TAxisDrag::ShrinkLeft2);
}

TEST(GenTick, DefaultsAndThePanesChoice) {
  TestRoot root;
  const TGenTickSettings d = ReadGenTickSettings();  // no [GenTick] yet
  EXPECT_TRUE(d.IsBarsPerDay);
  EXPECT_EQ(d.BarsPerDay, 10);
  EXPECT_TRUE(d.ExtendLastBar);
  EXPECT_EQ(d.ExtendPercent, 10);
  EXPECT_EQ(d.MinutesPerBar, 10);

  TTickBarOptions c = TickBarChoice(d);
  EXPECT_TRUE(c.IsDay && c.IsEvening && c.IsBarsPerDay);
  EXPECT_EQ(c.BarsPerDay, 10);
  EXPECT_EQ(c.ExtendPct, 99);  // always 99 in bars-per-day mode

  TGenTickSettings m{true, 25, false, 12, 5};
  SaveGenTickSettings(m);
  const TGenTickSettings back = ReadGenTickSettings();
  EXPECT_FALSE(back.IsBarsPerDay);
  EXPECT_EQ(back.MinutesPerBar, 5);
  c = TickBarChoice(back);
  EXPECT_EQ(c.BarsPerDay, 5);
  EXPECT_EQ(c.ExtendPct, 25);
  m.ExtendLastBar = false;
  EXPECT_EQ(TickBarChoice(m).ExtendPct, 0);
  const std::string desk = root.Read("VxDesk.Ini");
  EXPECT_LT(desk.find("Extend last bar"), desk.find("Minutes per bar"));
}

}  // namespace

}  // namespace vx
