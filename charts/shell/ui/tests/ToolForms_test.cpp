// The tool windows the main window makes at start and the tools' dialogs of its menus, over a
// test root: the date windows pick bars clicked on the active chart, "Colors" repaints the charts
// with what it wrote, and the time-band window follows a chart's marker and lets go of a chart
// that closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/MainToolForms.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "charts/window/ui/ChartIndicatorPanes.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "core/chart/Charts.h"
#include "core/services/ScriptedPrompt.h"
#include "core/studies/SwingParams.h"
#include "core/ui/ScriptedModal.h"
#include "platform/testsupport/EventWait.h"
#include "platform/testsupport/Restore.h"
#include "tools/colors/ui/ChartColorsForm.h"
#include "tools/dates/ui/TimeBetweenDatesForm.h"
#include "tools/timeband/ui/TradeBnd.h"

namespace vx {

using namespace wintest;

namespace {

struct ToolForms : MainWindowTest<> {
  void SetUp() override {
    MainWindowTest::SetUp();
    // Weekdays from Monday 3 January 2000: bar 250 is a Friday, 251 the Monday after.
    ASSERT_TRUE(main->ScreenManager().OpenChartNumber(root.AddDaily("ES", 300), 0));
  }
  bool Session() { return main->ToolButtons().Buttons().ToolFormMode(); }
  void ClickBar(int bar) {
    const QPoint p(Pane()->ColumnOfBar(bar), Pane()->height() / 2);
    Move(Pane(), p);
    Click(Pane(), p);
  }
};

}  // namespace

TEST_F(ToolForms, TimeBetweenDatesTakesTheBarsClickedOnTheChart) {
  Pane()->State.SetDayCount(vsCalendarDays);
  main->Action(TCmd::TimeBetweenDates)->trigger();
  TTimeBetweenDatesForm& form = *main->ToolForms().TimeBetweenDates;
  ASSERT_TRUE(form.isVisible());
  EXPECT_TRUE(Session());
  EXPECT_EQ(Pane()->State.MouseMode, mmTimeBetweenDates);
  ClickBar(250);
  ClickBar(251);
  EXPECT_EQ(form.StringGrid1->item(0, 2)->text(), "1");
  EXPECT_EQ(form.StringGrid1->item(0, 3)->text(), "3");
  // A drawing tool's start closes the date windows and gives the chart its arrow back.
  main->ToolButtons().Buttons().HideToolForms();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Pane()->State.MouseMode, mmArrow);
  EXPECT_FALSE(Session());
}

TEST_F(ToolForms, ColorsRepaintEveryChartWithWhatWasWritten) {
  TScriptedModal modal;
  modal.Steps.push_back([](QDialog& d) {
    auto* combo = d.findChild<TColorComboBox*>(QStringLiteral("BackgroundCombobox"));
    ASSERT_NE(combo, nullptr);
    combo->SetColor(0x800000);  // navy
    static_cast<TChartColorsForm&>(d).OKButton->click();
  });
  main->Action(TCmd::Colors)->trigger();
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TChartColorsForm"});
  EXPECT_EQ(Pane()->ChartBackground, 0x800000);
  modal.Steps.push_back([](QDialog& d) { static_cast<TChartColorsForm&>(d).DefaultsButton->click(); });
  main->Action(TCmd::Colors)->trigger();  // rejected after "Defaults": nothing changes
  EXPECT_EQ(Pane()->ChartBackground, 0x800000);
}

TEST_F(ToolForms, TimeBandsFollowTheMarkerAndLetGoOfAChartThatCloses) {
  TSwingParams params;
  params.MinBars = 2;
  params.SwingPct = 3;
  Pane()->UseManualSwings();
  Pane()->ReplaceSwingsFromTool(Pane()->ChartNumber, 'D', true, params);
  Chart()->Cursors->ResetMarker();
  ASSERT_TRUE(Pane()->HasPrimarySwings());
  root.root.Write("sets/timeband.txt", "ES,,2,5,3,8,2,5,3,8,2,5,3,8,2,5,3,8\r\n");
  TVxTimeStudyBox* studyPane = Chart()->TimeStudyManager->AddPane();
  Chart()->IndicatorPanes().ShowTimeBands(studyPane);
  TTradeBnd& bands = *main->ToolForms().TradeBnd;
  ASSERT_TRUE(bands.isVisible());
  EXPECT_TRUE(Session());
  EXPECT_TRUE(studyPane->TimeBandOn);
  EXPECT_EQ(studyPane->TimeBand.Name, "ES");

  TMarkee& marker = Chart()->Cursors->Marker;
  if (!marker.IsShown()) marker.Show();
  const int before = marker.BarIndex();
  marker.MoveToBar(&Pane()->GetChart()->GetBar(before - 10));
  EXPECT_EQ(studyPane->TimeBand.Time, Pane()->GetChart()->GetBar(before - 10).Date);

  // The chart closes with the window shown: the window lets go of it and hides.
  QPointer<TChartChildWindow> chart = Chart();
  chart->parentWidget()->close();  // its frame deletes itself at the next turn of the loop
  EXPECT_TRUE(QTest::qWaitFor([&] { return !chart && !bands.isVisible(); }, kEventCeilingMs));
  ASSERT_FALSE(chart);
  EXPECT_FALSE(bands.isVisible());
  EXPECT_FALSE(Session());
  EXPECT_EQ(bands.Editor.Pane(), nullptr);
}

}  // namespace vx
