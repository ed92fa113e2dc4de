#include <gtest/gtest.h>

#include "platform/canvas/RecordingCanvas.h"
#include "charts/panes/TimeAxis.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {
namespace {

// Fixed metrics: 4 pixels a character.
struct Metrics : ITextMetrics {
  int TextWidth(const std::string& t) const override { return 4 * static_cast<int>(t.size()); }
  int TextHeight(const std::string&) const override { return 10; }
};

// Trading days (Monday to Friday) from a start date.
std::vector<double> TradingDays(int y, int m, int d, int count) {
  std::vector<double> v;
  for (double t = EncodeDate(y, m, d); static_cast<int>(v.size()) < count; t += 1) {
    const int dow = DayOfWeek(t);
    if (dow != 1 && dow != 7) v.push_back(t);
  }
  return v;
}

TTimeAxisInput Input(char per, const std::vector<double>& dates, int first, int last,
                     double pixelsPerBar, int barsPerDay = 0) {
  TTimeAxisInput in;
  in.Periodicity = per;
  in.FirstBar = first;
  in.LastBar = last;
  in.TotalBarCount = static_cast<int>(dates.size());
  in.PlotWidth = static_cast<int>(pixelsPerBar * (last - first + 2));
  in.BarsPerDay = barsPerDay;
  in.DateOfBar = [dates](int n) {
    return dates[static_cast<size_t>(std::clamp(n, 1, static_cast<int>(dates.size())) - 1)];
  };
  return in;
}

std::string LabelOf(const std::vector<TTimeAxisTick>& plan, int bar) {
  for (const auto& t : plan)
    if (t.Bar == bar) return t.Label;
  return "<none>";
}

TEST(TimeAxisText, FixedEnglishNames) {
  const double t = EncodeDate(1997, 10, 14) + (8 * 60 + 45) / 1440.0;  // a Tuesday
  EXPECT_EQ(AxisDateText(t, "mmmyy"), "Oct97");
  EXPECT_EQ(AxisDateText(t, "d"), "14");
  EXPECT_EQ(AxisDateText(t, "h:mm"), "8:45");
  EXPECT_EQ(AxisDateText(t, "h:nnmmmd"), "8:45Oct14");
  EXPECT_EQ(AxisDateText(EncodeDate(2003, 1, 2), "yy"), "03");
  EXPECT_EQ(MonthInitial(t), "O");
  EXPECT_EQ(WeekdayLetter(t), "t");
}

TEST(TimeAxisPlan, DailyWideBarsLabelEveryBar) {
  // 22 Sep 1997 (Monday) onwards; at 30 pixels a bar "00m " (16) and "Oct97 " (24) fit.
  const auto dates = TradingDays(1997, 9, 22, 40);
  Metrics m;
  auto plan = TimeAxisPlan(Input('D', dates, 1, 30, 30), m);
  EXPECT_EQ(LabelOf(plan, 1), "<none>");  // bar 1 has no predecessor
  EXPECT_EQ(LabelOf(plan, 2), "23t");
  EXPECT_EQ(LabelOf(plan, 8), "Oct97");  // Wednesday 1 October
  EXPECT_EQ(LabelOf(plan, 17), "14t");
  EXPECT_EQ(LabelOf(plan, 16), "13m");  // Monday the 13th
  EXPECT_EQ(plan.size(), 29u);
  // At 20 pixels "Oct97 " no longer fits a bar but "Oct " does.
  EXPECT_EQ(LabelOf(TimeAxisPlan(Input('D', dates, 1, 30, 20), m), 8), "Oct");
  const auto april = TradingDays(1997, 4, 1, 20);                                // Tuesday 1 April
  EXPECT_EQ(LabelOf(TimeAxisPlan(Input('D', april, 1, 15, 30), m), 10), "14m");  // Monday the 14th
  // The last bar of the list has no successor: unlabelled.
  plan = TimeAxisPlan(Input('D', dates, 11, 40, 30), m);
  EXPECT_EQ(LabelOf(plan, 40), "<none>");
  EXPECT_EQ(LabelOf(plan, 39), "13t");
  // Scrolled one place past the end: still nothing on the last bar or beyond it.
  plan = TimeAxisPlan(Input('D', dates, 12, 41, 30), m);
  EXPECT_EQ(LabelOf(plan, 40), "<none>");
  EXPECT_EQ(LabelOf(plan, 41), "<none>");
  EXPECT_EQ(LabelOf(plan, 39), "13t");
}

TEST(TimeAxisPlan, DailyNarrowingSwitchesToWeeksMonthsYearsDecades) {
  const auto dates = TradingDays(1995, 1, 2, 1300);  // five years
  Metrics m;
  // 4 pixels a bar: 5 x 4 > 16: ticks on the last bar of every week.
  auto plan = TimeAxisPlan(Input('D', dates, 1, 60, 4), m);
  ASSERT_FALSE(plan.empty());
  for (const auto& t : plan) EXPECT_EQ(DayOfWeek(dates[t.Bar - 1]), 6) << t.Bar;  // Fridays here
  EXPECT_EQ(plan[0].Label, "Jan");  // Friday 6 January: first week of the month
  EXPECT_EQ(plan[1].Label, "13");
  // 1 pixel a bar: 20 bars fit "Oct "; months, "yy" in January.
  plan = TimeAxisPlan(Input('D', dates, 1, 1300, 1), m);
  ASSERT_FALSE(plan.empty());
  EXPECT_EQ(plan[0].Label, "Feb");
  EXPECT_EQ(LabelOf(plan, 261), "96");  // first bar of 1996
  // 0.1 pixel: 200 bars fit "97 " (20 > 12): years only.
  plan = TimeAxisPlan(Input('D', dates, 1, 1300, 0.1), m);
  ASSERT_EQ(plan.size(), 4u);
  EXPECT_EQ(plan[0].Label, "96");
  // 0.05 pixel: decades.
  plan = TimeAxisPlan(Input('D', TradingDays(1995, 1, 2, 2000), 1, 2000, 0.05), m);
  ASSERT_EQ(plan.size(), 1u);
  EXPECT_EQ(plan[0].Label, "00");
}

// Five-minute bars from 8:30 to 14:55, 78 a day.
std::vector<double> FiveMinuteBars(int y, int mo, int d, int days) {
  std::vector<double> v;
  for (const double day : TradingDays(y, mo, d, days))
    for (int i = 0; i < 78; ++i) v.push_back(day + (8 * 60 + 30 + 5 * i) / 1440.0);
  return v;
}

TEST(TimeAxisPlan, IntradayTimesAndDays) {
  const auto bars = FiveMinuteBars(2024, 3, 13, 3);  // Wed 13 to Fri 15 March
  Metrics m;
  // 48 pixels: "Mar14t " (28) fits, "8:45Mar14t " (44) is narrower than s: time and date.
  auto plan = TimeAxisPlan(Input('I', bars, 70, 100, 48, 78), m);
  EXPECT_EQ(LabelOf(plan, 70), "14:15");
  EXPECT_EQ(LabelOf(plan, 79), "8:30Mar14t");
  // 30 pixels: the first bar of a day shows the date alone.
  plan = TimeAxisPlan(Input('I', bars, 70, 100, 30, 78), m);
  EXPECT_EQ(LabelOf(plan, 79), "Mar14t");
  EXPECT_EQ(LabelOf(plan, 80), "8:35");
  // 1 pixel: 78 bars fit "23m " (16): a tick at each new day.
  plan = TimeAxisPlan(Input('I', bars, 1, 234, 1, 78), m);
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(plan[0].Bar, 79);
  EXPECT_EQ(plan[0].Label, "14t");
  EXPECT_EQ(plan[1].Label, "15f");
}

TEST(TimeAxisPlan, IntradayHourlyBarsTickOnFridays) {
  std::vector<double> bars;  // seven hourly bars a day from Monday 26 February 2024
  for (const double day : TradingDays(2024, 2, 26, 15))
    for (int i = 0; i < 7; ++i) bars.push_back(day + (9 + i) / 24.0);
  Metrics m;
  // 1 pixel a bar: 7 bars do not fit "23m " (16), 20 bars fit "27 " (12): Fridays only.
  auto plan = TimeAxisPlan(Input('I', bars, 1, static_cast<int>(bars.size()), 1, 7), m);
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[0].Bar, 29);        // the first bar of Friday 1 March
  EXPECT_EQ(plan[0].Label, "Mar1");  // w = 4 x 7 bars fit "Oct20 " (24)
  EXPECT_EQ(plan[1].Label, "8");
  EXPECT_EQ(plan[2].Label, "15");
}

