// The right dock and the swing panel of the main window over a test root, worked through the real
// buttons: their hints, held buttons repeating on a timer the test advances, the degree and swing
// buttons for automatic and manual swings, the level buttons with their options, the last-bar
// display, the buttons following the active chart, the cross-hair ending, a tool window's
// session; and the "&Setups" menu with its studies.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/chart/Charts.h"
#include "charts/shell/DockButtons.h"
#include "core/settings/Folders.h"
#include "charts/shell/LevelOptionDialogs.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/shell/ui/MainViewCommands.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/MainViewButtons.h"
#include "objects/PriceLevel.h"
#include "platform/testsupport/Restore.h"
#include "charts/shell/ui/ScreenManager.h"
#include "core/services/ScriptedPrompt.h"
#include "charts/window/tests/SimulatedTimer.h"
#include "core/studies/Studies.h"
#include "core/studies/StudyCatalogue.h"
#include "core/swings/SwingDialogs.h"
#include "core/studies/SwingParams.h"
#include "charts/window/ui/SwingWindows.h"
#include "core/indicators/SwingsATR.h"
#include "core/swings/SwingsManager.h"
#include "charts/tooldock/ui/ToolDock.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "platform/ini/IniFile.h"
#include "platform/testsupport/EventWait.h"

namespace vx {

using namespace vx;
using namespace wintest;
using D = TDockButton;
using P = TPanelButton;

namespace {

// Three days of five-minute bars from 9:30; the middle day opens at 101, reaches 110 and 100 and
// closes at 108.
int AddIntraday(ChartRoot& root, const std::string& name) {
  const double days[3][4][4] = {
      {{95, 97, 94, 96}, {96, 99, 95, 98}, {98, 99, 96, 97}, {97, 98, 96, 97}},
      {{101, 104, 100, 103}, {103, 110, 102, 107}, {107, 109, 103, 104}, {105, 108, 104, 108}},
      {{108, 112, 107, 111}, {111, 113, 110, 112}, {112, 113, 111, 112}, {112, 114, 111, 113}},
  };
  const char* dates[] = {"20240311", "20240312", "20240313"};
  const char* times[] = {"0935", "0940", "0945", "0950"};
  std::vector<charttest::DayBar> bars;
  for (int d = 0; d < 3; ++d)
    for (int i = 0; i < 4; ++i)
      bars.push_back(
          {dates[d], times[i], days[d][i][0], days[d][i][1], days[d][i][2], days[d][i][3], 1000});
  charttest::WriteTxt(root.data, name, bars);
  const int no = charttest::AddChartRow(root.data, name, 'I');
  TChartRec rec = TChartRec::CreateByKey(no);
  rec.Interval = "5";
  rec.Update();
  return no;
}

// The price levels of a kind in the chart's objects.
template <class T>
int LevelCount(TVxChartBox& box) {
  int n = 0;
  for (int i = 0; i < box.RootSet().Count(); ++i)
    n += dynamic_cast<T*>(box.RootSet().GetItem(i)) != nullptr;
  return n;
}

struct ViewButtonsTest : MainWindowTest<> {
  TIndicatorATRSeries atr;
  simtime::SimulatedTimer timer{500};

  void SetUp() override {
    services.ATRSeries = &atr;
    MainWindowTest::SetUp();
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), kEventCeilingMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->StartupDone(); }, kEventCeilingMs));
    Buttons().Repeat().SetTimer(timer);
  }
  void TearDown() override {
    MainWindowTest::TearDown();
  }
  TMainViewButtons& Buttons() { return main->ViewButtons(); }
  QToolButton* Button(D d) { return Buttons().Button(d); }
  QToolButton* Button(P p) { return Buttons().Button(p); }
  TChartView& View() { return Pane()->View; }
  void Open(int chartNo) {
    ASSERT_TRUE(main->ScreenManager().OpenChartNumber(chartNo, 0));
    QApplication::processEvents();
    ASSERT_NE(Chart(), nullptr);
  }
  // The left button on a button as the window system delivers it.
  static void LeftPress(QToolButton* b) { Press(b, b->rect().center()); }
  static void LeftRelease(QToolButton* b) { Release(b, b->rect().center()); }
  static void RightPress(QToolButton* b) { Press(b, b->rect().center(), Qt::RightButton); }
};

}  // namespace

