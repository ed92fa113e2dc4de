#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/swings/PivotInfo.h"
#include "core/swings/tests/ListedSwings.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {

namespace {

using swingtest::ListedPivot;
using swingtest::TListedSwings;

std::vector<int32_t> Indexes(const TPivotInfoList& list) {
  std::vector<int32_t> out;
  for (const auto& item : list) out.push_back(item.Info.Index);
  return out;
}

}  // namespace

TEST(PivotInfo, FieldsAndTextsOfTheStandInPivots) {
  auto chart = swingtest::StandInChart();
  ASSERT_EQ(DayOfWeek(swingtest::WeekdayDate(1)), 2);  // a Monday
  TListedSwings swings(chart.get(), swingtest::Listed(swingtest::StandInPivots()));
  const TPivotInfoList list = TPivotInfoList::Create(1, 1, swings, 12);
  ASSERT_EQ(list.Count(), 11);  // pivot 1 itself is not in the list
  EXPECT_EQ(list.FirstIndex, 1);

  // Worked by hand from the fixture's prices and weekday dates (bar 15 is Friday 21 January,
  // bar 22 Tuesday 1 February, bar 25 Friday 4 February, bar 46 Monday 7 March).
  struct Row {
    int32_t index;
    float change, nextChange, percent;
    int32_t days, bars, daysToNext, barsToNext, innerDays, innerBars;
    const char *date, *shortDate, *kind, *percentText, *perDay, *perBar, *daysText, *key;
  } const rows[] = {
      {2, 20, -15, 20.0f, 3, 3, 7, 5, 7, 5, "Jan-06-05 (Thu)", "6Jan05", "High", "   20.00%",
       "    6.67", "    6.67", "    3", "2005-01-06 00:00"},
      {6, 40, -25, float(40.0 * 100 / 110), 11, 7, 3, 3, 3, 3, "Feb-01-05 (Tue)", "1Feb05", "High",
       "   36.36%", "    3.64", "    5.71", "   11", "2005-02-01 00:00"},
      {9, -22, 17, float(-22.0 * 100 / 140), 6, 4, 5, 3, 5, 3, "Feb-17-05 (Thu)", "17Feb05",
       "Low ", "  -15.71%", "   -3.67", "   -5.50", "    6", "2005-02-17 00:00"},
      {12, 39, 0, float(39.0 * 100 / 121), 7, 5, 0, 0, 0, 0, "Mar-07-05 (Mon)", "7Mar05", "High",
       "   32.23%", "    5.57", "    7.80", "    7", "2005-03-07 00:00"},
  };
  for (const Row& r : rows) {
    const TPivotInfo& p = list.Info(r.index - 2);
    SCOPED_TRACE(r.index);
    EXPECT_EQ(p.Index, r.index);
    EXPECT_FLOAT_EQ(p.Change, r.change);
    EXPECT_FLOAT_EQ(p.NextChange, r.nextChange);
    EXPECT_FLOAT_EQ(p.PercentChange, r.percent);
    EXPECT_EQ(p.Days, r.days);
    EXPECT_EQ(p.Bars, r.bars);
    EXPECT_EQ(p.DaysToNext, r.daysToNext);
    EXPECT_EQ(p.BarsToNext, r.barsToNext);
    EXPECT_EQ(p.InnerDaysToNext, r.innerDays);
    EXPECT_EQ(p.InnerBarsToNext, r.innerBars);
    EXPECT_EQ(p.Periodicity, 'D');
    EXPECT_EQ(p.DateText(), r.date);
    EXPECT_EQ(p.ShortDateText(), r.shortDate);
    EXPECT_EQ(p.KindText(), r.kind);
    EXPECT_EQ(p.PercentChangeText(), r.percentText);
    EXPECT_EQ(p.ChangePerDayText(), r.perDay);
    EXPECT_EQ(p.ChangePerBarText(), r.perBar);
    EXPECT_EQ(p.DaysText(), r.daysText);
    EXPECT_EQ(list.Key(r.index - 2), r.key);
  }
  EXPECT_EQ(list.GetDateRangeText(), "6Jan05-7Mar05");

  // The first pivot of the set has no previous one: zeros, not a division by its price.
  const TPivotInfo first(1, 1, swings);
  EXPECT_EQ(first.Change, 0);
  EXPECT_EQ(first.PercentChange, 0);
  EXPECT_EQ(first.Days, 0);
  EXPECT_EQ(first.InnerDaysToNext, 0);
  EXPECT_EQ(first.DaysToNext, 3);
  EXPECT_EQ(first.ChangePerBarText(), "    0.00");
}