TEST(TimeAxisPlan, WeeklyAndMonthlyAndAnnual) {
  Metrics m;
  std::vector<double> weeks;
  for (int i = 0; i < 60; ++i) weeks.push_back(EncodeDate(1997, 9, 5) + 7 * i);  // Fridays
  auto plan = TimeAxisPlan(Input('W', weeks, 1, 20, 30), m);
  EXPECT_EQ(LabelOf(plan, 2), "12");
  EXPECT_EQ(LabelOf(plan, 5), "Oct97");                 // 3 October
  plan = TimeAxisPlan(Input('W', weeks, 1, 60, 5), m);  // 4 x 5 > 16: months
  EXPECT_EQ(LabelOf(plan, 5), "Oct");
  EXPECT_EQ(LabelOf(plan, 18), "98");

  std::vector<double> months;
  for (int i = 0; i < 400; ++i) months.push_back(EncodeDate(1970 + i / 12, 1 + i % 12, 1));
  plan = TimeAxisPlan(Input('M', months, 1, 30, 30), m);
  EXPECT_EQ(LabelOf(plan, 2), "Feb");
  EXPECT_EQ(LabelOf(plan, 13), "Jan71");
  plan = TimeAxisPlan(Input('M', months, 1, 30, 14), m);  // "97 " fits, "Oct " does not
  EXPECT_EQ(LabelOf(plan, 2), "F");
  EXPECT_EQ(LabelOf(plan, 13), "71");
  plan = TimeAxisPlan(Input('M', months, 1, 400, 0.2), m);  // 120 bars fit "97 ": decades, wide pen
  ASSERT_FALSE(plan.empty());
  EXPECT_EQ(plan[0].Label, "80");
  EXPECT_TRUE(plan[0].Wide);

  std::vector<double> years;
  for (int i = 0; i < 30; ++i) years.push_back(EncodeDate(1970 + i, 1, 1));
  EXPECT_TRUE(TimeAxisPlan(Input('Y', years, 1, 30, 30), m).empty());
}

