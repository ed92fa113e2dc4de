// "Compare Two Swings" from the main window: the window shows over it in its floating-tool mode
// and measures the primary swings of the active chart at the bars picked on it.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "core/swings/PivotNavigator.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "core/chart/Charts.h"
#include "core/swings/SwingsManager.h"
#include "platform/testsupport/EventWait.h"
#include "studies/swinganalysis/ui/CompareTwoSwingsForm.h"
#include "studies/swinganalysis/ui/tests/SwingMainFixture.h"

namespace vx {

using namespace swingtest;

namespace {

struct CompareSwingsWindow : SwingMainWindow {
  void SetUp() override {
    const int chartNo = AddChart("S&P 500");
    ASSERT_NO_FATAL_FAILURE(ShowMain());
    // The chart with its automatic swings of degree 1 as the primary swings.
    ASSERT_TRUE(main->ScreenManager().OpenChartNumber(chartNo, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->ActiveChartBox() != nullptr; },
                                kEventCeilingMs));
  }
};

}  // namespace

TEST_F(CompareSwingsWindow, MeasuresThePrimarySwingsOfTheActiveChart) {
  TVxChartBox& box = *main->ActiveChartBox();
  ASSERT_NE(box.Swings, nullptr);
  main->UpdateCommandStates();
  ASSERT_TRUE(main->Action(TCmd::CompareTwoSwings)->isEnabled());
  main->Action(TCmd::CompareTwoSwings)->trigger();
  auto* form = main->findChild<TCompareTwoSwingsForm*>();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(main->ToolFormMode());

  const TChart& chart = *box.GetChart();
  const int last = chart.GetRealBarCount() - 1;
  std::size_t row = 0;
  for (int bar : {last - 200, last - 60}) {
    TBar first, second;
    bool firstIsHigh = false, firstIsLow = false;
    ASSERT_TRUE(box.Swings->Pivots().GetPrimarySwingAround(bar, first, firstIsHigh, second, firstIsLow))
        << bar;
    // A bar picked on the chart in the window's mouse mode.
    main->SelectSwingAtBar(bar);
    ++row;
    EXPECT_EQ(form->Model().Cells[row][1], chart.GetDateText(first.Number)) << bar;
    EXPECT_EQ(form->Model().Cells[row][2], chart.GetDateText(second.Number)) << bar;
  }
  EXPECT_EQ(form->Model().Step, 3);
  form->close();
  EXPECT_FALSE(main->ToolFormMode());
}

}  // namespace vx