TEST_F(ViewButtonsTest, TheDockAndThePanelCarryTheirHints) {
  // The right dock top to bottom, as its layout holds it.
  const std::vector<std::pair<std::string, std::string>> dock = {
      {"cmdZoomIn", "Zoom in"},
      {"cmdZoomOut", "Un Zoom"},
      {"cmdTallerBars", "Taller bars"},
      {"cmdShorterBars", "Shorter bars"},
      {"cmdMoreBars", "More bars"},
      {"cmdFewerBars", "Fewer bars"},
      {"cmdHotPivots", "Hot pivots"},
      {"cmdCD", "Calendar days / Bars"},
      {"ThinSpeedButton", "Thin Bars"},
      {"ThickSpeedButton", "Thick Bars"},
      {"cmdToggleBars", "Toggle bars"},
      {"cmdToggleSwings", "Toggle swings"},
      {"cmdScrollDn", "Shift bars down"},
      {"cmdScrollUp", "Shift bars up"},
      {"cmdScrollLeft", "Shift bars left"},
      {"cmdScrollRight", "Shift bars right"},
      {"LastBarDisplayToggleButton", "Last Bar Info"},
      {"AddTrainingBarButton", "Training mode - next bar"},
      {"RemoveTrainingBarButton", "Training mode - previous bar"},
      {"TrainingModeCutoffButton", "Training mode - choose cutoff bar"},
      {"WhatIfButton", "Add a What If bar"},
      {"TrainingModeOffButton", "Close training mode"},
      {"SetSnapToButton", "Snap to bar"},
      {"LogButton", "Log Scale"},
  };
  std::vector<std::pair<std::string, std::string>> shown;
  QLayout* column = main->DocRight->layout();
  for (int i = 0; i < column->count(); ++i)
    if (auto* b = qobject_cast<QToolButton*>(column->itemAt(i)->widget()))
      shown.emplace_back(b->objectName().toStdString(), b->toolTip().toStdString());
  EXPECT_EQ(shown, dock);

  // The swing panel: name, caption (or none for a picture) and hint.
  struct Item {
    P Button;
    const char *Name, *Caption, *Hint;
  };
  const Item panel[] = {
      {P::NewChart, "xcmdNew", "", "New Chart [Ctrl]+[N]"},
      {P::OpenWorkspace, "xcmdOpen", "", "Open workspace [Ctrl]+[O]"},
      {P::SaveWorkspace, "xcmdSave", "", "Save Workspace"},
      {P::NewWorkspace, "NewWorkspaceButton", "", "New Workspace [Ctrl]+[W]"},
      {P::TileHorizontal, "TileHButton", "", "Tile Horizontal"},
      {P::TileVertical, "TileVButton", "", "Tile Vertical"},
      {P::PreviousWorkspace, "PreviousWorkspaceButton", "", "Flip to previous workspace"},
      {P::NextWorkspace, "NextWorkspaceButton", "", "Flip to next workspace"},
      {P::HideIndicators, "HideIndicatorsButton", "HI", "Hide Indicators"},
      {P::PreviousDayLevels, "PreviousDayProjectionButton", "PDL", "Previous day levels"},
      {P::DailyPivotLevels, "DailyPivotLevelsButton", "DPL", "Daily Pivot Levels"},
      {P::ManualSwings, "MakeSwingsButton", "", "Manual swings"},
      {P::AutoSwings, "SetupAutoATRSwingsButton", "", "Auto swings"},
      {P::Primary1, "Primary1Button", "1", ""},
      {P::Primary4, "Primary4Button", "4", ""},
      {P::Reference2, "Reference2Button", "2", ""},
      {P::Reference4, "Reference4Button", "4", ""},
      {P::ManualPrimary, "ManualPrimaryButton", "Primary", ""},
      {P::ManualReference, "ManualReferenceButton", "Reference", ""},
      // The alert list command's caption once the alert list exists ("AL" before).
      {P::AlertList, "AlistListButton", "A", "Alert List, Ctrl A"},
      {P::WaveBand2, "W2BandButton", "2", ""},
      {P::WaveBandC, "WCBandButton", "C", ""},
  };
  for (const Item& item : panel) {
    QToolButton* b = Button(item.Button);
    SCOPED_TRACE(item.Name);
    EXPECT_EQ(b->objectName().toStdString(), item.Name);
    EXPECT_EQ(b->text().toStdString(), item.Caption);
    EXPECT_EQ(b->toolTip().toStdString(), item.Hint);
    EXPECT_EQ(*item.Caption != 0, b->icon().isNull());
  }
  EXPECT_EQ(main->findChild<QLabel*>("WaveBandsLabel")->text(), "Wave Bands");
  EXPECT_TRUE(Buttons().SwingPanel()->isVisible());
  // Without a chart every view button is off; the workspace buttons are not.
  EXPECT_FALSE(Button(D::TallerBars)->isEnabled());
  EXPECT_FALSE(Button(P::AutoSwings)->isEnabled());
  EXPECT_TRUE(Button(P::NewChart)->isEnabled());
}

TEST_F(ViewButtonsTest, HeldButtonsRepeatAndSomeActTwicePerClick) {
  Open(root.AddDaily("ES", 300));
  View().SetRange(201, 300);
  // Held "More bars": at once, after 200 ms, then every 100 ms; nothing after the release.
  QToolButton* more = Button(D::MoreBars);
  LeftPress(more);
  std::vector<int> firsts{View().FirstBar};
  for (int step = 0; step < 4; ++step) {
    timer.Advance(100);
    firsts.push_back(View().FirstBar);
  }
  EXPECT_EQ(firsts, (std::vector<int>{199, 199, 197, 195, 193}));  // 0, 100, 200, 300, 400 ms
  LeftRelease(more);
  EXPECT_FALSE(timer.Enabled());
  timer.Advance(1000);
  EXPECT_EQ(View().FirstBar, 193);
  EXPECT_EQ(View().LastBar, 300);

  // One click each: "More bars" acts once, the height and up-down shifts twice.
  auto click = [](QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); };
  click(more);
  EXPECT_EQ(View().FirstBar, 191);
  for (int i = 0; i < 4; ++i) main->ViewCommands().ShorterBars();
  const int top = View().TopMargin, bottom = View().BottomMargin;
  ASSERT_EQ(top, 7 + 16);
  click(Button(D::TallerBars));
  EXPECT_EQ(View().TopMargin, top - 8);
  EXPECT_EQ(View().BottomMargin, bottom - 8);
  click(Button(D::ShorterBars));
  EXPECT_EQ(View().TopMargin, top);
  click(Button(D::ShiftDown));
  EXPECT_EQ(View().TopMargin, top + 8);
  EXPECT_EQ(View().BottomMargin, bottom - 8);
  click(Button(D::ShiftUp));
  EXPECT_EQ(View().TopMargin, top);
  EXPECT_FALSE(timer.Enabled());

  // "Fewer bars" stops 5 bars before the last visible one.
  View().SetRange(290, 300);
  for (int i = 0; i < 3; ++i) click(Button(D::FewerBars));
  EXPECT_EQ(View().FirstBar, 295);
  // Shifts left and right scroll a bar each way.
  click(Button(D::ShiftRight));
  EXPECT_EQ(std::pair(View().FirstBar, View().LastBar), std::pair(294, 299));
  click(Button(D::ShiftLeft));
  EXPECT_EQ(std::pair(View().FirstBar, View().LastBar), std::pair(295, 300));
}

