// The main window's menus and keys over a test root: every caption, shortcut and hidden item;
// the command states reaching the items; the print, print set-up, font, backup and delete-swings
// commands; and keys typed into the real window, which the dispatcher sees before the menu
// shortcuts.
#include <gtest/gtest.h>

#include <QAction>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include <QTabBar>
#include "charts/shell/ui/AppMessage.h"

#include "charts/panes/ui/VxChartBox.h"
#include "charts/panes/ui/ChartBoxCursors.h"
#include "charts/shell/KeyDispatch.h"
#include "charts/shell/ui/tests/DemoMainWindow.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/settings/Folders.h"
#include "core/ui/HelpService.h"
#include "core/services/IndicatorServices.h"
#include "charts/shell/ui/KeyCodes.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/shell/ui/MainCommands.h"
#include "charts/shell/ui/MainViewCommands.h"
#include "core/services/Services.h"
#include "charts/shell/ui/MainMenus.h"
#include "core/swings/SwingsManager.h"
#include "tools/reports/Setscomn.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "core/swings/SwingsManager.h"
#include "charts/tooldock/ToolButtons.h"
#include "platform/testsupport/Restore.h"
#include "charts/shell/ui/ScreenManager.h"
#include "core/ui/ScriptedModal.h"
#include "core/services/ScriptedPrompt.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/ui/TimeStudyManager.h"
#include "core/studies/SwingParams.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "platform/ini/IniFile.h"
#include "platform/testsupport/EventWait.h"

namespace vx {

using namespace vx;
using namespace wintest;

namespace {

struct MenusTest : MainWindowTest<> {
  void SetUp() override {
    MainWindowTest::SetUp();
    Activate();
  }
  // The main window active again (a dialog shown before may hold the activation).
  void Activate() {
    main->activateWindow();
    QApplication::setActiveWindow(main.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), kEventCeilingMs));
  }
  std::string Ini(const char* section, const char* key) const {
    return IniFile(GetVXIniPath()).ReadString(section, key, "");
  }
  void SetIni(const char* section, const char* key, const std::string& value) {
    IniFile ini(GetVXIniPath());
    ini.WriteString(section, key, value);
    ini.UpdateFile();
  }
  // A daily chart of 300 bars, its price pane holding the keyboard.
  void OpenChart(int bars = 300) {
    Activate();
    ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("ES", bars), 0));
    ASSERT_NE(Chart(), nullptr);
    Pane()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), Pane());
  }
  // A key typed as the window system types it: to the window, which hands it to the focus.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(main->windowHandle(), key, mods);
  }
  bool Enabled(TCmd c) const { return main->Action(c)->isEnabled(); }
};

// Every item as the menus show it: "menu > item", "[shortcut]" and "(hidden)".
void Walk(QMenu* menu, const std::string& path, std::vector<std::string>& out) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    QString text = a->text();
    QString key = a->shortcut().toString();
    if (const int tab = text.indexOf(QLatin1Char('\t')); tab >= 0) {
      key = text.mid(tab + 1);
      text = text.left(tab);
    }
    std::string line = path + " > " + text.toStdString();
    if (!key.isEmpty()) line += " [" + key.toStdString() + "]";
    if (!a->isVisible()) line += " (hidden)";
    out.push_back(line);
    if (a->menu()) Walk(a->menu(), path + " > " + text.toStdString(), out);
  }
}

}  // namespace

