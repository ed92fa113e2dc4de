// The chart window's swing commands behind their questions, the swing-file choice, swing edit
// mode, training mode stepping through the bars of a 50-bar chart, and the rhythm zone windows
// that cannot attach.
#include <gtest/gtest.h>

#include <cmath>

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>

#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/window/ui/ChartIndicatorPanes.h"
#include "charts/window/ui/ChartMenus.h"
#include "charts/window/ui/ChartPaneMouse.h"
#include "charts/window/ui/ChartSwingCommands.h"
#include "charts/window/ui/CursorTable.h"
#include "charts/window/ui/SwingWindows.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "core/chart/Charts.h"
#include "core/dates/DateFormat.h"
#include "core/services/MessagePrompt.h"
#include "core/services/ScriptedPrompt.h"
#include "core/studies/SwingParams.h"
#include "core/swings/ConvertSwingsDialog.h"
#include "core/swings/SwingsManager.h"
#include "core/text/ComUtils.h"
#include "core/ui/ScriptedModal.h"
#include "tools/LineTools.h"

namespace vx {

using namespace vx;
using namespace wintest;

namespace {

// Counts the swing windows opened; the rhythm zone windows refuse to attach.
struct Windows : NoSwingWindows {
  int newSwings = 0, autoSetups = 0, zoneDetails = 0, comparesClosed = 0;
  std::vector<bool> choices;  // primary?
  std::optional<int> chosen;
  struct Zones : IRhythmZoneWindow {
    Windows& owner;
    explicit Zones(Windows& o) : owner(o) {}
    void AttachChart(TChartChildWindow&, QWidget*) override {
      throw ECreateError("Reference Pivots are not loaded");
    }
    void Show() override { ++owner.shown; }
    void Hide() override { ++owner.hidden; }
  };
  int shown = 0, hidden = 0;
  void RunNewSwings(TChartChildWindow&) override { ++newSwings; }
  void RunAutoSwingsSetup(TChartChildWindow&) override { ++autoSetups; }
  std::optional<int> ChooseSwingFile(bool primary, int, char) override {
    choices.push_back(primary);
    return chosen;
  }
  std::unique_ptr<IRhythmZoneWindow> CreatePriceRhythmZones(TChartChildWindow&) override {
    return std::make_unique<Zones>(*this);
  }
  std::unique_ptr<IRhythmZoneWindow> CreateTimeRhythmZones(TChartChildWindow&) override {
    return std::make_unique<Zones>(*this);
  }
  void CloseCompareSwings() override { ++comparesClosed; }
};

struct TrainingHost : FakeHost {
  int cutoffTools = 0;
  void StartTrainingCutoffTool(TChartChildWindow& w) override {
    ++cutoffTools;
    FakeHost::StartTrainingCutoffTool(w);
  }
};

struct ChartSwingsTest : ::testing::Test {
  ChartRoot root;
  TScriptedPrompt prompt;
  TrainingHost host;
  Windows windows;
  std::unique_ptr<TChartChildWindow> win;