TEST_F(ViewButtonsTest, DegreeButtonsSelectAndClearAndGiveWayToManualSwings) {
  Open(root.AddDaily("ES", 300));
  ASSERT_TRUE(Pane()->IsATRSwings());
  // Degrees act while the automatic swings show.
  Pane()->State.HideSwings();
  main->UpdateCommandStates();
  EXPECT_FALSE(Button(P::Primary2)->isEnabled());
  EXPECT_FALSE(Button(P::AutoSwings)->isChecked());
  QTest::mouseClick(Button(P::AutoSwings), Qt::LeftButton);  // automatic already: shown again
  EXPECT_TRUE(Pane()->State.SwingsShown());
  EXPECT_TRUE(Button(P::AutoSwings)->isChecked());
  ASSERT_TRUE(Button(P::Primary2)->isEnabled());

  QToolButton* two = Button(P::Primary2);
  const int before = Pane()->Swings->PrimaryDegree;
  ASSERT_NE(before, 2);
  QTest::mouseClick(two, Qt::LeftButton);
  EXPECT_EQ(Pane()->Swings->PrimaryDegree, 2);
  EXPECT_TRUE(two->isChecked());
  QTest::mouseClick(two, Qt::LeftButton);
  EXPECT_NE(Pane()->Swings->PrimaryDegree, 2);
  EXPECT_FALSE(two->isChecked());
  QTest::mouseClick(Button(P::Reference3), Qt::LeftButton);
  EXPECT_EQ(Pane()->Swings->ReferenceDegree, 3);
  EXPECT_TRUE(Button(P::Reference3)->isChecked());

  // Manual swing files: "Primary" and "Reference" in place of the seven degree buttons.
  EXPECT_TRUE(Button(P::Primary1)->isVisible());
  EXPECT_FALSE(Button(P::ManualPrimary)->isVisible());
  Pane()->UseManualSwings();
  main->UpdateCommandStates();
  for (P p : {P::Primary1, P::Primary2, P::Primary3, P::Primary4, P::Reference2, P::Reference3,
              P::Reference4})
    EXPECT_FALSE(Button(p)->isVisible());
  EXPECT_TRUE(Button(P::ManualPrimary)->isVisible());
  EXPECT_TRUE(Button(P::ManualReference)->isVisible());
  EXPECT_TRUE(Button(P::ManualSwings)->isChecked());
  EXPECT_FALSE(Button(P::AutoSwings)->isChecked());
  EXPECT_TRUE(Button(P::ManualPrimary)->isEnabled());
  EXPECT_FALSE(Button(P::ManualReference)->isEnabled());  // no primary file yet
  // "Auto swings" goes back to the automatic swings.
  QTest::mouseClick(Button(P::AutoSwings), Qt::LeftButton);
  EXPECT_TRUE(Pane()->IsATRSwings());
  EXPECT_TRUE(Button(P::Primary1)->isVisible());
  EXPECT_FALSE(Button(P::ManualPrimary)->isVisible());
}

TEST_F(ViewButtonsTest, ManualSwingsButtonOpensTheSwingsMenu) {
  Open(root.AddDaily("ES", 300));
  QTest::mouseClick(Button(P::ManualSwings), Qt::LeftButton);
  EXPECT_TRUE(main->SwingsPopupMenu->isVisible());
  EXPECT_TRUE(main->Action(TCmd::LoadPrimarySwings)->isEnabled());
  EXPECT_FALSE(main->Action(TCmd::UnloadReferenceSwings)->isEnabled());
  EXPECT_FALSE(Button(P::ManualSwings)->isChecked());  // automatic swings: the button stays up
  main->SwingsPopupMenu->close();
}

