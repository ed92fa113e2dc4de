// The demo chart's workspace after each command that changes the chart's swings, given as a
// person gives it in the main window: a manual swing file made (F5 with no file yet, the swings
// menu), the automatic swings chosen (the toolbar button, its set-up), their degrees changed (the
// degree buttons, the set-up's cells), a swing file loaded, stored under another name or unloaded
// on either side. Starting from a saved workspace, each leaves the workspace with a change to
// save, so closing it (Close Workspace, Exit) asks.
// A swing file made and saved with the workspace comes back with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <ostream>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "charts/shell/DockButtons.h"
#include "charts/shell/MenuTable.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "charts/shell/ui/ScreenManager.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxdb.h"
#include "core/swings/SwingsManager.h"
#include "core/swings/ui/frmSwingUpdate.h"
#include "core/ui/ScriptedModal.h"
#include "core/ui/frmNewName.h"
#include "studies/swinganalysis/ui/SwingBuildForms.h"
#include "studies/swinganalysis/ui/SwingFileForms.h"
#include "studies/swinganalysis/ui/tests/SwingMainFixture.h"

namespace vx {

using namespace swingtest;
using P = TPanelButton;

namespace {

constexpr const char* kSaveQuestion = "Do you want to save your current workspace first?";

struct WorkspaceAfterSwings;

struct SwingCommand {
  const char* name;
  // The swings the chart has when its workspace is saved.
  std::function<void(WorkspaceAfterSwings&)> before;
  // What the person does, and what the command shows it did.
  std::function<void(WorkspaceAfterSwings&)> command;
};

void PrintTo(const SwingCommand& c, std::ostream* os) { *os << c.name; }

struct WorkspaceAfterSwings : SwingMainWindow, ::testing::WithParamInterface<SwingCommand> {
  // The swing-file name dialog, the swing-update window and "Swing updates", as the program has
  // them.
  TSwingWindows swingDialogs;
  TScriptedModal modal;
  int chartNo = 0;

  WorkspaceAfterSwings() { swingDialogs.Provide(services); }
  void SetUp() override {
    ShowMainOnChart("S&P 500", chartNo);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Pane().IsATRSwings());
  }
  TScreenManager& Screens() { return main->ScreenManager(); }
  std::string WorkspaceFile() const { return GetGroupsFolder() + "/Swings.vxw"; }
  void RightClick(P b) { wintest::Press(Button(b), Button(b)->rect().center(), Qt::RightButton); }
  void Key(Qt::Key key) { QTest::keyClick(main->windowHandle(), key); }
  // Manual swings of the finder at 5 percent stored as the chart's swing files: the primary and,
  // with the reference, a reference side at 10 percent.
  void StoredManualSwings(bool withReference) {
    Pane().UseManualSwings();
    TSwingParams p;
    p.MinBars = 2;
    p.SwingPct = p.UpdatePct = 5;
    p.UpdateMinBars = 2;
    Pane().ReplaceSwingsFromTool(chartNo, 'D', true, p);
    ASSERT_GT(Pane().Swings->SavePrimaryAs("Five percent"), 0);
    if (withReference) {
      p.SwingPct = p.UpdatePct = 10;
      Pane().ReplaceSwingsFromTool(chartNo, 'D', false, p);
      ASSERT_GT(Pane().Swings->SaveReferenceAs("Ten percent"), 0);
    }
    Pane().State.ShowSwings();
    main->UpdateCommandStates();
  }
  // A stored swing file of the chart, the chart back on automatic swings.
  void StoredFileOnAutomaticSwings() {
    StoredManualSwings(false);
    ASSERT_FALSE(HasFatalFailure());
    AutomaticWithoutPrimary();
  }