TEST_F(MenusTest, EveryCaptionShortcutAndHiddenItem) {
  std::vector<std::string> items;
  for (QAction* a : main->menuBar()->actions()) Walk(a->menu(), a->text().toStdString(), items);
  // The set-up studies have a test of their own.
  std::erase_if(items, [](const std::string& i) { return i.starts_with("&Chart > &Setups > "); });
  const std::vector<std::string> expected = {
      "&File > Portfolio &Manager",
      "&File > &New Chart... [Ctrl+N]",
      "&File > New Group...",
      "&File > &Print Chart... [Ctrl+P]",
      "&File > Print Group... (hidden)",
      "&File > Print Set&up...",
      "&File > E&xit",
      "Edit > Undo [Ctrl+Z]",
      "Wor&kspaces > &New Workspace... [Ctrl+W]",
      "Wor&kspaces > &Open Workspace... [F2]",
      "Wor&kspaces > &Save Workspace [Ctrl+S]",
      "Wor&kspaces > Save Workspace &As...",
      "Wor&kspaces > &Close Workspace",
      "Wor&kspaces > Delete Workspace...",
      "Wor&kspaces > Build Workspaces from Portfolio...",
      "Wor&kspaces > Build Workspaces from QuoteCom Symbol List...",
      "Wor&kspaces > &Flipping Workspace",
      "Wor&kspaces > Flip &Previous [PgUp]",
      "Wor&kspaces > Flip &Next [PgDown]",
      "Wor&kspaces > Tile &Horizontal",
      "Wor&kspaces > Tile &Vertical",
      "Wor&kspaces > Cascade",
      "Wor&kspaces > Arrange Icons",
      "Wor&kspaces > Open Last Workspace on Startup",
      "&Chart > &Bar Type",
      "&Chart > &Bar Type > Normal (OHLC) Bars          (N)",
      "&Chart > &Bar Type > Japanese Candle Sticks    (J)",
      "&Chart > &Bar Type > Line Through Closes         (C)",
      "&Chart > &Bar Type > Color Bars                         (O)",
      "&Chart > &Bar Type > Color By Period                 (P)",
      "&Chart > Load &Template...",
      "&Chart > Save Template &As ",
      "&Chart > &View Bars",
      "&Chart > &Setups",
      "&Chart > Notes...",
      "&Chart > Training &Mode",
      "&Chart > Alerts... (hidden)",
      "&Chart > Capture as GIF [F7]",
      "&Chart > Log Scale",
      "&Indicators > &Keltner Average True Range Bands...",
      "&Indicators > Moving Average Lines...",
      "&Indicators > Vexic Moving &Average...",
      "&Indicators > Moving Average P&ct Bands...",
      "&Indicators > Standard Deviation (&Bollinger) Bands...",
      "&Indicators > Formula... (hidden)",
      "&Indicators > Show last values",
      "&Indicators > AD&X...",
      "&Indicators > &Directional Indicator...",
      "&Indicators > Vexic Trend &Filter...",
      "&Indicators > Historica&l Volatility Ratio...",
      "&Indicators > MACD &Histogram...",
      "&Indicators > Moving Average &Oscillator...",
      "&Indicators > Open &Interest...",
      "&Indicators > Rate of &Change...",
      "&Indicators > &RSI...",
      "&Indicators > Slow &Stochastics...",
      "&Indicators > Std Dev Bands - &Width...",
      "&Indicators > Std Dev Bands - &Position...",
      "&Indicators > VX Oscillator...",
      "&Indicators > VX Stochastic...",
      "&Indicators > &Volume...",
      "&Indicators > Formula... (hidden)",
      "&Indicators > Show last values",
      "Reports > Vexic Time Projection (VXP)",
      "Reports > Fib Time Blitz (FTB)",
      "Reports > Time Rhythm Zone (TRZ)",
      "Reports > Custom Time Projection (CTP)",
      "Reports > Custom Price Projection (CPP)",
      "Reports > Price Rhythm Zones (PRZ)",
      "&Statistics > Anni&versary Statistics...",
      "&Statistics > Swing Table, Graph, and Statistics...",
      "&Statistics > Interval High Low",
      "&Tools > &Compare Two Swings...",
      "&Tools > Time &Between 2 Dates...",
      "&Tools > &Future and Past Dates...",
      "&Tools > Delete Swing File...",
      "&Tools > Show &Keyboard Shortcuts...",
      "&Tools > Calendar",
      "&Tools > Backup",
      "&Tools > Edit Symbol History",
      "&Tools > VX Trade Scanner...",
      "&Tools > VX EOW Scanner...",
      "&Tools > Fonts",
      "&Tools > Fonts > Set Chart Font",
      "&Tools > Fonts > Set Price Label Font",
      "&Tools > Fonts > Set Price Axis Font",
      "&Tools > Fonts > Set Bar Date Font",
      "&Tools > Colors",
      "&Tools > Show Auto-timer",
      "&Tools > Alert Popup",
      "&Help > VX &Home Page",
      "&Help > Help Topics [F1]",
      "&Help > Show &Keyboard Shortcuts...",
      "&Help > &About VX...",
  };
  EXPECT_EQ(items, expected);

  // The swings pop-up menu and the actions no menu shows.
  std::vector<std::string> swings;
  Walk(main->SwingsPopupMenu, "Swings", swings);
  EXPECT_EQ(swings, (std::vector<std::string>{
                        "Swings > Make New Manual Swing File...",
                        "Swings > Load Primary Swing File... [F5]",
                        "Swings > Unload Primary Swings",
                        "Swings > Load Reference Swing File... [F4]",
                        "Swings > Unload Reference Swings",
                        "Swings > Save Primary Swing File",
                        "Swings > Save Primary Swing File As...",
                        "Swings > Save Reference Swing File",
                        "Swings > Save Reference Swing File As...",
                        "Swings > Edit Primary",
                        "Swings > Edit Reference",
                        "Swings > Edit Swings With Mouse",
                    }));
  // "F10" holds its key and does nothing; keys the dispatcher runs bind no shortcut.
  EXPECT_EQ(main->Action(TCmd::F10)->shortcut(), QKeySequence(Qt::Key_F10));
  for (TCmd c : {TCmd::HelpTopics, TCmd::HideIndicators, TCmd::AlertList, TCmd::QuoteList,
                 TCmd::LoadPrimarySwings, TCmd::LoadReferenceSwings})
    EXPECT_TRUE(main->Action(c)->shortcut().isEmpty()) << CommandSpec(c).Caption;
}

// A command without a handler keeps its caption but stays disabled until its subsystem gives
// one; then the command states decide.
TEST_F(MenusTest, HandlersComeFromTheirSubsystems) {
  // The end-of-wave scan comes with a later subsystem; no rule of the states disables its item.
  QAction* scanner = main->Action(TCmd::EOWScanner);
  main->UpdateCommandStates();
  EXPECT_FALSE(scanner->isEnabled());
  EXPECT_EQ(scanner->text().toStdString(), "VX EOW Scanner...");
  int runs = 0;
  main->SetCommandHandler(TCmd::EOWScanner, [&runs] { ++runs; });
  EXPECT_TRUE(scanner->isEnabled());
  scanner->trigger();
  EXPECT_EQ(runs, 1);
  // The tools' windows and dialogs give theirs when the main window is made.
  for (TCmd c : {TCmd::Calendar, TCmd::Colors, TCmd::KeyboardShortcuts})
    EXPECT_TRUE(main->Action(c)->isEnabled()) << CommandSpec(c).Caption;
  // A handler for a chart's item: the states still decide.
  main->SetCommandHandler(TCmd::ViewBars, [&runs] { ++runs; });
  main->UpdateCommandStates();
  EXPECT_FALSE(main->Action(TCmd::ViewBars)->isEnabled());  // no chart
  OpenChart();
  main->UpdateCommandStates();
  EXPECT_TRUE(main->Action(TCmd::ViewBars)->isEnabled());
}