TEST_F(ViewButtonsTest, TheSwingsMenuSavesTheManualFiles) {
  struct Names : TSwingFileNameDialog {
    std::vector<std::optional<std::string>> Answers;
    std::optional<std::string> AskSwingFileName(int32_t) override {
      if (Answers.empty()) {
        ADD_FAILURE() << "asked for a name";
        return std::nullopt;
      }
      auto a = Answers.front();
      Answers.erase(Answers.begin());
      return a;
    }
  } names;
  TRestore<TSwingFileNameDialog*> restore{services.SwingFileName};
  services.SwingFileName = &names;
  Open(root.AddDaily("ES", 300));
  QAction* save = main->Action(TCmd::SavePrimarySwings);
  QAction* saveAs = main->Action(TCmd::SavePrimarySwingsAs);
  EXPECT_FALSE(saveAs->isEnabled());  // automatic swings
  Pane()->UseManualSwings();
  TSwingParams p;
  p.MinBars = 2;
  p.SwingPct = 3;
  p.UpdateMinBars = 2;
  p.UpdatePct = 3;
  Pane()->ReplaceSwingsFromTool(Chart()->ChartNumber, 'D', true, p);
  main->UpdateCommandStates();
  ASSERT_TRUE(saveAs->isEnabled());
  ASSERT_TRUE(save->isEnabled());  // changed and not saved
  EXPECT_FALSE(main->Action(TCmd::SaveReferenceSwingsAs)->isEnabled());
  // Never stored: "Save" asks its name as "Save As" does, where it saved nothing and said nothing.
  names.Answers = {std::nullopt};
  save->trigger();
  EXPECT_TRUE(names.Answers.empty());
  EXPECT_TRUE(Pane()->IsPrimaryModified());
  EXPECT_TRUE(TChartRec::GetSwingFiles(Chart()->ChartNumber).empty());
  // Cancel keeps it unsaved; a name saves it as a file of the chart.
  names.Answers = {std::nullopt, std::string("Majors")};
  saveAs->trigger();
  EXPECT_TRUE(Pane()->IsPrimaryModified());
  saveAs->trigger();
  EXPECT_FALSE(Pane()->IsPrimaryModified());
  EXPECT_EQ(Pane()->Swings->GetPrimaryName(), "Majors");
  EXPECT_EQ(TChartRec::GetSwingFiles(Chart()->ChartNumber).size(), 1u);
  EXPECT_EQ(main->PrimarySwingsLabel->text(), "Majors");
  EXPECT_FALSE(save->isEnabled());
  // Stored: "Save" writes the file under its name without asking.
  Pane()->MarkerBar = Pane()->PrimaryPivotBars().back();
  Pane()->EditPivotAtMarker('.', true);  // the last pivot goes
  ASSERT_TRUE(Pane()->IsPrimaryModified());
  main->UpdateCommandStates();
  save->trigger();
  EXPECT_TRUE(names.Answers.empty());
  EXPECT_FALSE(Pane()->IsPrimaryModified());
  EXPECT_EQ(TChartRec::GetSwingFiles(Chart()->ChartNumber).size(), 1u);
}

TEST_F(ViewButtonsTest, RhythmZoneReportsOpenOnTheActiveChartWithBothSwingFiles) {
  struct Zones : IRhythmZoneWindow {
    int& Shown;
    QWidget** Pane;
    Zones(int& shown, QWidget** pane) : Shown(shown), Pane(pane) {}
    void AttachChart(TChartChildWindow&, QWidget* pane) override { *Pane = pane; }
    void Show() override { ++Shown; }
    void Hide() override {}
  };
  struct Windows : wintest::NoSwingWindows {
    int Shown = 0;
    QWidget* Pane = nullptr;
    std::unique_ptr<IRhythmZoneWindow> CreatePriceRhythmZones(TChartChildWindow&) override {
      return std::make_unique<Zones>(Shown, &Pane);
    }
    std::unique_ptr<IRhythmZoneWindow> CreateTimeRhythmZones(TChartChildWindow&) override {
      return std::make_unique<Zones>(Shown, &Pane);
    }
  } windows;
  services.SwingStudies = &windows;
  Open(root.AddDaily("ES", 300));
  QAction* trz = main->Action(TCmd::ReportTRZ);
  QAction* prz = main->Action(TCmd::ReportPRZ);
  Pane()->UseManualSwings();
  TSwingParams p;
  p.MinBars = 2;
  p.SwingPct = 3;
  Pane()->ReplaceSwingsFromTool(Chart()->ChartNumber, 'D', true, p);
  main->UpdateCommandStates();
  EXPECT_FALSE(trz->isEnabled());  // the reference file too
  p.SwingPct = 6;
  Pane()->ReplaceSwingsFromTool(Chart()->ChartNumber, 'D', false, p);
  main->UpdateCommandStates();
  ASSERT_TRUE(trz->isEnabled() && prz->isEnabled());
  prz->trigger();
  EXPECT_EQ(windows.Shown, 1);
  EXPECT_EQ(windows.Pane, nullptr);
  trz->trigger();
  EXPECT_EQ(windows.Shown, 2);
  EXPECT_NE(windows.Pane, nullptr);  // a new time-study pane
  services.SwingStudies = nullptr;
}

