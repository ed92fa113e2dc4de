#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "core/settings/Vxdb.h"
#include "platform/table/DataSet.h"
#include "tools/reports/RunReportModel.h"
#include "tools/reports/StoredHistograms.h"
#include "tools/reports/tests/ReportFixtures.h"

namespace vx {
namespace {

using namespace reporttest;

double Day(int m, int d) { return EncodeDate(2024, m, d); }

// The hand-checked example: pivots on 12 Feb, 1 Mar and 21 Mar 2024 of a daily chart counted in
// calendar days, the marker on the last; a TCR set of TR.1 1.000 (weight 2, distribution 4) and
// a 0.618 row (weight 1, distribution 2) in column 6, captioned as given.
struct WorkedExample : ReportTest {
  TRunReportModel model;
  TProjectionChart chart = Weekdays(2024, 1, 2, 200);
  void SetUp() override {
    AddPivot(chart, Day(2, 12), 'L');
    AddPivot(chart, Day(3, 1), 'H');
    AddPivot(chart, Day(3, 21), 'L');
    UseSet(skTD, ZeroSet(skTD));
    UseSet(skCD, ZeroSet(skCD));
  }
  void UseTcr(const std::string& column6, const std::string& weight2 = "2") {
    TGridRows tcr = ZeroSet(skTCR, {"TCR", "Ratio", "Dist", "TR.1", "TR.3", "TR.5", column6,
                                    "ATP2", "C:C", "C", "C:DC", "DC:C"});
    tcr[1][1] = "1.000", tcr[1][2] = "4", tcr[1][3] = weight2;
    tcr[2][1] = "0,618", tcr[2][2] = "2", tcr[2][6] = "1";
    UseSet(skTCR, tcr);
  }
  bool Run(int above = 0) {
    model.ReportKind = 0;
    model.ShowScoresAbove = above;
    model.SetProjectionChart(chart, BarOf(chart, Day(3, 21)));
    return model.RunReport();
  }
};

TEST_F(WorkedExample, ScoresSpreadAndCutAsWorkedByHand) {
  for (const char* caption : {"ATP1", "ATP.1"}) {
    SCOPED_TRACE(caption);
    UseTcr(caption);
    ASSERT_TRUE(Run());
    ASSERT_EQ(model.Table().size(), 2u);
    EXPECT_EQ(model.Table()[0].Target, Day(4, 1));
    EXPECT_EQ(model.Table()[0].Score, 10);
    EXPECT_EQ(ProjectionValueText(model.Table()[0]), "0.618");
    EXPECT_EQ(model.Table()[1].Target, Day(4, 10));
    EXPECT_EQ(model.Table()[1].Score, 20);
    EXPECT_EQ(model.Table()[1].Type, "TR.1");
    EXPECT_EQ(model.PivotKindAt(model.Table()[1].BarA), 'H');

    const std::vector<std::pair<double, int>> expected = {
        {Day(3, 31), 7}, {Day(4, 1), 10},  {Day(4, 2), 7},  {Day(4, 7), 3},  {Day(4, 8), 7},
        {Day(4, 9), 13}, {Day(4, 10), 20}, {Day(4, 11), 13}, {Day(4, 12), 7}, {Day(4, 13), 3}};
    ASSERT_EQ(model.Histogram().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(model.Histogram()[i].Date, expected[i].first) << i;
      EXPECT_EQ(model.Histogram()[i].Score, expected[i].second) << i;
    }
    EXPECT_EQ(model.Cell(0, 7), "Wed");
    EXPECT_EQ(model.Cell(1, 7), "4/10/2024");
  }
}

TEST_F(WorkedExample, ScoresAboveFilterTheHistogramNotTheTableAndSaveAsNumbers) {
  UseTcr("ATP1");
  ASSERT_TRUE(Run(5));
  EXPECT_EQ(model.Table().size(), 2u);
  ASSERT_EQ(model.Histogram().size(), 8u);
  EXPECT_EQ(model.Graph().Cut, 18);
  int red = 0;
  for (const TGraphBar& b : model.Graph().Bars) red += b.Red;
  EXPECT_EQ(red, 1);
  EXPECT_TRUE(model.Graph().Bars[5].Red);
  EXPECT_EQ(model.Graph().BarWidth, 5);
  EXPECT_TRUE(model.Unsaved);

  const int number = model.SaveHistogram("April");
  EXPECT_FALSE(model.Unsaved);
  DataSet scores = OpenTable("HstScors.cds");
  scores.SetFilter([&](DataSet& t) { return t.FieldByName("HistogramNumber").AsInteger() == number; });
  ASSERT_EQ(scores.RecordCount(), 8);
  scores.First();
  EXPECT_EQ(scores.FieldByName("Date").AsDateTime(), Day(3, 31));
  EXPECT_EQ(scores.FieldByName("Score").AsInteger(), 7);
}

TEST_F(WorkedExample, SetProblemsStopTheRunWithTheirMessage) {
  UseTcr("ATP1", "x");
  EXPECT_FALSE(Run());
  ASSERT_FALSE(prompt.Messages.empty());
  EXPECT_EQ(prompt.Messages.back().Text, "Cell does not contain integer value");

  WriteLastSetFile(skTCR, "missing.tcr");
  EXPECT_FALSE(Run());
  EXPECT_EQ(prompt.Messages.back().Text, "Cannot open file " + GetSetsFolder() + "missing.tcr");

  // A range before every projection.
  UseTcr("ATP1");
  model.Length = 5;
  EXPECT_FALSE(Run());
  EXPECT_EQ(prompt.Messages.back().Text, "No hits within projection range.");
  EXPECT_TRUE(model.Table().empty());
}

// Without a pivot to count back from the run projects nothing from the first bar: it says why.
TEST_F(WorkedExample, WithoutPrimarySwingsTheRunSaysSoAndProjectsNothing) {
  UseTcr("ATP1");
  struct Case {
    const char* name;
    bool pivots;
    int32_t marker;
  };
  const Case cases[] = {
      {"no primary pivots", false, BarOf(chart, Day(3, 21))},
      {"a marker on no bar", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TProjectionChart shown = chart;
    if (!c.pivots) shown.Pivots.clear();
    model.SetProjectionChart(shown, c.marker);
    EXPECT_FALSE(model.RunReport());
    ASSERT_FALSE(prompt.Messages.empty());
    EXPECT_EQ(prompt.Messages.back().Text, kNoPrimarySwingsMessage);
    EXPECT_TRUE(model.Table().empty());
    EXPECT_TRUE(model.Histogram().empty());
  }
}

// A run that leaves no score (no hit, or every score at or below "Show scores above") clears
// what the run before it showed and leaves nothing unsaved: there is no histogram to save.
TEST_F(WorkedExample, ARunWithoutScoresLeavesNothingToSave) {
  UseTcr("ATP1");
  struct Case {
    const char* name;
    int32_t length;
    int above;
    bool runs;  // the run itself succeeds: its table has rows
  };
  const Case cases[] = {
      {"no hit in the range", 5, 0, false},
      {"every score at or below the cut", 66, 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.Length = 66;
    ASSERT_TRUE(Run());
    ASSERT_TRUE(model.Unsaved);
    ASSERT_FALSE(model.Graph().Bars.empty());
    model.Length = c.length;
    EXPECT_EQ(Run(c.above), c.runs);
    EXPECT_EQ(model.Table().empty(), !c.runs);
    EXPECT_TRUE(model.Histogram().empty());
    EXPECT_TRUE(model.Graph().Bars.empty());
    EXPECT_FALSE(model.Unsaved);
    EXPECT_FALSE(model.HasHistogramToSave());
    try {
      model.SaveHistogram("Nothing");
      ADD_FAILURE() << "a histogram without a score was saved";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), kNothingToSaveMessage);
    }
    EXPECT_TRUE(ListHistograms(0, 0).empty());
  }
}

// The range is the marker plus Start to Start plus Length bars on, lowered to the chart's last
// bar: Length takes any value of its field, and only a Start that puts the begin bar past the
// chart's last bar is refused, naming the field, the value and what it takes; the field keeps
// what it held and the other field never changes.
TEST_F(WorkedExample, OnlyAStartPastTheChartsEndIsRefusedAndTheRangeEndsWithTheChart) {
  model.SetProjectionChart(chart, 100);  // 200 bars: 100 past the marker
  ASSERT_EQ(model.Start, 0);
  ASSERT_EQ(model.Length, 66);
  struct Step {
    const char* name;
    bool start;  // the field typed: Start, else Length
    int32_t value;
    const char* refusal;  // empty when the value is taken
    int32_t wantStart, wantLength, wantBegin, wantEnd;
  };
  const Step steps[] = {
      {"a length past the end", false, 120, "", 0, 120, 100, 200},
      {"a start with it", true, 30, "", 30, 120, 130, 200},
      {"the begin bar on the last bar", true, 100, "", 100, 120, 200, 200},
      {"the begin bar past it", true, 101,
       "Start projection: 101 is out of range; enter a whole number from 0 to 100.", 100, 120,
       200, 200},
      {"a length past its field", false, 1000,
       "Length of projection range in bars: 1000 is out of range; enter a whole number from 1 "
       "to 999.",
       100, 120, 200, 200},
      {"no length", false, 0,
       "Length of projection range in bars: 0 is out of range; enter a whole number from 1 to "
       "999.",
       100, 120, 200, 200},
      {"a range that fits", true, 10, "", 10, 120, 110, 200},
      {"a short length", false, 5, "", 10, 5, 110, 115},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const std::optional<std::string> refusal =
        s.start ? model.SetStart(s.value) : model.SetLength(s.value);
    EXPECT_EQ(refusal.value_or(""), s.refusal);
    EXPECT_EQ(model.Start, s.wantStart);
    EXPECT_EQ(model.Length, s.wantLength);
    EXPECT_EQ(model.Range().BeginBar, s.wantBegin);
    EXPECT_EQ(model.Range().EndBar, s.wantEnd);
  }
}

// A new projection point changes no field but a Start that would put the begin bar past the
// chart's last bar: that one is set down to the last bar and said. Length is never changed: the
// range ends with the chart, and is whole again when the point moves back.
TEST_F(WorkedExample, ANewProjectionPointHoldsOnlyAStartPastTheChartsEndAndSaysSo) {
  struct Case {
    const char* name;
    int32_t start, length;  // typed with the marker on bar 100 of the 200
    int32_t marker;         // where it moves
    std::vector<std::string> held;
    int32_t wantStart;
    int32_t wantBegin, wantEnd;
  };
  const Case cases[] = {
      {"the edge: no start, 20 bars before the last", 0, 66, 180, {}, 0, 180, 200},
      {"a long range near the end", 3, 300, 190, {}, 3, 193, 200},
      {"the begin bar on the last bar", 10, 66, 190, {}, 10, 200, 200},
      {"a start past the end",
       30,
       66,
       190,
       {"Start projection: 30 is out of range from the new projection point (a whole number "
        "from 0 to 10); set to 10."},
       10,
       200,
       200},
      {"an earlier projection point", 30, 66, 60, {}, 30, 90, 156},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.SetProjectionChart(chart, 100);
    ASSERT_FALSE(model.SetLength(c.length));
    ASSERT_FALSE(model.SetStart(c.start));
    EXPECT_EQ(model.SetMarker(c.marker), c.held);
    EXPECT_EQ(model.Start, c.wantStart);
    EXPECT_EQ(model.Length, c.length);
    EXPECT_EQ(model.Range().BeginBar, c.wantBegin);
    EXPECT_EQ(model.Range().EndBar, c.wantEnd);
    EXPECT_TRUE(model.SetMarker(100).empty());
    EXPECT_EQ(model.Length, c.length) << "the length stays what the user typed";
    EXPECT_EQ(model.Range().BeginBar, 100 + c.wantStart);
    EXPECT_EQ(model.Range().EndBar, std::min(100 + c.wantStart + c.length, 200));
  }
  // Without pivots there is no projection point: nothing is held.
  TProjectionChart bare = chart;
  bare.Pivots.clear();
  model.SetProjectionChart(chart, 100);
  ASSERT_FALSE(model.SetLength(66));
  ASSERT_FALSE(model.SetStart(30));
  EXPECT_TRUE(model.SetProjectionChart(bare, 190).empty());
  EXPECT_EQ(model.Start, 30);
  EXPECT_EQ(model.Length, 66);
}

// Every report kind runs over the range as it is defined, whatever the fields held before and
// wherever the marker stood: counts of 1, 3, 150 and 300 bars from the marker's pivot, with the
// marker 300 bars before the chart's last bar, Start 3 and Length 300, hit the three bars from
// the begin bar to the last one, also after the marker went near the chart's end and came back.
struct ProjectionRangeRun : ReportTest {};

TEST_F(ProjectionRangeRun, EveryReportKindRunsFromStartPastTheMarkerToTheChartsEnd) {
  struct Kind {
    const char* name;
    int kind;
    int countSet;     // the set of bar counts the kind reads
    size_t column;    // its weight column of the marker's pivot
    int flag;         // the pivot's switch of a custom report
  };
  const Kind kinds[] = {
      {"VXP", 0, skTD, 9, 6}, {"FTB", 1, skBLT, 14, 11}, {"CTP", 2, skTD, 9, 6}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    for (int kind : {skTCR, skTD, skCD, skBLR, skBLC, skBLT}) UseSet(kind, ZeroSet(kind));
    TGridRows counts = ZeroSet(k.countSet);
    const char* const bars[] = {"1", "3", "150", "300"};
    for (size_t r = 0; r < std::size(bars); ++r) {
      counts[r + 1][1] = bars[r];
      counts[r + 1][2] = "1";
      counts[r + 1][k.column] = "1";
    }
    UseSet(k.countSet, counts);

    TProjectionChart chart = Weekdays(2024, 1, 2, 400, false);
    for (int bar : {60, 80, 100}) chart.Pivots.push_back({bar, chart.Dates[bar - 1], 'H'});
    TRunReportModel model;
    model.ReportKind = k.kind;
    model.TDPivotEnabled[k.flag] = true;
    model.SetProjectionChart(chart, 100);
    ASSERT_FALSE(model.SetLength(300));
    ASSERT_FALSE(model.SetStart(3));
    // The marker near the chart's end and back changes no field.
    EXPECT_TRUE(model.SetMarker(390).empty());
    EXPECT_TRUE(model.SetMarker(100).empty());
    EXPECT_EQ(model.Start, 3);
    EXPECT_EQ(model.Length, 300);
    EXPECT_EQ(model.Range().BeginBar, 103);
    EXPECT_EQ(model.Range().EndBar, 400);
    ASSERT_TRUE(model.RunReport()) << (prompt.Messages.empty() ? "" : prompt.Messages.back().Text);
    std::vector<int32_t> targets;
    for (const TProjectionRow& row : model.Table()) targets.push_back(row.TargetBar);
    EXPECT_EQ(targets, (std::vector<int32_t>{103, 250, 400}));
  }
}

TEST_F(WorkedExample, TheSameDatesInBarsLeaveOnlyTheBarTypes) {
  UseTcr("ATP1");
  chart.CalendarDays = false;
  EXPECT_FALSE(Run());  // the calendar types fall far before the range
  TGridRows td = ZeroSet(skTD);
  td[1][1] = "5", td[1][2] = "1", td[1][9] = "1";  // pivot 1 + 5 bars
  UseSet(skTD, td);
  ASSERT_TRUE(Run());
  ASSERT_EQ(model.Table().size(), 1u);
  EXPECT_EQ(model.Table()[0].Target, Day(3, 28));
  EXPECT_EQ(model.Table()[0].Type, "TD");
}

struct Builders : ::testing::Test {
  TProjectionChart weekly = Weekdays(2020, 1, 6, 60, false, 'W');
  TProjectionRange all{1, 60, weekly.Dates.front(), weekly.Dates.back()};
};

TEST_F(Builders, BarTypesRoundHalfToEvenAndStopAtTheLastFutureBar) {
  struct Case {
    const char* name;
    float ratio;
    int a, b, c;
    int targetBar;  // 0: dropped
  } cases[] = {
      {"weekly TR.1 0.5 of 5 bars", 0.5f, 40, 45, 45, 47},
      {"1.5 of 5 bars: 7.5 to even 8", 1.5f, 40, 45, 45, 53},
      {"on the last future bar", 1.0f, 50, 55, 55, 60},
      {"one past it", 1.2f, 50, 55, 55, 0},
      {"before the first bar", -2.0f, 10, 15, 5, 0},
      {"a ratio past any bar", 1e30f, 40, 45, 45, 0},
      {"an infinite ratio", INFINITY, 40, 45, 45, 0},
      {"infinity times no bars", INFINITY, 45, 45, 45, 0},
      {"not a number", NAN, 40, 45, 45, 0},
  };
  for (const Case& c : cases) {
    TProjectionTable table(weekly, all);
    ProjectRatioFromBars(table, "TR.1", 1, c.ratio, c.a, c.b, c.c, 1);
    if (c.targetBar == 0) {
      EXPECT_TRUE(table.Rows.empty()) << c.name;
    } else {
      ASSERT_EQ(table.Rows.size(), 1u) << c.name;
      EXPECT_EQ(table.Rows[0].TargetBar, c.targetBar) << c.name;
      EXPECT_EQ(table.Rows[0].Target, weekly.Dates[static_cast<size_t>(c.targetBar - 1)]) << c.name;
    }
  }
}

TEST_F(Builders, SpreadOnBarsKeepsInsideTheChart) {
  TProjectionChart bars = Weekdays(2024, 1, 1, 10, false);
  TScoreHistogram h(bars);
  TProjectionRow row;
  row.TargetBar = 2, row.Target = bars.Dates[1], row.Score = 20, row.Distribution = 4;
  TProjectionRow twin = row;  // a second projection on the same bar adds up
  twin.Score = 10, twin.Distribution = 1;
  h.Build({row, twin});
  // Bars 1..5 only: 13, 30, 13, 7, 3 (the spread before bar 1 goes nowhere).
  const int expected[] = {13, 30, 13, 7, 3};
  ASSERT_EQ(h.Rows().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(h.Rows()[static_cast<size_t>(i)].Bar, i + 1);
    EXPECT_EQ(h.Rows()[static_cast<size_t>(i)].Score, expected[i]);
  }
  // Weight 1 and distribution 4: 7, 3, 2.
  EXPECT_EQ(std::nearbyint(10 * SpreadFactor(4, 1)), 7);
  EXPECT_EQ(std::nearbyint(10 * SpreadFactor(4, 2)), 3);
  EXPECT_EQ(std::nearbyint(10 * SpreadFactor(4, 3)), 2);
}

TEST(IsCalendarRatioType, DailyRatioTypesAndTheCalendarCounts) {
  for (const char* t : {"TR.1", "ATP1", "ATP.1", "ATP2", "ATP.2", "C", "DC:C", "TCR"}) {
    EXPECT_TRUE(IsCalendarRatioType(t, true)) << t;
    EXPECT_FALSE(IsCalendarRatioType(t, false)) << t;
  }
  EXPECT_TRUE(IsCalendarRatioType("CD", false));
  EXPECT_TRUE(IsCalendarRatioType("CTC", false));
  for (const char* t : {"TD", "CTT", "CT2", "atp1", "BL Pairs"}) EXPECT_FALSE(IsCalendarRatioType(t, true)) << t;
}

TEST_F(WorkedExample, CustomCT2UsesTwelveRowsWhileInternalRatiosAreOn) {
  TGridRows ct2 = ZeroSet(skCT2);
  for (size_t r = 1; r <= 18; ++r) {
    ct2[r][1] = "1." + std::to_string(r < 10 ? r * 10 : r), ct2[r][2] = "1", ct2[r][3] = "1";
  }
  UseSet(skCT2, ct2);
  TProjectionChart bars = Weekdays(2024, 1, 1, 600);
  TProjectionTable table(bars, {1, 600, bars.Dates.front(), bars.Dates.back()});
  TCustomTimeValue v{10, 20, 20, skCT2, "test.ct2"};
  ProjectCustomTimeValue(table, v, ct2, true);
  EXPECT_EQ(table.Rows.size(), 12u);
  table.Rows.clear();
  ProjectCustomTimeValue(table, v, ct2, false);
  EXPECT_EQ(table.Rows.size(), 18u);
  EXPECT_EQ(table.Rows[0].Type, "CT2");
}

// A hand-edited custom set's ratio or count too large for a bar number (a ratio past what a
// float holds is infinite) projects nothing, in bars or in calendar days; the others still do.
TEST_F(WorkedExample, CustomValuesPastAnyBarProjectNothing) {
  TProjectionChart days = Weekdays(2024, 1, 1, 600);
  TProjectionTable table(days, {1, 600, days.Dates.front(), days.Dates.back()});
  for (int kind : {skCT3, skCTC, skCTT}) {
    SCOPED_TRACE(CustomTypeOf(kind));
    TGridRows set = ZeroSet(kind);
    const char* values[] = {"1e39", "-1e39", "1e30", "3e9", "-3e9", "2"};
    for (size_t r = 0; r < std::size(values); ++r)
      set[r + 1][1] = values[r], set[r + 1][2] = "1", set[r + 1][3] = "1";
    table.Rows.clear();
    ProjectCustomTimeValue(table, {10, 20, 20, kind, "test"}, set, false);
    ASSERT_EQ(table.Rows.size(), 1u);
    EXPECT_EQ(table.Rows[0].Value, 2.0f);
  }
}

// Weights beyond any the set editor takes: the scores stop at the largest a row holds.
TEST_F(Builders, ScoresOfHugeWeightsStopAtTheLargest) {
  TProjectionTable table(weekly, all);
  ProjectRatioFromBars(table, "TR.1", INT32_MAX, 1.0f, 40, 45, 45, 1);
  ProjectRatioFromBars(table, "TR.1", INT32_MAX / 10, 1.0f, 40, 45, 45, 1);
  ASSERT_EQ(table.Rows.size(), 2u);
  EXPECT_EQ(table.Rows[0].Score, INT32_MAX);
  TScoreHistogram h(weekly);
  h.Build(table.Rows);
  ASSERT_EQ(h.Rows().size(), 1u);
  EXPECT_EQ(h.Rows()[0].Score, INT32_MAX);
}

TEST_F(WorkedExample, CountSetColumnsCountPivotsBackFromTheLast) {
  UseTcr("ATP1", "0");
  UseSet(skTCR, ZeroSet(skTCR));
  TGridRows cd = ZeroSet(skCD);
  cd[1][1] = "30", cd[1][2] = "1", cd[1][9] = "2", cd[1][8] = "1";  // pivot 1 and pivot 2
  UseSet(skCD, cd);
  ASSERT_TRUE(Run());
  ASSERT_EQ(model.Table().size(), 2u);
  EXPECT_EQ(model.Table()[0].Target, Day(3, 31));  // 1 Mar + 30 days
  EXPECT_EQ(model.Table()[1].Target, Day(4, 20));  // 21 Mar + 30 days
  EXPECT_EQ(model.Table()[1].Score, 20);
}

}  // namespace
}  // namespace vx