  ChartSwingsTest() { host.services.SwingStudies = &windows; }
  ~ChartSwingsTest() override {
    win.reset();
    CurrentLineTool().reset();
  }
  TVxChartBox* Pane() { return win->ChartBox; }
  void Open(int chartNo) {
    win = std::make_unique<TChartChildWindow>(&host);
    win->resize(640, 500);
    win->show();
    ASSERT_TRUE(win->OpenChart(Daily(chartNo)));
  }
  // Unsaved manual primary swings from the swing finder.
  void UnsavedSwings() {
    Pane()->UseManualSwings();
    TSwingParams p;
    p.MinBars = 2;
    p.SwingPct = 2;
    p.UpdateMinBars = 2;  // its update rule is known: saving asks nothing
    p.UpdatePct = 2;
    Pane()->ReplaceSwingsFromTool(win->ChartNumber, 'D', true, p);
    ASSERT_TRUE(win->HasUnsavedSwings());
  }
};

// Where the window that makes swing files is not there, nothing offers to make one: no question
// whose Yes leads nowhere, and the commands that would open it are disabled; so is "Time
// Reports..." without the report manager.
TEST_F(ChartSwingsTest, NoOfferToMakeWhatCannotBeMade) {
  host.services.SwingStudies = nullptr;  // a program without the swing windows
  Open(root.AddDaily("ES", 300));
  prompt.Answers = {mrYes};
  win->LoadPrimarySwings();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "There are no Swing Files for this data file.");
  EXPECT_EQ(prompt.Messages[0].Buttons, 0);
  win->Menus().PicManagementMenuPopup();
  EXPECT_FALSE(win->Menus().Item(TChartCmd::MakeSwingFile)->isEnabled());
  win->IndicatorPanes().TimeStudyPopUpMenuPopup(nullptr);
  EXPECT_FALSE(win->Menus().Item(TChartCmd::TimeReports)->isEnabled());

  host.services.SwingStudies = &windows;
  win->Menus().PicManagementMenuPopup();
  EXPECT_TRUE(win->Menus().Item(TChartCmd::MakeSwingFile)->isEnabled());
}

TEST_F(ChartSwingsTest, QuestionsKeepTheirTextsAndNoChangesNothing) {
  Open(root.AddDaily("ES", 300));
  // No swing file: the question; No does nothing.
  prompt.Answers = {mrNo};
  win->LoadPrimarySwings();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "There are no Swing Files for this data file.\n\rWould you like to make one?");
  EXPECT_EQ(prompt.Messages[0].Buttons, mbYes | mbNo);
  EXPECT_EQ(windows.newSwings, 0);
  EXPECT_TRUE(windows.choices.empty());

  // Unsaved swings: any answer but Yes ends the command.
  UnsavedSwings();
  prompt.Messages.clear();
  prompt.Answers = {mrNo};
  win->SwingCommands().MakeManualSwingFile();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "Your current swing file(s) has not been saved. Do you want to continue?\n\r"
            " (Click \"yes\" to continue, \"no\" to save.)");
  EXPECT_EQ(windows.newSwings, 0);
  EXPECT_TRUE(win->HasUnsavedSwings());
  win->SetupAutoSwings(true);  // no answer left: Cancel
  EXPECT_EQ(windows.autoSetups, 0);
  EXPECT_TRUE(Pane()->IsManualSwings());

  // Yes goes on: the dialog runs, swings are shown.
  prompt.Answers = {mrYes};
  Pane()->State.HideSwings();
  win->SwingCommands().MakeManualSwingFile();
  EXPECT_EQ(windows.newSwings, 1);
  EXPECT_TRUE(Pane()->State.SwingsShown());
  prompt.Answers = {mrYes};
  win->SetupAutoSwings(true);
  EXPECT_EQ(windows.autoSetups, 1);
  EXPECT_TRUE(Pane()->IsATRSwings());
}

TEST_F(ChartSwingsTest, SwingFilesAreChosenFromTheChartsOwn) {
  Open(root.AddDaily("ES", 300));
  // A saved file of this chart and one of another chart.
  UnsavedSwings();
  const int saved = Pane()->Swings->SavePrimaryAs("Weekly turns");
  ASSERT_GT(saved, 0);
  Pane()->ClosePrimarySwings();
  ASSERT_FALSE(Pane()->WaveBandHasPrimarySwings());

  // The file chosen in the swing-file choice is loaded.
  windows.chosen = saved;
  win->Modified = false;
  win->LoadPrimarySwings();
  EXPECT_EQ(windows.choices, (std::vector<bool>{true}));
  EXPECT_TRUE(Pane()->WaveBandHasPrimarySwings());
  EXPECT_EQ(Pane()->Swings->GetPrimaryId(), saved);
  EXPECT_TRUE(win->Modified);

  // Unloading: no primary swings, edit mode ended, the analysis windows closed, and the window
  // modified (its workspace would otherwise reopen with the swings).
  windows.choices.clear();
  Pane()->State.MouseMode = mmEditSwings;
  win->Modified = false;
  win->UnloadPrimarySwings();
  EXPECT_FALSE(Pane()->WaveBandHasPrimarySwings());
  EXPECT_EQ(Pane()->State.MouseMode, mmArrow);
  EXPECT_EQ(windows.comparesClosed, 1);
  EXPECT_TRUE(win->Modified);

  // A cancelled reference choice changes nothing.
  windows.chosen.reset();
  win->LoadReferenceSwings();
  EXPECT_EQ(windows.choices, (std::vector<bool>{false}));
  EXPECT_FALSE(Pane()->HasReferenceSwings());
}