// The Reports menu keeps its kind as the last report and asks for a new pane; a pane's
// "Time Reports..." asks for that pane, whatever report was chosen last.
TEST_F(MenusTest, ReportManagerOpensForANewPaneOrThePaneAsked) {
  std::vector<int> panes;
  main->Commands().SetReportManagerDialog([&panes](QWidget*, int pane) { panes.push_back(pane); });
  OpenChart();
  main->ActiveChartBox()->Swings->SetPrimary(1);  // the reports need primary swings
  main->UpdateCommandStates();
  main->Action(TCmd::ReportCTP)->trigger();
  EXPECT_EQ(ReadLastReportType(), 2);
  main->Action(TCmd::ReportFTB)->trigger();
  EXPECT_EQ(ReadLastReportType(), 1);
  main->ReportManagerCommand(3);
  main->ReportManagerCommand(0);
  EXPECT_EQ(panes, (std::vector<int>{0, 0, 3, 0}));
}

TEST_F(MenusTest, StatesReachTheItems) {
  main->UpdateCommandStates();
  QAction* chart = main->Menu(TMenuId::Chart)->menuAction();
  QAction* statistics = main->Menu(TMenuId::Statistics)->menuAction();
  EXPECT_FALSE(chart->isEnabled());
  EXPECT_FALSE(main->Menu(TMenuId::Indicators)->menuAction()->isEnabled());
  EXPECT_FALSE(statistics->isEnabled());
  EXPECT_FALSE(Enabled(TCmd::SaveWorkspace));
  EXPECT_FALSE(Enabled(TCmd::CloseWorkspace));
  EXPECT_FALSE(main->panStatus->isVisible());
  EXPECT_TRUE(Enabled(TCmd::NewChart) && Enabled(TCmd::Backup) && Enabled(TCmd::About));
  OpenChart();
  main->UpdateCommandStates();
  EXPECT_TRUE(chart->isEnabled() && statistics->isEnabled());
  EXPECT_TRUE(Enabled(TCmd::SaveWorkspace) && Enabled(TCmd::CloseWorkspace));
  EXPECT_TRUE(Enabled(TCmd::PrintChart) && Enabled(TCmd::BarColorByPeriod));
  EXPECT_TRUE(main->panStatus->isVisible());
  EXPECT_EQ(statistics->toolTip().toStdString(),
            "A primary swing file is required for statistic reports.");
  // Opening the Chart menu puts the check on the pane's bar type.
  Pane()->State.SetBarType(vsColorBars);
  emit main->Menu(TMenuId::Chart)->aboutToShow();
  EXPECT_TRUE(main->Action(TCmd::BarColor)->isChecked());
  EXPECT_FALSE(main->Action(TCmd::BarOHLC)->isChecked());
  // A bar type item sets the pane's bar type.
  main->Action(TCmd::BarCandles)->trigger();
  EXPECT_TRUE(Pane()->State.IsCandlesticks());
}

// Print set-up keeps [Print] Orientation; printing writes it back and prints to the printer.
TEST_F(MenusTest, PrintSetupAndPrintKeepTheOrientation) {
  QPrinter& printer = CurrentPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  SetIni("Print", "Orientation", "1");
  TScriptedModal modal;
  QPageLayout::Orientation seen = QPageLayout::Portrait;
  modal.Steps.push_back([&seen](QDialog& d) {
    seen = static_cast<QPageSetupDialog&>(d).printer()->pageLayout().orientation();
    d.accept();
  });
  main->Action(TCmd::PrintSetup)->trigger();
  EXPECT_EQ(seen, QPageLayout::Landscape);
  EXPECT_EQ(Ini("Print", "Orientation"), "1");
  // The user turns the page upright.
  modal.Steps.push_back([](QDialog& d) {
    static_cast<QPageSetupDialog&>(d).printer()->setPageOrientation(QPageLayout::Portrait);
    d.accept();
  });
  main->Action(TCmd::PrintSetup)->trigger();
  EXPECT_EQ(Ini("Print", "Orientation"), "0");
  // Cancel writes nothing.
  SetIni("Print", "Orientation", "1");
  modal.Steps.push_back([](QDialog& d) {
    static_cast<QPageSetupDialog&>(d).printer()->setPageOrientation(QPageLayout::Portrait);
    d.reject();
  });
  main->Action(TCmd::PrintSetup)->trigger();
  EXPECT_EQ(Ini("Print", "Orientation"), "1");

  OpenChart(120);
  main->UpdateCommandStates();
  const std::string pdf = root.root.Str() + "printed.pdf";
  printer.setOutputFileName(QString::fromStdString(pdf));
  modal.Steps.push_back([](QDialog& d) {
    EXPECT_EQ(static_cast<QPrintDialog&>(d).printer()->pageLayout().orientation(),
              QPageLayout::Landscape);
    d.accept();
  });
  main->Action(TCmd::PrintChart)->trigger();
  printer.setOutputFileName(QString());
  EXPECT_EQ(PdfPages(pdf), 1);
  EXPECT_EQ(Ini("Print", "Orientation"), "1");
  EXPECT_EQ(modal.Shown.size(), 4u);
}