TEST(PivotInfo, IntradayDateTextsCutTheWeekday) {
  // 10:30 on Monday 3, Tuesday 4 and Wednesday 5 January 2005.
  const double t = 10.5 / 24;
  auto chart = swingtest::MakeDatedChart({{38355 + t, 101, 99}, {38356 + t, 110, 104},
                                          {38357 + t, 106, 95}, {38358 + t, 112, 100}},
                                         'I');
  TListedSwings swings(chart.get(), {{1, 'L'}, {2, 'H'}, {3, 'L'}, {4, 'H'}});
  struct Case {
    int32_t index;
    const char *date, *shortDate;
  } const cases[] = {
      {1, "M 10:30 3Jan05 ", "3 J10:30"},
      {2, "Tu10:30 4Jan05 ", "4 J10:30"},
      {3, "W 10:30 5Jan05 ", "5 J10:30"},
  };
  for (const Case& c : cases) {
    const TPivotInfo p(c.index, 1, swings);
    EXPECT_EQ(p.Periodicity, 'I');
    EXPECT_EQ(p.DateText(), c.date);
    EXPECT_EQ(p.ShortDateText(), c.shortDate);
  }
  // Half a day rounds to the even neighbour.
  auto halves = swingtest::MakeDatedChart(
      {{38355, 101, 99}, {38355.5, 110, 104}, {38357, 106, 95}, {38359.5, 112, 100}}, 'I');
  TListedSwings half(halves.get(), {{1, 'L'}, {2, 'H'}, {3, 'L'}, {4, 'H'}});
  EXPECT_EQ(TPivotInfo(2, 1, half).Days, 0);  // 0.5
  EXPECT_EQ(TPivotInfo(3, 1, half).Days, 2);  // 1.5
  EXPECT_EQ(TPivotInfo(4, 1, half).Days, 2);  // 2.5
}

