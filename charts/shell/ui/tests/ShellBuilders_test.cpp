// The workspace builders and the backup through the main window's menus: the builders choose
// their group through the workspace manager's workspace dialog in groups mode, and every file
// they write opens in the workspace reader (stored charts, and live charts from the quote
// service); the Backup item makes the self-restoring file only while no window is open.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "charts/workspaces/ui/BuildWorkspacesForms.h"
#include "charts/window/ui/ChartWorkspaceXml.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/chart/Charts.h"
#include "core/live/ui/QuoteStatusWindow.h"
#include "core/settings/Folders.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "core/services/Services.h"
#include "platform/quotes/tests/QuoteFixtures.h"
#include "platform/testsupport/Restore.h"
#include "core/tests/SavedGlobals.h"
#include "charts/shell/ui/ScreenManager.h"
#include "core/ui/ScriptedModal.h"
#include "core/services/ScriptedPrompt.h"
#include "platform/quotes/ScriptedQuoteService.h"
#include "core/settings/Vxdb.h"
#include "core/settings/Vxini.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "core/dates/MktHours.h"
#include "charts/workspaces/ui/ManageWorkspacesForm.h"
#include "platform/table/DataSet.h"
#include "platform/testsupport/EventWait.h"

namespace vx {

using namespace vx;
using namespace wintest;
namespace fs = std::filesystem;

namespace {

// Drives the workspace builders, the backup and the groups dialog through the main window's menu
// actions, with dialogs, messages and file choices answered from scripts. SetUp fixes the market
// hours, fills a scripted quote service with two symbols, makes a Weekly group folder and waits
// until the main window has started and has its quote connection. A test queues its answers first
// and then triggers an action, because the dialogs run inside the trigger. The files written are
// then opened through the screen manager, and the chart names and messages compared. Members are
// built in the order declared: the quote service before the status window that asks it for
// clients, and that before the services that point to it.
struct ShellBuilders : ::testing::Test {
  TSavedGlobals saved;
  ChartRoot root;
  TScriptedPrompt prompt;
  vx::quotes::TScriptedQuoteService service;
  TQuoteStatusWindow quoteStatus{[this] { return service.CreateClient(); }};
  TServices services = [this] {
    TServices s;
    s.QuoteStatus = &quoteStatus;
    return s;
  }();
  std::unique_ptr<TVexorMainForm> main;
  std::string weekly;