TEST_F(MenusTest, AFontCommandWritesItsFourKeysAndChartsTakeThem) {
  OpenChart();
  // A family with an italic style.
  QString family;
  for (const QString& f : QFontDatabase::families())
    for (const QString& style : QFontDatabase::styles(f))
      if (family.isEmpty() && (style == "Italic" || style == "Oblique")) family = f;
  ASSERT_FALSE(family.isEmpty());
  TScriptedModal modal;
  QFont chosen;
  modal.Steps.push_back([&family, &chosen](QDialog& d) {
    auto& dialog = static_cast<QFontDialog&>(d);
    QFont f(family, 11);
    f.setItalic(true);
    dialog.setCurrentFont(f);
    d.accept();
    chosen = dialog.selectedFont();
  });
  main->Action(TCmd::FontChart)->trigger();
  ASSERT_TRUE(chosen.italic());
  EXPECT_EQ(Ini("chart font", "fontName"), chosen.family().toStdString());
  EXPECT_EQ(Ini("chart font", "fontSize"), "11");
  const IniFile ini(GetVXIniPath());
  EXPECT_TRUE(ini.ReadBool("chart font", "italic", false));
  EXPECT_FALSE(ini.ReadBool("chart font", "bold", true));
  EXPECT_EQ(Pane()->PaneFont.Size, 11);
  EXPECT_TRUE(Pane()->PaneFont.Italic);
  // Cancel leaves the section.
  modal.Steps.push_back([](QDialog& d) { d.reject(); });
  main->Action(TCmd::FontPriceAxis)->trigger();
  EXPECT_EQ(Ini("price axis font", "fontName"), "");
}

TEST_F(MenusTest, BackupWritesTheRootFirstAndWantsNoWindowOpen) {
  const std::string config = root.root.Str() + "config";
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(config));
  int backups = 0;
  main->Commands().SetBackupRunner([&backups] { ++backups; });
  OpenChart();
  main->Action(TCmd::Backup)->trigger();
  const QSettings registry(QSettings::IniFormat, QSettings::UserScope, "Brenholt", "VX");
  EXPECT_EQ(registry.value("Path").toString().toStdString(), GetRootFolder());
  EXPECT_TRUE(std::filesystem::exists(config + "/Brenholt/VX.ini"));
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Please close workspace first.");
  EXPECT_EQ(backups, 0);
  prompt.Answers.push_back(mrNo);
  ASSERT_TRUE(Sm().CloseWorkspace());
  main->Action(TCmd::Backup)->trigger();
  EXPECT_EQ(backups, 1);
}

TEST_F(MenusTest, DeleteSwingFileWithAChartOpenSaysSoAndOpensNothing) {
  int dialogs = 0;
  EXPECT_FALSE(Enabled(TCmd::DeleteSwingFile));  // until the dialog comes
  main->Commands().SetDeleteSwingsDialog([&dialogs] { ++dialogs; });
  OpenChart();
  main->UpdateCommandStates();
  main->Action(TCmd::DeleteSwingFile)->trigger();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Cannot delete swings while any chart is open.");
  EXPECT_EQ(dialogs, 0);
  // Also while another window is active (the quote list forgets the active chart pane): the
  // chart behind it could still be using the file.
  Sm().ClearActiveChartBox();
  main->Action(TCmd::DeleteSwingFile)->trigger();
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[1].Text, "Cannot delete swings while any chart is open.");
  EXPECT_EQ(dialogs, 0);
  prompt.Answers.push_back(mrNo);
  ASSERT_TRUE(Sm().CloseWorkspace());
  main->Action(TCmd::DeleteSwingFile)->trigger();
  EXPECT_EQ(dialogs, 1);
}

TEST_F(MenusTest, TheWaveScanWindowIsMadeOnce) {
  int made = 0;
  main->Commands().SetWaveScanFactory([&made](TVexorMainForm&) {
    ++made;
    return new QWidget;
  });
  main->UpdateCommandStates();
  main->Action(TCmd::EOWScanner)->trigger();
  ASSERT_NE(main->Commands().WaveScanWindow(), nullptr);
  main->Commands().WaveScanWindow()->hide();
  main->Action(TCmd::EOWScanner)->trigger();
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(main->Commands().WaveScanWindow()->isVisible());
  EXPECT_EQ(main->Commands().WaveScanWindow()->parent(), main.get());
}

TEST_F(MenusTest, SettingItemsSwitchTheirKeys) {
  SetIni("Open", "OpenLast", "0");
  main->UpdateCommandStates();
  EXPECT_FALSE(main->Action(TCmd::OpenLastOnStartup)->isChecked());
  main->Action(TCmd::OpenLastOnStartup)->trigger();
  EXPECT_TRUE(IniFile(GetVXIniPath()).ReadBool("Open", "OpenLast", false));
  EXPECT_TRUE(main->Action(TCmd::OpenLastOnStartup)->isChecked());
  const bool popUp = services.Settings.PopUpAlerts;
  main->Action(TCmd::AlertPopup)->trigger();
  EXPECT_EQ(IniFile(GetVXIniPath()).ReadBool("Alerts", "popUp", popUp), !popUp);
  EXPECT_EQ(main->Action(TCmd::AlertPopup)->isChecked(), !popUp);
  main->Action(TCmd::AlertPopup)->trigger();
  EXPECT_EQ(services.Settings.PopUpAlerts, popUp);
}