  // "Manual Swings": primary swings of 2 bars and 5 percent saved as "Made here", then closed.
  void AnswerManualSwingsDialog() {
    modal.Steps.push_back([](QDialog& d) {
      auto& form = dynamic_cast<TNewSwingsForm&>(d);
      form.MinBarsEdit->setValue(2);
      form.PrimaryMinPercentEdit->setValue(5);
      ASSERT_TRUE(form.SaveButton->isEnabled());
      form.SaveButton->click();
      form.cmdClose->click();
    });
    modal.Steps.push_back([](QDialog& d) {
      auto& name = dynamic_cast<TfrmNewName&>(d);
      name.txtNewName->setText(QStringLiteral("Made here"));
      name.cmdOK->click();
    });
  }
  // The chart has no swing file yet: F5 offers to make one, Yes, and the file is made.
  void MakeAManualSwingFileWithF5() {
    ASSERT_TRUE(TChartRec::GetSwingFiles(chartNo).empty());
    prompt.Answers.push_back(mrYes);
    AnswerManualSwingsDialog();
    Key(Qt::Key_F5);
    ASSERT_FALSE(prompt.Messages.empty());
    EXPECT_EQ(prompt.Messages[0].Text,
              "There are no Swing Files for this data file.\n\rWould you like to make one?");
    ExpectAStoredFileMade();
  }
  void ExpectAStoredFileMade() {
    ASSERT_EQ(modal.Shown, (std::vector<std::string>{"TNewSwingsForm", "TfrmNewName"}));
    ASSERT_EQ(TChartRec::GetSwingFiles(chartNo).size(), 1u);
    EXPECT_TRUE(Pane().IsManualSwings());
    EXPECT_TRUE(Pane().Swings->HasPrimary());
    EXPECT_EQ(Pane().Swings->GetPrimaryName(), "Made here");
    EXPECT_FALSE(Chart()->HasUnsavedSwings());
  }
  // The swing-file choice answered with the chart's first file.
  void ChooseTheFirstSwingFile() {
    modal.Steps.push_back([](QDialog& d) {
      auto& form = dynamic_cast<TfrmOpenSwings&>(d);
      ASSERT_GE(form.grdSwings->rowCount(), 1);
      form.grdSwings->selectRow(0);
      form.cmdOk->click();
    });
  }
  // "Setup Auto Swings" from the toolbar button's right click, answered by the step.
  void SetUpAutoSwings(std::function<void(TAutoSwingsSetupForm&)> step) {
    modal.Steps.push_back([step = std::move(step)](QDialog& d) {
      auto& form = dynamic_cast<TAutoSwingsSetupForm&>(d);
      step(form);
      form.cmdClose->click();
    });
    RightClick(P::AutoSwings);
    ASSERT_EQ(modal.Shown, std::vector<std::string>{"TAutoSwingsSetupForm"});
  }
};

const SwingCommand kCommands[] = {
    {"F5MakesTheFirstManualSwingFile", [](WorkspaceAfterSwings&) {},
     [](WorkspaceAfterSwings& t) { t.MakeAManualSwingFileWithF5(); }},
    {"MakeNewManualSwingFile", [](WorkspaceAfterSwings& t) { t.StoredFileOnAutomaticSwings(); },
     [](WorkspaceAfterSwings& t) {
       t.AnswerManualSwingsDialog();
       t.main->Action(TCmd::MakeManualSwingFile)->trigger();
       ASSERT_EQ(t.modal.Shown, (std::vector<std::string>{"TNewSwingsForm", "TfrmNewName"}));
       EXPECT_TRUE(t.Pane().IsManualSwings());
       EXPECT_EQ(t.Pane().Swings->GetPrimaryName(), "Made here");
     }},
    {"AutomaticSwingsButton", [](WorkspaceAfterSwings& t) { t.StoredManualSwings(false); },
     [](WorkspaceAfterSwings& t) {
       t.Click(P::AutoSwings);
       EXPECT_TRUE(t.Pane().IsATRSwings());
     }},
    {"SetupAutoSwingsFromManualSwings",
     [](WorkspaceAfterSwings& t) { t.StoredManualSwings(false); },
     [](WorkspaceAfterSwings& t) {
       t.SetUpAutoSwings([](TAutoSwingsSetupForm&) {});
       EXPECT_TRUE(t.Pane().IsATRSwings());
     }},
    {"SetupAutoSwingsChoosingAPrimaryDegree",
     [](WorkspaceAfterSwings& t) { t.AutomaticWithoutPrimary(); },
     [](WorkspaceAfterSwings& t) {
       t.SetUpAutoSwings([](TAutoSwingsSetupForm& form) {
         QTableWidget* grid = form.DegreesGrid;
         ASSERT_GE(grid->rowCount(), 3);
         // Degree 3's "Primary" cell.
         const QRect cell = grid->visualRect(grid->model()->index(2, 1));
         QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
       });
       EXPECT_EQ(t.Pane().Swings->PrimaryDegree, 3);
     }},
    {"SetupAutoSwingsChangingADegreesMinBars",
     [](WorkspaceAfterSwings& t) { t.AutomaticWithoutPrimary(); },
     [](WorkspaceAfterSwings& t) {
       t.SetUpAutoSwings([](TAutoSwingsSetupForm& form) {
         form.DegreesGrid->item(1, 4)->setText(QStringLiteral("60"));  // degree 2's "Min Bars"
       });
       EXPECT_EQ(t.Pane().Swings->GetMinBars(2), 60);
     }},
    {"PrimaryDegreeButton", [](WorkspaceAfterSwings& t) { t.AutomaticWithoutPrimary(); },
     [](WorkspaceAfterSwings& t) {
       t.Click(P::Primary2);
       EXPECT_EQ(t.Pane().Swings->PrimaryDegree, 2);
     }},
    {"ReferenceDegreeButton", [](WorkspaceAfterSwings& t) { t.AutomaticWithoutPrimary(); },
     [](WorkspaceAfterSwings& t) {
       t.Click(P::Reference3);
       EXPECT_EQ(t.Pane().Swings->ReferenceDegree, 3);
     }},
    {"F5LoadsAPrimarySwingFile", [](WorkspaceAfterSwings& t) { t.StoredFileOnAutomaticSwings(); },
     [](WorkspaceAfterSwings& t) {
       t.ChooseTheFirstSwingFile();
       t.Key(Qt::Key_F5);
       ASSERT_EQ(t.modal.Shown, std::vector<std::string>{"TfrmOpenSwings"});
       EXPECT_TRUE(t.Pane().IsManualSwings());
       EXPECT_EQ(t.Pane().Swings->GetPrimaryName(), "Five percent");
     }},
    {"UnloadPrimarySwingFile", [](WorkspaceAfterSwings& t) { t.StoredManualSwings(false); },
     [](WorkspaceAfterSwings& t) {
       t.main->Action(TCmd::UnloadPrimarySwings)->trigger();
       EXPECT_FALSE(t.Pane().Swings->HasPrimary());
     }},
    // The chart now holds the new file: the workspace would reopen the one before.
    {"SavePrimarySwingsAs", [](WorkspaceAfterSwings& t) { t.StoredManualSwings(false); },
     [](WorkspaceAfterSwings& t) {
       t.modal.Steps.push_back([](QDialog& d) {
         auto& name = dynamic_cast<TfrmNewName&>(d);
         name.txtNewName->setText(QStringLiteral("Five percent again"));
         name.cmdOK->click();
       });
       t.main->Action(TCmd::SavePrimarySwingsAs)->trigger();
       ASSERT_EQ(t.modal.Shown, std::vector<std::string>{"TfrmNewName"});
       EXPECT_EQ(t.Pane().Swings->GetPrimaryName(), "Five percent again");
     }},
    {"LoadReferenceSwingFile", [](WorkspaceAfterSwings& t) { t.StoredManualSwings(false); },
     [](WorkspaceAfterSwings& t) {
       t.ChooseTheFirstSwingFile();
       t.main->Action(TCmd::LoadReferenceSwings)->trigger();
       ASSERT_EQ(t.modal.Shown, std::vector<std::string>{"TfrmOpenSwings"});
       EXPECT_TRUE(t.Pane().HasReferenceSwings());
     }},
    {"UnloadReferenceSwingFile", [](WorkspaceAfterSwings& t) { t.StoredManualSwings(true); },
     [](WorkspaceAfterSwings& t) {
       t.main->Action(TCmd::UnloadReferenceSwings)->trigger();
       EXPECT_FALSE(t.Pane().HasReferenceSwings());
     }},
};

}  // namespace

