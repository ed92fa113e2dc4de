// "Manual Swings" on the demo chart: every change of "Min Bars:" builds the chart's primary
// swings again at once; the reference side keeps its own values.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "core/swings/ATRSwings.h"
#include "core/swings/ManualSwings.h"
#include "platform/datetime/VxDateTime.h"
#include "core/swings/SwingsManager.h"
#include "studies/swinganalysis/ui/SwingBuildForms.h"
#include "studies/swinganalysis/ui/tests/SwingWindowFixtures.h"

namespace vx {

using namespace swingtest;

TEST(ManualSwingsWindow, MinBarsBuildsThePrimarySwingsAgain) {
  DemoChart demo;
  demo.ManualSwings(3, 8);
  TNewSwingsForm form(*demo.win);
  form.show();
  ASSERT_TRUE(form.PrimaryRadioButton->isChecked());
  form.PrimaryMinPercentEdit->setValue(3);
  form.MinBarsEdit->setValue(5);
  const std::vector<int> five = demo.Pane().PrimaryPivotBars();
  ASSERT_GT(five.size(), 50u);
  form.MinBarsEdit->setValue(8);
  const std::vector<int> eight = demo.Pane().PrimaryPivotBars();
  EXPECT_LT(eight.size(), five.size());
  // No swing of the new set is shorter than 8 bars between its inner pivots.
  for (std::size_t i = 2; i + 1 < eight.size(); ++i) EXPECT_GE(eight[i] - eight[i - 1], 8) << i;
  EXPECT_EQ(form.Model().CurrentMinBars, 8);
  SaveShot(form, "manual-swings.png");
}

// A length typed above the maximum (the chart's bars less 10) is the maximum, whatever its digits
// and its sign.
TEST(AutoSwingsWindow, ALengthAboveTheMaximumIsTheMaximum) {
  DemoChart demo(100, 100);
  ASSERT_EQ(demo.win->RealBarCount(), 100);
  demo.Pane().UseATRSwings();
  TAutoSwingsSetupForm form(*demo.win);
  form.show();
  ASSERT_EQ(form.ATRLengthEdit->maximum(), 90);
  const struct {
    const char* typed;
    int length;
  } cases[] = {{"95", 90},
               {"500", 90},
               {"90", 90},
               {"91", 90},
               {"89", 89},
               {"7", 7},
               {"99999999999999999999999", 90},
               {"+95", 90},
               {"+500", 90},
               {"06000", 90},
               {"+12", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    form.ATRLengthEdit->selectAll();
    QTest::keyClicks(form.ATRLengthEdit, c.typed);
    QTest::keyClick(form.ATRLengthEdit, Qt::Key_Return);
    EXPECT_EQ(form.ATRLengthEdit->value(), c.length);
    EXPECT_EQ(form.ATRLengthEdit->text().toStdString(), std::to_string(c.length));
    EXPECT_EQ(demo.Pane().Swings->GetCommonATRLength(), c.length);
  }
}

// A daily swing file as the reference of the weekly and monthly windows of its chart: each pivot
// of a day stands on the week and the month that hold it, at its own price, whichever weekday it
// falls on; the day that dates its week or month is no other.
TEST(SwingFileWindows, ADailySwingFileOnWeeklyAndMonthlyWindows) {
  DemoChart demo;
  demo.ManualSwings(3, 8, 1);
  const int32_t id = demo.Pane().UseManualSwings().SavePrimaryAs("Daily 3%");
  ASSERT_GT(id, 0);
  // The weeks and months are dated by their last day. Their highs and lows are mostly other
  // days': the week of 9 March H 2882.59 (the 10th), that of 23 March L 2191.86 (the Monday),
  // March H 3136.72 (the 3rd) and L 2191.86.
  const struct {
    const char* name;
    double day;
    char kind;
    float price;
    double week, month;  // the bars that hold it
  } pivots[] = {
      {"Friday 13 March", EncodeDate(2020, 3, 13), 'H', 2711.33f, EncodeDate(2020, 3, 13),
       EncodeDate(2020, 3, 31)},
      {"Monday 23 March", EncodeDate(2020, 3, 23), 'L', 2191.86f, EncodeDate(2020, 3, 27),
       EncodeDate(2020, 3, 31)},
      {"Friday 27 March", EncodeDate(2020, 3, 27), 'L', 2520.02f, EncodeDate(2020, 3, 27),
       EncodeDate(2020, 3, 31)},
      {"Tuesday 31 March", EncodeDate(2020, 3, 31), 'H', 2641.39f, EncodeDate(2020, 4, 3),
       EncodeDate(2020, 3, 31)},
  };
  demo.host.barsToShow = 40;
  for (const char periodicity : {'W', 'M'}) {
    SCOPED_TRACE(periodicity);
    TChartChildWindow window(&demo.host);
    window.resize(900, 560);
    window.show();
    ASSERT_TRUE(window.OpenChart(wintest::Daily(demo.chartNo, periodicity)));
    TSwingsManager& swings = window.ChartBox->UseManualSwings();
    swings.SetReference(id);
    const int32_t degree = swings.ReferenceDegree;
    for (const auto& p : pivots) {
      SCOPED_TRACE(p.name);
      const double barDate = periodicity == 'W' ? p.week : p.month;
      const int32_t barNo = window.ChartOf()->IndexOfBarHolding(p.day);
      ASSERT_EQ(window.ChartOf()->GetBar(barNo).Date, barDate);
      int found = 0;
      for (int i = swings.GetFirstPivotIndex(degree); i <= swings.GetLastPivotIndex(degree); ++i) {
        TPivotRef r;
        swings.GetPivot(degree, i, r);
        if (r.Kind == p.kind && r.Price == p.price) {
          ++found;
          EXPECT_EQ(r.BarNo, barNo);
          EXPECT_EQ(r.Bar.Date, barDate);
        }
      }
      EXPECT_EQ(found, 1);
    }
    window.ChartBox->State.ShowSwings();
    window.RepaintChart();
    QApplication::processEvents();
    if (periodicity == 'W') SaveShot(window, "daily-swings-on-weeks.png");
  }
}

}  // namespace vx
