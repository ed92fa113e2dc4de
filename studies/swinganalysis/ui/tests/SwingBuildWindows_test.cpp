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

// A length typed above the maximum (the chart's bars less 10) is the maximum, whatever its digits.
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
  } cases[] = {{"95", 90},  {"500", 90}, {"90", 90}, {"91", 90},
               {"89", 89},  {"7", 7},    {"99999999999999999999999", 90}};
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

// A daily swing file as the reference of the weekly and monthly windows of its chart: the low of
// Monday 23 March 2020 stands on the week and the month that hold it, at its own price.
TEST(SwingFileWindows, ADailySwingFileOnWeeklyAndMonthlyWindows) {
  DemoChart demo;
  demo.ManualSwings(3, 8);
  const int32_t id = demo.Pane().UseManualSwings().SavePrimaryAs("Daily 3%");
  ASSERT_GT(id, 0);
  const double monday = EncodeDate(2020, 3, 23);
  const struct {
    char periodicity;
    double barDate;  // the period's bar, dated by its last day
  } cases[] = {{'W', EncodeDate(2020, 3, 27)}, {'M', EncodeDate(2020, 3, 31)}};
  demo.host.barsToShow = 40;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.periodicity);
    TChartChildWindow window(&demo.host);
    window.resize(900, 560);
    window.show();
    ASSERT_TRUE(window.OpenChart(wintest::Daily(demo.chartNo, c.periodicity)));
    TSwingsManager& swings = window.ChartBox->UseManualSwings();
    swings.SetReference(id);
    const int32_t degree = swings.ReferenceDegree;
    TPivotRef low;
    for (int i = swings.GetFirstPivotIndex(degree); i <= swings.GetLastPivotIndex(degree); ++i) {
      TPivotRef r;
      swings.GetPivot(degree, i, r);
      if (r.IsLow() && r.Price == 2191.86f) low = r;
    }
    ASSERT_EQ(low.Price, 2191.86f);
    EXPECT_EQ(low.Bar.Date, c.barDate);
    EXPECT_EQ(window.ChartOf()->GetBar(low.BarNo).Date, c.barDate);
    EXPECT_EQ(window.ChartOf()->IndexOfBarHolding(monday), low.BarNo);
    window.ChartBox->State.ShowSwings();
    window.RepaintChart();
    QApplication::processEvents();
    if (c.periodicity == 'W') SaveShot(window, "daily-swings-on-weeks.png");
  }
}

}  // namespace vx