TEST_F(ViewButtonsTest, LevelButtonsLayTheLevelsAndTheirOptionsCanTakeThemAway) {
  Open(AddIntraday(root, "NQ"));
  ASSERT_EQ(Pane()->Periodicity(), 'I');
  QToolButton* dpl = Button(P::DailyPivotLevels);
  QToolButton* pdl = Button(P::PreviousDayLevels);
  ASSERT_TRUE(dpl->isEnabled());
  QTest::mouseClick(dpl, Qt::LeftButton);
  EXPECT_TRUE(dpl->isChecked());
  EXPECT_TRUE(Pane()->State.IsDailyPivotLevels());
  const int pivots = LevelCount<TPreviousDayLevelsPrice>(*Pane());
  EXPECT_GT(pivots, 0);
  QTest::mouseClick(pdl, Qt::LeftButton);
  EXPECT_EQ(LevelCount<TLastDayProjectionPrice>(*Pane()), 4);  // open, close, low, high
  EXPECT_TRUE(Pane()->State.IsPrevDayLevels());

  // OK on the options lays the levels again; the button stays down.
  int shown = 0;
  bool answer = true;
  Buttons().LevelDialogs().Register(TLevelOptionsDialog::DailyPivotLevels,
                                    [&](QWidget* owner, TVxChartBox* pane) {
                                      ++shown;
                                      EXPECT_EQ(owner, main.get());
                                      EXPECT_EQ(pane, Pane());
                                      return answer;
                                    });
  RightPress(dpl);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(dpl->isChecked());
  EXPECT_EQ(LevelCount<TPreviousDayLevelsPrice>(*Pane()), pivots);
  // Cancel: the button up, the levels gone; the previous day's stay.
  answer = false;
  RightPress(dpl);
  EXPECT_EQ(shown, 2);
  EXPECT_FALSE(dpl->isChecked());
  EXPECT_EQ(LevelCount<TPreviousDayLevelsPrice>(*Pane()), 0);
  EXPECT_FALSE(Pane()->State.IsDailyPivotLevels());
  EXPECT_EQ(LevelCount<TLastDayProjectionPrice>(*Pane()), 4);
  // Clicking PDL up takes its levels away.
  QTest::mouseClick(pdl, Qt::LeftButton);
  EXPECT_EQ(LevelCount<TLastDayProjectionPrice>(*Pane()), 0);
  EXPECT_FALSE(Pane()->State.IsPrevDayLevels());

  // The wave band buttons open their options and repaint on OK (with primary swings).
  Pane()->State.ShowSwings();
  main->UpdateCommandStates();
  if (!Button(P::Primary1)->isChecked()) QTest::mouseClick(Button(P::Primary1), Qt::LeftButton);
  ASSERT_TRUE(Button(P::WaveBand3)->isEnabled());
  int bands = 0;
  Buttons().LevelDialogs().Register(TLevelOptionsDialog::WaveBands,
                                    [&](QWidget*, TVxChartBox* pane) {
                                      ++bands;
                                      return pane != nullptr;
                                    });
  RightPress(Button(P::WaveBand3));
  EXPECT_EQ(bands, 1);
}

TEST_F(ViewButtonsTest, TheButtonsFollowTheActiveChart) {
  const int daily = root.AddDaily("ES", 300), intraday = AddIntraday(root, "NQ");
  Open(intraday);
  TChartChildWindow* nq = Chart();
  QTest::mouseClick(Button(P::PreviousDayLevels), Qt::LeftButton);
  ASSERT_TRUE(nq->ChartBox->State.IsPrevDayLevels());
  EXPECT_FALSE(Button(D::CalendarDays)->isVisible());  // daily charts only
  Open(daily);
  TChartChildWindow* es = Chart();
  ASSERT_NE(es, nq);
  // A daily chart: no levels, the calendar-days button shows the chart's count.
  EXPECT_FALSE(Button(P::PreviousDayLevels)->isChecked());
  EXPECT_FALSE(Button(P::PreviousDayLevels)->isEnabled());
  EXPECT_TRUE(Button(D::CalendarDays)->isVisible());
  EXPECT_FALSE(Button(D::CalendarDays)->isChecked());
  QTest::mouseClick(Button(D::CalendarDays), Qt::LeftButton);
  EXPECT_TRUE(es->ChartBox->State.IsCalendarDays());
  EXPECT_EQ(main->ToolButtons().Buttons().Section(TToolButton::TimeCounts), "CDTimeCounts");

  // Back to the intraday chart: PDL down and its levels laid again from the settings.
  nq->ChartBox->ClearLastDayProjection();
  main->MdiArea->setActiveSubWindow(nq->SubWindow());
  QApplication::processEvents();
  ASSERT_EQ(Chart(), nq);
  EXPECT_TRUE(Button(P::PreviousDayLevels)->isChecked());
  EXPECT_EQ(LevelCount<TLastDayProjectionPrice>(*nq->ChartBox), 4);
  EXPECT_EQ(main->ToolButtons().Buttons().Section(TToolButton::TimeCounts), "TDTimeCounts");
  // And the daily one: its calendar days again.
  main->MdiArea->setActiveSubWindow(es->SubWindow());
  QApplication::processEvents();
  EXPECT_TRUE(Button(D::CalendarDays)->isChecked());
  EXPECT_FALSE(Button(P::PreviousDayLevels)->isChecked());
}