// Undo follows the active window's undo copies, also where no command states ran after them:
// the menu's key then works from outside the price pane, and the item greys with the last copy.
TEST_F(MenusTest, UndoFollowsTheUndoCopies) {
  OpenChart();
  main->UpdateCommandStates();
  EXPECT_FALSE(Enabled(TCmd::Undo));
  Chart()->SaveUndoSnapshot();
  EXPECT_TRUE(Enabled(TCmd::Undo));
  main->MdiArea->setFocus();
  QApplication::processEvents();
  ASSERT_NE(QApplication::focusWidget(), Pane());
  Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Chart()->UndoManager->GetCount(), 0);
  EXPECT_FALSE(Enabled(TCmd::Undo));
  // Opening the Edit menu applies the rule too.
  Chart()->UndoManager->PushFileName();
  emit main->Menu(TMenuId::Edit)->aboutToShow();
  EXPECT_TRUE(Enabled(TCmd::Undo));
}

TEST_F(MenusTest, TrainingModeFromTheMenuAndSpaceForTheNextBar) {
  OpenChart();
  main->UpdateCommandStates();
  prompt.Answers.push_back(mrNo);  // the window's changes stay unsaved
  main->Action(TCmd::TrainingMode)->trigger();
  ASSERT_TRUE(Chart()->IsTraining());
  EXPECT_TRUE(main->Action(TCmd::TrainingMode)->isChecked());
  EXPECT_TRUE(main->CommandStates().TrainingButtons);
  EXPECT_TRUE(main->TrainingLabel->isVisible());
  Chart()->ApplyTrainingCutoff(250);
  Pane()->setFocus();
  Key(Qt::Key_Space);
  EXPECT_EQ(Pane()->TrainingLastBar, 251);
  EXPECT_EQ(Chart()->RealBarCount(), 251);
  main->Action(TCmd::TrainingMode)->trigger();
  EXPECT_FALSE(Chart()->IsTraining());
  EXPECT_FALSE(main->Action(TCmd::TrainingMode)->isChecked());
  EXPECT_FALSE(main->TrainingLabel->isVisible());
}

// ---- Keys typed into the real window ----

TEST_F(MenusTest, CtrlSSavesOnceWhereverTheFocusIs) {
  OpenChart();
  int saves = 0;
  main->SetCommandHandler(TCmd::SaveWorkspace, [&saves] { ++saves; });
  main->UpdateCommandStates();
  Key(Qt::Key_S, Qt::ControlModifier);  // the dispatcher, on the price pane
  EXPECT_EQ(saves, 1);
  main->ChartsTabControl->setFocus();  // elsewhere: the menu's shortcut
  QApplication::processEvents();
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(saves, 2);
}

TEST_F(MenusTest, CtrlNOpensTheDialogOnce) {
  TScriptedModal modal;
  Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(modal.Shown.size(), 1u);
  OpenChart();
  Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(modal.Shown.size(), 2u);
}

// A key row naming a menu command runs that command's handler: the main window has one for
// every such row, and the handler given last is the one the key runs, once.
TEST_F(MenusTest, KeyRowsRunTheMenuCommandsHandlers) {
  int named = 0;
  for (const TKeyRow& row : KeyRows()) {
    if (row.Command.Menu == TCmd::Count) continue;
    ++named;
    EXPECT_TRUE(main->Menus().HasHandler(row.Command.Menu))
        << CommandSpec(row.Command.Menu).Caption;
  }
  EXPECT_GE(named, 20);
  int runs = 0;
  main->SetCommandHandler(TCmd::NewWorkspace, [&runs] { ++runs; });
  Key(Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(runs, 1);
}

// A floating tool window's session disables the New Chart button and the docks' buttons: the
// keys that ask for those buttons do nothing meanwhile.
TEST_F(MenusTest, KeysOfDisabledButtonsWaitForTheToolWindowSession) {
  OpenChart();
  main->UpdateCommandStates();
  TScriptedModal modal;
  const TChartView& view = Pane()->View;
  const int first = view.FirstBar;
  const bool barsHidden = Pane()->State.BarsHidden();
  main->ToolButtons().Buttons().BeginToolFormSession();
  Pane()->setFocus();
  Key(Qt::Key_B);
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Pane()->State.BarsHidden(), barsHidden);
  EXPECT_EQ(view.FirstBar, first);
  EXPECT_EQ(modal.Shown.size(), 0u);
  main->ToolButtons().Buttons().EndToolFormSession();
  Activate();
  Pane()->setFocus();
  Key(Qt::Key_B);
  Key(Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_NE(Pane()->State.BarsHidden(), barsHidden);
  EXPECT_EQ(view.FirstBar, first - 10);
}

TEST_F(MenusTest, CtrlITogglesOnce) {
  OpenChart();
  main->UpdateCommandStates();
  ASSERT_TRUE(Pane()->ShowOverlays);
  Key(Qt::Key_I, Qt::ControlModifier);
  EXPECT_FALSE(Pane()->ShowOverlays);
  EXPECT_FALSE(main->Action(TCmd::HideIndicators)->isChecked());
  Key(Qt::Key_I);
  EXPECT_TRUE(Pane()->ShowOverlays);
}

TEST_F(MenusTest, PageDownWithoutFlippingIsSwallowed) {
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("A", 120), 0));
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("B", 120), 0));
  QMdiSubWindow* active = main->MdiArea->activeSubWindow();
  // Even an enabled flip item never sees the key.
  int flips = 0;
  main->SetCommandHandler(TCmd::FlipNext, [&flips] { ++flips; });
  main->Menus().SetEnabled(TCmd::FlipNext, true);
  Key(Qt::Key_PageDown);
  EXPECT_EQ(main->MdiArea->activeSubWindow(), active);
  EXPECT_EQ(flips, 0);
  // Shift+Page Down goes to the next window.
  Key(Qt::Key_PageDown, Qt::ShiftModifier);
  EXPECT_NE(main->MdiArea->activeSubWindow(), active);
}

