// The marker of the demo chart in the main window after each way a person loads, replaces or
// clears the primary swings: the degree buttons, the automatic swings button and its set-up
// dialog, the manual swings dialog, a swing file opened, a workspace read and the primary swing
// file closed. Afterwards the marker stands on the last primary pivot, or holds no bar where
// there is none left: never on a bar it was given before the change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "charts/shell/DockButtons.h"
#include "charts/shell/MenuTable.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/swings/SwingsManager.h"
#include "core/ui/ScriptedModal.h"
#include "platform/ini/IniFile.h"
#include "studies/swinganalysis/ui/SwingBuildForms.h"
#include "studies/swinganalysis/ui/SwingFileForms.h"
#include "studies/swinganalysis/ui/tests/SwingMainFixture.h"

namespace vx {

using namespace swingtest;
using P = TPanelButton;

namespace {

// A bar in the chart's first year: no primary swings of the demo chart end there.
constexpr int kStaleBar = 100;

struct MarkerAfterSwings;

struct SwingChange {
  const char* name;
  // The swings the change starts from (the marker is then put on kStaleBar).
  std::function<void(MarkerAfterSwings&)> before;
  // What the person does.
  std::function<void(MarkerAfterSwings&)> change;
  bool primaryAfter;  // primary swings remain
};

void PrintTo(const SwingChange& c, std::ostream* os) { *os << c.name; }

struct MarkerAfterSwings : SwingMainWindow, ::testing::WithParamInterface<SwingChange> {
  int chartNo = 0;
  TScriptedModal modal;