// Unloading a side or loading another file over it drops its pivots: edits not saved are asked
// about first, as before a new file or the automatic swings; any answer but Yes keeps them.
TEST_F(ChartSwingsTest, UnsavedSwingsAreNotDroppedWithoutAsking) {
  Open(root.AddDaily("ES", 300));
  UnsavedSwings();
  ASSERT_GT(Pane()->Swings->SavePrimaryAs("Weekly turns"), 0);  // the chart has a file
  Pane()->MarkerBar = Pane()->PrimaryPivotBars().back();
  Pane()->EditPivotAtMarker('.', true);  // an edit not saved
  ASSERT_TRUE(Pane()->IsPrimaryModified());
  const size_t pivots = Pane()->PrimaryPivotBars().size();
  windows.chosen = Pane()->Swings->GetPrimaryId();

  prompt.Answers = {mrNo, mrNo};
  win->Modified = false;
  win->UnloadPrimarySwings();
  win->LoadPrimarySwings();
  EXPECT_FALSE(win->Modified);
  ASSERT_EQ(prompt.Messages.size(), 2u);
  for (const auto& m : prompt.Messages) {
    EXPECT_EQ(m.Text,
              "Your current swing file(s) has not been saved. Do you want to continue?\n\r"
              " (Click \"yes\" to continue, \"no\" to save.)");
    EXPECT_EQ(m.Buttons, mbYes | mbNo | mbSafeDefault);  // Enter answers No
  }
  EXPECT_TRUE(windows.choices.empty());
  EXPECT_TRUE(Pane()->IsPrimaryModified());
  EXPECT_EQ(Pane()->PrimaryPivotBars().size(), pivots);

  // The reference side likewise; the primary's edit alone is not asked about there.
  TSwingParams p;
  p.MinBars = 2;
  p.SwingPct = 5;
  p.UpdateMinBars = 2;  // saving asks nothing
  p.UpdatePct = 5;
  Pane()->ReplaceSwingsFromTool(win->ChartNumber, 'D', false, p);
  ASSERT_TRUE(Pane()->IsReferenceModified());
  prompt.Messages.clear();
  prompt.Answers = {mrNo, mrNo};
  win->UnloadReferenceSwings();
  win->LoadReferenceSwings();
  EXPECT_EQ(prompt.Messages.size(), 2u);
  EXPECT_TRUE(windows.choices.empty());
  EXPECT_TRUE(Pane()->HasReferenceSwings());

  // Once the reference side is stored, unloading it asks nothing though the primary is unsaved.
  ASSERT_GT(Pane()->Swings->SaveReferenceAs("Monthly turns"), 0);
  ASSERT_FALSE(Pane()->IsReferenceModified());
  ASSERT_TRUE(Pane()->IsPrimaryModified());
  prompt.Messages.clear();
  win->Modified = false;
  win->UnloadReferenceSwings();
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_FALSE(Pane()->HasReferenceSwings());
  EXPECT_TRUE(win->Modified);

  // Yes goes on.
  Pane()->ReplaceSwingsFromTool(win->ChartNumber, 'D', false, p);
  ASSERT_TRUE(Pane()->IsReferenceModified());
  prompt.Answers = {mrYes, mrYes};
  win->UnloadReferenceSwings();
  EXPECT_FALSE(Pane()->HasReferenceSwings());
  win->UnloadPrimarySwings();
  EXPECT_FALSE(Pane()->WaveBandHasPrimarySwings());
}