TEST_F(MenusTest, ArrowsAndXScrollAndZoom) {
  OpenChart();
  TChartView& view = Pane()->View;
  const int first = view.FirstBar, last = view.LastBar;
  Key(Qt::Key_Left);
  EXPECT_EQ(view.FirstBar, first + 1);
  EXPECT_EQ(view.LastBar, last + 1);
  Key(Qt::Key_Right);
  EXPECT_EQ(view.FirstBar, first);
  // Shift+X halves the range keeping the last bar; X doubles it to the left.
  Key(Qt::Key_X, Qt::ShiftModifier);
  const int half = (first + last) / 2;
  EXPECT_EQ(view.FirstBar, half);
  EXPECT_EQ(view.LastBar, last);
  Key(Qt::Key_X);
  EXPECT_EQ(view.FirstBar, std::max(1, 2 * half - last));
  EXPECT_EQ(view.LastBar, last);
}

// The status bar's visible-bar count follows every zoom and scroll, not only the mouse.
TEST_F(MenusTest, TheVisibleBarCountFollowsZoomAndScroll) {
  OpenChart();
  TChartView& view = Pane()->View;
  auto shown = [&] {
    QApplication::processEvents();
    return main->BarCountLabel->text().toStdString();
  };
  EXPECT_EQ(shown(), view.VisibleBarsText());
  const std::string before = shown();
  Key(Qt::Key_X);  // twice the bars
  EXPECT_NE(shown(), before);
  EXPECT_EQ(shown(), view.VisibleBarsText());
  Key(Qt::Key_X, Qt::ShiftModifier);
  Key(Qt::Key_X, Qt::ShiftModifier);
  EXPECT_EQ(shown(), std::to_string(view.LastBar - view.FirstBar + 1) + " bars");
  Key(Qt::Key_Comma);  // a page on: fewer real bars in view
  EXPECT_EQ(shown(), view.VisibleBarsText());
}

TEST_F(MenusTest, HeldMMovesTheMarkerOnceAndHomeNeedsSwings) {
  OpenChart();
  // Without primary swings Home does nothing.
  const int marker = Chart()->Cursors->Marker.Number;
  Key(Qt::Key_Home);
  EXPECT_EQ(Chart()->Cursors->Marker.Number, marker);
  TSwingParams params;
  params.MinBars = 2;
  params.SwingPct = 3;
  Pane()->UseManualSwings();
  Pane()->ReplaceSwingsFromTool(Pane()->ChartNumber, 'D', true, params);
  Chart()->Cursors->ResetMarker();
  ASSERT_TRUE(Pane()->HasPrimarySwings());
  main->UpdateCommandStates();
  Key(Qt::Key_S);  // the swings shown
  ASSERT_TRUE(Pane()->State.SwingsShown());
  const bool shown = Pane()->State.IsMarkerShown();
  QWindow* w = main->windowHandle();
  QTest::simulateEvent(w, true, Qt::Key_M, {}, QStringLiteral("m"), false);
  for (int i = 0; i < 3; ++i)
    QTest::simulateEvent(w, true, Qt::Key_M, {}, QStringLiteral("m"), true);
  QTest::simulateEvent(w, false, Qt::Key_M, {}, QStringLiteral("m"), false);
  EXPECT_EQ(Pane()->State.IsMarkerShown(), !shown);
  // Home goes to the first primary pivot of the shown marker, End to the last.
  if (!Pane()->State.IsMarkerShown()) Key(Qt::Key_M);
  ASSERT_TRUE(Pane()->State.IsMarkerShown());
  Key(Qt::Key_Home);
  EXPECT_EQ(Chart()->Cursors->Marker.Number, Pane()->PrimaryPivotBars().front());
  Key(Qt::Key_End);
  EXPECT_EQ(Chart()->Cursors->Marker.Number, Pane()->PrimaryPivotBars().back());
}

