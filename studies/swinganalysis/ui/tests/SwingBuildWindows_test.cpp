// "Manual Swings" on the demo chart: every change of "Min Bars:" builds the chart's primary
// swings again at once; the reference side keeps its own values.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>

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

}  // namespace vx