TEST_F(ChartSwingsTest, SwingEditModeNeedsTheSwingsItEdits) {
  Open(root.AddDaily("ES", 300));
  Pane()->UseManualSwings();
  win->SwingCommands().ToggleSwingEditMode();  // no primary swings: nothing
  EXPECT_EQ(Pane()->State.MouseMode, mmArrow);
  UnsavedSwings();
  win->SwingCommands().ToggleSwingEditMode();
  EXPECT_EQ(Pane()->State.MouseMode, mmEditSwings);
  EXPECT_EQ(Pane()->cursor().shape(), VxCursor(crEditPrimary).shape());
  EXPECT_EQ(win->PaneMouse().PanePopup(), nullptr);
  win->SwingCommands().ToggleSwingEditMode();
  EXPECT_EQ(Pane()->State.MouseMode, mmArrow);
}

// On automatic swings "Swing updates" is asked only when the side to edit has swings: without a
// primary degree nothing is asked and nothing changes; with one the question comes first.
TEST_F(ChartSwingsTest, SwingEditModeAsksAboutAutomaticSwingsOnlyWithTheSideItEdits) {
  struct Counting : TConvertSwingsDialog {
    int asked = 0;
    TServices& services;
    explicit Counting(TServices& s) : services(s) { s.ConvertSwings = this; }
    ~Counting() override { services.ConvertSwings = nullptr; }
    bool Ask(TSwingUpdateRules&) override { return ++asked, false; }
  } dialog{host.services};
  Open(root.AddDaily("ES", 300));
  ASSERT_TRUE(Pane()->IsATRSwings());
  Pane()->Swings->ClearPrimary();
  win->SwingCommands().ToggleSwingEditMode();
  EXPECT_EQ(dialog.asked, 0);
  EXPECT_EQ(Pane()->State.MouseMode, mmArrow);
  EXPECT_TRUE(Pane()->IsATRSwings());

  Pane()->Swings->SetPrimary(1);
  ASSERT_TRUE(Pane()->HasPrimarySwings());
  win->SwingCommands().ToggleSwingEditMode();  // asked, and cancelled
  EXPECT_EQ(dialog.asked, 1);
  EXPECT_EQ(Pane()->State.MouseMode, mmArrow);
  EXPECT_TRUE(Pane()->IsATRSwings());
}

