// The interval high-low rows: a pure function of the chart and its visible bars.
#include <gtest/gtest.h>

#include "platform/grid/GridCsv.h"
#include "platform/testsupport/CommaLocale.h"
#include "tools/intervals/IntervalHighLow.h"
#include "tools/tests/DemoChart.h"

namespace vx {

namespace {

using tooltest::BarOf;

// The order of the fields matters, because the cases below fill them by position: year, month,
// day, then open, high, low and close.
struct Day {
  int Y, M, D;
  float Open, High, Low, Close;
};

// A daily chart of these bars (two decimals), then as many future bars repeating the last close.
std::unique_ptr<TChart> Chart(const std::vector<Day>& days, int future = 0) {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  // Bars are numbered from 1, as BuildIntervalRows counts them.
  int n = 0;
  auto add = [&](double date, float o, float h, float l, float c) {
    auto bar = std::make_unique<TBar>();
    bar->Number = ++n;
    bar->Date = date;
    bar->Open = o;
    bar->High = h;
    bar->Low = l;
    bar->Close = c;
    chart->BarList->AddBar(std::move(bar));
  };
  for (const Day& d : days) add(EncodeDate(d.Y, d.M, d.D), d.Open, d.High, d.Low, d.Close);
  // Future bars follow on consecutive calendar days, weekends included. Five of them after Tuesday
  // 7 April 2020 reach Sunday 12 April, which would start another week if they were counted. At
  // least one real day is needed here, since the last one is repeated.
  for (int i = 1; i <= future; ++i) {
    const Day& last = days.back();
    add(EncodeDate(last.Y, last.M, last.D) + i, last.Close, last.Close, last.Close, last.Close);
  }
  // Only the real count keeps the future bars out of the rows; the total covers both kinds.
  chart->BarList->RealCount = static_cast<int>(days.size());
  chart->BarList->TotalCount = static_cast<int>(days.size()) + future;
  chart->BarList->Periodicity = 'D';
  chart->BarList->PriceFormat = 2;
  return chart;
}

// Asks for bars up to the total count, so a chart with future bars also tests the cut at the last
// real one.
std::vector<TIntervalRow> Rows(const TChart& chart, TIntervalKind kind, bool closes = false) {
  return BuildIntervalRows(chart, 1, chart.GetTotalBarCount(), kind, closes);
}

}  // namespace

TEST(IntervalHighLow, TheDemoChartsLastWeeks) {
  TestRoot root;
  const auto chart = tooltest::LoadDemoChart();
  ASSERT_TRUE(chart);
  // Visible from Monday 30 March to the last future bar.
  const auto rows = BuildIntervalRows(*chart, BarOf(*chart, 2020, 3, 30), chart->GetTotalBarCount(),
                                      TIntervalKind::Weekly, false);
  ASSERT_EQ(rows.size(), 3u) << "no row for the future bars";
  // This week ends on Thursday because 10 April 2020 was Good Friday. The close date comes from
  // the last bar present, not from the calendar.
  EXPECT_EQ(rows[1], (TIntervalRow{"Mon 6-Apr-2020", "2578.28", "Thu 9-Apr-2020", "2818.57",
                                   "Mon 6-Apr-2020", "2574.57", "Thu 9-Apr-2020", "2789.82"}));
  EXPECT_EQ(rows[2], (TIntervalRow{"Mon 13-Apr-2020", "2782.46", "Fri 17-Apr-2020", "2879.22",
                                   "Mon 13-Apr-2020", "2721.17", "Fri 17-Apr-2020", "2874.56"}));

  // Saved with the caption row, the same bytes whatever the user's locale.
  const std::string text = FormatGridCsv(IntervalGrid(rows, false));
  EXPECT_EQ(text.substr(0, text.find('\r')),
            "Open Date,Open,High Date,High,Low Date,Low,Close Date,Close");
  // The rows are built again under the comma locale, not just formatted again, because prices
  // already become text in BuildIntervalRows.
  CommaLocale comma;
  const auto again = BuildIntervalRows(*chart, BarOf(*chart, 2020, 3, 30),
                                       chart->GetTotalBarCount(), TIntervalKind::Weekly, false);
  EXPECT_EQ(FormatGridCsv(IntervalGrid(again, false)), text);
}

TEST(IntervalHighLow, IntervalsStartAndEndWhereTheCalendarSays) {
  struct Case {
    const char* Name;
    std::vector<Day> Days;
    TIntervalKind Kind;
    std::vector<std::string> Expected;  // start date, high, its date, low, its date of each row
  };
  // In the first case 1 and 3 April belong to the week of Sunday 29 March, 6 and 7 April to that
  // of 5 April. In the gap case both bars are Tuesdays, so comparing weekdays alone would join
  // them; their weeks start on 5 and 19 April. Below zero the high has to start from the first
  // bar's -3: started from 0, it would never come down to the expected -2.
  const Case cases[] = {
      {"Wednesday to the next Tuesday: two weeks",
       {{2020, 4, 1, 10, 12, 9, 11}, {2020, 4, 3, 11, 13, 10, 12}, {2020, 4, 6, 12, 14, 11, 13},
        {2020, 4, 7, 13, 15, 12, 14}},
       TIntervalKind::Weekly,
       {"Wed 1-Apr-2020 13.00 Fri 3-Apr-2020 9.00 Wed 1-Apr-2020",
        "Mon 6-Apr-2020 15.00 Tue 7-Apr-2020 11.00 Mon 6-Apr-2020"}},
      {"equal highs and lows keep the first date",
       {{2020, 4, 6, 10, 12, 9, 11}, {2020, 4, 7, 11, 12, 9, 12}, {2020, 4, 8, 11, 12, 9, 10}},
       TIntervalKind::Weekly,
       {"Mon 6-Apr-2020 12.00 Mon 6-Apr-2020 9.00 Mon 6-Apr-2020"}},
      {"a gap of two weeks to the same weekday starts a new week",
       {{2020, 4, 7, 10, 12, 9, 11}, {2020, 4, 21, 20, 22, 19, 21}},
       TIntervalKind::Weekly,
       {"Tue 7-Apr-2020 12.00 Tue 7-Apr-2020 9.00 Tue 7-Apr-2020",
        "Tue 21-Apr-2020 22.00 Tue 21-Apr-2020 19.00 Tue 21-Apr-2020"}},
      {"a week below zero has its own high",
       {{2020, 4, 6, -4, -3, -5, -4}, {2020, 4, 7, -3, -2, -4, -2}},
       TIntervalKind::Weekly,
       {"Mon 6-Apr-2020 -2.00 Tue 7-Apr-2020 -5.00 Mon 6-Apr-2020"}},
      {"the same month a year later is another month",
       {{2019, 1, 15, 10, 12, 9, 11}, {2020, 1, 15, 20, 22, 19, 21}},
       TIntervalKind::Monthly,
       {"Tue 15-Jan-2019 12.00 Tue 15-Jan-2019 9.00 Tue 15-Jan-2019",
        "Wed 15-Jan-2020 22.00 Wed 15-Jan-2020 19.00 Wed 15-Jan-2020"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets five future bars, and none of the expected rows may show them.
    const auto chart = Chart(c.Days, 5);
    std::vector<std::string> got;
    for (const TIntervalRow& r : Rows(*chart, c.Kind))
      got.push_back(r.StartDate + " " + r.High + " " + r.HighDate + " " + r.Low + " " + r.LowDate);
    EXPECT_EQ(got, c.Expected);
  }
}

// The first bar's high of 30 and low of 1 would win if they were looked at. With closes of 11, 14
// and 12 the high is 14 on Tuesday and the low 11 on Monday, and the first value is the close of
// 11, not the open of 10.
TEST(IntervalHighLow, UseClosesComparesClosesOnly) {
  const auto chart = Chart({{2020, 4, 6, 10, 30, 1, 11}, {2020, 4, 7, 11, 13, 9, 14},
                            {2020, 4, 8, 14, 15, 8, 12}});
  const auto rows = Rows(*chart, TIntervalKind::Weekly, true);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (TIntervalRow{"Mon 6-Apr-2020", "11.00", "Tue 7-Apr-2020", "14.00",
                                   "Mon 6-Apr-2020", "11.00", "Wed 8-Apr-2020", "12.00"}));
  EXPECT_EQ(std::string(IntervalCaptions(true)[0]), "First Date");
  EXPECT_EQ(std::string(IntervalCaptions(true)[7]), "Last");
  // A view of future bars alone has no row.
  EXPECT_TRUE(BuildIntervalRows(*chart, 4, 8, TIntervalKind::Weekly, false).empty());
}

}  // namespace vx