TEST_F(ViewButtonsTest, DockCommandsOnTheActiveChart) {
  Open(root.AddDaily("ES", 300));
  // "Last Bar Info": every chart's top panel and VX.INI [Workspace] "Last Bar Display".
  QToolButton* info = Button(D::LastBarInfo);
  ASSERT_TRUE(info->isChecked());
  QTest::mouseClick(info, Qt::LeftButton);
  EXPECT_FALSE(info->isChecked());
  EXPECT_FALSE(Chart()->TopPanel->isVisible());
  EXPECT_EQ(IniFile(GetVXIniPath()).ReadString("Workspace", "Last Bar Display", ""), "0");
  QTest::mouseClick(info, Qt::LeftButton);
  EXPECT_TRUE(Chart()->TopPanel->isVisible());
  EXPECT_EQ(IniFile(GetVXIniPath()).ReadString("Workspace", "Last Bar Display", ""), "1");

  // Thin and thick bars.
  EXPECT_TRUE(Button(D::ThinBars)->isChecked());
  QTest::mouseClick(Button(D::ThickBars), Qt::LeftButton);
  EXPECT_TRUE(Pane()->State.IsThickBars());
  EXPECT_TRUE(Button(D::ThickBars)->isChecked());
  EXPECT_FALSE(Button(D::ThinBars)->isChecked());
  QTest::mouseClick(Button(D::ThinBars), Qt::LeftButton);
  EXPECT_FALSE(Pane()->State.IsThickBars());

  // Snap to bar: the program's setting and VX.INI [options] UseSnap.
  services.Settings.UseSnap = true;
  main->UpdateCommandStates();
  QTest::mouseClick(Button(D::SnapToBar), Qt::LeftButton);
  EXPECT_FALSE(services.Settings.UseSnap);
  EXPECT_EQ(IniFile(GetVXIniPath()).ReadString("options", "UseSnap", ""), "0");

  // Toggle bars and swings.
  QTest::mouseClick(Button(D::ToggleBars), Qt::LeftButton);
  EXPECT_TRUE(Pane()->State.BarsHidden());
  QTest::mouseClick(Button(D::ToggleBars), Qt::LeftButton);
  EXPECT_FALSE(Pane()->State.BarsHidden());

  // Un Zoom returns to the range before the zoom and disables itself.
  EXPECT_FALSE(Button(D::ZoomOut)->isEnabled());
  const int first = View().FirstBar;
  View().ZoomTo(250, 280);
  main->UpdateCommandStates();
  ASSERT_TRUE(Button(D::ZoomOut)->isEnabled());
  QTest::mouseClick(Button(D::ZoomOut), Qt::LeftButton);
  EXPECT_EQ(std::pair(View().FirstBar, View().LastBar), std::pair(first, 300));
  EXPECT_FALSE(Button(D::ZoomOut)->isEnabled());

  // Training: its buttons show only in training mode; next and previous step a bar.
  for (D d : {D::TrainingNext, D::TrainingPrevious, D::TrainingCutoff, D::TrainingOff})
    EXPECT_FALSE(Button(d)->isVisible());
  Chart()->Modified = false;
  main->Action(TCmd::TrainingMode)->trigger();
  main->EndCurrentTool();  // the cut-off tool it starts
  ASSERT_TRUE(Chart()->IsTraining());
  Chart()->ApplyTrainingCutoff(280);
  main->UpdateCommandStates();
  for (D d : {D::TrainingNext, D::TrainingPrevious, D::TrainingCutoff, D::TrainingOff})
    EXPECT_TRUE(Button(d)->isVisible());
  QTest::mouseClick(Button(D::TrainingNext), Qt::LeftButton);
  EXPECT_EQ(Chart()->RealBarCount(), 281);
  QTest::mouseClick(Button(D::TrainingPrevious), Qt::LeftButton);
  QTest::mouseClick(Button(D::TrainingPrevious), Qt::LeftButton);
  EXPECT_EQ(Chart()->RealBarCount(), 279);
  QTest::mouseClick(Button(D::TrainingOff), Qt::LeftButton);
  EXPECT_FALSE(Chart()->IsTraining());
  EXPECT_EQ(Chart()->RealBarCount(), 300);
  EXPECT_FALSE(Button(D::TrainingNext)->isVisible());
}

TEST_F(ViewButtonsTest, MenusEndTheCrosshairAndToolWindowsLockTheButtons) {
  Open(root.AddDaily("ES", 300));
  QToolButton* cross = main->ToolButtons().Dock()->Button(TToolButton::CrossHair);
  QTest::mouseClick(cross, Qt::LeftButton);
  ASSERT_TRUE(main->CrosshairMode());
  // Opening the File menu ends the cross-hair and puts the arrow down.
  emit main->FileMenu->aboutToShow();
  EXPECT_FALSE(main->CrosshairMode());
  EXPECT_TRUE(main->ToolButtons().Buttons().IsDown(TToolButton::Arrow));

  // A floating tool window's session: the dock and the workspace and swing buttons are off, the
  // degree buttons are not; they come back when it ends.
  main->ToolButtons().Buttons().BeginToolFormSession();
  for (D d : {D::ZoomIn, D::TallerBars, D::LastBarInfo, D::LogScale, D::SnapToBar})
    EXPECT_FALSE(Button(d)->isEnabled()) << DockButtonInfo(d).Name;
  for (P p : {P::NewChart, P::SaveWorkspace, P::HideIndicators, P::ManualSwings, P::AutoSwings,
              P::TileVertical})
    EXPECT_FALSE(Button(p)->isEnabled()) << PanelButtonInfo(p).Name;
  main->UpdateActions();  // the actions' rules still run: the locked buttons stay off
  EXPECT_FALSE(Button(P::HideIndicators)->isEnabled());
  EXPECT_FALSE(Button(D::LogScale)->isEnabled());
  main->ToolButtons().Buttons().EndToolFormSession();
  for (D d : {D::ZoomIn, D::TallerBars, D::LastBarInfo, D::LogScale, D::SnapToBar})
    EXPECT_TRUE(Button(d)->isEnabled()) << DockButtonInfo(d).Name;
  for (P p : {P::NewChart, P::SaveWorkspace, P::HideIndicators, P::ManualSwings, P::AutoSwings,
              P::TileVertical})
    EXPECT_TRUE(Button(p)->isEnabled()) << PanelButtonInfo(p).Name;
}

// ---- The "&Setups" menu ----