TEST_F(ChartSwingsTest, TrainingStepsThroughTheBars) {
  Open(root.AddDaily("ES", 50));
  win->Modified = false;
  ASSERT_FALSE(win->IsModified());
  win->SetTrainingMode(true);
  EXPECT_TRUE(prompt.Messages.empty());  // nothing changed: nothing asked
  EXPECT_TRUE(win->IsTraining());
  EXPECT_EQ(Pane()->TrainingLastBar, 50);
  EXPECT_EQ(host.cutoffTools, 1);
  ASSERT_NE(dynamic_cast<TTrainingModeCutoffTool*>(CurrentLineTool().get()), nullptr);
  EXPECT_EQ(Pane()->State.MouseMode, mmDrawingTool);
  CurrentLineTool().reset();

  win->ApplyTrainingCutoff(30);
  EXPECT_EQ(win->RealBarCount(), 30);
  EXPECT_TRUE(win->TrainingForward());
  EXPECT_EQ(win->RealBarCount(), 31);
  EXPECT_EQ(Pane()->TrainingLastBar, 31);
  EXPECT_LE(Pane()->View.FirstBar, 31);  // the new last bar is in view
  EXPECT_GE(Pane()->View.LastBar, 31);
  EXPECT_TRUE(win->TrainingBack());
  EXPECT_EQ(win->RealBarCount(), 30);
  // An update from the data file keeps the later bars hidden, and the live feed's bars, later
  // or of the cut-off's own day, wait for the end of training; one older than the cut-off is
  // refused at once.
  win->AutoUpdateFromFile();
  EXPECT_EQ(win->RealBarCount(), 30);
  EXPECT_EQ(Pane()->TrainingLastBar, 30);
  const TBar cut = win->ChartOf()->GetLastRealBar();
  TBar later = cut;
  later.Date = cut.Date + 30;
  later.Close = later.High = cut.High + 50;
  for (const double date : {double(later.Date), double(cut.Date), cut.Date - 1}) {
    TBar feed = later;
    feed.Date = date;
    EXPECT_EQ(win->ApplyFeedBar("ES", "D", feed), date >= cut.Date);
    EXPECT_EQ(win->RealBarCount(), 30);
    EXPECT_EQ(win->ChartOf()->GetLastRealBar().Close, cut.Close);
  }

  // At the data file's last bar a step forward loads every bar and stays there.
  win->ApplyTrainingCutoff(50);
  EXPECT_TRUE(win->TrainingForward());
  EXPECT_EQ(win->RealBarCount(), 50);
  EXPECT_EQ(Pane()->TrainingLastBar, 50);

  // Back from one bar: nothing happens and the chart stays.
  win->ApplyTrainingCutoff(1);
  EXPECT_EQ(win->RealBarCount(), 1);
  EXPECT_FALSE(win->TrainingBack());
  EXPECT_EQ(win->RealBarCount(), 1);
  EXPECT_EQ(Pane()->TrainingLastBar, 1);
  EXPECT_EQ(host.ActiveChartBox(), Pane());

  // Off: every bar again, then the feed's bars that waited: the later one goes on; the file
  // held the cut-off's day when its bar came, so the file's bar stands and the user is told, as
  // without training.
  win->SetTrainingMode(false);
  EXPECT_FALSE(win->IsTraining());
  ASSERT_EQ(win->RealBarCount(), 51);
  EXPECT_EQ(win->ChartOf()->GetLastRealBar().Date, later.Date);
  EXPECT_EQ(win->ChartOf()->GetLastRealBar().Close, later.Close);
  EXPECT_EQ(win->ChartOf()->GetBar(30).Close, cut.Close);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_NE(prompt.Messages[0].Text.find("its date " + FormatDateTime("m/d/yyyy", cut.Date) +
                                         " is before the chart's last bar"),
            std::string::npos)
      << prompt.Messages[0].Text;
  EXPECT_TRUE(win->Modified);
}

TEST_F(ChartSwingsTest, TrainingAsksToSaveAChangedWorkspace) {
  Open(root.AddDaily("ES", 50));
  win->Modified = true;
  prompt.Answers = {mrCancel};
  win->SetTrainingMode(true);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "Do you want to save your workspace (and all of its charts)\n\rbefore entering "
            "training mode?");
  EXPECT_EQ(prompt.Messages[0].Buttons, mbYes | mbNo | mbCancel);
  EXPECT_FALSE(win->IsTraining());
  // Yes without a workspace that could be saved: still changed, so no training.
  prompt.Answers = {mrYes};
  win->SetTrainingMode(true);
  EXPECT_FALSE(win->IsTraining());
  prompt.Answers = {mrNo};
  win->SetTrainingMode(true);
  EXPECT_TRUE(win->IsTraining());
}