  void SetUp() override {
    // Hours, holidays and symbols are set before the main window is built, so that nothing it does
    // at startup meets other values.
    SetMarketHoursLines({"=  {[09:30,16:00,1]}", ":CME:*"});
    HolidayList().SetLines({});
    // Both symbols get the same bars under the keys "5" and "Daily", the two intervals the symbol
    // list test picks in the builder.
    for (const char* symbol : {"ES", "QC:YM"}) {
      service.AddSymbol(symbol, std::string("CME:") + symbol,
                        {"Open", "High", "Low", "Close", "Volume"}, 12);
      service.AddSeries(symbol, "5", quotetest::ToRecords(quotetest::EsIntradayBars()));
      service.AddSeries(symbol, "Daily", quotetest::ToRecords(quotetest::EsDailyBars()));
    }
    weekly = GetGroupsFolder() + "/Weekly";
    fs::create_directories(weekly);
    main = std::make_unique<TVexorMainForm>(services);
    main->show();
    // Startup finishes in the event loop, so the wait has to process events. A failed assertion
    // here keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->StartupDone(); }, kEventCeilingMs));
    ASSERT_TRUE(main->QuoteConnection());
  }
  void TearDown() override {
    // The window goes first, while the services and the quote service it was given still exist;
    // the shared line tool and the market hours are reset only after it.
    main.reset();
    CurrentLineTool().reset();
    ResetMarketHoursLines();
  }
  TScreenManager& Sm() { return main->ScreenManager(); }
  int Windows() const { return static_cast<int>(main->MdiArea->subWindowList().size()); }
  std::vector<std::string> Shown() {
    std::vector<std::string> texts;
    // Reading the messages also empties the list, so each check sees only what was said since the
    // one before.
    for (const auto& m : prompt.Messages) texts.push_back(m.Text);
    prompt.Messages.clear();
    return texts;
  }
  void CloseAll() {
    // The No is there in case the workspace counts as changed. If no question comes, the answer is
    // left over, and clearing it keeps it from answering a later question.
    prompt.Answers.push_back(mrNo);
    ASSERT_TRUE(Sm().CloseWorkspace());
    prompt.Answers.clear();
    prompt.Messages.clear();  // the save question of a changed workspace
    // Qt holds back deferred deletes until control returns to the event loop, which a test body
    // does not do by itself. Sending them here destroys the closed windows before the next step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // A template as the chart window saves it.
  void SaveTemplate(const std::string& name) {
    ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("Template chart", 60), 0));
    ASSERT_TRUE(main->ActiveChartWindow()->WorkspaceXml().SaveTemplateXml(GetTemplatesFolder() + "/" + name));
    CloseAll();
  }
  // The next dialog is the workspace dialog in groups mode, closed on the Weekly group.
  void ChooseWeekly(TScriptedModal& modal) {
    // The step is only queued here and runs when the chooser opens, so this must be called before
    // the click or call that opens it.
    modal.Steps.push_back([this](QDialog& d) {
      auto* chooser = qobject_cast<TManageWorkspacesForm*>(&d);
      ASSERT_NE(chooser, nullptr);
      EXPECT_EQ(chooser->windowTitle(), "Groups");
      chooser->SetFolder(weekly);
      chooser->cmdClose->click();
    });
  }
  // Each workspace file opens in the reader with Names as its charts' names, the active one
  // maximised (the area keeps one maximised child), and nothing said.
  void ExpectOpens(const std::string& file, const std::vector<std::string>& names) {
    SCOPED_TRACE(file);
    Sm().OpenWorkspace(file, true);
    std::vector<std::string> opened;
    // The sub-windows are listed in the order they were created, so the names must match in order
    // as well as in content.
    for (QMdiSubWindow* sub : main->MdiArea->subWindowList()) {
      auto* w = qobject_cast<TChartChildWindow*>(sub->widget());
      ASSERT_NE(w, nullptr);
      if (sub == main->MdiArea->currentSubWindow()) {
        EXPECT_TRUE(sub->isMaximized());
      }
      opened.push_back(w->ChartOf()->GetName());
    }
    EXPECT_EQ(opened, names);
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    CloseAll();
  }
};

}  // namespace