// Alt with a key is the system's key, the menus' access keys among them: no command of the
// chart takes it. Ctrl and Alt together are a command key still.
TEST_F(MenusTest, AltKeysGoToTheMenus) {
  OpenChart();
  main->UpdateCommandStates();
  int saves = 0;
  main->SetCommandHandler(TCmd::SaveWorkspace, [&saves] { ++saves; });
  const int barType = Pane()->State.GetBarType();
  const bool frozen = Pane()->FreezeScale, swings = Pane()->State.SwingsShown();
  const int first = Pane()->View.FirstBar;
  auto closeMenu = [] {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QApplication::processEvents();
  };
  Key(Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(QApplication::activePopupWidget(), main->Menu(TMenuId::File));
  closeMenu();
  for (Qt::Key key : {Qt::Key_C, Qt::Key_S, Qt::Key_T, Qt::Key_Left}) {
    Pane()->setFocus();
    Key(key, Qt::AltModifier);
    closeMenu();
  }
  EXPECT_EQ(Pane()->FreezeScale, frozen);
  EXPECT_EQ(Pane()->State.GetBarType(), barType);
  EXPECT_EQ(Pane()->State.SwingsShown(), swings);
  EXPECT_EQ(Pane()->View.FirstBar, first);
  EXPECT_EQ(saves, 0);
  Pane()->setFocus();
  Key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(saves, 1);
}

// A key changes what the command states read (S hides the automatic swings, so their degrees
// stop acting): the states follow once the key's events are done, as they do after a button.
TEST_F(MenusTest, StatesFollowTheKeys) {
  OpenChart();
  ASSERT_TRUE(Pane()->IsATRSwings());
  Pane()->State.ShowSwings();
  main->ViewCommands().SelectPrimaryDegree(1);
  ASSERT_TRUE(Enabled(TCmd::PrimaryDegree2));
  Key(Qt::Key_S);
  QApplication::processEvents();
  ASSERT_FALSE(Pane()->State.SwingsShown());
  EXPECT_FALSE(Enabled(TCmd::PrimaryDegree2));
  Key(Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(Pane()->Swings->PrimaryDegree, 1);
  Key(Qt::Key_S);
  QApplication::processEvents();
  ASSERT_TRUE(Pane()->State.SwingsShown());
  EXPECT_TRUE(Enabled(TCmd::PrimaryDegree2));
  Key(Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(Pane()->Swings->PrimaryDegree, 2);
}

TEST_F(MenusTest, StatusFieldsKeepTheirWidthsInATinyWindow) {
  OpenChart();
  main->UpdateCommandStates();
  main->resize(200, 150);
  QApplication::processEvents();
  ASSERT_TRUE(main->panStatus->isVisible());
  QLabel* fields[] = {main->BarCountLabel, main->DateLabel, main->OpenLabel, main->HighLabel,
                      main->LowLabel,      main->CloseLabel, main->ChangeLabel};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(fields[i]->objectName().toStdString());
    EXPECT_GE(fields[i]->width(), fields[i]->minimumWidth());
    EXPECT_GE(fields[i]->width(), fields[i]->sizeHint().width());
    if (i > 0) {
      EXPECT_GT(fields[i]->x(), fields[i - 1]->x() + fields[i - 1]->width());
    }
  }
}

TEST_F(MenusTest, F3TwiceRestoresTheLayout) {
  OpenChart();
  main->UpdateCommandStates();
  auto layout = [this] {
    std::vector<bool> v = {main->TopControlBar->isVisible(), main->panStatus->isVisible(),
                           main->DocLeft->isVisible(), main->DocRight->isVisible()};
    for (QAction* a : main->menuBar()->actions()) v.push_back(a->isVisible());
    return v;
  };
  const std::vector<bool> before = layout();
  ASSERT_TRUE(before[0] && before[1]);
  Key(Qt::Key_F3);
  for (bool shown : layout()) EXPECT_FALSE(shown);
  Key(Qt::Key_F3);
  EXPECT_EQ(layout(), before);
}

// The live-data panel goes with the top bar in full screen, but it is still there: its keys act.
// The menus go too, but their own keys still act.
TEST_F(MenusTest, KeysActInFullScreen) {
  int quoteLists = 0, alertLists = 0, opens = 0;
  main->SetCommandHandler(TCmd::QuoteList, [&quoteLists] { ++quoteLists; });
  main->SetCommandHandler(TCmd::AlertList, [&alertLists] { ++alertLists; });
  main->SetCommandHandler(TCmd::OpenWorkspace, [&opens] { ++opens; });
  main->UpdateCommandStates();
  Key(Qt::Key_F3);
  ASSERT_FALSE(main->TopControlBar->isVisible());
  ASSERT_FALSE(main->Menu(TMenuId::Workspaces)->menuAction()->isVisible());
  Key(Qt::Key_Q, Qt::ControlModifier);
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_F2);
  EXPECT_EQ(quoteLists, 1);
  EXPECT_EQ(alertLists, 1);
  EXPECT_EQ(opens, 1);
}

// A key whose command opens a dialog acts once, also when the user types into that dialog
// before it closes (F1 is not handled, so its override goes on to the focus widget's parents).
TEST_F(MenusTest, AKeyActsOnceThoughItsDialogTakesKeys) {
  std::filesystem::create_directories(root.root.Str() + "Help");
  { std::ofstream(HelpPagePath(100)) << "<html></html>"; }
  QLineEdit answer;  // a field of the dialog the help opens
  int shown = 0;
  struct TypingPrompt : TScriptedPrompt {
    std::function<void()> Typing;
    bool OpenDocument(const std::string& path) override {
      Typing();
      return TScriptedPrompt::OpenDocument(path);
    }
  } typing;
  typing.Typing = [&] {
    ++shown;
    QTest::keyClick(&answer, Qt::Key_Return);
  };
  main->MdiArea->setFocus();
  QApplication::processEvents();
  Key(Qt::Key_F1);
  EXPECT_EQ(shown, 1);
}

// The menus' keys reach their commands also from a tool window of the program.
TEST_F(MenusTest, MenuKeysActFromAToolWindow) {
  OpenChart();
  QLineEdit* field = nullptr;
  main->Commands().SetWaveScanFactory([&field](TVexorMainForm&) {
    auto* w = new QWidget;
    field = new QLineEdit(w);
    return w;
  });
  int opens = 0, saves = 0;
  main->SetCommandHandler(TCmd::OpenWorkspace, [&opens] { ++opens; });
  main->SetCommandHandler(TCmd::SaveWorkspace, [&saves] { ++saves; });
  main->UpdateCommandStates();
  main->Action(TCmd::EOWScanner)->trigger();
  QWidget* scan = main->Commands().WaveScanWindow();
  ASSERT_NE(scan, nullptr);
  QApplication::setActiveWindow(scan);
  ASSERT_TRUE(QTest::qWaitForWindowActive(scan, kEventCeilingMs));
  field->setFocus();
  QTest::keyClick(scan->windowHandle(), Qt::Key_F2);
  QTest::keyClick(scan->windowHandle(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(saves, 1);
}

// The menu's keys act wherever the keyboard is in the main window: from the left dock and the
// live-data panel as from the chart.
TEST_F(MenusTest, MenuKeysActFromTheDocksAndPanels) {
  OpenChart();
  int captures = 0;
  main->SetCommandHandler(TCmd::CaptureGif, [&captures] { ++captures; });
  main->UpdateCommandStates();
  ASSERT_TRUE(main->Action(TCmd::CaptureGif)->isEnabled());
  Key(Qt::Key_F7);
  EXPECT_EQ(captures, 1);
  std::vector<QWidget*> places{main->DocLeft};
  for (QWidget* w : main->findChildren<QWidget*>())
    if (w->focusPolicy() != Qt::NoFocus && w->isVisible() && !Pane()->isAncestorOf(w) &&
        w != Pane() && !Chart()->isAncestorOf(w))
      places.push_back(w);
  ASSERT_GT(places.size(), 1u);
  int expected = 1;
  for (QWidget* w : places) {
    SCOPED_TRACE(w->metaObject()->className() + std::string(" ") + w->objectName().toStdString());
    w->setFocus();
    QApplication::processEvents();
    Key(Qt::Key_F7);
    EXPECT_EQ(captures, ++expected);
    EXPECT_TRUE(main->Action(TCmd::CaptureGif)->isEnabled());
  }
}

// Keys of the keypad and the punctuation as the dispatcher's codes.
// The Indicators menu acts on the active chart: an overlay's dialog on its price pane, a pane
// indicator's dialog for a new pane of the chart window.
TEST_F(MenusTest, TheIndicatorsMenuReachesTheActiveChart) {
  TIndicatorServices indicators;
  TRestore<const TIndicatorServices*> restore{services.Indicators};
  services.Indicators = &indicators;
  std::vector<std::string> asked;
  indicators.OverlayDialog = [&](const std::string& name, TVxChartBox* box, QWidget*) {
    asked.push_back(name + (box == Pane() ? " on the chart" : " elsewhere"));
    return 1;
  };
  indicators.IndicatorDialog = [&](const std::string& name, IIndicatorWindow& w,
                                   IIndicatorPane& pane, QWidget*) {
    const bool here = &w == Chart() && &pane == Chart()->TimeStudyManager->Pane(0);
    asked.push_back(name + (here ? " in pane 1" : " elsewhere"));
    return 1;
  };
  OpenChart();
  main->UpdateCommandStates();
  main->Action(TCmd::OverlayMovingAverage)->trigger();
  main->Action(TCmd::IndRSI)->trigger();
  EXPECT_EQ(asked, (std::vector<std::string>{"ma on the chart", "rsi in pane 1"}));
  EXPECT_EQ(Chart()->TimeStudyManager->PaneCount(), 1);
}

TEST(KeyCodes, QtKeysAsVirtualKeys) {
  struct {
    int Key;
    Qt::KeyboardModifiers Mods;
    int Code;
  } rows[] = {
      {Qt::Key_A, {}, 65},
      {Qt::Key_Z, Qt::ShiftModifier, 90},
      {Qt::Key_1, {}, 49},
      {Qt::Key_Exclam, Qt::ShiftModifier, 49},
      {Qt::Key_1, Qt::KeypadModifier, 97},
      {Qt::Key_6, Qt::KeypadModifier, 102},
      {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
      {Qt::Key_Plus, Qt::KeypadModifier, 107},
      {Qt::Key_Minus, Qt::KeypadModifier, 109},
      {Qt::Key_Period, Qt::KeypadModifier, 110},
      {Qt::Key_Slash, Qt::KeypadModifier, 111},
      {Qt::Key_Home, Qt::KeypadModifier, 36},  // keypad without Num Lock
      {Qt::Key_F1, {}, 112},
      {Qt::Key_F12, {}, 123},
      {Qt::Key_Comma, {}, 188},
      {Qt::Key_Less, Qt::ShiftModifier, 188},
      {Qt::Key_Period, {}, 190},
      {Qt::Key_BracketLeft, {}, 219},
      {Qt::Key_BracketRight, {}, 221},
      {Qt::Key_PageUp, {}, 33},
      {Qt::Key_PageDown, {}, 34},
      {Qt::Key_End, {}, 35},
      {Qt::Key_Home, {}, 36},
      {Qt::Key_Left, {}, 37},
      {Qt::Key_Up, {}, 38},
      {Qt::Key_Right, {}, 39},
      {Qt::Key_Down, {}, 40},
      {Qt::Key_Delete, {}, 46},
      {Qt::Key_Space, {}, 32},
      {Qt::Key_Escape, {}, 0},
  };
  for (const auto& r : rows) EXPECT_EQ(VirtualKeyOf(r.Key, r.Mods), r.Code) << r.Key;
}

}  // namespace vx

