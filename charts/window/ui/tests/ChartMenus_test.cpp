// The chart window's menus over drawn objects: which menu a right click opens, the object menu's
// items for lone, grouped and square objects, the object commands with their undo copies, the
// nudge window, the alerts of formulas and of the cross-hair, and the notes editor.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <pugixml.hpp>

#include "core/services/AlertListService.h"
#include "core/chart/Charts.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/dates/DateParts.h"
#include "core/services/FormulaClauses.h"
#include "core/services/FormulaListService.h"
#include "charts/window/ui/GetColorForm.h"
#include "charts/tooldock/ToolButtons.h"
#include "objects/LineSet.h"
#include "charts/window/ui/Notes.h"
#include "objects/PriceLevel.h"
#include "objects/PriceTimeSquare.h"
#include "core/ui/ScriptedModal.h"
#include "core/services/ScriptedPrompt.h"
#include "objects/TextObjects.h"
#include "objects/Trend.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "platform/testsupport/Restore.h"
#include "charts/window/ui/UpDownForm.h"
#include "charts/window/ui/ChartMenus.h"
#include "charts/window/ui/ChartObjectMenu.h"
#include "charts/window/ui/ChartTopBar.h"

namespace vx {

using namespace vx;
using namespace wintest;

namespace {

struct ToolHost : FakeHost {
  std::vector<int> erasers;
  int eraseAlls = 0;
  void StartEraser(TChartChildWindow& w, int mode) override {
    erasers.push_back(mode);
    FakeHost::StartEraser(w, mode);
  }
};

std::string RootXml(TLineSet& root) {
  pugi::xml_document doc;
  root.WriteMembers(doc.append_child("root"));
  std::ostringstream out;
  doc.save(out);
  return out.str();
}

struct ChartMenusTest : ::testing::Test {
  ChartRoot root;
  TScriptedPrompt prompt;
  ToolHost host;
  TRecordingAlertList alerts;
  std::unique_ptr<TChartChildWindow> win;
  TTrend* lone = nullptr;
  TLineSet* group = nullptr;
  TTrend* member = nullptr;
  TText* text = nullptr;
  TPTSqrLineSet* square = nullptr;

  ChartMenusTest() { host.alerts = &alerts; }
  ~ChartMenusTest() override {
    win.reset();
    CurrentLineTool().reset();
  }
  TVxChartBox* Pane() { return win->ChartBox; }
  TLineSet& Objects() { return Pane()->RootSet(); }
  TChartPoint At(int bar, float price) { return {win->ChartOf()->GetBar(bar).Date, price, 0, 0}; }
  std::unique_ptr<TTrend> Trend(int b1, float p1, int b2, float p2) {
    auto t = TTrend::CreateAt(&Pane()->Objects, At(b1, p1));
    t->Point1 = At(b1, p1);  // as given, not snapped to a bar
    t->Point2 = At(b2, p2);
    t->Width = 1;
    t->Color = 255;
    return t;
  }