TEST_F(ShellBuilders, PortfolioBuilderThroughTheMenuAndItsFilesOpen) {
  SaveTemplate("Plain.tpl");
  const int sp = root.AddDaily("S&P 500: Daily/Weekly", 80);
  const int att = root.AddDaily("AT&T", 80);
  for (int no : {sp, att}) {
    // The number 7 ties both charts to the portfolio row added below, which is how the builder
    // comes to count two charts for "Stocks".
    TChartRec rec = TChartRec::CreateByKey(no);
    rec.PortfolioNo = 7;
    rec.Update();
  }
  {
    vx::DataSet ds;
    ds.LoadFromFile(GetTablePath("Portfols.cds"));
    ds.Append();
    ds.FieldByName("PortfolioNo").SetAsString("7");
    ds.FieldByName("Name").SetAsString("Stocks");
    ds.Post();
    ds.SaveToFile(GetTablePath("Portfols.cds"));
  }

  TScriptedModal modal;
  modal.Steps.push_back([&](QDialog& d) {
    auto* builder = qobject_cast<TBuildWorkspacesForm*>(&d);
    ASSERT_NE(builder, nullptr);
    builder->PortfolioComboBox->setCurrentIndex(builder->PortfolioComboBox->findText("Stocks"));
    EXPECT_EQ(builder->ChartsCountLabel->text(), "2 charts in portfolio");
    builder->CopyAllButton->click();
    builder->useTemplateCheckBox->setChecked(true);
    builder->FileListBox1->setCurrentRow(0);
    // Queued from inside the builder's own step, since the click on the next line does not return
    // until the chooser has closed.
    ChooseWeekly(modal);
    builder->SelectGroupButton->click();
    EXPECT_EQ(builder->GroupNameText->text(), "Weekly");
    builder->BuildButton->click();
    builder->cmdClose->click();
  });
  main->Action(TCmd::BuildFromPortfolio)->trigger();
  EXPECT_EQ(modal.Shown,
            (std::vector<std::string>{"TBuildWorkspacesForm", "TManageWorkspacesForm"}));
  EXPECT_EQ(Shown(), std::vector<std::string>{"Your workspaces have been saved."});
  EXPECT_EQ(Windows(), 0) << "nothing opened while building";

  // The colon and the slash of the chart name each become an underscore in the file name, while
  // the ampersand stays, as "AT&T.vxw" shows too. The chart inside keeps its full name.
  ExpectOpens(weekly + "/S&P 500_ Daily_Weekly.vxw", {"S&P 500: Daily/Weekly"});
  ExpectOpens(weekly + "/AT&T.vxw", {"AT&T"});
}