TEST(PivotInfo, CreateTakesThePivotsAfterFirstUpToLast) {
  auto chart = swingtest::StandInChart();
  TListedSwings swings(chart.get(), swingtest::Listed(swingtest::StandInPivots()));
  EXPECT_EQ(Indexes(TPivotInfoList::Create(-5, 1, swings, 4)), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(TPivotInfoList::Create(-5, 1, swings, 4).FirstIndex, 1);
  EXPECT_TRUE(TPivotInfoList::Create(6, 1, swings, 6).Empty());
  EXPECT_TRUE(TPivotInfoList::Create(7, 1, swings, 3).Empty());
}

TEST(PivotInfo, BullAndBearListsKeepOnlySwingsWhollyInsideAReferenceSwing) {
  auto chart = swingtest::StandInChart();
  struct Case {
    const char* name;
    std::vector<ListedPivot> reference;
    int32_t first, last;
    std::vector<int32_t> bull, bear;
  } const cases[] = {
      // Reference L1 H22 L34 H46 on primary pivots 1, 6, 9, 12.
      {"aligned", {{1, 'L'}, {22, 'H'}, {34, 'L'}, {46, 'H'}}, 1, 12,
       {12, 11, 10, 6, 5, 4, 3, 2}, {9, 8, 7}},
      // The reference high a bar after primary pivot 6 and its low a bar after pivot 9: swing
      // 6-7 starts before the high, swing 9-10 ends after the bear swing yet starts before the
      // bull one.
      {"straddling", {{1, 'L'}, {23, 'H'}, {35, 'L'}, {46, 'H'}}, 1, 12,
       {12, 11, 6, 5, 4, 3, 2}, {9, 8}},
      // First and Last bound the swings' first and last pivots.
      {"bounded", {{1, 'L'}, {22, 'H'}, {34, 'L'}, {46, 'H'}}, 3, 11, {11, 10, 6, 5, 4},
       {9, 8, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TListedSwings swings(chart.get(), swingtest::Listed(swingtest::StandInPivots()), c.reference);
    const TPivotInfoList bull = TPivotInfoList::CreateInBullSwings(c.first, swings, c.last);
    const TPivotInfoList bear = TPivotInfoList::CreateInBearSwings(c.first, swings, c.last);
    EXPECT_EQ(Indexes(bull), c.bull);
    EXPECT_EQ(Indexes(bear), c.bear);
    EXPECT_EQ(bull.FirstIndex, c.first);
    EXPECT_EQ(bear.LastIndex, c.last);
  }
  // Through the swings manager, over the visible reference pivots.
  TListedSwings swings(chart.get(), swingtest::Listed(swingtest::StandInPivots()),
                       {{1, 'L'}, {22, 'H'}, {34, 'L'}, {46, 'H'}});
  EXPECT_EQ(Indexes(*swings.Measures().CreatePivotInfoList(2, true)),
            (std::vector<int32_t>{9, 8, 7}));
  EXPECT_EQ(Indexes(*swings.Measures().CreatePivotInfoList(1, true)),
            (std::vector<int32_t>{11, 10, 6, 5, 4, 3, 2}));  // pivot 12 is the last one
  EXPECT_EQ(swings.Measures().CreatePivotInfoList(0, false)->Count(),
            10);  // the last pivot left out
  swings.Degree1.clear();
  EXPECT_EQ(swings.Measures().CreatePivotInfoList(1, true), nullptr);
}

TEST(PivotInfo, SortsCompareNumbersAndKeepTheOrderOfEqualValues) {
  // Changes -150000, +100, -100, -100 (the last two equal) on a large index.
  auto chart = swingtest::MakeDatedChart({{38355, 200000, 199000},
                                          {38356, 51000, 50000},
                                          {38357, 50100, 50000},
                                          {38358, 50300, 50000},
                                          {38359, 50100, 49900}});
  TListedSwings swings(chart.get(), {{1, 'H'}, {2, 'L'}, {3, 'H'}, {4, 'L'}, {5, 'L'}});
  TPivotInfoList list = TPivotInfoList::Create(1, 1, swings, 5);
  list.SortByChange();
  EXPECT_EQ(Indexes(list), (std::vector<int32_t>{2, 4, 5, 3}));
  EXPECT_EQ(list.Key(0), "   -50000.00");  // the key text still shows the offset value
  EXPECT_DOUBLE_EQ(list.KeyValue(1), 99900.0);
  list.SortByPercentChange();  // -75 %, -0.2 % (5), -0.1996 % (4), +0.2 %
  EXPECT_EQ(Indexes(list), (std::vector<int32_t>{2, 5, 4, 3}));
  list.SortByDate();
  EXPECT_EQ(Indexes(list), (std::vector<int32_t>{2, 3, 4, 5}));
  EXPECT_EQ(list.Key(0), "2005-01-04 00:00");

  // Percent changes of -12.5 % and +3 %; days and bars as numbers.
  auto small = swingtest::MakeDatedChart(
      {{38355, 101, 100}, {38370, 103, 102}, {38371, 91, 90.125f}, {38385, 92, 91}});
  TListedSwings s2(small.get(), {{1, 'L'}, {2, 'H'}, {3, 'L'}, {4, 'H'}});
  TPivotInfoList l2 = TPivotInfoList::Create(1, 1, s2, 4);
  l2.SortByPercentChange();  // -12.5 %, +2.08 %, +3 %
  EXPECT_EQ(Indexes(l2), (std::vector<int32_t>{3, 4, 2}));
  l2.SortByDays();
  EXPECT_EQ(Indexes(l2), (std::vector<int32_t>{3, 4, 2}));  // 1, 14, 15 days
  EXPECT_EQ(l2.Key(0), "    1");
  l2.SortByBars();  // one bar each: the order stays
  EXPECT_EQ(Indexes(l2), (std::vector<int32_t>{3, 4, 2}));
}

TEST(PivotInfo, TimeOfDaySortsByTheirKeys) {
  // Monday 3 Jan 2005 15:00, Tuesday 4 Jan 11:00, Friday 7 Jan 9:30, Monday 2 Jan 2006 9:30,
  // after a first pivot that is not listed.
  const double h = 1.0 / 24;
  auto chart = swingtest::MakeDatedChart({{38355 + 9 * h, 101, 99},
                                          {38355 + 15 * h, 110, 104},
                                          {38356 + 11 * h, 106, 95},
                                          {38359 + 9.5 * h, 112, 100},
                                          {38719 + 9.5 * h, 106, 95}},
                                         'I');
  TListedSwings swings(chart.get(), {{1, 'L'}, {2, 'H'}, {3, 'L'}, {4, 'H'}, {5, 'L'}});
  TPivotInfoList list = TPivotInfoList::Create(0, 1, swings, 5);
  list.SortByTimeOfDay(0);  // the two at 9:30 keep their order
  EXPECT_EQ(Indexes(list), (std::vector<int32_t>{4, 5, 3, 2}));
  EXPECT_EQ(list.Key(0), "09:30");
  list.SortByTimeOfDay(1);  // Monday 9:30, Monday 15:00, Tuesday, Friday
  EXPECT_EQ(Indexes(list), (std::vector<int32_t>{5, 2, 3, 4}));
  EXPECT_EQ(list.Key(0), "209:30");
  list.SortByTimeOfDay(2);  // 01-02-2006 before 01-03-2005
  EXPECT_EQ(Indexes(list), (std::vector<int32_t>{5, 2, 3, 4}));
  EXPECT_EQ(list.Key(0), "01-02-2006 09:30");
}

}  // namespace vx
