// The Fibonacci price tools on the demo chart (the S&P 500 daily bars) in the main window with
// automatic swings, as a person works them: a retracement, an expansion and an alternate
// projection drawn by clicks from the Fib price panel, the end of wave 3 from the palette, all
// kept by a workspace; pictures of the levels, of the palette in both modes and of the APP
// dialog go to the build folder's "screenshots".
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <set>

#include "charts/panes/ui/PriceAxes.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "charts/tooldock/ui/ToolDock.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "core/chart/Charts.h"
#include "core/indicators/SwingsATR.h"
#include "core/services/ScriptedPrompt.h"
#include "core/settings/Folders.h"
#include "core/swings/SwingsManager.h"
#include "core/ui/ScriptedModal.h"
#include "objects/LineSet.h"
#include "objects/PriceLevel.h"
#include "platform/canvas/GdiCanvas.h"
#include "platform/ini/IniFile.h"
#include "platform/testsupport/EventWait.h"
#include "platform/testsupport/Restore.h"
#include "tools/LineTool.h"
#include "tools/LineTools.h"
#include "tools/fibprice/FibPriceTools.h"
#include "tools/fibprice/ui/FibPriceForm.h"
#include "tools/ratiosets/ui/RatioOptionDialogs.h"

namespace vx {

using namespace wintest;

namespace {

// Ticked ratios in the tools' colours, every projection shown.
const char* const kDesk =
    "[FibPriceRetRatios]\nR1=1,0.382\nR2=1,0.500\nR3=1,0.618\nColor1=16711680\n"
    "Color2=16711680\nColor3=16711680\nShowAllProjections=1\n"
    "[FibPriceExpRatios]\nR5=1,1.000\nR7=1,1.618\nColor5=32768\nColor7=32768\n"
    "ShowAllProjections=1\n"
    "[FibPriceAppRatios]\nR3=1,0.618\nR5=1,1.000\nR7=1,1.618\nColor3=255\nColor5=255\n"
    "Color7=255\nShowAllProjections=1\n"
    "[FibWave3AppW1]\nR5=1,1.000\nR7=1,1.618\n[FibWave3RetW2]\nR7=1,1.618\nR9=1,2.618\n"
    "[FibPrice]\nShowAllProjections=1\n";

struct DemoFib : DemoMainWindow {
  void BeforeStart() override {
    root.root.Write("VxDesk.Ini", kDesk);
    IniFile ini(GetVXIniPath());
    ini.WriteString("AutoATR", "Primary", "2");
    ini.UpdateFile();
  }
  TfrmFibPrice& Palette() { return *main->ToolButtons().FibPricePalette(); }
  struct Pivot {
    int Bar;
    char Kind;
    float Price;
  };
  Pivot PivotAt(int index) {
    TPivotRef ref;
    Pane()->Swings->Pivots().GetPrimaryPivot(index, ref);
    return {ref.BarNo, ref.Kind, ref.Kind == 'H' ? ref.Bar.High : ref.Bar.Low};
  }
  void ClickAt(const Pivot& p) {
    const QPoint at(Pane()->ColumnOfBar(p.Bar), Pane()->View.PriceToRow(p.Price));
    Move(Pane(), at);
    Click(Pane(), at);
  }
  void PanelClick(TFibPanelButton b) { main->ToolButtons().FibPanel()->Button(b)->click(); }
  void Activate() {
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    QApplication::processEvents();
  }
};

}  // namespace

TEST_F(DemoFib, LevelsByClicksAndTheEndOfWave3KeptByAWorkspace) {
  const int real = Pane()->Chart->RealBarCount();
  Pane()->View.SetRange(real - 219, real);
  Chart()->SetupAutoSwings(false);
  ASSERT_TRUE(Pane()->HasPrimarySwings());
  const int last = Pane()->Swings->Pivots().GetLastPrimaryPivotIndex();
  ASSERT_GE(last, 8);
  Chart()->RepaintChart();

  // RET on the swing between the last pivots but one and two, EXP on a small swing before it,
  // APP on three pivots before that: each tool by its down or up button as the swing runs.
  const Pivot r1 = PivotAt(last - 2), r2 = PivotAt(last - 1);
  PanelClick(r1.Kind == 'L' ? TFibPanelButton::RetDown : TFibPanelButton::RetUp);
  ClickAt(r1);
  ClickAt(r2);
  // The smallest of the swings before: its expansions stay on the picture.
  int small = last - 8;
  for (int k = last - 8; k <= last - 4; ++k)
    if (std::abs(PivotAt(k + 1).Price - PivotAt(k).Price) <
        std::abs(PivotAt(small + 1).Price - PivotAt(small).Price))
      small = k;
  const Pivot e1 = PivotAt(small), e2 = PivotAt(small + 1);
  PanelClick(e1.Kind == 'H' ? TFibPanelButton::ExpDown : TFibPanelButton::ExpUp);
  ClickAt(e1);
  ClickAt(e2);
  const Pivot a1 = PivotAt(last - 6), a2 = PivotAt(last - 5), a3 = PivotAt(last - 4);
  PanelClick(a1.Kind == 'H' ? TFibPanelButton::AppDown : TFibPanelButton::AppUp);
  ClickAt(a1);
  ClickAt(a2);
  ClickAt(a3);
  main->ToolButtons().Dock()->Button(TToolButton::Arrow)->click();
  TLineSet& objects = Pane()->RootSet();
  ASSERT_EQ(objects.Count(), 3);
  EXPECT_STREQ(objects.GetItem(0)->XmlTag(), "fibRetSet");
  EXPECT_STREQ(objects.GetItem(1)->XmlTag(), "fibExpSet");
  EXPECT_STREQ(objects.GetItem(2)->XmlTag(), "fibAppSet");
  EXPECT_EQ(static_cast<TLineSet*>(objects.GetItem(0))->Count(), 2 + 3);
  EXPECT_EQ(static_cast<TLineSet*>(objects.GetItem(1))->Count(), 2 + 2);
  EXPECT_EQ(static_cast<TLineSet*>(objects.GetItem(2))->Count(), 3 + 3);
  // The retracement's 0.5 lies halfway along its swing.
  const auto* half = static_cast<TPrice*>(static_cast<TLineSet*>(objects.GetItem(0))->GetItem(3));
  EXPECT_NEAR(half->Price1(), (r1.Price + r2.Price) / 2, 0.01);
  const float halfPrice = half->Price1();

  // W3 from the palette: the pivot that ends wave 2, then a click anywhere.
  main->ToolButtons().Dock()->Button(TToolButton::FibPrice)->click();
  ASSERT_TRUE(Palette().isVisible());
  Picture(Palette(), "fib-palette-eow.png");
  Palette().Button(TFibPaletteButton::W3)->click();
  const Pivot w = PivotAt(last - 1);
  ClickAt(w);
  ClickAt(PivotAt(last));
  ASSERT_EQ(objects.Count(), 4);
  EXPECT_STREQ(objects.GetItem(3)->XmlTag(), "priceSet");
  EXPECT_EQ(static_cast<TLineSet*>(objects.GetItem(3))->Count(), 4);
  EXPECT_EQ(CurrentLineTool(), nullptr);  // the wave tools end after their projection
  Chart()->RepaintChart();
  Picture(*Chart(), "fib-price-levels.png");

  // The palette in custom price projection mode, and the APP dialog.
  main->ToolButtons().Buttons().ShowFibPriceForm(true);
  EXPECT_EQ(Palette().height(), 288);
  Picture(Palette(), "fib-palette-cpp.png");
  TScriptedModal modal;
  modal.Steps.push_back([&](QDialog& d) { Picture(d, "fib-app-dialog.png"); });
  RunRatioDialog(TRatioDialogKind::PriceApp, main.get());
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TfrmPriceRatioApp"});
  Palette().CloseClick();
  EXPECT_FALSE(Palette().isVisible());

  // Saved, closed and opened again: the four groups and their levels.
  const std::string file = GetGroupsFolder() + "/fib.vxw";
  main->ScreenManager().SaveWorkspace(file);
  ASSERT_TRUE(main->ScreenManager().CloseWorkspace());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(main->ScreenManager().OpenWorkspace(file, false));
  ASSERT_NE(Chart(), nullptr);
  TLineSet& reopened = Pane()->RootSet();
  ASSERT_EQ(reopened.Count(), 4);
  std::multiset<std::string> tags;
  const TLineSet* ret = nullptr;
  for (int i = 0; i < reopened.Count(); ++i) {
    tags.insert(reopened.GetItem(i)->XmlTag());
    if (std::string(reopened.GetItem(i)->XmlTag()) == "fibRetSet")
      ret = static_cast<const TLineSet*>(reopened.GetItem(i));
  }
  EXPECT_EQ(tags, (std::multiset<std::string>{"fibRetSet", "fibExpSet", "fibAppSet", "priceSet"}));
  ASSERT_NE(ret, nullptr);
  ASSERT_EQ(ret->Count(), 5);
  bool found = false;
  for (int i = 0; i < ret->Count(); ++i) {
    const auto* level = static_cast<const TPrice*>(ret->GetItem(i));
    if (level->LevelValue == 0.5f) found = level->Price1() == halfPrice;
  }
  EXPECT_TRUE(found);
  EXPECT_TRUE(prompt.Messages.empty());
}

// A price tool marks the price under the mouse on the price axis in white on navy; however the
// tool ends (a retracement drawn and undone, then the arrow, another tool or the right button; the
// end of wave 3 by its last click), the mark goes with it.
TEST_F(DemoFib, TheToolsPriceMarkGoesWhenTheToolEnds) {
  const int real = Pane()->Chart->RealBarCount();
  Pane()->View.SetRange(real - 219, real);
  Chart()->SetupAutoSwings(false);
  ASSERT_TRUE(Pane()->HasPrimarySwings());
  const int last = Pane()->Swings->Pivots().GetLastPrimaryPivotIndex();
  const Pivot r1 = PivotAt(last - 2), r2 = PivotAt(last - 1), w3 = PivotAt(last);
  auto navy = [&] {
    QApplication::processEvents();
    const QImage& image = Chart()->PriceAxis->ShownImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += ColorOfRgb(image.pixel(x, y)) == clNavy;
    return n;
  };
  auto retracementUndone = [&] {
    PanelClick(r1.Kind == 'L' ? TFibPanelButton::RetDown : TFibPanelButton::RetUp);
    ClickAt(r1);
    ClickAt(r2);
    ASSERT_EQ(Pane()->RootSet().Count(), 1);
    QTest::keyClick(main->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Pane()->RootSet().Count(), 0);
  };
  struct Case {
    const char* name;
    std::function<void()> start, end;
  } cases[] = {
      {"arrow", retracementUndone,
       [&] { main->ToolButtons().Dock()->Button(TToolButton::Arrow)->click(); }},
      {"another tool", retracementUndone,
       [&] { main->ToolButtons().Dock()->Button(TToolButton::TrendLine)->click(); }},
      {"right button", retracementUndone,
       [&] {
         Mouse(Pane(), QEvent::MouseButtonPress, {50, 50}, Qt::RightButton, Qt::RightButton);
         Mouse(Pane(), QEvent::MouseButtonRelease, {50, 50}, Qt::RightButton, Qt::NoButton);
       }},
      {"end of wave 3",
       [&] {
         main->ToolButtons().Dock()->Button(TToolButton::FibPrice)->click();
         Palette().Button(TFibPaletteButton::W3)->click();
       },
       [&] {
         ClickAt(r2);
         ClickAt(w3);
       }},
  };
  for (const Case& c : cases) {
    Activate();
    Pane()->RootSet().Clear();
    c.start();
    // The mouse over the pane before a first click.
    Move(Pane(), {Pane()->width() / 2, Pane()->height() / 2});
    EXPECT_GT(navy(), 20) << c.name;
    c.end();
    EXPECT_FALSE(dynamic_cast<TPriceLineTool*>(CurrentLineTool().get())) << c.name;
    EXPECT_EQ(navy(), 0) << c.name;
  }
}

// With a retracement still the tool after its drawing, Edit > Undo clicked in the menu (the mouse
// gone from the pane) takes the drawing away and the price the tool marked on the axis with it, as
// the axis's repaint does; the tool stays, and the next move over the pane marks the price again.
TEST_F(DemoFib, UndoFromTheMenuTakesTheToolsPriceMarkAway) {
  const int real = Pane()->Chart->RealBarCount();
  Pane()->View.SetRange(real - 219, real);
  Chart()->SetupAutoSwings(false);
  ASSERT_TRUE(Pane()->HasPrimarySwings());
  // The last swing down, from a high to a low: RET up.
  int high = Pane()->Swings->Pivots().GetLastPrimaryPivotIndex() - 1;
  if (PivotAt(high).Kind != 'H') --high;
  const Pivot r1 = PivotAt(high), r2 = PivotAt(high + 1);
  ASSERT_EQ(r1.Kind, 'H');
  auto navy = [&] {
    QApplication::processEvents();
    const QImage& image = Chart()->PriceAxis->ShownImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += ColorOfRgb(image.pixel(x, y)) == clNavy;
    return n;
  };
  Activate();
  PanelClick(TFibPanelButton::RetUp);
  ClickAt(r1);
  ClickAt(r2);
  ASSERT_EQ(Pane()->RootSet().Count(), 1);
  Move(Pane(), {Pane()->width() / 2, 3});  // on the way up to the menu bar
  EXPECT_GT(navy(), 20);

  QAction* edit = nullptr;
  for (QAction* a : main->menuBar()->actions())
    if (a->text().remove(QLatin1Char('&')) == "Edit") edit = a;
  ASSERT_TRUE(edit && edit->menu());
  QTest::mouseClick(main->menuBar(), Qt::LeftButton, {},
                    main->menuBar()->actionGeometry(edit).center());
  QMenu& menu = *edit->menu();
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }, kEventCeilingMs));
  QAction* undo = nullptr;
  for (QAction* a : menu.actions())
    if (a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) == "Undo") undo = a;
  ASSERT_TRUE(undo && undo->isEnabled());
  QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(undo).center());
  QApplication::processEvents();
  EXPECT_EQ(Pane()->RootSet().Count(), 0);
  EXPECT_TRUE(dynamic_cast<TFibRetUpTool*>(CurrentLineTool().get()));
  EXPECT_EQ(navy(), 0);

  Move(Pane(), {Pane()->width() / 2, Pane()->height() / 2});
  EXPECT_GT(navy(), 20);
}

}  // namespace vx