TEST(TimeAxisPaint, TicksLabelsAndDateTag) {
  TRecordingCanvas canvas(300, 30, 4, 10);
  std::vector<TTimeAxisTick> plan{{2, "23t", false}, {3, "", false}};
  PaintTimeAxis(
      canvas, plan, [](int bar) { return bar * 30; }, 0, 0, 300, 4, 1);
  auto lines = canvas.Of(TRecordingCanvas::Op::Line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].X2, 300);  // the top line
  EXPECT_EQ(lines[1].X1, 60);
  EXPECT_EQ(lines[1].Y2, 4);
  auto texts = canvas.Of(TRecordingCanvas::Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].X1, 62);
  EXPECT_EQ(texts[0].Y1, 4);
  EXPECT_EQ(texts[0].Font.Size, 7);

  TRecordingCanvas tag(300, 30, 4, 10);
  tag.Font.Size = 7;
  DrawDateTag(tag, 100, "Tuesday, October 14, 1997");
  auto t = tag.Of(TRecordingCanvas::Op::Text);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].Text, " Tuesday, October 14,  ");  // 21 characters between the blanks
  EXPECT_EQ(t[0].X1, 100 - 46);                     // 23 characters centred on the column
  EXPECT_EQ(t[0].Y1, 2);
  EXPECT_EQ(t[0].Font.Size, 9);
  EXPECT_EQ(t[0].Brush.Color, clNavy);
  EXPECT_EQ(t[0].Font.Color, clWhite);
  EXPECT_EQ(tag.Font.Size, 7);
  EXPECT_EQ(tag.Font.Color, clBlack);
}

}  // namespace
}  // namespace vx
