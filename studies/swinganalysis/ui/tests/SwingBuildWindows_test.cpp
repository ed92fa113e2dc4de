// "Manual Swings" on the demo chart: every change of "Min Bars:" builds the chart's primary
// swings again at once; the reference side keeps its own values.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "core/swings/ATRSwings.h"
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

}  // namespace vx