  void Open(int chartNo) {
    win = std::make_unique<TChartChildWindow>(&host);
    win->resize(640, 500);
    win->show();
    ASSERT_TRUE(win->OpenChart(Daily(chartNo)));
    Pane()->View.SetRange(201, 300);
    Pane()->Refresh();
  }
  // A lone trend, a group of two trends and a text, a square holding a line.
  void Draw() {
    lone = static_cast<TTrend*>(Objects().Add(Trend(210, 310, 230, 310)));
    auto g = std::make_unique<TLineSet>(&Pane()->Objects);
    member = static_cast<TTrend*>(g->Add(Trend(240, 395, 260, 395)));
    g->Add(Trend(240, 385, 260, 385));
    text = static_cast<TText*>(g->Add(
        TText::Create(&Pane()->Objects, At(250, 370), 40, 12, {"watch", "this"}, TFont{})));
    group = static_cast<TLineSet*>(Objects().Add(std::move(g)));
    auto sq = TPTSqrLineSet::Create(&Pane()->Objects, 0);
    sq->Point1 = At(265, 320);
    sq->Point2 = At(290, 340);
    sq->Add(Trend(265, 320, 290, 340));
    square = static_cast<TPTSqrLineSet*>(Objects().Add(std::move(sq)));
    Pane()->Refresh();
    win->Modified = false;
  }
  void CloseMenus() {
    win->LineHitPopupMenu->hide();
    win->PicManagementMenu->hide();
    QCoreApplication::sendPostedEvents(win.get());
  }
  // A right click; the menu that opened (nullptr: none).
  QMenu* RightClick(QPoint p) {
    CloseMenus();
    Click(Pane(), p, Qt::RightButton);
    QMenu* shown = win->LineHitPopupMenu->isVisible()  ? win->LineHitPopupMenu
                   : win->PicManagementMenu->isVisible() ? win->PicManagementMenu
                                                         : nullptr;
    CloseMenus();
    return shown;
  }
  // The object menu opened on Object at (x, y) of the pane.
  void MenuOn(TLine* object, QPoint p) {
    ASSERT_TRUE(win->ObjectMenu().ShowObjectPopup(p.x(), p.y()));
    ASSERT_EQ(win->HitObject, object);
    win->LineHitPopupMenu->hide();
  }
  QPoint OnLone() {
    const TPointPixels& px = lone->Pixels();
    return {(px.X1 + px.X2) / 2, px.Y1};
  }
  QPoint OnSquareEdge() {
    const TPointPixels& px = square->Pixels();
    return {px.X1, (px.Y1 + px.Y2) / 2};
  }
  QPoint InText() {
    const TPointPixels& px = text->Pixels();
    return {px.X1 + 5, px.Y1 + 5};
  }
  int Copies() { return win->UndoManager->GetCount(); }
};

TEST_F(ChartMenusTest, TenPixelsFromALineOpenItsMenuElevenTheChartMenu) {
  Open(root.AddDaily("ES", 300));
  Draw();
  const QPoint p = OnLone();
  EXPECT_EQ(RightClick(p + QPoint(0, 10)), win->LineHitPopupMenu);
  EXPECT_EQ(win->HitObject, lone);
  EXPECT_TRUE(lone->Selected);
  win->ObjectMenu().ClearHitObject();
  EXPECT_FALSE(lone->Selected);
  EXPECT_EQ(RightClick(p + QPoint(0, 11)), win->PicManagementMenu);
  EXPECT_EQ(win->HitObject, nullptr);

  // Nothing drawn, or a floating tool window in use: no object menu.
  struct Busy : ToolHost {
    bool ToolFormMode() const override { return true; }
  };
  Busy busy;
  TChartChildWindow other(&busy);
  EXPECT_FALSE(other.ObjectMenu().ShowObjectPopup(p.x(), p.y()));
}

TEST_F(ChartMenusTest, ObjectMenuShowsWhatTheObjectAndItsGroupAllow) {
  Open(root.AddDaily("ES", 300));
  Draw();
  MenuOn(lone, OnLone());
  EXPECT_FALSE(win->Menus().Item(TChartCmd::EraseGroup)->isEnabled());
  EXPECT_FALSE(win->Menus().Item(TChartCmd::KeepMe)->isEnabled());
  EXPECT_FALSE(win->Menus().Item(TChartCmd::GroupColor)->isVisible());
  EXPECT_FALSE(win->Menus().Item(TChartCmd::GroupThick)->isVisible());
  EXPECT_TRUE(win->Menus().Item(TChartCmd::Color)->isVisible());
  EXPECT_TRUE(win->Menus().Item(TChartCmd::Thick)->isVisible());
  EXPECT_FALSE(win->Menus().Item(TChartCmd::Thick)->isChecked());
  EXPECT_EQ(win->Menus().Item(TChartCmd::MakeAlert)->text(), "Make Trend line alert ...");
  EXPECT_TRUE(win->Menus().Item(TChartCmd::MakeAlert)->isEnabled());
  EXPECT_TRUE(win->Menus().Item(TChartCmd::CopyLine)->isEnabled());
  EXPECT_TRUE(win->Menus().Item(TChartCmd::MoveLine)->isEnabled());
  EXPECT_FALSE(win->Menus().Item(TChartCmd::EditText)->isVisible());
  EXPECT_FALSE(win->Menus().Item(TChartCmd::ObjectProperties)->isVisible());
  win->ObjectMenu().ClearHitObject();

  // In the group: the group's items; the text moves its selection.
  MenuOn(member, {member->Pixels().X1 + 10, member->Pixels().Y1});
  EXPECT_TRUE(win->Menus().Item(TChartCmd::EraseGroup)->isEnabled());
  EXPECT_TRUE(win->Menus().Item(TChartCmd::KeepMe)->isEnabled());
  EXPECT_TRUE(win->Menus().Item(TChartCmd::GroupColor)->isVisible());
  EXPECT_TRUE(win->Menus().Item(TChartCmd::GroupThick)->isVisible());
  EXPECT_FALSE(win->Menus().Item(TChartCmd::MoveSelection)->isVisible());
  win->ObjectMenu().ClearHitObject();
  MenuOn(text, InText());
  EXPECT_TRUE(win->Menus().Item(TChartCmd::MoveSelection)->isVisible());
  // No add-text window to place it anew.
  EXPECT_FALSE(win->Menus().Item(TChartCmd::EditText)->isVisible());
  win->ObjectMenu().ClearHitObject();

  // A vertical trend has no alert.
  auto* vertical = static_cast<TTrend*>(Objects().Add(Trend(205, 302, 205, 318)));
  Pane()->Refresh();
  MenuOn(vertical, {vertical->Pixels().X1, (vertical->Pixels().Y1 + vertical->Pixels().Y2) / 2});
  EXPECT_EQ(win->Menus().Item(TChartCmd::MakeAlert)->text(), "Alert");
  EXPECT_FALSE(win->Menus().Item(TChartCmd::MakeAlert)->isEnabled());
  win->ObjectMenu().ClearHitObject();
}

TEST_F(ChartMenusTest, EachCommandTakesOneUndoCopyAndUndoRestoresTheObjects) {
  Open(root.AddDaily("ES", 300));
  Draw();
  const std::string drawn = RootXml(Objects());

  // Thick: 1 becomes 3, then 3 becomes 1, 2 becomes 1.
  for (int from : {1, 3, 2}) {
    lone->Width = from;
    MenuOn(lone, OnLone());
    const int copies = Copies();
    win->Menus().Item(TChartCmd::Thick)->trigger();
    EXPECT_EQ(lone->Width, from == 1 ? 3 : 1) << from;
    EXPECT_EQ(Copies(), copies + 1);
    EXPECT_EQ(win->HitObject, nullptr);
    EXPECT_FALSE(lone->Selected);
  }
  lone->Width = 1;
  EXPECT_TRUE(win->Modified);

  // Keep me on a group member: the one member stays, the other objects too.
  MenuOn(member, {member->Pixels().X1 + 10, member->Pixels().Y1});
  int copies = Copies();
  win->Menus().Item(TChartCmd::KeepMe)->trigger();
  EXPECT_EQ(Copies(), copies + 1);
  ASSERT_EQ(group->Count(), 1);
  EXPECT_EQ(group->GetItem(0), member);
  EXPECT_EQ(Objects().Count(), 3);
  EXPECT_EQ(host.erasers, (std::vector<int>{3}));

  // Keep me on the square's outline: its line goes; it and every other object stay.
  MenuOn(square, OnSquareEdge());
  win->Menus().Item(TChartCmd::KeepMe)->trigger();
  EXPECT_EQ(square->Count(), 0);
  EXPECT_EQ(Objects().Count(), 3);
  EXPECT_EQ(Objects().GetItem(0), lone);

  // Undo, twice: the objects as drawn.
  win->RestoreUndoSnapshot();
  win->RestoreUndoSnapshot();
  EXPECT_EQ(RootXml(Objects()), drawn);

  // Erase and Erase Group.
  Pane()->Refresh();
  lone = static_cast<TTrend*>(Objects().GetItem(0));
  MenuOn(lone, OnLone());
  copies = Copies();
  win->Menus().Item(TChartCmd::EraseLine)->trigger();
  EXPECT_EQ(Objects().Count(), 2);
  EXPECT_EQ(Copies(), copies + 1);
  EXPECT_EQ(win->HitObject, nullptr);
  auto* grp = static_cast<TLineSet*>(Objects().GetItem(0));
  auto* m = static_cast<TTrend*>(grp->GetItem(0));
  MenuOn(m, {m->Pixels().X1 + 10, m->Pixels().Y1});
  win->Menus().Item(TChartCmd::EraseGroup)->trigger();
  EXPECT_EQ(Objects().Count(), 1);
  EXPECT_EQ(host.erasers.back(), 1);

  // Erase All asks first; Yes empties the chart, undo brings it back.
  const std::string before = RootXml(Objects());
  auto* sq = static_cast<TPTSqrLineSet*>(Objects().GetItem(0));
  Pane()->Refresh();
  MenuOn(sq, {sq->Pixels().X1, (sq->Pixels().Y1 + sq->Pixels().Y2) / 2});
  prompt.Answers = {mrYes};
  copies = Copies();
  win->Menus().Item(TChartCmd::EraseAll)->trigger();
  EXPECT_EQ(prompt.Messages.back().Text, kEraseAllQuestion);
  EXPECT_EQ(Objects().Count(), 0);
  EXPECT_EQ(Copies(), copies + 1);
  win->RestoreUndoSnapshot();
  EXPECT_EQ(RootXml(Objects()), before);
}

TEST_F(ChartMenusTest, GroupColourAndThicknessReachTheGroupOrTheSquare) {
  Open(root.AddDaily("ES", 300));
  Draw();
  // The colour form opens on the object's colour; a new colour and OK.
  TScriptedModal modal;
  TColor shownWith = -1;
  modal.Steps.push_back([&](QDialog& d) {
    auto* form = qobject_cast<TGetColorForm*>(&d);
    ASSERT_NE(form, nullptr);
    shownWith = form->GetColor();
    form->SetColor(0x00FF00);
    form->OKButton->click();
  });
  MenuOn(member, {member->Pixels().X1 + 10, member->Pixels().Y1});
  win->Menus().Item(TChartCmd::GroupColor)->trigger();
  EXPECT_EQ(shownWith, 255);
  EXPECT_EQ(group->Color, 0x00FF00);
  for (int i = 0; i < group->Count(); ++i) EXPECT_EQ(group->GetItem(i)->Color, 0x00FF00);
  EXPECT_EQ(lone->Color, 255);

  MenuOn(square, OnSquareEdge());
  win->Menus().Item(TChartCmd::GroupThick)->trigger();
  EXPECT_EQ(square->Width, 3);
  EXPECT_EQ(square->GetItem(0)->Width, 3);

  // A cancelled colour changes nothing, takes no copy and still lets go of the object.
  MenuOn(lone, OnLone());
  const int copies = Copies();
  win->Menus().Item(TChartCmd::Color)->trigger();
  EXPECT_EQ(lone->Color, 255);
  EXPECT_EQ(Copies(), copies);
  EXPECT_FALSE(lone->Selected);
  EXPECT_EQ(win->HitObject, nullptr);
}

TEST_F(ChartMenusTest, MoveSelectionNudgesTheTextsGroupBothWays) {
  Open(root.AddDaily("ES", 300));
  Draw();
  const TChartPoint textAt = text->Point1, memberAt = member->Point1, loneAt = lone->Point1;
  MenuOn(text, InText());
  ASSERT_TRUE(win->Menus().Item(TChartCmd::MoveSelection)->isVisible());
  TScriptedModal modal;
  bool bothAxes = false;
  modal.Steps.push_back([&](QDialog& d) {
    auto* form = qobject_cast<TUpDownForm*>(&d);
    ASSERT_NE(form, nullptr);
    bothAxes = form->UpButton->isVisible() && form->LeftButton->isVisible();
    QTest::keyClick(form, Qt::Key_Right);
    QTest::keyClick(form, Qt::Key_Up);
    d.close();
  });
  const int copies = Copies();
  win->Menus().Item(TChartCmd::MoveSelection)->trigger();
  EXPECT_TRUE(bothAxes);
  EXPECT_EQ(Copies(), copies + 1);
  EXPECT_GT(text->Point1.Date, textAt.Date);
  EXPECT_GT(text->Point1.Price, textAt.Price);
  // The whole group moved by the same step; other objects stayed.
  EXPECT_DOUBLE_EQ(member->Point1.Date - memberAt.Date, text->Point1.Date - textAt.Date);
  EXPECT_FLOAT_EQ(member->Point1.Price - memberAt.Price, text->Point1.Price - textAt.Price);
  EXPECT_EQ(lone->Point1.Date, loneAt.Date);
  EXPECT_EQ(win->HitObject, nullptr);

  // "Move Group Vertically" shows the vertical arrows only, and the left and right keys do not
  // move the group in time.
  auto sets = std::make_unique<TTimeLineSet>(&Pane()->Objects);
  auto* line = static_cast<TTrend*>(sets->Add(Trend(215, 330, 225, 340)));
  Objects().Add(std::move(sets));
  Pane()->Refresh();
  MenuOn(line, {(line->Pixels().X1 + line->Pixels().X2) / 2,
                (line->Pixels().Y1 + line->Pixels().Y2) / 2});
  ASSERT_TRUE(win->Menus().Item(TChartCmd::MoveGroupVertically)->isVisible());
  const TChartPoint lineAt = line->Point1;
  bool verticalOnly = false;
  modal.Steps.push_back([&](QDialog& d) {
    auto* form = qobject_cast<TUpDownForm*>(&d);
    verticalOnly = form->UpButton->isVisible() && !form->LeftButton->isVisible();
    QTest::keyClick(form, Qt::Key_Left);
    QTest::keyClick(form, Qt::Key_Right);
    QTest::keyClick(form, Qt::Key_Right);
    QTest::keyClick(form, Qt::Key_Down);
    d.close();
  });
  win->Menus().Item(TChartCmd::MoveGroupVertically)->trigger();
  EXPECT_TRUE(verticalOnly);
  EXPECT_EQ(line->Point1.Date, lineAt.Date);
  EXPECT_LT(line->Point1.Price, lineAt.Price);
}

TEST_F(ChartMenusTest, CopyAndMoveHandTheLineToTheParallelTool) {
  Open(root.AddDaily("ES", 300));
  Draw();
  MenuOn(lone, OnLone());
  int copies = Copies();
  win->Menus().Item(TChartCmd::CopyLine)->trigger();
  EXPECT_EQ(Copies(), copies + 1);
  ASSERT_NE(win->OwnTool(), nullptr);
  EXPECT_EQ(Pane()->State.MouseMode, mmDrawingTool);
  EXPECT_EQ(win->HitObject, lone);  // Copy keeps the object
  EXPECT_FALSE(lone->Selected);
  host.EndCurrentTool();

  // Move: the tool holds its own copy, the line goes at once.
  const int before = Objects().Count();
  MenuOn(lone, OnLone());
  copies = Copies();
  win->Menus().Item(TChartCmd::MoveLine)->trigger();
  EXPECT_EQ(Copies(), copies + 1);
  EXPECT_NE(win->OwnTool(), nullptr);
  EXPECT_EQ(win->HitObject, nullptr);
  // The tool's copy stands in the chart in place of the line.
  EXPECT_EQ(Objects().Count(), before);
}

// The object a menu was opened on can go while the menu is open or after it closed unused: the
// eraser takes it, or a reload lays the previous-day levels anew. The window then forgets it, so
// no command and no later click touches it.
TEST_F(ChartMenusTest, AnObjectThatGoesIsForgottenByItsMenu) {
  Open(root.AddDaily("ES", 300));
  Draw();
  MenuOn(lone, OnLone());  // closed without a command: the line stays the hit object
  host.StartEraser(*win, 0);
  Click(Pane(), OnLone());
  ASSERT_EQ(Objects().Count(), 2);  // the eraser took the line
  EXPECT_EQ(win->HitObject, nullptr);
  win->Menus().Item(TChartCmd::Thick)->trigger();  // nothing left to act on
  host.EndCurrentTool();
  Click(Pane(), {5, 5});  // the arrow's press lets go of no object

  // Three days of five-minute bars with the previous day's levels shown.
  std::vector<charttest::DayBar> bars;
  for (const char* day : {"20240311", "20240312", "20240313"})
    for (const char* time : {"0935", "0940", "0945", "0950"})
      bars.push_back({day, time, 101, 110, 100, 105, 1000});
  const int intraday = charttest::AddChartRow(root.data, "NQ", 'I');
  charttest::WriteTxt(root.data, "NQ", bars);
  Open(intraday);
  Pane()->State.SetPrevDayLevels();
  Pane()->AddLastDayProjection();
  Pane()->Refresh();
  TLine* level = nullptr;
  for (int i = 0; i < Objects().Count() && !level; ++i)
    if (dynamic_cast<TLastDayProjectionPrice*>(Objects().GetItem(i))) level = Objects().GetItem(i);
  ASSERT_NE(level, nullptr);
  const TPointPixels& px = level->Pixels();
  MenuOn(level, {(px.X1 + px.X2) / 2, px.Y1});
  Pane()->AfterBarsChanged();  // new bars: the levels are laid anew
  EXPECT_EQ(win->HitObject, nullptr);
  win->Menus().Item(TChartCmd::Thick)->trigger();

  // Laid anew while the colour form is open: its OK colours nothing.
  level = nullptr;
  for (int i = 0; i < Objects().Count() && !level; ++i)
    if (dynamic_cast<TLastDayProjectionPrice*>(Objects().GetItem(i))) level = Objects().GetItem(i);
  ASSERT_NE(level, nullptr);
  MenuOn(level, {(level->Pixels().X1 + level->Pixels().X2) / 2, level->Pixels().Y1});
  TScriptedModal modal;
  modal.Steps.push_back([&](QDialog& d) {
    Pane()->AfterBarsChanged();
    qobject_cast<TGetColorForm*>(&d)->OKButton->click();
  });
  const int copies = Copies();
  win->Menus().Item(TChartCmd::Color)->trigger();
  EXPECT_EQ(win->HitObject, nullptr);
  EXPECT_EQ(Copies(), copies);
}

TEST_F(ChartMenusTest, ObjectAlertGoesToTheAlertList) {
  Open(root.AddDaily("ES", 300));
  Draw();
  MenuOn(lone, OnLone());
  win->Menus().Item(TChartCmd::MakeAlert)->trigger();
  ASSERT_EQ(alerts.Added.size(), 1u);
  const TAlertRequest& a = alerts.Added[0];
  EXPECT_EQ(a.Kind, 4);
  EXPECT_EQ(a.Symbol, "ES");
  EXPECT_EQ(a.WindowId, win->WindowId);
  EXPECT_EQ(a.Description, "Close rises above trend line");
  EXPECT_EQ(a.Interval, win->ChartIntervalText());
  EXPECT_FALSE(a.Condition.empty());
  EXPECT_EQ(win->HitObject, nullptr);
}

std::string Clause(int kind, const std::string& text, const std::string& extra) {
  return std::string(1, '\1') + char(kind) + text + '\10' + extra + '\2';
}

TEST_F(ChartMenusTest, CrosshairAlertsAtItsPriceAndDate) {
  // A chart about 1234 in two decimals.
  std::vector<charttest::DayBar> bars = charttest::Weekdays("20240102", 60);
  for (size_t i = 0; i < bars.size(); ++i) {
    const double c = 1230 + (i % 10);
    bars[i] = {bars[i].date, "", c, c + 2, c - 2, c, 1000};
  }
  win = std::make_unique<TChartChildWindow>(&host);
  win->resize(640, 500);
  win->show();
  ASSERT_TRUE(win->OpenChart(Daily(root.AddBars("Index", bars))));
  Pane()->Refresh();
  win->ToggleCrosshair();
  ASSERT_EQ(Pane()->State.MouseMode, mmTimeStudyCross);
  // A row whose price reads 1234.50 (the window grows until one does).
  auto rowOf = [&]() {
    for (int r = 0; r < Pane()->height(); ++r)
      if (win->ChartOf()->FormatPrice(false, false, Pane()->RowToValue(r)) == "1234.50") return r;
    return -1;
  };
  int row = rowOf();
  for (int h = 501; row < 0 && h < 900; ++h) {
    win->resize(640, h);
    Pane()->Refresh();
    row = rowOf();
  }
  ASSERT_GE(row, 0);
  Pane()->CrosshairX = Pane()->ColumnOfBar(45);
  Pane()->CrosshairY = row;
  win->Menus().Item(TChartCmd::MakePriceAlert)->trigger();
  ASSERT_EQ(alerts.Added.size(), 1u);
  EXPECT_EQ(alerts.Added[0].Kind, 1);
  EXPECT_EQ(alerts.Added[0].Symbol, "Index");
  EXPECT_EQ(alerts.Added[0].Condition,
            Clause(4, "bar(", "") + Clause(5, "close", "") + Clause(4, ")", "") +
                Clause(7, ">", "") + Clause(6, "1234.50", "2"));
  // The cross-hair is on again.
  EXPECT_TRUE(host.CrosshairMode());
  EXPECT_EQ(Pane()->State.MouseMode, mmTimeStudyCross);

  win->Menus().Item(TChartCmd::MakeTimeAlert)->trigger();
  ASSERT_EQ(alerts.Added.size(), 2u);
  const std::string& c = alerts.Added[1].Condition;
  const std::string date = bars[44].date;  // yyyymmdd of bar 45
  const std::string text = std::to_string(std::stoi(date.substr(4, 2))) + "/" +
                           std::to_string(std::stoi(date.substr(6, 2))) + "/" + date.substr(0, 4);
  EXPECT_EQ(c, Clause(10, "time", "F") + Clause(7, ">", "") + Clause(9, text, "F"));
  EXPECT_TRUE(host.CrosshairMode());
}

TEST_F(ChartMenusTest, FormulaMenusAndTheirAlerts) {
  TFormulaListStandIn formulas, mine;
  // Templates of one clause each; the cross's number placeholder takes the price format.
  const std::string cross = FixedTextClause("a", "a") + " \x13";
  std::vector<TFormulaItem> file = {{"Above", "", "", FixedTextClause("close > 1", "up"),
                                     "Close above"}};
  formulas.Items = {{"Cross", "", "Averages", cross, "Average cross"},
                    {"Gap", "", "", FixedTextClause("gap", "gap"), ""}};
  mine.Source = [&] { return file; };
  TRestore<IFormulaList*> keepFormulas{host.services.Formulas}, keepMine{host.services.MyAlerts};
  host.services.Formulas = &formulas;
  host.services.MyAlerts = &mine;
  Open(root.AddDaily("ES", 300));
  // Added to both lists after the window was made: "My Alerts" shows it, "Alerts" does not.
  file.push_back({"Mine", "", "", FixedTextClause("mine", "mine"), ""});
  formulas.Items.push_back({"Late", "", "", FixedTextClause("late", "late"), ""});
  win->Menus().PicManagementMenuPopup();
  const QList<QAction*> my = win->MyAlertsItem->actions();
  ASSERT_EQ(my.size(), 2);
  EXPECT_EQ(my[1]->text(), "Mine");
  const QList<QAction*> all = win->AlertsItems->actions();
  ASSERT_EQ(all.size(), 2);  // the "Averages" submenu and "Gap"
  EXPECT_EQ(all[0]->text(), "Averages");
  EXPECT_EQ(all[1]->text(), "Gap");

  my[1]->trigger();
  all[0]->menu()->actions().at(0)->trigger();
  ASSERT_EQ(alerts.Added.size(), 2u);
  EXPECT_EQ(alerts.Added[0].Kind, 4);
  EXPECT_TRUE(alerts.Added[0].SetupFlag);
  EXPECT_EQ(alerts.Added[0].Caption, "Mine");
  EXPECT_FALSE(alerts.Added[1].SetupFlag);
  EXPECT_EQ(alerts.Added[1].Caption, "Average cross");
  EXPECT_EQ(alerts.Added[1].Condition, FixedTextClause("a", "a") + " 2");  // the price format
  EXPECT_TRUE(prompt.Messages.empty());
}

// A formula alert that cannot be made says so, naming the alert: one whose template (written by
// hand into "MyAlerts.xml") fits no clause, and one the alert list refuses with an error.
TEST_F(ChartMenusTest, AFormulaAlertThatCannotBeMadeSaysWhy) {
  struct Refusing : IAlertList {
    bool AddAlert(const TAlertRequest&) override {
      throw std::runtime_error("alerts.vx cannot be written");
    }
  } refusing;
  Open(root.AddDaily("ES", 300));
  win->ObjectMenu().AddFormulaAlert("CL > HH(20,1)", "Breakout", true);
  EXPECT_TRUE(alerts.Added.empty());
  host.alerts = &refusing;
  win->ObjectMenu().AddFormulaAlert(FixedTextClause("CL > HH(20,1)", "breakout"), "Breakout", true);
  host.alerts = &alerts;
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "The alert \"Breakout\" cannot be made: its formula fits none of the clause "
            "templates, so there is no condition to test.");
  EXPECT_EQ(prompt.Messages[1].Text,
            "The alert \"Breakout\" cannot be made: alerts.vx cannot be written");
}

TEST_F(ChartMenusTest, ChartMenuIsPreparedBeforeItOpens) {
  Open(root.AddDaily("ES", 300));
  win->Menus().PicManagementMenuPopup();
  // No workspace manager: its items stay off; the export is there.
  EXPECT_FALSE(win->Menus().Item(TChartCmd::SaveWorkspace)->isEnabled());
  EXPECT_TRUE(win->Menus().Item(TChartCmd::ExportBars)->isEnabled());
  EXPECT_FALSE(win->Menus().Item(TChartCmd::PortfolioManager)->isEnabled());
  // No window to make it in.
  EXPECT_FALSE(win->Menus().Item(TChartCmd::MakeSwingFile)->isEnabled());
  EXPECT_FALSE(win->Menus().Item(TChartCmd::ShowAllTimeWindows)->isEnabled());
  EXPECT_FALSE(win->Menus().Item(TChartCmd::HideAllTimeWindows)->isEnabled());
  EXPECT_TRUE(win->WindowSizeItems[3]->isChecked());  // Large
  EXPECT_FALSE(win->Menus().Item(TChartCmd::ShowPrzColumn)->isChecked());

  // The two columns, checked while shown; the panes laid out again.
  const int width = Pane()->width();
  win->Menus().Item(TChartCmd::ShowPrzColumn)->trigger();
  win->Menus().Item(TChartCmd::ShowCppColumn)->trigger();
  win->Menus().PicManagementMenuPopup();
  EXPECT_TRUE(win->Menus().Item(TChartCmd::ShowPrzColumn)->isChecked());
  EXPECT_TRUE(win->Menus().Item(TChartCmd::ShowCppColumn)->isChecked());
  EXPECT_EQ(Pane()->width(), width - 50);
  win->Menus().Item(TChartCmd::ShowCpp)->trigger();  // the column's own menu hides it again
  win->Menus().Item(TChartCmd::ShowPrz)->trigger();
  EXPECT_EQ(Pane()->width(), width);

  // Time windows: Ctrl+T hides and shows the panes.
  ASSERT_NE(win->GetPane(0), nullptr);
  win->Menus().PicManagementMenuPopup();
  EXPECT_TRUE(win->Menus().Item(TChartCmd::HideAllTimeWindows)->isEnabled());
  win->TimeWindowsShortcut->trigger();
  EXPECT_TRUE(win->TimeStudyManager->Hidden);
  win->Menus().PicManagementMenuPopup();
  EXPECT_TRUE(win->Menus().Item(TChartCmd::ShowAllTimeWindows)->isEnabled());
  win->WindowSizeItems[0]->trigger();
  EXPECT_EQ(win->TimeStudyManager->SizeIndex, 0);
}

TEST_F(ChartMenusTest, NotesAreEditedAndClearedOnlyOnOk) {
  Open(root.AddDaily("ES", 300));
  TScriptedModal modal;
  modal.Steps.push_back([](QDialog& d) {
    auto* form = qobject_cast<TNotesForm*>(&d);
    form->NotesMemo->setPlainText("watch 1400");
    form->OKButton->click();
  });
  win->Modified = false;
  win->TopBar().EditNotes();
  EXPECT_EQ(win->Notes, "watch 1400");
  EXPECT_TRUE(win->Modified);
  EXPECT_FALSE(win->HasNotesLabel->isHidden());
  modal.Steps.push_back([](QDialog& d) {
    auto* form = qobject_cast<TNotesForm*>(&d);
    form->ClearButton->click();
    EXPECT_TRUE(form->NotesMemo->toPlainText().isEmpty());
    form->CancelButton->click();
  });
  win->TopBar().EditNotes();
  EXPECT_EQ(win->Notes, "watch 1400");
}

}  // namespace

}  // namespace vx