namespace {

// A study marking every bar whose close is a multiple of Step, with an options dialog that
// answers as told.
struct StepStudy : TStudy {
  int Step;
  bool* Answer;
  bool Throw = false;
  StepStudy(int step, bool* answer, bool hasDialog)
      : TStudy("STEP", "Closes on a step"), Step(step), Answer(answer) {
    if (hasDialog)
      OptionsFormClass = [](QWidget*) { return std::unique_ptr<IStudyOptionsDialog>(); };
  }
  bool EditOptions(QWidget*) override { return *Answer; }
  std::unique_ptr<TStudyResult> Evaluate(TChart&, int32_t, const TStudyResultCallback&) override {
    return nullptr;
  }
  int32_t Scan(TChart& chart, int32_t first, int32_t last, THits& hits) override {
    if (Throw) throw std::runtime_error("The scan failed.");
    hits.Clear();
    for (int b = first; b <= last; ++b)
      if (static_cast<int>(chart.GetBar(b).Close) % Step == 0) hits.Add(b, 1);
    return hits.Count();
  }
};

struct SetupsTest : ViewButtonsTest {
  bool answer = true;
  bool throwing = false;
  TStudyCatalogue studies;
  void SetUp() override {
    services.Studies = &studies;
    ViewButtonsTest::SetUp();
    studies.Register("TBOOMERSStudy", [this](TVxIniFile* ini, int) {
      EXPECT_NE(ini, nullptr);
      auto s = std::make_unique<StepStudy>(10, &answer, false);
      s->Throw = throwing;
      return s;
    });
    studies.Register("TGPStudy", [this](TVxIniFile*, int) {
      return std::make_unique<StepStudy>(25, &answer, true);
    });
    // No close of the chart is a multiple of 1000: these mark nothing. RD reads the swings.
    studies.Register("TNRStudy", [this](TVxIniFile*, int) {
      auto s = std::make_unique<StepStudy>(1000, &answer, false);
      s->Code = "NR";
      return s;
    });
    studies.Register("TRDStudy", [this](TVxIniFile*, int) {
      auto s = std::make_unique<StepStudy>(1000, &answer, false);
      s->Code = "RD";
      s->NeedsSwings = true;
      return s;
    });
  }
  QAction* Item(const char* name) {
    for (QAction* a : main->Menu(TMenuId::Setups)->actions())
      if (a->objectName() == name) return a;
    ADD_FAILURE() << name;
    return nullptr;
  }
};

}  // namespace

TEST_F(SetupsTest, TheMenuHoldsThePartsItems) {
  struct Row {
    const char *Name, *Caption;
    int Tag;
    bool Visible;
  };
  // In menu order; headings have no name; the scanner and erase items no tag.
  const Row rows[] = {
      {"mnuStudiesGotoStudyScanner", "VX Trade Scanner", 0, true},
      {"mnuStudiesErase", "Erase current item", 0, true},
      {"FormulaStudyItem", "My Alerts...", 36, true},
      {"", "Trend Continuation or Short-Term Breakout Set-ups ", 0, true},
      {"mnuStudiesBOOM", "   BOOM - Boomers (tm)...", 14, true},
      {"mnuStudiesHVR", "   HVR - Historical volatility ratio...", 18, true},
      {"mnuReportHVRIBNR", "   HVR/IBNR - Historical Volatility Ratio w /IB or NR...", 1, true},
      {"mnuStudiesHVRWR", "   HVR/WR - Historical Volatility Ratio w/ WR...", 4, true},
      {"mnuStudiesIBNR", "   IB/NR- Inside Bar and Narrow Range...", 2, true},
      {"IBRNTCStudy", "   IBNR/TC", 24, true},
      {"mnuStudiesNR", "   NR - Narrow Range...", 3, true},
      {"", "Trend Reversal Set-ups ", 0, true},
      {"mnuStudiesWRR", "   WRR - Wide Range Reversal...", 5, true},
      {"mnuStudiesGI", "   GI - Gilligan's Island (tm)...", 7, true},
      {"mnuStudiesLIZ", "   LIZ - Lizards (tm)...", 8, true},
      {"mnuStudiesSOUP", "   SOUP - Turtle Soup Plus One (tm)...", 9, true},
      {"RDStudy", "   RD - Reversal Day", 38, true},
      {"KRDStudy", "   KRD - Key Reversal Day", 27, true},
      {"OSRDStudy", "   OSRD - Outside Reversal Day", 29, true},
      {"OSKRDStudy", "   OSKRD -  Outside Key Reversal Day", 30, true},
      {"SDStudy", "   SD - Signal Day", 34, true},
      {"SBRDStudy", "   SBRD - Snap Back Reversal Day", 33, true},
      {"RCDStudy", "   RCD - Reversal Confirmation Day", 32, true},
      {"", "Trend Continuation Set--ups", 0, true},
      {"mnuStudiesGP", "   GP - Gann Pullback...", 13, true},
      {"mnuStudiesGPSTOCHRSI", "   GP/StochRSI REMOVED", 37, false},
      {"mnuStudies180s", "   180s (tm) - Trend Snap Back Reversal...", 10, true},
      {"mnuStudiesOSDTC", "   OSD/TC - Outside Day with Trend Continuation...", 11, true},
      {"mnuStudiesSLING", "   SLING - Slingshots (tm)...", 15, true},
      {"mnuStudiesEB", "   EB - Expansion Breakout (tm)", 16, true},
      {"mnuStudiesEP", "   EP - Expansion Pivots (tm)...", 17, true},
      {"mnuStudiesHVRTBO", "   HVR/TBO - Historical volatility ratio with Trend Breakout...", 19,
       true},
      {"IR2080Study", "   80/20s - 80/20s (tm) Intraday Reversal", 26, false},
      {"", "Candles", 0, false},
      {"mnuStudiesPctHLR", "   %HLR - Percent High Low Range", 12, false},
      {"W52Study", "   W52 - Fifty-two Week High Low", 35, false},
      {"CandleEveningStarMenuItem", "   Evening Star - Candle", 20, false},
      {"CandleHammerStudyMenuItem", "   Hammer - Candle", 22, false},
      {"CandleHangingManStudy", "   Hanging Man - Candle", 25, false},
      {"CandleInvertedHammerStudyMenuItem", "   Inverted Hammer - Candle", 23, false},
      {"CandleMorningStarStudy", "   Morning Star - Candle", 28, false},
      {"CandleShootingStarStudy", "   Shooting Star - Candle", 31, false},
      {"mnuStudiesHLR", "   HLR - High low reversal...", 6, false},
  };
  std::vector<std::string> want, got;
  for (const Row& r : rows)
    want.push_back(std::string(r.Name) + "|" + r.Caption + "|" + std::to_string(r.Tag) +
                   (r.Visible ? "" : "|hidden"));
  for (QAction* a : main->Menu(TMenuId::Setups)->actions()) {
    if (a->isSeparator()) continue;
    got.push_back(a->objectName().toStdString() + "|" + a->text().toStdString() + "|" +
                  std::to_string(a->data().toInt()) + (a->isVisible() ? "" : "|hidden"));
  }
  EXPECT_EQ(got, want);
  // The submenu is there with a chart only.
  EXPECT_FALSE(main->Menu(TMenuId::Setups)->menuAction()->isEnabled());
  Open(root.AddDaily("ES", 300));
  EXPECT_TRUE(main->Menu(TMenuId::Setups)->menuAction()->isEnabled());
}

