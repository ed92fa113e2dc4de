#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/swings/tests/ListedSwings.h"
#include "core/swings/PivotInfo.h"
#include "studies/swinganalysis/Anniversary.h"

namespace vx {

namespace {

using swingtest::DatedBar;
using swingtest::TListedSwings;

}  // namespace

TEST(Anniversary, TimeBinsOfTheTradingDay) {
  EXPECT_EQ(ComputeTimeBins(570, 960, 30), 13);
  EXPECT_EQ(ComputeTimeBins(570, 960, 60), 7);   // 390 mod 60 = 30 adds a bin
  EXPECT_EQ(ComputeTimeBins(570, 961, 30), 13);  // a minute over adds none
  EXPECT_EQ(ComputeTimeBins(570, 962, 30), 14);
  EXPECT_EQ(ComputeTimeBins(570, 960, 0), 0);
  EXPECT_EQ(AnnBinCount(amDayOfWeek, 13), 5);
  EXPECT_EQ(AnnBinCount(amMonth, 13), 12);
  EXPECT_EQ(AnnBinLabel(amTimeOfDay, 1, 570, 30, 0), "9:30\n9:59");
  // "Closing Bars" on 5-minute bars: the bins end at the bars' closes.
  EXPECT_EQ(AnnBinLabel(amTimeOfDay, 1, 570, 30, 4), "9:26\n9:55");
  EXPECT_EQ(AnnBinLabel(amTimeOfDay, 13, 570, 30, 0), "15:30\n15:59");
  EXPECT_EQ(AnnBinLabel(amMonth, 1, 0, 0, 0), "Jan");
  EXPECT_EQ(AnnBinLabel(amMonth, 12, 0, 0, 0), "Dec");
  EXPECT_EQ(AnnBinLabel(amDayOfWeek, 5, 0, 0, 0), "Fri");
}

TEST(Anniversary, PivotsCountByMonthWeekdayAndTimeOfDay) {
  // Saturday 8 Jan, Sunday 9 Jan, Monday 10 Jan, Friday 14 Jan, Tuesday 1 Feb 2005, 9:30 to
  // 16:00 on intraday days.
  const double h = 1.0 / 24;
  auto chart = swingtest::MakeDatedChart({{38360 + 9.5 * h, 110, 100},
                                          {38361 + 12 * h, 120, 104},
                                          {38362 + 16 * h, 108, 98},
                                          {38366 + 10 * h, 122, 101},
                                          {38384 + 15.99 * h, 109, 95},
                                          {38385 + 9.5 * h, 130, 96}},
                                         'I');
  TListedSwings swings(chart.get(),
                       {{1, 'L'}, {2, 'H'}, {3, 'L'}, {4, 'H'}, {5, 'L'}, {6, 'H'}});
  struct Case {
    const char* name;
    TAnnMode mode;
    int bins;
    std::vector<int> totals;  // bins 1..
  } const cases[] = {
      // Pivots after the first: Sunday (as Monday), Monday, Friday, Tuesday, Wednesday.
      {"weekdays", amDayOfWeek, 5, {2, 1, 1, 0, 1}},
      {"months", amMonth, 12, {3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // 12:00, 16:00 (the end of the day: the last drawn bin), 10:00, 15:59, 9:30.
      {"half hours", amTimeOfDay, 13, {1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TAnnCounts counts = CountPivots(swings, 1, 6, c.mode, 570, 30, c.bins);
    std::vector<int> totals;
    for (int b = 1; b <= c.bins; ++b) totals.push_back(counts.Bins[std::size_t(b)].Total);
    EXPECT_EQ(totals, c.totals);
    EXPECT_EQ(counts.TotalHighs, 3);
    EXPECT_EQ(counts.TotalLows, 2);
  }
  // The first pivot (Saturday) is left out by the list's range; alone it counts as Friday.
  EXPECT_EQ(CountPivots(swings, 0, 1, amDayOfWeek, 0, 0, 5).Bins[5].Total, 1);

  const TAnnCounts day = CountPivots(swings, 1, 6, amTimeOfDay, 570, 30, 13);
  EXPECT_EQ(day.AverageTitle(), "Ave. 0.38");  // 5 pivots over 13 bins
  EXPECT_EQ(AnnBinHint(day, 13, amTimeOfDay, AnnBinLabel(amTimeOfDay, 13, 570, 30, 0)),
            "  low: 2, 100.0% of 2\n high: 0, 0.0% of 3\ntotal: 2, 40.0% of 5\n15:30 - 15:59");
  EXPECT_EQ(AnnBinHint(day, 4, amDayOfWeek, "Thu"),
            "  low: 0, 0.0% of 2\n high: 0, 0.0% of 3\ntotal: 0, 0.0% of 5");
}

TEST(Anniversary, TableRowsEndEachCellWithABlank) {
  auto chart = swingtest::StandInChart();
  TListedSwings swings(chart.get(), swingtest::Listed(swingtest::StandInPivots()));
  const std::vector<std::string> row = AnnTableRow(TPivotInfo(6, 1, swings), nullptr);
  ASSERT_EQ(row.size(), 10u);
  EXPECT_EQ(row[0], "6 ");
  EXPECT_EQ(row[1], " Feb-01-05 (Tue) ");
  EXPECT_EQ(row[3], "High");
  EXPECT_EQ(row[6], "   11 ");
  EXPECT_EQ(row[9], "    5.71 ");
}

}  // namespace vx