TEST_F(ShellBuilders, SymbolListBuilderThroughTheMenuAndItsLiveFilesOpen) {
  SaveTemplate("Plain.tpl");
  const std::string list = root.root.Write("symbols/list.txt", "=ES\nQC:YM\n");
  // This is the file the Browse button receives in place of a real file dialog.
  prompt.Files.push_back(list);

  TScriptedModal modal;
  modal.Steps.push_back([&](QDialog& d) {
    auto* builder = qobject_cast<TBuildQuoteComWorkspacesForm*>(&d);
    ASSERT_NE(builder, nullptr);
    builder->BrowseButton->click();
    ASSERT_EQ(builder->ListBox1->count(), 2);
    builder->Interval1ComboBox->setCurrentIndex(builder->Interval1ComboBox->findText("5"));
    builder->Interval2ComboBox->setCurrentIndex(builder->Interval2ComboBox->findText("Daily"));
    builder->BarsToGetEdit->setText("100");
    builder->CopyAllButton->click();
    // The first with the template's body, the second with the default display state.
    builder->useTemplateCheckBox->setChecked(true);
    builder->FileListBox1->setCurrentRow(0);
    // Row 1 is QC:YM. Taking it out leaves ES alone for the first build, the one with the
    // template.
    builder->SymbolGrid->setCurrentCell(1, 0);
    builder->RemoveOneButton->click();
    ChooseWeekly(modal);
    builder->SelectGroupButton->click();
    builder->BuildButton->click();
    builder->useTemplateCheckBox->setChecked(false);
    builder->ListBox1->setCurrentRow(1);
    builder->CopyOneButton->click();
    builder->BuildButton->click();
    builder->cmdClose->click();
  });
  main->Action(TCmd::BuildFromSymbolList)->trigger();
  EXPECT_EQ(modal.Shown, (std::vector<std::string>{"TBuildQuoteComWorkspacesForm",
                                                   "TManageWorkspacesForm"}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Your workspaces have been saved.",
                                               "Your workspaces have been saved."}));
  // Read after both builds, so it also shows that the second build, made without a template, did
  // not leave ES.vxw without the template's body.
  std::ifstream in(weekly + "/ES.vxw");
  const std::string es((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(es.find("<timeStudies"), std::string::npos) << "the template's body";

  ExpectOpens(weekly + "/ES.vxw", {"ES-5 min", "ES-D"});
  // The file name drops the "QC:" prefix, but the chart names keep it. Two intervals give two
  // charts in each workspace.
  ExpectOpens(weekly + "/YM.vxw", {"QC:YM-5 min", "QC:YM-D"});
}

TEST_F(ShellBuilders, BackupThroughTheMenuOnlyWithoutWindows) {
  const std::string config = root.root.Str() + "config";
  // This path applies to QSettings objects created afterwards, so it must be set before the backup
  // command writes its settings.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(config));
  const std::string stub = std::string(std::getenv("VX_ROOT_DIR")) + "/bin/VXBackupSEA";
  fs::copy_file(stub, root.root.File("bin/VXBackupSEA"), fs::copy_options::overwrite_existing);
  // The chosen name ends in .dat and the backup is expected as .exe beside it. The dot in the
  // folder name checks that only the file's own extension is replaced.
  const std::string chosen = root.root.Write("My.Backups/week1.dat", "");
  const std::string made = root.root.File("My.Backups/week1.exe");

  // With a window open: the registry's root, the message, no backup.
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("ES", 40), 0));
  // The refused backup must not use up this file choice. It stays queued and answers the file
  // dialog of the second trigger, after the workspace is closed.
  prompt.Files.push_back(chosen);
  main->Action(TCmd::Backup)->trigger();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Please close workspace first."});
  EXPECT_EQ(prompt.FileChoices.size(), 0u);
  // The root path is expected in the settings even though the backup was refused, so it is written
  // before or regardless of that refusal.
  EXPECT_EQ(QSettings(QSettings::IniFormat, QSettings::UserScope, "Brenholt", "VX")
                .value("Path")
                .toString()
                .toStdString(),
            GetRootFolder());
  CloseAll();

  // Without: the file dialog, the "Progress" window over the main window, the file.
  QWidget* progress = nullptr;
  main->Action(TCmd::Backup)->trigger();
  // The search by object name runs after the command has returned, so a null pointer means no
  // progress window is left under the main window.
  for (QWidget* w : main->findChildren<QWidget*>("backupRestoreForm")) progress = w;
  EXPECT_EQ(progress, nullptr) << "the progress window goes with the backup";
  ASSERT_EQ(prompt.FileChoices.size(), 1u);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Backup complete"});
  ASSERT_TRUE(fs::is_regular_file(made));
  struct stat st {};
  ASSERT_EQ(::stat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  EXPECT_GT(fs::file_size(made), fs::file_size(stub));
  // The backup begins with the stub's own bytes and is longer than the stub. Comparing 4096 bytes
  // needs a stub at least that long, because past its end stubHead would hold zeros.
  std::ifstream a(made, std::ios::binary), b(stub, std::ios::binary);
  std::string head(4096, '\0'), stubHead(4096, '\0');
  a.read(head.data(), 4096);
  b.read(stubHead.data(), 4096);
  EXPECT_EQ(head, stubHead) << "the restorer first";
  // The path remembered is the one the user picked, ending in .dat, and not the .exe that was
  // written.
  EXPECT_EQ(ReadIniString(GetDeskIniName(), "Backup", "Last backup", ""), chosen);
  EXPECT_EQ(ReadIniString(GetDeskIniName(), "Backup", "Directory", ""),
            root.root.File("My.Backups"));
}

TEST_F(ShellBuilders, NewGroupItemIsTheGroupsDialog) {
  TScriptedModal modal;
  modal.Steps.push_back([](QDialog& d) {
    auto* f = qobject_cast<TManageWorkspacesForm*>(&d);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Groups");
    EXPECT_EQ(f->cmdClose->text(), "Close");
    f->cmdClose->click();
  });
  main->Action(TCmd::NewGroup)->trigger();
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TManageWorkspacesForm"});
  // The builders' chooser is the workspace manager's.
  TWorkspaceGroupChooser& chooser = Sm();
  ChooseWeekly(modal);
  // Called directly through the chooser interface, without a builder, the screen manager shows the
  // same dialog and returns the full path of the folder it was closed on.
  EXPECT_EQ(chooser.ChooseGroupFolder(), weekly);
}

}  // namespace vx
