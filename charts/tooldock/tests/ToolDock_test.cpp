// The left dock and the Fibonacci price panel as a user works them: clicks, right presses and
// the fly-out menus reach the tool buttons, and the buttons show what the tool buttons hold.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include "charts/tooldock/tests/ButtonsFixtures.h"
#include "platform/testsupport/FileOpens.h"
#include "charts/tooldock/ui/ToolDock.h"
#include "core/settings/Vxdesk.h"

namespace vx {

using namespace buttontest;
using B = TToolButton;

namespace {

void Press(QWidget* w, Qt::MouseButton b, QPoint at = {-1, -1}) {
  if (at.x() < 0) at = QPoint(w->width() / 2, w->height() / 2);
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)), b, b,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

struct Dock : Buttons {
  TToolDock dock{buttons};
  TFibPricePanel panel{buttons};
  Dock() {
    dock.show();
    panel.show();
  }
};

TEST_F(Dock, ButtonsShowTheToolButtons) {
  EXPECT_EQ(dock.findChildren<QToolButton*>().size(), 24);
  EXPECT_FALSE(dock.Button(B::EraserFlyout)->isVisible());
  EXPECT_TRUE(dock.Button(B::Arrow)->isChecked());
  EXPECT_EQ(dock.Button(B::TrendLine)->toolTip(), "Trend line*");
  EXPECT_EQ(dock.Button(B::GannAngles)->toolTip(), "No Set");
  EXPECT_FALSE(dock.Button(B::GannAngles)->isEnabled());

  dock.Button(B::TrendLine)->click();
  EXPECT_NE(Current<TTrendTool>(), nullptr);
  EXPECT_TRUE(dock.Button(B::TrendLine)->isChecked());
  EXPECT_FALSE(dock.Button(B::Arrow)->isChecked());
  dock.Button(B::Arrow)->click();
  EXPECT_FALSE(CurrentLineTool());
  EXPECT_TRUE(dock.Button(B::Arrow)->isChecked());
  EXPECT_FALSE(dock.Button(B::TrendLine)->isChecked());
}

// A refresh shows every set button's current set from one read of the desk file.
TEST_F(Dock, ARefreshReadsTheDeskFileOnce) {
  Desk(
      "[GannOptions]\nCurrentSet=Mine\n[TDTimeCounts]\nCurrentSet=Counts\n"
      "[FibPriceExpRatios]\nCurrentSet=Extensions\n");
  buttons.SetTimeCountsSection(false);
  const std::string file = root.File("VxDesk.Ini");
  EXPECT_EQ(OpensDuring(file, [&] { dock.Refresh(); }), 1);
  // Read again at most once: a file written within a clock tick of its read is looked at again.
  EXPECT_LE(OpensDuring(file, [&] { panel.Refresh(); }), 1);
  EXPECT_EQ(dock.Button(B::GannAngles)->toolTip(), "Mine");
  EXPECT_EQ(dock.Button(B::TimeCounts)->toolTip(), "Counts");
  EXPECT_EQ(dock.Button(B::PctPrice)->toolTip(), "No Set");
  EXPECT_EQ(dock.Button(B::TrendLine)->toolTip(), "Trend line*");
  int extensions = 0;
  for (QToolButton* b : panel.findChildren<QToolButton*>())
    extensions += b->toolTip() == "Extensions";
  EXPECT_EQ(extensions, 2);
}

TEST_F(Dock, TheRightButtonOpensDialogsAndMenus) {
  int shown = 0;
  buttons.Dialogs().Register(TToolDialog::TrendType, [&](const TToolDialogRequest&) {
    ++shown;
    return TToolDialogResult::Cancelled;
  });
  Press(dock.Button(B::TrendLine), Qt::RightButton);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(CurrentLineTool());
  EXPECT_TRUE(dock.Button(B::Arrow)->isChecked());

  Press(dock.Button(B::PriceLineFlyout), Qt::RightButton);
  ASSERT_TRUE(dock.PriceLineMenu()->isVisible());
  EXPECT_EQ(dock.PriceLineMenu()->actions().size(), 6);
  // Picture-only items: the pointer on one names its tool.
  EXPECT_TRUE(dock.PriceLineMenu()->toolTipsVisible());
  EXPECT_EQ(dock.PriceLineMenu()->actions()[0]->toolTip(), "Open line");
  EXPECT_EQ(dock.PriceLineMenu()->actions()[5]->toolTip(), "Time (vertical) line");
  dock.PriceLineMenu()->findChild<QAction*>("HighLineItem")->trigger();
  dock.PriceLineMenu()->close();
  EXPECT_NE(Current<THighLineTool>(), nullptr);
  EXPECT_TRUE(dock.Button(B::PriceLineFlyout)->isChecked());
  dock.Button(B::Arrow)->click();
  // A plain press makes the chosen kind again.
  Press(dock.Button(B::PriceLineFlyout), Qt::LeftButton);
  EXPECT_NE(Current<THighLineTool>(), nullptr);

  const QList<QAction*> eraser = dock.EraserMenu()->actions();
  ASSERT_EQ(eraser.size(), 3);
  EXPECT_EQ(eraser[2]->toolTip(), "Erase ALL lines");
}

TEST_F(Dock, TheFibPanelFollowsTheAutoBox) {
  Palette palette;
  host.windows.FibPrice = &palette;
  panel.Refresh();
  panel.AutoBox()->click();
  EXPECT_TRUE(buttons.AutoFib());
  EXPECT_EQ(buttons.FibSection(TFibPanelButton::RetUp), "AutoFibPriceRETRatios");
  panel.Button(TFibPanelButton::AppDown)->click();
  EXPECT_TRUE(panel.Button(TFibPanelButton::AppDown)->isChecked());
  EXPECT_EQ(palette.calls.back(), "click 3");
  Press(panel.Button(TFibPanelButton::ExpUp), Qt::RightButton);
  EXPECT_EQ(palette.calls.back(), "down 4");
  EXPECT_FALSE(panel.Button(TFibPanelButton::FastFibTime)->isEnabled());  // no tool yet
}

// The right button on a set button's corner lists the sets of its extension; a choice copies the
// set into the button's section and makes the tool as a click would.
TEST_F(Dock, TheSetCornerChoosesASet) {
  Palette palette;
  host.windows.FibPrice = &palette;
  Desk("[AutoFibPriceRetRatios]\nCurrentSet=Deep\n");
  root.Write("VXSets/Deep.RET", "<VX4><set><row selected=\"1\" value=\"0.786\"/></set></VX4>");
  root.Write("VXSets/Shallow.ret", "<VX4><set><row selected=\"1\" value=\"0.236\"/></set></VX4>");
  root.Write("VXSets/Other.APP", "<VX4/>");
  QToolButton* ret = panel.Button(TFibPanelButton::RetDown);
  Press(ret, Qt::RightButton, QPoint(ret->width() - 3, ret->height() - 3));
  EXPECT_TRUE(palette.calls.empty());  // no dialog
  QMenu* menu = ret->findChild<QMenu*>("SetsMenu");
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> sets = menu->actions();
  ASSERT_EQ(sets.size(), 2);
  EXPECT_EQ(sets[0]->text(), "Deep");
  EXPECT_TRUE(sets[0]->isChecked());
  EXPECT_FALSE(sets[1]->isChecked());
  sets[1]->trigger();
  menu->close();
  EXPECT_EQ(TRatioList::CreateFibPrice("AutoFibPriceRetRatios").Items(0).Value, 0.236f);
  EXPECT_EQ(ReadCurrentSetName("AutoFibPriceRetRatios"), "Shallow");
  EXPECT_EQ(ret->toolTip(), "Shallow");
  ASSERT_FALSE(palette.calls.empty());
  EXPECT_EQ(palette.calls.back(), "click 1");
}

}  // namespace

}  // namespace vx