TEST_F(SetupsTest, StudiesMarkTheChartAndEraseTakesThemAway) {
  Open(root.AddDaily("ES", 300));  // closes 101 .. 400
  Item("mnuStudiesBOOM")->trigger();
  EXPECT_EQ(Pane()->StudyName, "BOOM");
  EXPECT_EQ(Pane()->Hits.size(), 30u);                    // 110, 120, ..., 400
  EXPECT_EQ(main->ReferenceSwingsLabel->text(), "BOOM");  // the title in purple
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // Tags without a study class leave none, the old marks gone.
  for (const char* name : {"mnuStudiesHLR", "mnuStudiesPctHLR"}) {
    Item("mnuStudiesBOOM")->trigger();
    Item(name)->trigger();
    EXPECT_EQ(Pane()->Study, nullptr) << name;
    EXPECT_TRUE(Pane()->Hits.empty()) << name;
  }
  // A study class not yet registered ("   IB/NR- Inside...") is the same case; its title shows.
  Item("mnuStudiesIBNR")->trigger();
  EXPECT_EQ(Pane()->StudyName, "IB/NR");
  EXPECT_EQ(Pane()->Study, nullptr);

  // A cancelled options dialog: the new study stays without marks, the old marks are gone.
  Item("mnuStudiesBOOM")->trigger();
  ASSERT_FALSE(Pane()->Hits.empty());
  answer = false;
  Item("mnuStudiesGP")->trigger();
  EXPECT_EQ(Pane()->StudyName, "GP");
  ASSERT_NE(Pane()->Study, nullptr);
  EXPECT_TRUE(Pane()->Hits.empty());
  answer = true;
  Item("mnuStudiesGP")->trigger();
  EXPECT_EQ(Pane()->Hits.size(), 12u);  // 125, 150, ..., 400

  // A scan that throws: the cursor comes back and the failure is said.
  throwing = true;
  Item("mnuStudiesBOOM")->trigger();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  ASSERT_FALSE(prompt.Messages.empty());
  EXPECT_EQ(prompt.Messages.back().Text, "The scan failed.");
  throwing = false;

  // "Erase current item": the study, its marks and the first swing panel's text go.
  Item("mnuStudiesBOOM")->trigger();
  main->PrimarySwingsLabel->setText("x");
  Item("mnuStudiesErase")->trigger();
  EXPECT_EQ(Pane()->Study, nullptr);
  EXPECT_TRUE(Pane()->Hits.empty());
  EXPECT_TRUE(Pane()->StudyName.empty());
  EXPECT_TRUE(main->PrimarySwingsLabel->text().isEmpty());
}

// A study that marks nothing says so in the status bar, where the last study's title stood; a day
// study adds that it marks from the last pivot only. Erasing the study clears the panel.
TEST_F(SetupsTest, AStudyThatMarksNothingSaysSo) {
  Open(root.AddDaily("ES", 300));
  QLabel* panel = main->ReferenceSwingsLabel;
  Item("mnuStudiesGP")->trigger();
  ASSERT_FALSE(Pane()->Hits.empty());
  EXPECT_EQ(panel->text(), "GP");
  Item("mnuStudiesNR")->trigger();
  EXPECT_TRUE(Pane()->Hits.empty());
  EXPECT_EQ(panel->text(), "NR: no hits");
  EXPECT_EQ(panel->palette().color(QPalette::WindowText), QColor(128, 0, 128));
  Item("RDStudy")->trigger();
  EXPECT_EQ(panel->text(), "RD: no hits from the last pivot");
  main->ShowBar(10);  // the mouse moved: the panel keeps saying it
  EXPECT_EQ(panel->text(), "RD: no hits from the last pivot");

  Item("mnuStudiesErase")->trigger();
  EXPECT_TRUE(panel->text().isEmpty());
  main->ShowBar(10);
  EXPECT_TRUE(panel->text().isEmpty());
  // A cancelled options dialog runs nothing, so it says nothing either.
  Item("mnuStudiesGP")->trigger();
  ASSERT_EQ(panel->text(), "GP");
  answer = false;
  Item("mnuStudiesGP")->trigger();
  EXPECT_TRUE(panel->text().isEmpty());
  EXPECT_TRUE(prompt.Messages.empty());
}

}  // namespace vx