TEST_F(ChartSwingsTest, RhythmZoneWindowsThatCannotAttachLeaveNothingBehind) {
  Open(root.AddDaily("ES", 300));
  win->ShowPriceRhythmZones();  // no reference swings: nothing
  EXPECT_TRUE(prompt.Messages.empty());
  Pane()->UseManualSwings();
  TSwingParams p;
  p.MinBars = 2;
  p.SwingPct = 5;
  Pane()->ReplaceSwingsFromTool(win->ChartNumber, 'D', false, p);
  ASSERT_TRUE(Pane()->HasReferenceSwings());
  win->ShowPriceRhythmZones();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Reference Pivots are not loaded");
  EXPECT_EQ(windows.shown, 0);

  // The time zones close the pane they opened.
  win->ShowTimeRhythmZones(0);
  EXPECT_EQ(prompt.Messages.size(), 2u);
  EXPECT_FALSE(win->TimeStudyManager->HasPanes());
  EXPECT_EQ(windows.shown, 0);
}

// Hand-placed pivots of a stored file past the cut-off come back as training steps over their
// bars, not the finder's guesses; saving while in training keeps the file whole.
TEST_F(ChartSwingsTest, TrainingKeepsTheStoredPivotsPastTheCutoff) {
  std::vector<charttest::DayBar> bars = charttest::Weekdays("20000103", 300);
  for (size_t i = 0; i < bars.size(); ++i) {  // a wave: a turn every 19 bars or so
    const double c = 100 + 10 * std::sin(static_cast<double>(i) / 6.0);
    bars[i].open = bars[i].close = c;
    bars[i].high = c + 1;
    bars[i].low = c - 1;
  }
  Open(root.AddBars("ES", bars));
  UnsavedSwings();
  const int id = Pane()->Swings->SavePrimaryAs("Weekly turns");
  ASSERT_GT(id, 0);
  ASSERT_EQ(Pane()->PrimaryPivotBars(),
            (std::vector<int>{1, 10, 29, 48, 67, 86, 105, 124, 142, 161, 180, 199, 218, 237, 255,
                              274, 293, 300}));
  for (int bar : {218, 237}) {  // the trader's own reading of the later swings
    Pane()->MarkerBar = bar;
    Pane()->EditPivotAtMarker('.', true);
  }
  Pane()->Swings->SavePrimary();
  const std::vector<int> stored = {1,   10,  29,  48,  67,  86,  105, 124,
                                   142, 161, 180, 199, 255, 274, 293, 300};
  ASSERT_EQ(Pane()->PrimaryPivotBars(), stored);
  ASSERT_FALSE(Pane()->IsPrimaryModified());

  win->Modified = false;
  win->SetTrainingMode(true);
  CurrentLineTool().reset();
  win->ApplyTrainingCutoff(150);
  for (int i = 0; i < 5; ++i) win->TrainingForward();
  EXPECT_EQ(Pane()->PrimaryPivotBars(),
            (std::vector<int>{1, 10, 29, 48, 67, 86, 105, 124, 142}));
  Pane()->Swings->SavePrimary();
  EXPECT_TRUE(prompt.Messages.empty());
  win->ApplyTrainingCutoff(220);
  EXPECT_EQ(Pane()->PrimaryPivotBars(),
            (std::vector<int>{1, 10, 29, 48, 67, 86, 105, 124, 142, 161, 180, 199}));

  win->SetTrainingMode(false);
  EXPECT_EQ(Pane()->PrimaryPivotBars(), stored);
  EXPECT_FALSE(Pane()->IsPrimaryModified());
  Pane()->OpenPrimarySwings(id);
  EXPECT_EQ(Pane()->PrimaryPivotBars(), stored);
}

// A row of the wave scan opens its chart on the degree of the automatic swings it was found in.
TEST_F(ChartSwingsTest, TheWaveScanDegreeBecomesThePrimarySwings) {
  Open(root.AddDaily("ES", 300));
  ASSERT_TRUE(Pane()->IsATRSwings());
  Pane()->Swings->ClearPrimary();
  win->ShowAtrDegree(3);
  EXPECT_EQ(Pane()->Swings->PrimaryDegree, 3);
  win->ShowAtrDegree(0);  // an edited swing file's row names no degree: the swings stay
  EXPECT_EQ(Pane()->Swings->PrimaryDegree, 3);
}

}  // namespace

}  // namespace vx