  void SetUp() override {
    ShowMainOnChart("S&P 500", chartNo);
    ASSERT_FALSE(HasFatalFailure());
  }
  // Manual primary swings of the finder at pct percent (unsaved).
  void ManualSwings(double pct) {
    Pane().UseManualSwings();
    TSwingParams p;
    p.MinBars = 2;
    p.SwingPct = pct;
    p.UpdateMinBars = 2;
    p.UpdatePct = pct;
    Pane().ReplaceSwingsFromTool(chartNo, 'D', true, p);
    Pane().State.ShowSwings();
    main->UpdateCommandStates();
  }
  // New automatic swings come with degree 2 as their primary one.
  static void AutomaticDefaultsToDegreeTwo() {
    IniFile ini(GetVXIniPath());
    ini.WriteInteger("AutoATR", "Primary", 2);
    ini.UpdateFile();
  }
  // The marker shown and moved to the bar as the keys move it.
  void MarkerOn(int bar) {
    Chart()->Cursors->Marker.Show();
    const TBar b = Pane().BarOf(bar);
    Chart()->Cursors->Marker.MoveToBar(&b);
    ASSERT_EQ(Pane().MarkerBar, bar);
  }
};

// "Manual Swings" through the swings menu, its primary swings built at the percent, then closed.
void ManualSwingsDialog(MarkerAfterSwings& t, double pct) {
  t.modal.Steps.push_back([pct](QDialog& d) {
    auto& form = dynamic_cast<TNewSwingsForm&>(d);
    form.MinBarsEdit->setValue(2);
    form.PrimaryMinPercentEdit->setValue(pct);
    form.cmdClose->click();
  });
  t.main->Action(TCmd::MakeManualSwingFile)->trigger();
  ASSERT_EQ(t.modal.Shown, std::vector<std::string>{"TNewSwingsForm"});
}

const SwingChange kChanges[] = {
    {"DegreeButton", [](MarkerAfterSwings& t) { t.AutomaticWithoutPrimary(); },
     [](MarkerAfterSwings& t) { t.Click(P::Primary2); }, true},
    {"DegreeButtonPressedAgain",
     [](MarkerAfterSwings& t) {
       t.AutomaticWithoutPrimary();
       t.Click(P::Primary2);
     },
     [](MarkerAfterSwings& t) { t.Click(P::Primary2); }, false},
    {"ReferenceButtonPushingThePrimaryDegreeDown",
     [](MarkerAfterSwings& t) {
       t.AutomaticWithoutPrimary();
       t.Click(P::Primary3);
     },
     [](MarkerAfterSwings& t) {
       t.Click(P::Reference3);
       EXPECT_EQ(t.Pane().Swings->PrimaryDegree, 2);
     },
     true},
    {"AutomaticSwingsButtonAfterManualSwings",
     [](MarkerAfterSwings& t) {
       MarkerAfterSwings::AutomaticDefaultsToDegreeTwo();
       t.ManualSwings(5);
     },
     [](MarkerAfterSwings& t) {
       t.prompt.Answers.push_back(mrYes);  // the unsaved manual swings may go
       t.Click(P::AutoSwings);
       EXPECT_TRUE(t.Pane().IsATRSwings());
     },
     true},
    {"AutomaticSwingsSetUpChoosingAPrimaryDegree",
     [](MarkerAfterSwings& t) { t.AutomaticWithoutPrimary(); },
     [](MarkerAfterSwings& t) {
       t.modal.Steps.push_back([](QDialog& d) {
         auto& form = dynamic_cast<TAutoSwingsSetupForm&>(d);
         QTableWidget* grid = form.DegreesGrid;
         ASSERT_GE(grid->rowCount(), 3);
         // Degree 3's "Primary" cell.
         const QRect cell = grid->visualRect(grid->model()->index(2, 1));
         QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
         form.cmdClose->click();
       });
       wintest::Press(t.Button(P::AutoSwings), t.Button(P::AutoSwings)->rect().center(),
                      Qt::RightButton);
       ASSERT_EQ(t.modal.Shown, std::vector<std::string>{"TAutoSwingsSetupForm"});
       EXPECT_EQ(t.Pane().Swings->PrimaryDegree, 3);
     },
     true},
    // The set-up puts the marker on the last pivot as it opens; the primary degree built again
    // with longer swings ends elsewhere.
    {"AutomaticSwingsSetUpRebuildingThePrimaryDegree",
     [](MarkerAfterSwings& t) {
       t.AutomaticWithoutPrimary();
       t.Click(P::Primary2);
     },
     [](MarkerAfterSwings& t) {
       const int lastBefore = t.Pane().PrimaryPivotBars().back();
       t.modal.Steps.push_back([](QDialog& d) {
         auto& form = dynamic_cast<TAutoSwingsSetupForm&>(d);
         // Degree 2's "Min Bars" cell.
         form.DegreesGrid->item(1, 4)->setText(QStringLiteral("60"));
         form.cmdClose->click();
       });
       wintest::Press(t.Button(P::AutoSwings), t.Button(P::AutoSwings)->rect().center(),
                      Qt::RightButton);
       ASSERT_EQ(t.modal.Shown, std::vector<std::string>{"TAutoSwingsSetupForm"});
       EXPECT_EQ(t.Pane().Swings->GetMinBars(2), 60);
       EXPECT_NE(t.Pane().PrimaryPivotBars().back(), lastBefore);
     },
     true},
    {"ManualSwingsDialogBuild", [](MarkerAfterSwings& t) { t.AutomaticWithoutPrimary(); },
     [](MarkerAfterSwings& t) { ManualSwingsDialog(t, 5); }, true},
    {"OpeningASwingFile",
     [](MarkerAfterSwings& t) {
       t.ManualSwings(5);
       ASSERT_GT(t.Pane().Swings->SavePrimaryAs("Five percent"), 0);
       t.AutomaticWithoutPrimary();
     },
     [](MarkerAfterSwings& t) {
       t.modal.Steps.push_back([](QDialog& d) {
         auto& form = dynamic_cast<TfrmOpenSwings&>(d);
         ASSERT_EQ(form.grdSwings->rowCount(), 1);
         form.grdSwings->selectRow(0);
         form.cmdOk->click();
       });
       t.main->Action(TCmd::LoadPrimarySwings)->trigger();
       ASSERT_EQ(t.modal.Shown, std::vector<std::string>{"TfrmOpenSwings"});
     },
     true},
    // The load puts the marker on the last pivot of the automatic degree 2 the new window starts
    // with; the workspace's manual swings hold no primary file.
    {"ReadingAWorkspaceWithoutPrimarySwings",
     [](MarkerAfterSwings& t) {
       MarkerAfterSwings::AutomaticDefaultsToDegreeTwo();
       t.Pane().UseManualSwings();
       t.main->ScreenManager().SaveWorkspace(GetGroupsFolder() + "/NoSwings.vxw");
     },
     [](MarkerAfterSwings& t) {
       ASSERT_TRUE(t.main->ScreenManager().CloseWorkspace());
       ASSERT_TRUE(
           t.main->ScreenManager().OpenWorkspace(GetGroupsFolder() + "/NoSwings.vxw", true));
       QApplication::processEvents();
       ASSERT_NE(t.Chart(), nullptr);
       EXPECT_TRUE(t.Pane().IsManualSwings());
     },
     false},
    // Automatic swings saved with no primary degree (its button pressed twice) come back
    // without one, whatever degree new automatic swings start with.
    {"ReadingAWorkspaceWithoutAPrimaryDegree",
     [](MarkerAfterSwings& t) {
       MarkerAfterSwings::AutomaticDefaultsToDegreeTwo();
       t.AutomaticWithoutPrimary();
       t.Click(P::Primary2);
       t.Click(P::Primary2);
       ASSERT_EQ(t.Pane().Swings->PrimaryDegree, -1);
       t.main->ScreenManager().SaveWorkspace(GetGroupsFolder() + "/NoDegree.vxw");
     },
     [](MarkerAfterSwings& t) {
       ASSERT_TRUE(t.main->ScreenManager().CloseWorkspace());
       ASSERT_TRUE(
           t.main->ScreenManager().OpenWorkspace(GetGroupsFolder() + "/NoDegree.vxw", true));
       QApplication::processEvents();
       ASSERT_NE(t.Chart(), nullptr);
       EXPECT_TRUE(t.Pane().IsATRSwings());
       EXPECT_EQ(t.Pane().Swings->PrimaryDegree, -1);
     },
     false},
    {"ClosingThePrimarySwingFile", [](MarkerAfterSwings& t) { t.ManualSwings(5); },
     [](MarkerAfterSwings& t) {
       t.prompt.Answers.push_back(mrYes);  // unsaved: closed all the same
       t.main->Action(TCmd::UnloadPrimarySwings)->trigger();
     },
     false},
};

}  // namespace

TEST_P(MarkerAfterSwings, StandsOnTheLastPrimaryPivotOrOnNoBar) {
  const SwingChange& c = GetParam();
  c.before(*this);
  ASSERT_FALSE(HasFatalFailure());
  MarkerOn(kStaleBar);
  ASSERT_FALSE(HasFatalFailure());

  c.change(*this);
  ASSERT_FALSE(HasFatalFailure());
  QApplication::processEvents();

  const std::vector<int> pivots = Pane().PrimaryPivotBars();
  ASSERT_EQ(!pivots.empty(), c.primaryAfter);
  const int expected = pivots.empty() ? 0 : pivots.back();
  EXPECT_EQ(Pane().MarkerBar, expected);
  EXPECT_EQ(Chart()->Cursors->Marker.Number, expected);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, MarkerAfterSwings, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<SwingChange>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace vx