TEST_P(WorkspaceAfterSwings, LeavesTheWorkspaceChangedAndClosingItAsks) {
  const SwingCommand& c = GetParam();
  c.before(*this);
  ASSERT_FALSE(HasFatalFailure());
  Screens().SaveWorkspace(WorkspaceFile());
  ASSERT_FALSE(Screens().IsWorkspaceModified());

  c.command(*this);
  ASSERT_FALSE(HasFatalFailure());
  QApplication::processEvents();
  EXPECT_TRUE(Screens().IsWorkspaceModified());

  for (const char* how : {"Close Workspace", "Exit"}) {
    SCOPED_TRACE(how);
    prompt.Messages.clear();
    prompt.Answers = {mrCancel};
    EXPECT_FALSE(std::string(how) == "Exit" ? main->close() : Screens().CloseWorkspace());
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, kSaveQuestion);
    EXPECT_NE(Chart(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, WorkspaceAfterSwings, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<SwingCommand>& info) {
                           return std::string(info.param.name);
                         });

// The swing file made on the chart of a saved workspace: closing the workspace asks, Yes saves
// it with the manual swings and their primary file, and the workspace reopens on that file.
TEST_F(WorkspaceAfterSwings, AManualSwingFileMadeIsSavedWithTheWorkspace) {
  Screens().SaveWorkspace(WorkspaceFile());
  ASSERT_FALSE(Screens().IsWorkspaceModified());
  MakeAManualSwingFileWithF5();
  ASSERT_FALSE(HasFatalFailure());
  const int file = Pane().Swings->GetPrimaryId();
  ASSERT_GT(file, 0);
  const std::vector<int> pivots = Pane().PrimaryPivotBars();
  ASSERT_GT(pivots.size(), 100u);

  prompt.Messages.clear();
  prompt.Answers = {mrYes};
  ASSERT_TRUE(Screens().CloseWorkspace());
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, kSaveQuestion);

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(WorkspaceFile().c_str()));
  const pugi::xml_node box = doc.select_node("//chartbox").node();
  ASSERT_TRUE(box);
  EXPECT_STREQ(box.attribute("swings").value(), "manual");
  const pugi::xml_node swings = box.child("swings");
  EXPECT_STREQ(swings.attribute("hasPrimary").value(), "1");
  EXPECT_EQ(swings.attribute("primaryId").as_int(), file);

  ASSERT_TRUE(Screens().OpenWorkspace(WorkspaceFile(), true));
  QApplication::processEvents();
  ASSERT_NE(Chart(), nullptr);
  EXPECT_TRUE(Pane().IsManualSwings());
  EXPECT_EQ(Pane().Swings->GetPrimaryId(), file);
  EXPECT_EQ(Pane().PrimaryPivotBars(), pivots);
  EXPECT_FALSE(Screens().IsWorkspaceModified());
}

