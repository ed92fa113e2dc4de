// The drawing-tool buttons in the main window over a test root: the left dock makes tools on the
// active chart, the right button's dialog, the status panels' prompts, the zoom-in button, and a
// tool window's session locking the other windows and the commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolButton>
#include <fstream>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/chart/Charts.h"
#include "platform/testsupport/FileOpens.h"
#include "core/settings/Folders.h"
#include "tools/LineTools.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "core/services/Services.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "core/ui/ScriptedModal.h"
#include "platform/testsupport/Restore.h"
#include "charts/shell/ui/ScreenManager.h"
#include "core/services/ScriptedPrompt.h"
#include "charts/tooldock/ui/ToolDock.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "core/chart/UndoManager.h"

namespace vx {

using namespace vx;
using namespace wintest;
using B = TToolButton;

namespace {

struct MainTools : MainWindowTest<> {
  void TearDown() override {
    MainWindowTest::TearDown();
  }
  TMainToolButtons& Tools() { return main->ToolButtons(); }
  QToolButton* Dock(B b) { return Tools().Dock()->Button(b); }
};

// A low window (500 x 350): each dock puts its buttons in more columns side by side, none
// covering another and none cut off by the window's edge.
TEST_F(MainTools, ALowWindowsDocksKeepEveryButtonWhole) {
  ASSERT_TRUE(main->ScreenManager().OpenChartNumber(root.AddDaily("ES", 300), 0));
  main->resize(500, 350);
  for (int pass = 0; pass < 5; ++pass) QApplication::processEvents();
  ASSERT_EQ(main->size(), QSize(500, 350));
  for (QWidget* dock : {main->DocLeft, main->DocRight}) {
    SCOPED_TRACE(dock->objectName().toStdString());
    std::vector<QRect> buttons;
    for (QToolButton* b : dock->findChildren<QToolButton*>())
      if (b->isVisibleTo(main.get()))
        buttons.emplace_back(b->mapTo(main.get(), QPoint(0, 0)), b->size());
    ASSERT_GT(buttons.size(), 10u);
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_TRUE(QRect(dock->mapTo(main.get(), QPoint(0, 0)), dock->size()).contains(buttons[i]))
          << i;
      EXPECT_LE(buttons[i].bottom(), main->panStatus->mapTo(main.get(), QPoint(0, 0)).y()) << i;
      for (size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_FALSE(buttons[i].intersects(buttons[j])) << i << " " << j;
    }
  }
}

TEST_F(MainTools, TheDockDrawsOnTheActiveChart) {
  EXPECT_TRUE(main->DocLeft->isVisible());
  EXPECT_FALSE(Dock(B::TrendLine)->isEnabled());  // no chart yet
  ASSERT_TRUE(main->ScreenManager().OpenChartNumber(root.AddDaily("ES", 300), 0));
  EXPECT_TRUE(Dock(B::TrendLine)->isEnabled());
  TVxChartBox* pane = Pane();
  const int undo = Chart()->UndoManager->GetCount();
  Dock(B::TrendLine)->click();
  ASSERT_NE(dynamic_cast<TTrendTool*>(CurrentLineTool().get()), nullptr);
  EXPECT_EQ(pane->State.MouseMode, mmDrawingTool);
  const int x1 = pane->ColumnOfBar(250), x2 = pane->ColumnOfBar(280);
  Move(pane, {x1, 120});
  Click(pane, {x1, 120});
  // The line ends well away from bar 280's high and low, where nothing snaps.
  const int highRow = pane->View.PriceToRow(pane->BarOf(280).High);
  const int y2 = highRow >= 40 ? highRow - 30 : pane->View.PriceToRow(pane->BarOf(280).Low) + 30;
  Move(pane, {x2, y2});
  // The price the line would end at, in blue in the first swing panel.
  EXPECT_EQ(main->PrimarySwingsLabel->text().toStdString(),
            pane->GetChart()->FormatPrice(false, false, pane->RowToValue(y2)));
  EXPECT_EQ(main->PrimarySwingsLabel->palette().color(QPalette::WindowText), QColor(Qt::blue));
  Click(pane, {x2, y2});
  EXPECT_EQ(pane->RootSet().Count(), 1);
  EXPECT_EQ(Chart()->UndoManager->GetCount(), undo + 1);
  EXPECT_TRUE(main->Action(TCmd::Undo)->isEnabled());  // Edit > Undo takes the line back
  EXPECT_TRUE(Dock(B::TrendLine)->isChecked());

  // The right button on the pane ends the tool; the arrow is down.
  Mouse(pane, QEvent::MouseButtonPress, {x1, 100}, Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(CurrentLineTool());
  EXPECT_TRUE(Dock(B::Arrow)->isChecked());
  EXPECT_EQ(pane->State.MouseMode, mmArrow);
}

TEST_F(MainTools, RightButtonCancelAndTheModesThatStay) {
  ASSERT_TRUE(main->ScreenManager().OpenChartNumber(root.AddDaily("ES", 300), 0));
  Tools().Buttons().Dialogs().Register(TToolDialog::TrendType, [](const TToolDialogRequest& r) {
    EXPECT_NE(r.Owner, nullptr);
    return TToolDialogResult::Cancelled;
  });
  Dock(B::ParallelLine)->click();
  Mouse(Dock(B::TrendLine), QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(CurrentLineTool());
  EXPECT_TRUE(Dock(B::Arrow)->isChecked());
  Pane()->State.MouseMode = mmFuturePastDates;
  main->EndCurrentTool();
  EXPECT_EQ(Pane()->State.MouseMode, mmFuturePastDates);
}

TEST_F(MainTools, ZoomInTakesTwoClicks) {
  ASSERT_TRUE(main->ScreenManager().OpenChartNumber(root.AddDaily("ES", 300), 0));
  TVxChartBox* pane = Pane();
  pane->View.SetRange(201, 300);
  pane->Refresh();
  Tools().ZoomInButton()->click();
  EXPECT_EQ(pane->State.MouseMode, mmZoom);
  ASSERT_NE(main->ZoomTool(), nullptr);
  EXPECT_TRUE(Tools().ZoomInButton()->isChecked());
  Click(pane, {pane->ColumnOfBar(240), 100});
  Move(pane, {pane->ColumnOfBar(260), 200});
  Click(pane, {pane->ColumnOfBar(260), 200});
  EXPECT_EQ(main->ZoomTool(), nullptr);
  EXPECT_EQ(pane->View.FirstBar, 240);
  EXPECT_EQ(pane->View.LastBar, 260);
  EXPECT_EQ(pane->State.MouseMode, mmArrow);
  EXPECT_FALSE(Tools().ZoomInButton()->isChecked());

  Tools().TrainingButton()->click();
  EXPECT_TRUE(Tools().TrainingButton()->isChecked());
  EXPECT_NE(dynamic_cast<TTrainingModeCutoffTool*>(CurrentLineTool().get()), nullptr);
  main->EndCurrentTool();
  EXPECT_FALSE(Tools().TrainingButton()->isChecked());
}

// The main window's refresh of its tool buttons reads the desk file once for every hint.
TEST_F(MainTools, ARefreshReadsTheDeskFileOnce) {
  ASSERT_TRUE(main->ScreenManager().OpenChartNumber(root.AddDaily("A", 100), 0));
  const std::string desk = RootPath(GetDeskIniName());
  std::ofstream(desk) << "[GannOptions]\nCurrentSet=Mine\n";
  EXPECT_EQ(OpensDuring(desk, [&] { Tools().Refresh(); }), 1);
  EXPECT_EQ(Dock(B::GannAngles)->toolTip(), "Mine");
  // Read again at most once: a file written within a clock tick of its read is looked at again.
  EXPECT_LE(OpensDuring(desk, [&] { main->UpdateCommandStates(); }), 1);
}

TEST_F(MainTools, AToolWindowSessionLocksTheOtherWindows) {
  ASSERT_TRUE(main->ScreenManager().OpenChartNumber(root.AddDaily("A", 100), 0));
  ASSERT_TRUE(main->ScreenManager().OpenChartNumber(root.AddDaily("B", 100), 0));
  QMdiSubWindow* active = main->MdiArea->activeSubWindow();
  TToolButtons& buttons = Tools().Buttons();
  buttons.BeginToolFormSession();
  for (QMdiSubWindow* sub : main->MdiArea->subWindowList())
    EXPECT_EQ(sub->isEnabled(), sub == active);
  EXPECT_FALSE(main->NewChartAction->isEnabled());
  const TMenuId locked[] = {TMenuId::File, TMenuId::Chart, TMenuId::Indicators,
                            TMenuId::Statistics, TMenuId::Tools};
  for (TMenuId menu : locked)
    EXPECT_FALSE(main->Menu(menu)->menuAction()->isEnabled()) << static_cast<int>(menu);
  EXPECT_FALSE(Dock(B::TrendLine)->isEnabled());
  main->TileHorizontalAction->setEnabled(false);
  // Hide Indicators (and Ctrl+I with it) waits for the session's end, whatever updates run.
  EXPECT_FALSE(main->Action(TCmd::HideIndicators)->isEnabled());
  main->Action(TCmd::LogScale)->setEnabled(false);
  main->UpdateCommandStates();  // suspended: the commands and the actions stay as they are
  EXPECT_FALSE(main->TileHorizontalAction->isEnabled());
  EXPECT_FALSE(main->Action(TCmd::LogScale)->isEnabled());
  EXPECT_FALSE(main->Action(TCmd::HideIndicators)->isEnabled());
  main->UpdateActions();  // the actions' own rules know the session too
  EXPECT_FALSE(main->Action(TCmd::HideIndicators)->isEnabled());
  buttons.EndToolFormSession();
  EXPECT_TRUE(main->Action(TCmd::HideIndicators)->isEnabled());
  EXPECT_TRUE(main->Action(TCmd::LogScale)->isEnabled());
  for (QMdiSubWindow* sub : main->MdiArea->subWindowList()) EXPECT_TRUE(sub->isEnabled());
  EXPECT_TRUE(main->NewChartAction->isEnabled());
  for (TMenuId menu : locked)
    EXPECT_TRUE(main->Menu(menu)->menuAction()->isEnabled()) << static_cast<int>(menu);
  EXPECT_TRUE(main->TileHorizontalAction->isEnabled());
  EXPECT_TRUE(Dock(B::TrendLine)->isEnabled());
}

// A zoom left half done on one chart ends with that chart's zoom mode: no band stays drawn on
// it, and the zoom-in button does not stay down over the next chart.
TEST_F(MainTools, AZoomEndsWhenItsChartIsLeft) {
  ASSERT_TRUE(main->ScreenManager().OpenChartNumber(root.AddDaily("A", 300), 0));
  TChartChildWindow* a = Chart();
  ASSERT_TRUE(main->ScreenManager().OpenChartNumber(root.AddDaily("B", 300), 0));
  TChartChildWindow* b = Chart();
  main->MdiArea->tileSubWindows();
  main->MdiArea->setActiveSubWindow(a->SubWindow());
  ASSERT_EQ(Chart(), a);
  TVxChartBox* pane = a->ChartBox;
  Tools().ZoomInButton()->click();
  Click(pane, {pane->ColumnOfBar(pane->View.LastBar - 20), 100});  // the band shows
  Move(pane, {pane->ColumnOfBar(pane->View.LastBar - 5), 100});
  main->MdiArea->setActiveSubWindow(b->SubWindow());
  EXPECT_EQ(pane->State.MouseMode, mmArrow);
  EXPECT_EQ(main->ZoomTool(), nullptr);
  EXPECT_FALSE(Tools().ZoomInButton()->isChecked());

  // A zoom on the other chart, and the first painted again.
  Tools().ZoomInButton()->click();
  EXPECT_EQ(b->ChartBox->State.MouseMode, mmZoom);
  pane->grab();
  // Making a tool ends a zoom too.
  Dock(B::TrendLine)->click();
  EXPECT_EQ(main->ZoomTool(), nullptr);
  EXPECT_FALSE(Tools().ZoomInButton()->isChecked());
  EXPECT_EQ(b->ChartBox->State.MouseMode, mmDrawingTool);
  // So does showing a tool window: the pane is back in the arrow's mode.
  Tools().ZoomInButton()->click();
  Dock(B::AddText)->click();
  EXPECT_EQ(main->ZoomTool(), nullptr);
  EXPECT_EQ(b->ChartBox->State.MouseMode, mmArrow);
}

// A tool chosen over one chart draws on whichever chart is brought to the front (as a click on
// its tab or its title bar activates its frame), and on the first again when it comes back; its
// button stays down over each.
TEST_F(MainTools, AChosenToolDrawsOnTheChartBroughtToTheFront) {
  ASSERT_TRUE(main->ScreenManager().OpenChartNumber(root.AddDaily("A", 300), 0));
  TChartChildWindow* a = Chart();
  ASSERT_TRUE(main->ScreenManager().OpenChartNumber(root.AddDaily("B", 300), 0));
  TChartChildWindow* b = Chart();
  main->MdiArea->tileSubWindows();
  QApplication::processEvents();
  struct Case {
    const char* name;
    B button;
    const char* item;  // the price-line menu's item that chooses the tool; none: the button
  } cases[] = {{"trend line", B::TrendLine, nullptr},
               {"time line", B::PriceLineFlyout, "VerticalLineItem"}};
  // Two clicks on the pane: a line from bar 250 to bar 280.
  auto draw = [](TChartChildWindow* w) {
    TVxChartBox* pane = w->ChartBox;
    const int before = pane->RootSet().Count();
    const int y1 = pane->height() / 3, y2 = pane->height() / 2;
    Move(pane, {pane->ColumnOfBar(250), y1});
    Click(pane, {pane->ColumnOfBar(250), y1});
    Move(pane, {pane->ColumnOfBar(280), y2});
    Click(pane, {pane->ColumnOfBar(280), y2});
    return pane->RootSet().Count() - before;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main->MdiArea->setActiveSubWindow(a->SubWindow());
    if (c.item)
      main->findChild<QAction*>(c.item)->trigger();
    else
      Dock(c.button)->click();
    EXPECT_EQ(draw(a), 1);
    for (TChartChildWindow* front : {b, a}) {
      main->MdiArea->setActiveSubWindow(front->SubWindow());
      ASSERT_EQ(Chart(), front);
      EXPECT_EQ((front == a ? b : a)->ChartBox->State.MouseMode, mmArrow);  // the chart left
      EXPECT_TRUE(Dock(c.button)->isChecked());
      EXPECT_EQ(draw(front), 1) << (front == a ? "A" : "B");
    }
    main->EndCurrentTool();
  }
}

// The tools and dialogs belong to each main window's buttons: a window made while another lives
// has every one, and keeps them when the first goes.
TEST(MainWindows, EachHasEveryToolAndDialogOfItsOwn) {
  ChartRoot root;
  TScriptedPrompt prompt;
  TServices services;
  const int chartNo = root.AddDaily("ES", 300);
  auto first = std::make_unique<TVexorMainForm>(services);
  auto second = std::make_unique<TVexorMainForm>(services);
  first.reset();

  TToolButtons& buttons = second->ToolButtons().Buttons();
  std::vector<TToolKind> kinds = {TToolKind::AddText, TToolKind::AutoFibTime,
                                  TToolKind::TrainingCutoff};
  for (const TToolButtonInfo& info : ToolButtonTable())
    if (info.Tool) kinds.push_back(*info.Tool);
  for (int choice = 0; FlyoutTool(choice); ++choice) kinds.push_back(*FlyoutTool(choice));
  for (TToolKind kind : kinds)
    EXPECT_TRUE(buttons.Factories().Has(kind)) << ToolInfo(kind).ClassName;
  for (int d = 0; d <= static_cast<int>(TToolDialog::FastFibTime); ++d)
    EXPECT_TRUE(buttons.Dialogs().Has(static_cast<TToolDialog>(d))) << d;
  for (TLevelOptionsDialog d : {TLevelOptionsDialog::PreviousDayLevels,
                                TLevelOptionsDialog::DailyPivotLevels,
                                TLevelOptionsDialog::WaveBands})
    EXPECT_TRUE(second->ViewButtons().LevelDialogs().Has(d)) << LevelOptionsMissingText(d);

  // The text tool still takes the live window's palette, and the right button opens a dialog.
  second->show();
  ASSERT_TRUE(second->ScreenManager().OpenChartNumber(chartNo, 0));
  TChartChildWindow* chart = second->ActiveChartWindow();
  ASSERT_NE(chart, nullptr);
  EXPECT_NE(buttons.Factories().Create(TToolKind::AddText, chart->ToolPane()), nullptr);
  TScriptedModal modal;
  buttons.RightPress(TToolButton::TrendLine);
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TfrmTrendLineType"});
  second.reset();
  CurrentLineTool().reset();
}

}  // namespace

}  // namespace vx