// Primary swings made with F5 and closed without a file: closing the workspace says they are not
// saved, and a save that goes on writes the chart without primary swings, which is how it
// reopens (no Primary button down over swings that cannot be shown).
TEST_F(WorkspaceAfterSwings, PrimarySwingsWithoutAFileAreSavedAsNone) {
  Screens().SaveWorkspace(WorkspaceFile());
  prompt.Answers.push_back(mrYes);
  modal.Steps.push_back([](QDialog& d) {
    auto& form = dynamic_cast<TNewSwingsForm&>(d);
    form.MinBarsEdit->setValue(2);
    form.PrimaryMinPercentEdit->setValue(5);
    form.cmdClose->click();
  });
  Key(Qt::Key_F5);
  ASSERT_EQ(modal.Shown, std::vector<std::string>{"TNewSwingsForm"});
  ASSERT_TRUE(TChartRec::GetSwingFiles(chartNo).empty());
  ASSERT_TRUE(Pane().IsManualSwings());
  ASSERT_TRUE(Pane().Swings->HasPrimary());
  ASSERT_TRUE(Chart()->HasUnsavedSwings());

  prompt.Messages.clear();
  prompt.Answers = {mrYes, mrNo};  // save the workspace; do not stop to save the swings first
  ASSERT_TRUE(Screens().CloseWorkspace());
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[0].Text, kSaveQuestion);
  EXPECT_NE(prompt.Messages[1].Text.find("contain swings that have not been saved"),
            std::string::npos);

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(WorkspaceFile().c_str()));
  const pugi::xml_node swings = doc.select_node("//chartbox/swings").node();
  ASSERT_TRUE(swings);
  EXPECT_STREQ(swings.attribute("hasPrimary").value(), "0");
  EXPECT_EQ(swings.attribute("primaryId").as_int(), 0);

  prompt.Messages.clear();
  ASSERT_TRUE(Screens().OpenWorkspace(WorkspaceFile(), true));
  QApplication::processEvents();
  ASSERT_NE(Chart(), nullptr);
  EXPECT_FALSE(Pane().Swings->HasPrimary());
  EXPECT_FALSE(Button(P::ManualPrimary)->isChecked());
  EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages[0].Text;
  EXPECT_FALSE(Screens().IsWorkspaceModified());
}

}  // namespace vx
