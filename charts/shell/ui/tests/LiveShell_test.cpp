// The main window's live data with vxquoted started by the test: the quote service connected at
// start, the live-data panel's typing and live chart, the status button following the
// connection, the quote list window fed by the server and kept in a workspace, the alert list
// button, bars of the shared-memory feed, the quote collector, the portfolio manager, the home
// page and the tutorials menu.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "charts/live/LiveDataPanel.h"
#include "charts/live/QuoteRecordList.h"
#include "charts/live/SharedBarFeed.h"
#include "charts/live/ui/BarUpdateListener.h"
#include "charts/live/ui/LiveDataPanel.h"
#include "charts/live/ui/LocalQuoteCollectorLink.h"
#include "charts/live/ui/QuoteListForm.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/programs/StartPrograms.h"
#include "charts/programs/TutorialsMenu.h"
#include "charts/shell/ui/AlertGridForm.h"
#include "charts/shell/ui/MainLive.h"
#include "charts/shell/ui/MainMenus.h"
#include "charts/shell/ui/MainSetups.h"
#include "charts/shell/ui/MainToolButtons.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/tooldock/ui/ToolDock.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/window/ui/ChartDataFeed.h"
#include "charts/window/ui/ChartWorkspaceXml.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "core/chart/Charts.h"
#include "core/dates/DateFormat.h"
#include "core/dates/MktHours.h"
#include "core/live/ui/ConnectionStatusForm.h"
#include "core/live/ui/QuoteStatusWindow.h"
#include "core/services/AlertListService.h"
#include "core/services/ScriptedPrompt.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "core/tests/SavedGlobals.h"
#include "core/text/XmlUtils.h"
#include "core/ui/ScriptedModal.h"
#include "core/ui/VxEvents.h"
#include "objects/LineSet.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/ini/IniFile.h"
#include "platform/quotes/tests/QuoteFixtures.h"
#include "platform/testsupport/EventWait.h"
#include "platform/testsupport/Restore.h"
#include "platform/testsupport/TempDir.h"
#include "tools/LineTools.h"
#include "tools/lists/ui/EditListBaseForm.h"

namespace vx {

using namespace vx;
using namespace wintest;

namespace {

struct FakeLauncher : IProgramLauncher {
  std::vector<std::string>* Started;
  std::vector<std::string>* Opened;
  FakeLauncher(std::vector<std::string>& started, std::vector<std::string>& opened)
      : Started(&started), Opened(&opened) {}
  int StartDetached(const std::string& program, const std::vector<std::string>& args) override {
    std::string line = program.substr(program.rfind('/') + 1);
    for (const auto& a : args) line += " " + a;
    Started->push_back(line);
    return 33;
  }
  bool OpenUrl(const std::string& url) override {
    Opened->push_back(url);
    return true;
  }
  bool OpenLocalFile(const std::string& path, const std::string& fragment) override {
    Opened->push_back(path + (fragment.empty() ? "" : "#" + fragment));
    return true;
  }
};

const char* const kTutorials =
    "<?xml version=\"1.0\"?>\n"
    "<Tutorials>\n"
    "  <Getting_Started URL=\"start.htm\"/>\n"
    "  <Drawing_Tools>\n"
    "    <Trend_Lines url=\"tools/trend.htm#first\"/>\n"
    "  </Drawing_Tools>\n"
    "</Tutorials>\n";

// Runs events until Done (false only past the event ceiling).
bool Pump(const std::function<bool()>& done) {
  return WaitUntil(done, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
}

// A quote collector on a thread of its own (the main window waits for its answers): it records
// each message line and answers 1 to the file registration, 0 to the rest.
class FakeCollector {
 public:
  explicit FakeCollector(const std::string& path) : path_(path) {
    ::unlink(path_.c_str());
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path_.c_str());
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 4) != 0)
      throw std::runtime_error("no collector socket");
    thread_ = std::thread([this] { Run(); });
  }
  ~FakeCollector() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  void Run() {
    while (!stop_) {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string line;
      char ch;
      while (::read(c, &ch, 1) == 1 && ch != '\n') line += ch;
      if (!line.empty()) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          lines_.push_back(line);
        }
        const char* answer = line.rfind("QCOLLECTOR_REGISTER_FOR_FILE", 0) == 0 ? "1\n" : "0\n";
        ::write(c, answer, 2);
      }
      ::close(c);
    }
  }
  std::string path_;
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

struct LiveShell : ::testing::Test {
  TSavedGlobals saved;
  ChartRoot root;
  TScriptedPrompt prompt;
  std::unique_ptr<quotetest::TQuoteServerProcess> server;
  std::unique_ptr<TQuoteStatusWindow> quoteStatus;
  TServices services;
  std::unique_ptr<TVexorMainForm> main;
  std::vector<std::string> started, opened;

  void SetUp() override {
    SetMarketHoursLines({"=  {[09:30,16:00,1]}", ":CME:ES*,NYB:CT"});
    HolidayList().SetLines({});
    root.root.Write("Tutorials/Tutorials.xml", kTutorials);
    server = std::make_unique<quotetest::TQuoteServerProcess>(
        quotetest::WriteEsDataFile(root.data));
    const std::string address = server->Address();
    quoteStatus = std::make_unique<TQuoteStatusWindow>(
        [address] { return vx::quotes::CreateSocketQuoteClient(address); });
    services.QuoteStatus = quoteStatus.get();
    StartMain();
  }
  void StartMain() {
    main = std::make_unique<TVexorMainForm>(services);
    main->Setups().SetLauncher(std::make_unique<FakeLauncher>(started, opened));
    main->show();
    ASSERT_TRUE(Pump([&] { return main->StartupDone(); }));
  }
  void TearDown() override {
    main.reset();
    quoteStatus.reset();
    CurrentLineTool().reset();
    ResetMarketHoursLines();
  }
  TScreenManager& Sm() { return main->ScreenManager(); }
  TLiveDataPanel& Panel() { return *main->LiveDataPanel; }
  int Windows() const { return static_cast<int>(main->MdiArea->subWindowList().size()); }
  std::string Ini(const char* section, const char* key) const {
    return IniFile(GetVXIniPath()).ReadString(section, key, "");
  }
  std::vector<std::string> Items(const QComboBox* c) const {
    std::vector<std::string> items;
    for (int i = 0; i < c->count(); ++i) items.push_back(c->itemText(i).toStdString());
    return items;
  }
  TConnectionStatusForm* StatusForm() const { return quoteStatus->Form(); }
  TRecordingAlertList& Alerts() {
    return *static_cast<TRecordingAlertList*>(main->AlertListOf());
  }
  // ES in the quote list, and a live chart of its last 100 five-minute bars.
  TChartChildWindow* OpenLiveESChart() {
    root.root.Write("alerts/quotes.vx",
                    "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><quotes>"
                    "<quote symbol=\"ES\"/></quotes></VX4>\n");
    Panel().SetSymbolText("ES");
    Panel().IntervalComboBox->lineEdit()->setText("5");
    Panel().BarsToGetEdit->setText("100");
    Panel().NewLiveChartButton->click();
    return main->ActiveChartWindow();
  }
};

}  // namespace

TEST_F(LiveShell, StartConnectsAndThePanelOpensLiveCharts) {
  EXPECT_TRUE(main->QuoteConnection());
  // The status button shows the connection from the start, not from its next change.
  EXPECT_EQ(Panel().statusButton->toolTip().toStdString(),
            StatusButtonHint(StatusForm()->StatusText().toStdString()));
  EXPECT_TRUE(prompt.Messages.empty());
  ASSERT_NE(main->QuoteRecords(), nullptr);
  EXPECT_EQ(main->QuoteRecords()->Service, &StatusForm()->Client());

  // The panel ends the top bar: its width is the window's less its left edge less 4.
  const int left = Panel().mapTo(main.get(), QPoint(0, 0)).x();
  EXPECT_EQ(Panel().width(), LiveDataPanelWidth(main->width(), left));
  main->resize(main->width() + 120, main->height());
  QApplication::processEvents();
  EXPECT_EQ(Panel().width(), LiveDataPanelWidth(main->width(), Panel().mapTo(main.get(), QPoint(0, 0)).x()));

  // Typing: the symbol in upper case, the interval in digits only.
  QLineEdit* symbol = Panel().SymbolComboBox->lineEdit();
  QLineEdit* interval = Panel().IntervalComboBox->lineEdit();
  EXPECT_EQ(Panel().IntervalText(), "15");  // [intervals] last, by default
  EXPECT_FALSE(main->Action(TCmd::LiveChart)->isEnabled()) << "no symbol yet";
  EXPECT_FALSE(Panel().NewLiveChartButton->isEnabled());
  symbol->setFocus();
  QTest::keyClicks(symbol, "a");
  EXPECT_EQ(symbol->text(), "A");
  symbol->clear();
  QTest::keyClicks(symbol, "es");
  EXPECT_EQ(symbol->text(), "ES");
  interval->clear();
  QTest::keyClicks(interval, "5x");
  EXPECT_EQ(interval->text(), "5");
  EXPECT_TRUE(Panel().NewLiveChartButton->isEnabled());
  Panel().BarsToGetEdit->setText("120");
  Panel().AllSessionsCheckBox->setChecked(true);

  // The live chart: from the server, named by its interval.
  Panel().NewLiveChartButton->click();
  ASSERT_EQ(Windows(), 1);
  TChartChildWindow* chart = main->ActiveChartWindow();
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->IsLiveChart());
  EXPECT_EQ(chart->ChartOf()->GetName(), "ES-5 min");
  EXPECT_EQ(chart->RealBarCount(), 120);
  // The live label shows the count whole before "+ 50".
  EXPECT_EQ(chart->BarCountLabel->text(), "120 bars");
  EXPECT_GE(chart->BarCountLabel->width(),
            chart->BarCountLabel->fontMetrics().horizontalAdvance("120 bars"));
  EXPECT_LE(chart->BarCountLabel->mapTo(chart, QPoint(chart->BarCountLabel->width(), 0)).x(),
            chart->AddBarsButton->mapTo(chart, QPoint(0, 0)).x());
  EXPECT_EQ(Ini("Livedata", "BarCount"), "120");
  EXPECT_EQ(Ini("intervals", "last"), "5");
  // The recent lists reach the boxes.
  EXPECT_EQ(Items(Panel().SymbolComboBox), std::vector<std::string>{"ES"});
  EXPECT_EQ(Panel().IntervalComboBox->findText("5"), 1);
  EXPECT_TRUE(prompt.Messages.empty());

  // A tick of the server changes the last bar only.
  const float before = chart->ChartOf()->GetBar(119).Close;
  ASSERT_EQ(server->Control({"tick", "ES,5", "5071.25", "3"}), "CTLOK ok");
  ASSERT_TRUE(Pump([&] { return chart->ChartOf()->GetBar(120).Close == 5071.25f; }));
  EXPECT_EQ(chart->RealBarCount(), 120);
  EXPECT_EQ(chart->ChartOf()->GetBar(119).Close, before);

  // Training cannot cut a live chart (its reload renews the last bars only): the command is off
  // and the window refuses it, so the training mark never shows over every bar.
  main->UpdateCommandStates();
  EXPECT_FALSE(main->Action(TCmd::TrainingMode)->isEnabled());
  EXPECT_FALSE(main->CommandStates().TrainingButtons);
  chart->SetTrainingMode(true);
  EXPECT_FALSE(chart->IsTraining());
  EXPECT_EQ(chart->RealBarCount(), 120);

  // "Daily" gives the daily chart; an unknown symbol, the message and no window.
  Panel().IntervalComboBox->setCurrentIndex(Panel().IntervalComboBox->findText("Daily"));
  Panel().NewLiveChartButton->click();
  ASSERT_EQ(Windows(), 2);
  EXPECT_EQ(main->ActiveChartWindow()->ChartOf()->GetName(), "ES-D");
  Panel().SetSymbolText("NQ");
  Panel().NewLiveChartButton->click();
  EXPECT_EQ(Windows(), 2);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text.substr(0, 24), "Cannot access data file.");
}

// Opening a live chart puts its symbol and interval at the front of their recent lists, which
// keep the keys they did not read: those past the count move up as the list grows over them.
TEST_F(LiveShell, ALiveChartKeepsTheKeysTheRecentListsDidNotRead) {
  {
    IniFile ini(GetVXIniPath());
    ini.EraseSection("Symbols");
    ini.EraseSection("Intervals");
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"0", "NQ"}, {"1", "CL"}, {"last item", "1"}, {"2", "ZQ3"}, {"3", "ZQ4"}})
      ini.WriteString("Symbols", key, value);
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"0", "60"}, {"last item", "0"}, {"1", "240"}})
      ini.WriteString("Intervals", key, value);
    ini.UpdateFile();
  }
  TChartChildWindow* chart = OpenLiveESChart();
  ASSERT_NE(chart, nullptr);
  ASSERT_TRUE(chart->IsLiveChart());
  using Keys = std::vector<std::pair<std::string, std::string>>;
  // The section's keys as they stand, but the last interval the panel keeps beside the list.
  auto keys = [](const char* section) {
    Keys keys = IniFile(GetVXIniPath()).ReadSectionValues(section);
    std::erase_if(keys, [](const auto& k) { return k.first == "last"; });
    return keys;
  };
  EXPECT_EQ(keys("Symbols"), (Keys{{"0", "ES"},
                                   {"1", "NQ"},
                                   {"last item", "2"},
                                   {"2", "CL"},
                                   {"3", "ZQ3"},
                                   {"4", "ZQ4"}}));
  EXPECT_EQ(keys("Intervals"), (Keys{{"0", "5"}, {"last item", "1"}, {"1", "60"}, {"2", "240"}}));
  EXPECT_EQ(Items(Panel().SymbolComboBox), (std::vector<std::string>{"ES", "NQ", "CL"}));
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(LiveShell, StatusButtonFollowsTheConnection) {
  QToolButton* status = Panel().statusButton;
  EXPECT_EQ(status->text(), QString(QChar(0x2022)));
  ASSERT_EQ(server->Control({"status", "4", "failed"}), "CTLOK status 4");
  ASSERT_TRUE(Pump([&] { return status->toolTip().contains("failed"); }));
  EXPECT_EQ(status->toolTip().toStdString(),
            "Connection status: Connection failed\n\rClick for status window");
  EXPECT_TRUE(status->styleSheet().contains("#ff0000"));
  ASSERT_EQ(server->Control({"status", "14", "bye"}), "CTLOK status 14");
  ASSERT_TRUE(Pump([&] { return status->toolTip().contains("User"); }));
  EXPECT_EQ(status->toolTip().toStdString(),
            "Connection status: User disconected\n\rClick for status window");
  ASSERT_EQ(server->Control({"status", "3", "back"}), "CTLOK status 3");
  ASSERT_TRUE(Pump([&] { return status->toolTip().contains("Connected"); }));
  EXPECT_TRUE(status->styleSheet().contains("#00ff00"));

  // A click shows the status window.
  status->click();
  EXPECT_TRUE(StatusForm()->isVisible());
  EXPECT_TRUE(prompt.Messages.empty());
}

// The server stopped and started again: the status says so, and once connected again (the
// status window's "Connect") the open live chart and the quote list follow the new server.
TEST_F(LiveShell, LiveChartAndQuoteListFollowARestartedServer) {
  TChartChildWindow* chart = OpenLiveESChart();
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(chart->RealBarCount(), 100);
  Panel().QuoteGridMenuButton->click();
  ASSERT_EQ(Windows(), 2);
  QTableWidget* grid = nullptr;
  for (QMdiSubWindow* w : main->MdiArea->subWindowList())
    if (auto* list = qobject_cast<TQuoteListForm*>(w->widget())) grid = list->QuoteGrid;
  ASSERT_NE(grid, nullptr);
  auto last = [grid] { return grid->item(0, 2) ? grid->item(0, 2)->text().toStdString() : ""; };

  QToolButton* status = Panel().statusButton;
  const int port = server->Port();
  server.reset();
  ASSERT_TRUE(Pump([&] { return status->toolTip().contains("Disconnected"); }))
      << status->toolTip().toStdString();
  EXPECT_TRUE(status->styleSheet().contains("#ff0000"));
  server = std::make_unique<quotetest::TQuoteServerProcess>(
      quotetest::WriteEsDataFile(root.data), port);
  StatusForm()->ConnectButton->click();
  ASSERT_TRUE(Pump([&] { return status->toolTip().contains("Connected"); }))
      << status->toolTip().toStdString();

  ASSERT_EQ(server->Control({"tick", "ES,5", "5071.25", "3"}), "CTLOK ok");
  EXPECT_TRUE(Pump([&] { return chart->ChartOf()->GetBar(100).Close == 5071.25f; }))
      << chart->ChartOf()->GetBar(100).Close;
  ASSERT_EQ(server->Control({"bar", "ES,5", "20240315", "1555", "5071", "5072", "5070", "5071.5",
                             "9"}),
            "CTLOK ok");
  EXPECT_TRUE(Pump([&] { return chart->RealBarCount() == 101; })) << chart->RealBarCount();
  EXPECT_EQ(chart->ChartOf()->GetBar(101).Close, 5071.5f);
  ASSERT_EQ(server->Control({"quote", "ES", "last=5013.75"}), "CTLOK ok");
  EXPECT_TRUE(Pump([&] { return last() == "5013.75"; })) << last();
  EXPECT_TRUE(prompt.Messages.empty());
}

// The server stopped and started again with a bar it made meanwhile: without a click the
// connection comes back (the status window saying meanwhile that it tries again, its fields in
// agreement), and the live chart and the quote list go on with what they missed.
TEST_F(LiveShell, ARestartedServerIsFoundAgainByItself) {
  TChartChildWindow* chart = OpenLiveESChart();
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(chart->RealBarCount(), 100);
  const double firstDate = chart->ChartOf()->GetBar(1).Date;
  Panel().QuoteGridMenuButton->click();
  QTableWidget* grid = nullptr;
  for (QMdiSubWindow* w : main->MdiArea->subWindowList())
    if (auto* list = qobject_cast<TQuoteListForm*>(w->widget())) grid = list->QuoteGrid;
  ASSERT_NE(grid, nullptr);
  auto last = [grid] { return grid->item(0, 2) ? grid->item(0, 2)->text().toStdString() : ""; };
  // Waits on the event itself; the ceiling is reached only when it never comes.
  auto waitFor = [](const std::function<bool()>& done) { return QTest::qWaitFor(done, 30000); };

  TConnectionStatusForm* form = StatusForm();
  form->Status().RetrySeconds = 1;
  QToolButton* status = Panel().statusButton;
  const int port = server->Port();
  server.reset();
  ASSERT_TRUE(waitFor([&] { return status->toolTip().contains("Disconnected"); }));
  EXPECT_EQ(form->StatusText_->text(), "Disconnected");
  EXPECT_EQ(form->StatusMessageText->text(), "Disconnected; trying again every 1 sec.");
  // A try while the server is away fails, and the window says it goes on trying.
  ASSERT_TRUE(waitFor([&] { return form->Status().FailedTries() >= 1; }));
  ASSERT_TRUE(waitFor([&] { return form->StatusText_->text() == "Connection failed"; }));
  EXPECT_TRUE(form->StatusMessageText->text().startsWith("Connection failed; trying again"))
      << form->StatusMessageText->text().toStdString();

  // The bar of 15:55 came while the chart was cut off.
  const std::string data = quotetest::WriteEsDataFile(root.data);
  std::ofstream(root.data + "/ES5.txt", std::ios::app) << "20240315,1555,5071,5072,5070,5071.5,9\n";
  server = std::make_unique<quotetest::TQuoteServerProcess>(data, port);
  ASSERT_TRUE(waitFor([&] { return status->toolTip().contains("Connected"); }))
      << status->toolTip().toStdString();
  EXPECT_TRUE(status->styleSheet().contains("#00ff00"));
  ASSERT_TRUE(waitFor([&] { return chart->RealBarCount() == 101; })) << chart->RealBarCount();
  EXPECT_EQ(chart->ChartOf()->GetBar(101).Close, 5071.5f);
  EXPECT_EQ(chart->ChartOf()->GetBar(1).Date, firstDate) << "the bars it had are kept";
  EXPECT_EQ(form->StatusText_->text(), "Connected");
  EXPECT_EQ(form->StatusMessageText->text(), "Connected");
  EXPECT_FALSE(form->Status().Retrying());

  ASSERT_EQ(server->Control({"quote", "ES", "last=5013.75"}), "CTLOK ok");
  EXPECT_TRUE(waitFor([&] { return last() == "5013.75"; })) << last();
  ASSERT_EQ(server->Control({"tick", "ES,5", "5072.25", "3"}), "CTLOK ok");
  EXPECT_TRUE(waitFor([&] { return chart->ChartOf()->GetBar(101).Close == 5072.25f; }));
  EXPECT_TRUE(prompt.Messages.empty());
}

// A quote list opened while the server is away fills once the server is back, as one opened with
// the server does: the symbols of its file, a symbol typed over a row's and one typed into a new
// row meanwhile; a symbol the server does not know stays blank. The quotes then follow the
// server.
TEST_F(LiveShell, AQuoteListOpenedWhileTheServerIsAwayFillsWhenItComesBack) {
  root.root.Write("alerts/quotes.vx",
                  "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><quotes>"
                  "<quote symbol=\"ES\"/><quote symbol=\"NQ\"/><quote symbol=\"CENTS\"/>"
                  "</quotes></VX4>\n");
  QToolButton* status = Panel().statusButton;
  const int port = server->Port();
  server.reset();
  ASSERT_TRUE(Pump([&] { return status->toolTip().contains("Disconnected"); }))
      << status->toolTip().toStdString();

  QTest::keyClick(main->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
  ASSERT_EQ(Windows(), 1);
  auto* list = qobject_cast<TQuoteListForm*>(main->MdiArea->subWindowList()[0]->widget());
  ASSERT_NE(list, nullptr);
  list->Model.SetSymbolAtRow(2, "SLOW");  // over NQ
  list->Model.SetSymbolAtRow(4, "NQ");    // a new row
  // Row n of the list's grid (the header is row 0).
  auto rows = [](TQuoteListForm* l) {
    std::vector<std::vector<std::string>> cells;
    for (int row = 0; row < 5; ++row) {
      cells.emplace_back();
      for (int column = 0; column < 6; ++column) {
        const QTableWidgetItem* item = row == 0 ? l->QuoteGrid->horizontalHeaderItem(column)
                                                : l->QuoteGrid->item(row - 1, column);
        cells.back().push_back(item ? item->text().toStdString() : std::string());
      }
    }
    return cells;
  };
  auto last = [&](int row) { return rows(list)[std::size_t(row)][2]; };
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(last(row), "") << row;
  TQuoteRecordList& records = *main->QuoteRecords();
  ASSERT_EQ(records.Count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(records.Get(i)->Subscribed) << i;

  server =
      std::make_unique<quotetest::TQuoteServerProcess>(quotetest::WriteEsDataFile(root.data), port);
  StatusForm()->ConnectButton->click();
  ASSERT_TRUE(Pump([&] { return status->toolTip().contains("Connected"); }))
      << status->toolTip().toStdString();
  ASSERT_TRUE(Pump([&] { return last(1) != "" && last(2) != "" && last(3) != ""; }))
      << last(1) << " | " << last(2) << " | " << last(3);
  EXPECT_EQ(rows(list)[1][0], "ES");
  EXPECT_EQ(rows(list)[2][0], "SLOW");
  EXPECT_EQ(rows(list)[4][0], "NQ");
  EXPECT_EQ(last(4), "") << "no such symbol";
  ASSERT_EQ(server->Control({"quote", "ES", "last=5013.75"}), "CTLOK ok");
  EXPECT_TRUE(Pump([&] { return last(1) == "5013.75"; })) << last(1);
  const auto filled = rows(list);

  // The same list opened with the server shows the same.
  Panel().QuoteGridMenuButton->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(Windows(), 0);
  Panel().QuoteGridMenuButton->click();
  ASSERT_EQ(Windows(), 1);
  list = qobject_cast<TQuoteListForm*>(main->MdiArea->subWindowList()[0]->widget());
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(Pump([&] { return rows(list) == filled; }));
  EXPECT_EQ(rows(list), filled);
  EXPECT_TRUE(prompt.Messages.empty());
}

// A workspace holding a live chart, saved while the quote server ran, opens at a start without
// the server: the message says which server is missing and that the window is kept, and
// Save Workspace writes the window back as it was read. The next start with the server running
// opens it whole: its title, its trend line, its symbol and interval.
TEST_F(LiveShell, ALiveChartThatCannotOpenAtStartIsKeptForTheNextStart) {
  TChartChildWindow* chart = OpenLiveESChart();
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(chart->RealBarCount(), 100);
  prompt.Typed.push_back(std::string("LiveES"));
  QTest::mouseClick(main->ChartsTabControl, Qt::RightButton, {},
                    main->ChartsTabControl->tabRect(0).center());
  ASSERT_EQ(chart->UserTitle, "LiveES");
  // One trend line, from a low to a high, drawn with the dock's tool.
  TVxChartBox* pane = chart->ChartBox;
  main->ToolButtons().Dock()->Button(TToolButton::TrendLine)->click();
  const auto low = pane->Chart->Bar(60), high = pane->Chart->Bar(90);
  for (const auto& [bar, price] : {std::pair{60, low.Low}, std::pair{90, high.High}}) {
    const QPoint at(pane->ColumnOfBar(bar), pane->View.PriceToRow(price));
    Move(pane, at);
    Click(pane, at);
  }
  main->ToolButtons().Dock()->Button(TToolButton::Arrow)->click();
  ASSERT_EQ(pane->RootSet().Count(), 1);
  const TChartPoint from = pane->RootSet().GetItem(0)->Point1;
  const TChartPoint to = pane->RootSet().GetItem(0)->Point2;
  EXPECT_EQ(from.Date, low.Date);
  EXPECT_EQ(to.Date, high.Date);
  const std::string file = GetGroupsFolder() + "/Live/ES.vxw";
  std::filesystem::create_directories(GetGroupsFolder() + "/Live");
  Sm().SaveWorkspace(file);
  {
    IniFile ini(GetVXIniPath());
    ini.WriteString("Open", "OpenLast", "1");
    ini.UpdateFile();
  }
  auto chartElement = [&file] {
    pugi::xml_document doc;
    EXPECT_TRUE(LoadXmlFile(doc, file));
    std::ostringstream out;
    doc.document_element().child("Workspace").child("chart").print(out, "", pugi::format_raw);
    return out.str();
  };
  const std::string saved = chartElement();
  ASSERT_NE(saved.find("LiveES"), std::string::npos);

  // The program ends and the server stops; the program starts again without it, as a new
  // program whose quote service has not been connected yet.
  const int port = server->Port();
  const std::string address = "127.0.0.1:" + std::to_string(port);
  auto startProgram = [&] {
    main.reset();
    quoteStatus = std::make_unique<TQuoteStatusWindow>(
        [address] { return vx::quotes::CreateSocketQuoteClient(address); });
    services.QuoteStatus = quoteStatus.get();
    prompt.Messages.clear();
    StartMain();
  };
  server.reset();
  startProgram();
  EXPECT_FALSE(main->QuoteConnection());
  EXPECT_EQ(Windows(), 0);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "Unable to open chart: ES-5 min: no quote server is connected at " + address +
                " (Connection failed)\r\nThe window \"LiveES\" is kept in the workspace as it "
                "stands and written back when the workspace is saved.");
  // Workspaces > Save Workspace: the window as it was read, its title and drawing with it.
  prompt.Messages.clear();
  main->Action(TCmd::SaveWorkspace)->trigger();
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(chartElement(), saved);

  // The next start, with the server running again, opens it whole.
  server =
      std::make_unique<quotetest::TQuoteServerProcess>(quotetest::WriteEsDataFile(root.data), port);
  startProgram();
  ASSERT_TRUE(main->QuoteConnection());
  EXPECT_TRUE(prompt.Messages.empty());
  ASSERT_EQ(Windows(), 1);
  chart = main->ActiveChartWindow();
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->IsLiveChart());
  EXPECT_EQ(chart->UserTitle, "LiveES");
  EXPECT_EQ(main->ChartsTabControl->tabText(0), "LiveES");
  EXPECT_EQ(chart->ChartOf()->GetName(), "ES-5 min");
  EXPECT_EQ(chart->ChartBox->LiveSymbol, "ES");
  EXPECT_EQ(chart->ChartBox->LiveInterval, "5");
  ASSERT_EQ(chart->ChartBox->RootSet().Count(), 1);
  EXPECT_EQ(chart->ChartBox->RootSet().GetItem(0)->Point1.Date, from.Date);
  EXPECT_EQ(chart->ChartBox->RootSet().GetItem(0)->Point1.Price, from.Price);
  EXPECT_EQ(chart->ChartBox->RootSet().GetItem(0)->Point2.Date, to.Date);
  EXPECT_EQ(chart->ChartBox->RootSet().GetItem(0)->Point2.Price, to.Price);
}

TEST_F(LiveShell, QuoteListIsFedByTheServerAndKeptInTheWorkspace) {
  root.root.Write("alerts/quotes.vx",
                  "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><quotes>"
                  "<quote symbol=\"ES\"/><quote symbol=\"CENTS\"/></quotes></VX4>\n");
  ASSERT_EQ(server->Control({"quote", "ES", "last=5012.5", "net=12.5", "open=5000"}), "CTLOK ok");
  // Ctrl+Q toggles it, as the panel's button does.
  QTest::keyClick(main->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
  ASSERT_EQ(Windows(), 1);
  auto* list = qobject_cast<TQuoteListForm*>(main->MdiArea->subWindowList()[0]->widget());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(main->ActiveChartBox(), nullptr);
  QTableWidget* grid = list->QuoteGrid;
  // Row n of the list (the header is row 0).
  auto cell = [grid](int row, int column) {
    const QTableWidgetItem* item =
        row == 0 ? grid->horizontalHeaderItem(column) : grid->item(row - 1, column);
    return item ? item->text().toStdString() : std::string();
  };
  EXPECT_EQ(cell(0, 0), "Symbol");
  EXPECT_EQ(cell(0, 2), "Last");
  EXPECT_EQ(cell(1, 0), "ES");
  EXPECT_EQ(cell(2, 0), "CENTS");
  ASSERT_TRUE(Pump([&] { return cell(1, 2) == "5012.50"; })) << cell(1, 2);
  EXPECT_EQ(cell(1, 1), "12.50");
  ASSERT_EQ(main->QuoteRecords()->Count(), 2);
  EXPECT_TRUE(main->QuoteRecords()->Get(0)->Subscribed);
  // The quotes follow the server.
  ASSERT_EQ(server->Control({"quote", "ES", "last=5013.75"}), "CTLOK ok");
  ASSERT_TRUE(Pump([&] { return cell(1, 2) == "5013.75"; })) << cell(1, 2);

  // Saved with the workspace, it comes back with its records.
  const std::string file = GetGroupsFolder() + "/Quotes.vxw";
  Sm().SaveWorkspace(file);
  prompt.Answers.push_back(mrNo);
  ASSERT_TRUE(Sm().CloseWorkspace());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(main->QuoteRecords()->Count(), 0) << "emptied when the window closes";
  Sm().OpenWorkspace(file, true);
  ASSERT_EQ(Windows(), 1);
  list = qobject_cast<TQuoteListForm*>(main->MdiArea->subWindowList()[0]->widget());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(main->QuoteRecords()->Count(), 2);
  ASSERT_TRUE(Pump([&] { return list->QuoteGrid->item(0, 2) &&
                                list->QuoteGrid->item(0, 2)->text() == "5013.75"; }));
  // The panel's button closes it again.
  Panel().QuoteGridMenuButton->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Windows(), 0);
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(LiveShell, SymbolHistorySortedAndEdited) {
  WriteIniList("Symbols", {"NQ", "es", "CL"}, false);
  main->ReloadSymbolHistory();
  EXPECT_EQ(Items(Panel().SymbolComboBox), (std::vector<std::string>{"NQ", "es", "CL"}));
  EXPECT_FALSE(main->Action(TCmd::Sorted)->isChecked());
  // Both items are on the symbol box's menu.
  const QList<QAction*> items = Panel().ManageSymbolsPopupMenu->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text(), "Sorted");
  EXPECT_EQ(items[1]->text(), "Edit Symbol History");

  items[0]->trigger();
  EXPECT_EQ(Items(Panel().SymbolComboBox), (std::vector<std::string>{"CL", "es", "NQ"}));
  EXPECT_TRUE(main->Action(TCmd::Sorted)->isChecked());
  std::vector<std::string> stored;
  bool sorted = false;
  ReadIniList("Symbols", stored, sorted);
  EXPECT_EQ(stored, (std::vector<std::string>{"CL", "es", "NQ"}));
  EXPECT_TRUE(sorted);

  // "Edit Symbol History": the edit list, then the boxes again.
  TScriptedModal modal;
  modal.Steps.push_back([](QDialog& d) {
    auto& form = dynamic_cast<TEditListBaseForm&>(d);
    form.ListBox1->setCurrentRow(1);
    form.DeleteButton->click();
    form.OKButton->click();
  });
  main->Action(TCmd::EditSymbolHistory)->trigger();
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TEditListBaseForm"});
  EXPECT_EQ(Items(Panel().SymbolComboBox), (std::vector<std::string>{"CL", "NQ"}));

  // A symbol another program added since the box was filled stays when "Sorted" is switched.
  AddRecentListItem("Symbols", "IBM");
  items[0]->trigger();
  ReadIniList("Symbols", stored, sorted);
  EXPECT_EQ(stored, (std::vector<std::string>{"IBM", "CL", "NQ"}));
  EXPECT_FALSE(sorted);
  EXPECT_EQ(Items(Panel().SymbolComboBox), (std::vector<std::string>{"IBM", "CL", "NQ"}));
}

TEST_F(LiveShell, AlertListButtonCaptionFlashAndCommand) {
  QToolButton* button = main->AlistListButton;
  EXPECT_EQ(button->text(), "A");
  EXPECT_EQ(main->Action(TCmd::AlertList)->text().section('\t', 0, 0), "A");
  Alerts().Disconnected = true;
  main->UpdateActions();
  EXPECT_EQ(button->text(), "A?");
  EXPECT_EQ(main->Action(TCmd::AlertList)->text().section('\t', 0, 0), "A?");

  // An alert fired: red, and the "!" form until the next update.
  Sm().FlashAlertButton();
  EXPECT_EQ(button->text(), "A?!");
  EXPECT_TRUE(button->styleSheet().contains("#ff0000"));
  // The command: black again, the alert window opened; Ctrl+A closes it.
  button->click();
  EXPECT_TRUE(button->styleSheet().contains("#000000"));
  EXPECT_EQ(button->text(), "A?");
  ASSERT_EQ(Windows(), 1);
  EXPECT_NE(qobject_cast<TAlertGridForm*>(main->MdiArea->subWindowList()[0]->widget()), nullptr);
  QTest::keyClick(main->windowHandle(), Qt::Key_A, Qt::ControlModifier);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Windows(), 0);
}

// Keys typed into a text field are the field's where it edits with them: Ctrl+A in the live-data
// panel's interval field selects its text and opens no alert window; outside a field it does.
TEST_F(LiveShell, CtrlAInATextFieldSelectsItsText) {
  main->activateWindow();
  QApplication::setActiveWindow(main.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), kEventCeilingMs));
  QLineEdit* interval = Panel().IntervalComboBox->lineEdit();
  interval->setText("15");
  Panel().IntervalComboBox->setFocus();  // the box passes its keys to its line edit
  interval->deselect();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), Panel().IntervalComboBox);
  QTest::keyClick(main->windowHandle(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Windows(), 0);
  EXPECT_EQ(interval->selectedText(), "15");
  QTest::keyClick(main->windowHandle(), Qt::Key_Q, Qt::ControlModifier);  // not an editing key
  EXPECT_EQ(Windows(), 1);
  main->MdiArea->setFocus();
  QTest::keyClick(main->windowHandle(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Windows(), 2);
}

// The quote list and the alert list open whole inside a small window area: title bar and
// borders show, the window shrunk to the area where it is larger.
TEST_F(LiveShell, NewListWindowsOpenInsideTheirArea) {
  main->resize(560, 440);
  QApplication::processEvents();
  const QRect room = main->MdiArea->viewport()->rect();
  ASSERT_LT(room.width(), 520) << "smaller than a new quote list";
  for (TCmd command : {TCmd::QuoteList, TCmd::AlertList}) {
    main->Action(command)->trigger();
    ASSERT_EQ(Windows(), 1);
    const QRect frame = main->MdiArea->subWindowList()[0]->geometry();
    EXPECT_TRUE(room.contains(frame)) << int(command) << ": " << frame.x() << "," << frame.y()
                                      << " " << frame.width() << "x" << frame.height();
    main->Action(command)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Windows(), 0);
  }
}

TEST_F(LiveShell, FeedBarsGoToTheirChartElseToTheAlertList) {
  ASSERT_NE(main->Live().BarUpdateListener(), nullptr);
  ASSERT_TRUE(main->Live().BarUpdateListener()->Listening());
  // A daily chart whose name holds the key; its last bar is in the year 2001.
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("ES Daily", 300), 0));
  TChartChildWindow* chart = main->ActiveChartWindow();
  const int bars = chart->RealBarCount();

  // Records of this test's own, past those other test programs use.
  const int first = 1000 + ::getpid() % 20;
  const QString bin = QString::fromLocal8Bit(std::getenv("VX_ROOT_DIR")) + "/bin";
  auto send = [&](const QStringList& args) {
    QProcess p;
    p.start(bin + "/vxsharebar", args);
    if (!p.waitForStarted(kEventCeilingMs)) return -1;
    Pump([&] { return p.state() == QProcess::NotRunning; });
    return p.exitCode();
  };
  // The next day of the chart's (a bar dated far after its last one is not taken).
  const QString next = QString::number(ToYyyymmdd(chart->ChartOf()->GetLastRealBar().Date + 3));
  ASSERT_EQ(send({QString::number(first), "es", "daily", "es daily", next, "0000", "5000", "5002",
                  "4999", "5001.5", "1200"}),
            0);
  ASSERT_TRUE(Pump([&] { return chart->RealBarCount() == bars + 1; }));
  EXPECT_EQ(chart->ChartOf()->GetBar(bars + 1).Close, 5001.5f);
  // The chart hands its new last bar to the alert list with its price pane.
  ASSERT_FALSE(Alerts().Checked.empty());
  EXPECT_EQ(Alerts().Checked.back().Pane, chart->ChartBox);

  // Another key: the alert list, with no pane.
  Alerts().Checked.clear();
  ASSERT_EQ(send({"--kind", "3", QString::number(first + 1), "nq", "15", "nq-15", "20240315",
                  "1615", "1", "2", "0.5", "1.5"}),
            0);
  ASSERT_TRUE(Pump([&] { return !Alerts().Checked.empty(); }));
  EXPECT_EQ(Alerts().Checked[0].Symbol, "NQ");
  EXPECT_EQ(Alerts().Checked[0].Interval, "15");
  EXPECT_EQ(Alerts().Checked[0].Pane, nullptr);
  EXPECT_DOUBLE_EQ(Alerts().Checked[0].Bar.Date, EncodeDate(2024, 3, 15) + (16 * 60 + 15) / 1440.0);
  EXPECT_EQ(chart->RealBarCount(), bars + 1);
  EXPECT_TRUE(prompt.Messages.empty());
}

namespace {

// Runs events until Done, or a minute (a ceiling only a fault reaches).
bool PumpUntil(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done() && std::chrono::steady_clock::now() < until)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  return done();
}

// Runs vxsharebar with Args to its end; its exit status.
int RunFeedProgram(const QStringList& args) {
  QProcess p;
  p.start(QString::fromLocal8Bit(std::getenv("VX_ROOT_DIR")) + "/bin/vxsharebar", args);
  if (!p.waitForStarted(30000)) return -1;
  if (!PumpUntil([&] { return p.state() == QProcess::NotRunning; })) return -1;
  return p.exitCode();
}

}  // namespace

// Two days of one week from the feed, as a trader's feed program writes them for the daily charts
// of the S&P 500: the daily chart takes two bars; a chart of its weeks, converted from the daily
// data or read from a file of weeks, takes them as one bar of the week.
TEST_F(LiveShell, FeedDaysGoOnTheirDailyChartAndIntoTheWeekOfAWeeklyChart) {
  // 300 weekdays from Monday 3-Jan-2000, and the same span as weeks dated on their Fridays.
  const int dailyNo = root.AddDaily("S&P 500", 300);
  std::vector<charttest::DayBar> weeks;
  for (int i = 0; i < 60; ++i) {
    const double c = 100 + i;
    weeks.push_back({std::to_string(ToYyyymmdd(EncodeDate(2000, 1, 7) + 7 * i)), "", c - 0.5, c + 1,
                     c - 1, c, 5000});
  }
  const int weeklyNo = root.AddBars("S&P 500 Weekly", weeks);
  ASSERT_TRUE(Sm().OpenChartNumber(dailyNo, 0));
  TChartChildWindow* daily = main->ActiveChartWindow();
  // "Daily to weekly", as the open-chart dialog asks for it.
  auto* converted = new TChartChildWindow(main.get());
  converted->SetScreenManager(&Sm());
  converted->AddToArea(*main->MdiArea);
  ASSERT_TRUE(converted->OpenChart(Daily(dailyNo, 'W')));
  Sm().AddWindowTab(*converted);
  ASSERT_TRUE(Sm().OpenChartNumber(weeklyNo, 0));
  TChartChildWindow* weekly = main->ActiveChartWindow();
  ASSERT_EQ(daily->ChartOf()->GetIntervalCaption(), "D");
  ASSERT_EQ(converted->ChartOf()->GetIntervalCaption(), "W");
  ASSERT_EQ(weekly->ChartOf()->GetIntervalCaption(), "W");
  const double friday = daily->ChartOf()->GetLastRealBar().Date;
  ASSERT_EQ(DayOfWeek(friday), 6);
  for (TChartChildWindow* w : {converted, weekly})
    ASSERT_EQ(w->ChartOf()->GetLastRealBar().Date, friday) << w->ChartOf()->GetName();
  const int days = daily->RealBarCount(), convertedWeeks = converted->RealBarCount(),
            fileWeeks = weekly->RealBarCount();

  const QString record = QString::number(1000 + ::getpid() % 20);
  auto send = [&](double date, const QStringList& prices) {
    return RunFeedProgram(
        QStringList{record, "S&P 500", "D", "S&P 500", QString::number(ToYyyymmdd(date)), "0000"} +
        prices + QStringList{"1000000"});
  };
  ASSERT_EQ(send(friday + 3, {"2850", "2950", "2840", "2920"}), 0);
  ASSERT_TRUE(PumpUntil([&] { return daily->RealBarCount() == days + 1; }));
  ASSERT_EQ(send(friday + 4, {"2900", "2930", "2800", "2810"}), 0);
  ASSERT_TRUE(PumpUntil([&] { return daily->RealBarCount() == days + 2; }));

  auto ohlcv = [](const TBar& b) {
    return std::vector<double>{b.Open, b.High, b.Low, b.Close, b.Volume};
  };
  const TChart& d = *daily->ChartOf();
  EXPECT_EQ(ohlcv(d.GetBar(days + 1)), (std::vector<double>{2850, 2950, 2840, 2920, 1000000}));
  EXPECT_EQ(ohlcv(d.GetBar(days + 2)), (std::vector<double>{2900, 2930, 2800, 2810, 1000000}));
  EXPECT_EQ(converted->RealBarCount(), convertedWeeks + 1);
  EXPECT_EQ(weekly->RealBarCount(), fileWeeks + 1);
  for (TChartChildWindow* w : {converted, weekly}) {
    const TBar& week = w->ChartOf()->GetLastRealBar();
    EXPECT_EQ(ohlcv(week), (std::vector<double>{2850, 2950, 2800, 2810, 2000000}))
        << w->ChartOf()->GetName();
    EXPECT_EQ(week.Date, friday + 4) << w->ChartOf()->GetName();
  }
  EXPECT_TRUE(prompt.Messages.empty());
}

// Feed bars that come while the active chart waits (the cross-hair on, a drawing tool in use) are
// kept, in order, and go on the chart when its updates resume, after its data file is read again:
// the chart ends as a chart of the same file fed with updates allowed, and each bar reaches the
// alerts once. A chart of the weeks, not active, takes them at once.
TEST_F(LiveShell, FeedBarsThatComeWhileTheChartWaitsGoOnWhenItsUpdatesResume) {
  struct Wait {
    const char* Name;
    std::function<void(TChartChildWindow&)> Start, End;
  };
  const std::vector<Wait> waits = {
      {"S&P 500", [](TChartChildWindow& w) { w.ToggleCrosshair(); },
       [](TChartChildWindow& w) { w.ToggleCrosshair(); }},
      {"DOW",
       [](TChartChildWindow& w) { CurrentLineTool() = std::make_unique<TTrendTool>(w.ToolPane()); },
       [](TChartChildWindow&) { CurrentLineTool().reset(); }},
  };
  const QString record = QString::number(1000 + ::getpid() % 20);
  auto ohlcv = [](const TBar& b) {
    return std::vector<double>{b.Date, b.Open, b.High, b.Low, b.Close, b.Volume};
  };
  for (const Wait& wait : waits) {
    SCOPED_TRACE(wait.Name);
    const std::string file = std::string("feed") + wait.Name[0];
    const int dailyNo = root.AddDaily(wait.Name, 300, file);
    // A second window of the same daily chart, left inactive, is fed with updates allowed.
    ASSERT_TRUE(Sm().OpenChartNumber(dailyNo, 0));
    TChartChildWindow* allowed = main->ActiveChartWindow();
    auto* weekly = new TChartChildWindow(main.get());
    weekly->SetScreenManager(&Sm());
    weekly->AddToArea(*main->MdiArea);
    ASSERT_TRUE(weekly->OpenChart(Daily(dailyNo, 'W')));
    Sm().AddWindowTab(*weekly);
    ASSERT_TRUE(Sm().OpenChartNumber(dailyNo, 0));
    TChartChildWindow* waiting = main->ActiveChartWindow();
    ASSERT_NE(waiting, allowed);
    ASSERT_EQ(main->ActiveChartBox(), waiting->ChartBox);
    const double friday = waiting->ChartOf()->GetLastRealBar().Date;
    const int days = waiting->RealBarCount(), weeks = weekly->RealBarCount();

    wait.Start(*waiting);
    ASSERT_FALSE(waiting->DataFeed().UpdatesAllowed());
    Alerts().Checked.clear();
    auto send = [&](double date, const QStringList& prices) {
      return RunFeedProgram(QStringList{record, wait.Name, "D", wait.Name,
                                        QString::number(ToYyyymmdd(date)), "0000"} +
                            prices + QStringList{"1000000"});
    };
    ASSERT_EQ(send(friday + 3, {"2850", "2950", "2840", "2920"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return allowed->RealBarCount() == days + 1; }));
    ASSERT_EQ(send(friday + 4, {"2900", "2930", "2800", "2810"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return allowed->RealBarCount() == days + 2; }));
    EXPECT_EQ(waiting->RealBarCount(), days) << "the chart waits";
    EXPECT_TRUE(waiting->ReloadPending);
    EXPECT_EQ(weekly->RealBarCount(), weeks + 1);

    wait.End(*waiting);
    ASSERT_TRUE(waiting->DataFeed().UpdatesAllowed());
    waiting->DataFeed().BlockedUpdateTimerTick();
    EXPECT_FALSE(waiting->ReloadPending);
    ASSERT_EQ(waiting->RealBarCount(), days + 2);
    for (int i = days - 1; i <= days + 2; ++i)
      EXPECT_EQ(ohlcv(waiting->ChartOf()->GetBar(i)), ohlcv(allowed->ChartOf()->GetBar(i))) << i;
    EXPECT_EQ(ohlcv(waiting->ChartOf()->GetBar(days + 1)),
              (std::vector<double>{friday + 3, 2850, 2950, 2840, 2920, 1000000}));
    EXPECT_EQ(ohlcv(weekly->ChartOf()->GetLastRealBar()),
              (std::vector<double>{friday + 4, 2850, 2950, 2800, 2810, 2000000}));
    // Each day reaches the alerts once from each daily chart.
    for (TChartChildWindow* w : {waiting, allowed})
      for (double day : {friday + 3, friday + 4})
        EXPECT_EQ(std::count_if(
                      Alerts().Checked.begin(), Alerts().Checked.end(),
                      [&](const auto& c) { return c.Pane == w->ChartBox && c.Bar.Date == day; }),
                  1)
            << (w == waiting ? "waiting " : "allowed ") << day;

    // A bar of the last day the chart already holds changes nothing when it comes again.
    wait.Start(*waiting);
    ASSERT_EQ(send(friday + 4, {"2900", "2930", "2800", "2810"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return waiting->ReloadPending; }));
    wait.End(*waiting);
    waiting->DataFeed().BlockedUpdateTimerTick();
    ASSERT_EQ(waiting->RealBarCount(), days + 2);
    EXPECT_EQ(ohlcv(waiting->ChartOf()->GetLastRealBar()),
              ohlcv(allowed->ChartOf()->GetLastRealBar()));

    // Once the data file holds the Monday and the Tuesday, the file's Monday stands, and the
    // feed's Tuesday sets the close of the file's Tuesday, as any bar of a chart's last day does.
    charttest::WriteTxt(root.data, file, charttest::Weekdays("20000103", 302));
    wait.Start(*waiting);
    ASSERT_EQ(send(friday + 4, {"2900", "2935", "2800", "2815"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return allowed->ChartOf()->GetLastRealBar().Close == 2815; }));
    wait.End(*waiting);
    waiting->DataFeed().BlockedUpdateTimerTick();
    ASSERT_EQ(waiting->RealBarCount(), days + 2);
    const TBar monday = waiting->ChartOf()->GetBar(days + 1);
    EXPECT_EQ(monday.Date, friday + 3);
    EXPECT_EQ(monday.Close, 400) << "the file's bar";
    const std::vector<double> tuesday{friday + 4, 400.5, 2815, 400, 2815, 1301};
    EXPECT_EQ(ohlcv(waiting->ChartOf()->GetBar(days + 2)), tuesday);

    // In training the chart ends at its cut-off, the file read again included; the feed's bar
    // comes back when training ends.
    waiting->ChartBox->IsTraining = true;  // as the command sets it before the cut-off is chosen
    waiting->DataFeed().ApplyTrainingCutoff(days - 10);
    waiting->DataFeed().AutoUpdateFromFile();
    EXPECT_EQ(waiting->RealBarCount(), days - 10);
    waiting->DataFeed().SetTrainingMode(false);
    ASSERT_EQ(waiting->RealBarCount(), days + 2);
    EXPECT_EQ(ohlcv(waiting->ChartOf()->GetLastRealBar()), tuesday);
    waiting->Modified = false;
    EXPECT_TRUE(prompt.Messages.empty());
    for (QMdiSubWindow* s : main->MdiArea->subWindowList()) s->close();
    QApplication::processEvents();
  }
}

namespace {

// A bar of the feed as a record carries it: a date and time of its own, and its prices.
struct FeedRecord {
  const char* Interval;
  int Yyyymmdd, Hhmm;
  float Open, High, Low, Close;
  const char* Refusal = nullptr;  // in part, for a bar the chart refuses
  TBar Bar() const {
    TBar b;
    b.Date = *FromYyyymmdd(std::to_string(Yyyymmdd)) + (Hhmm / 100 * 60 + Hhmm % 100) / 1440.0;
    b.Open = Open;
    b.High = High;
    b.Low = Low;
    b.Close = Close;
    b.Volume = 1000000;
    return b;
  }
};

std::vector<double> Ohlcv(const TBar& b) {
  return {b.Date, b.Open, b.High, b.Low, b.Close, b.Volume};
}

}  // namespace

// A spread, a ratio and a product are named after their first series, so a feed bar keyed by
// that name matches them; yet the bar is that series' alone. Its own window takes it; the charts
// of two series stay as they were, whatever they were doing when it came (updates allowed,
// waiting for the cross-hair, training, showing a what-if bar), and pass no bar to the alerts.
// Without the series' own window no chart refuses the bar: it goes to the alert list.
TEST_F(LiveShell, AChartOfTwoSeriesTakesNoFeedBarOfItsFirstSeries) {
  // A year of weekdays ending on Friday 17-Apr-2020, and the same days 4000 higher.
  const std::vector<charttest::DayBar> year = charttest::Weekdays("20190422", 260);
  std::vector<charttest::DayBar> higher = year;
  for (charttest::DayBar& b : higher)
    for (double* p : {&b.open, &b.high, &b.low, &b.close}) *p += 4000;
  const int spx = root.AddBars("S&P 500", year), k4000 = root.AddBars("K4000", higher);
  auto open = [&](char periodicity, char operation, int second, double factor2) {
    TChartChildWindow::TOpenRequest r = Daily(spx, periodicity);
    if (operation != ' ') {
      const TChartRec rec = TChartRec::CreateByKey(second);
      r.Spread = {.IsSpread = true,
                  .Dir = rec.Dir,
                  .File = rec.File,
                  .ChartName = second == spx ? "S&P 500" : "K4000",
                  .Vendor = rec.Vendor,
                  .Operation = operation,
                  .Factor2 = factor2};
    }
    auto* w = new TChartChildWindow(main.get());
    w->SetScreenManager(&Sm());
    w->AddToArea(*main->MdiArea);
    EXPECT_TRUE(w->OpenChart(r));
    Sm().AddWindowTab(*w);
    return w;
  };
  using Step = std::function<void(TChartChildWindow&)>;
  const struct {
    const char* Caption;
    char Periodicity, Operation;
    int Second;
    double Factor2;
    Step Begin, End;  // a state of the window while the feed's bars come
  } twoSeries[] = {
      {"Ratio - (0.5*S&P 500, S&P 500)", 'D', '/', spx, 0.5,
       [](TChartChildWindow& w) {
         w.ChartBox->IsTraining = true;  // as the command sets it before the cut-off is chosen
         w.DataFeed().ApplyTrainingCutoff(200);
       },
       [](TChartChildWindow& w) { w.DataFeed().SetTrainingMode(false); }},
      {"Product - (S&P 500, K4000)", 'W', '*', k4000, 1,
       [](TChartChildWindow& w) {
         ASSERT_TRUE(w.ChartOf()->AddProvisionalBar());
         w.DataFeed().RecalculateAll();
       },
       [](TChartChildWindow& w) {
         EXPECT_TRUE(w.ChartOf()->ProvisionalBar) << "the what-if bar stays";
         w.DataFeed().RemoveWhatIfBar();
       }},
      {"Spread - (S&P 500, K4000)", 'W', '-', k4000, 1, [](TChartChildWindow&) {},
       [](TChartChildWindow&) {}},
      // Last: the others' steps leave it the active window.
      {"Spread - (S&P 500, K4000)", 'D', '-', k4000, 1,
       [&](TChartChildWindow& w) {
         main->MdiArea->setActiveSubWindow(w.SubWindow());
         w.ToggleCrosshair();
         ASSERT_FALSE(w.DataFeed().UpdatesAllowed());
       },
       [](TChartChildWindow& w) {
         w.ToggleCrosshair();
         w.DataFeed().BlockedUpdateTimerTick();
       }},
  };
  auto bars = [](TChartChildWindow& w) {
    std::vector<std::vector<double>> all;
    for (int i = 1; i <= w.RealBarCount(); ++i) all.push_back(Ohlcv(w.ChartOf()->GetBar(i)));
    return all;
  };
  const std::vector<FeedRecord> feed = {{"D", 20200417, 0, 0, 0, 0, 2880},
                                        {"D", 20200420, 0, 2850, 2950, 2700, 2900},
                                        {"D", 20200421, 0, 2900, 2930, 2800, 2810}};
  for (const bool seriesOpen : {true, false}) {
    SCOPED_TRACE(seriesOpen ? "beside the series' window" : "alone");
    TChartChildWindow* series = seriesOpen ? open('D', ' ', 0, 1) : nullptr;
    const int days = series ? series->RealBarCount() : 0;
    std::vector<TChartChildWindow*> windows;
    std::vector<std::vector<std::vector<double>>> before;
    for (const auto& t : twoSeries) {
      windows.push_back(open(t.Periodicity, t.Operation, t.Second, t.Factor2));
      EXPECT_EQ(windows.back()->ChartBox->Caption(), t.Caption);
      ASSERT_EQ(windows.back()->ChartOf()->GetName(), "S&P 500");
      before.push_back(bars(*windows.back()));
    }
    for (size_t i = 0; i < windows.size(); ++i) twoSeries[i].Begin(*windows[i]);
    Alerts().Checked.clear();
    for (const FeedRecord& r : feed) {
      std::vector<TChartRefusal> why;
      EXPECT_EQ(Sm().RouteLiveBar("S&P 500", r.Interval, r.Bar(), &why), seriesOpen)
          << r.Yyyymmdd;
      EXPECT_TRUE(why.empty()) << r.Yyyymmdd;
    }
    for (size_t i = 0; i < windows.size(); ++i) twoSeries[i].End(*windows[i]);
    for (size_t i = 0; i < windows.size(); ++i) {
      SCOPED_TRACE(std::string(twoSeries[i].Caption) + "-" + twoSeries[i].Periodicity);
      EXPECT_EQ(bars(*windows[i]), before[i]);
      // Its own last bar reaches the alerts as the chart is read again, never a feed bar.
      EXPECT_FALSE(std::any_of(Alerts().Checked.begin(), Alerts().Checked.end(), [&](const auto& a) {
        return a.Pane == windows[i]->ChartBox &&
               (a.Bar.Date > *FromYyyymmdd("20200417") || a.Bar.Close == 2880);
      }));
    }
    if (series) {
      ASSERT_EQ(series->RealBarCount(), days + 2);
      EXPECT_EQ(Ohlcv(series->ChartOf()->GetBar(days)),
                (std::vector<double>{*FromYyyymmdd("20200417"), 358.5, 2880, 358, 2880, 1259}));
      EXPECT_EQ(Ohlcv(series->ChartOf()->GetLastRealBar()),
                (std::vector<double>{*FromYyyymmdd("20200421"), 2900, 2930, 2800, 2810, 1000000}));
    }
    EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages[0].Text;
    for (TChartChildWindow* w : windows) w->Modified = false;
    if (series) series->Modified = false;
    for (QMdiSubWindow* s : main->MdiArea->subWindowList()) s->close();
    QApplication::processEvents();
  }
}

// The same feed bars give the same chart whatever the chart was doing when they came: waiting
// for the cross-hair, training, showing a what-if bar, or read again from its file, changed or
// not. A second window of the chart, never active, takes each bar as it comes; both end bar for
// bar equal, a bar of the last bar's day, week or month changes that bar instead of adding one,
// and the future bars go on in date order after the last bar.
TEST_F(LiveShell, TheFeedsBarsGiveTheSameChartInEveryStateOfTheWindow) {
  // A year of weekdays ending on Friday 17-Apr-2020 (close 359).
  const std::vector<charttest::DayBar> year = charttest::Weekdays("20190422", 260);
  ASSERT_EQ(year.back().date, "20200417");
  // Three days of five-minute bars, 9:35 to 15:55, ending on the same Friday.
  std::vector<charttest::DayBar> minutes;
  for (const char* day : {"20200415", "20200416", "20200417"})
    for (int t = 9 * 60 + 35; t <= 15 * 60 + 55; t += 5) {
      char hhmm[8];
      std::snprintf(hhmm, sizeof hhmm, "%02d%02d", t / 60, t % 60);
      minutes.push_back({day, hhmm, 5060, 5062, 5058, 5061, 100});
    }
  // Two years of weekdays to the same Friday, and the vendor's own weeks and months: 52 weeks
  // dated by their Mondays (to 13-Apr) or Fridays (to 17-Apr), 24 months dated by their first
  // days (to April's, written on the 1st) or last days (to 31-Mar). Close 300 + i.
  const std::vector<charttest::DayBar> twoYears = charttest::Weekdays("20180423", 520);
  ASSERT_EQ(twoYears.back().date, "20200417");
  auto periods = [](const std::function<double(int)>& dateFromEnd, int n) {
    std::vector<charttest::DayBar> bars;
    for (int i = 0; i < n; ++i) {
      const double c = 300 + i;
      bars.push_back(
          {std::to_string(ToYyyymmdd(dateFromEnd(n - 1 - i))), "", c - 0.5, c + 1, c - 1, c, 5000});
    }
    return bars;
  };
  auto monthOn = [](int back, bool lastDay) {
    const int index = 2020 * 12 + 3 - back - (lastDay ? 1 : 0);  // April 2020, or March
    const int y = index / 12, m = index % 12 + 1;
    return EncodeDate(y, m, lastDay ? DaysInMonth(y, m) : 1);
  };
  const auto mondays = periods([](int back) { return EncodeDate(2020, 4, 13) - 7 * back; }, 52);
  const auto fridays = periods([](int back) { return EncodeDate(2020, 4, 17) - 7 * back; }, 52);
  const auto firstDays = periods([&](int back) { return monthOn(back, false); }, 24);
  const auto lastDays = periods([&](int back) { return monthOn(back, true); }, 24);
  ASSERT_EQ(firstDays.back().date, "20200401");
  ASSERT_EQ(lastDays.back().date, "20200331");
  TChartChildWindow* other = nullptr;  // the window never active
  using Step = std::function<void(TChartChildWindow&)>;
  const Step none = [](TChartChildWindow&) {};
  // The vendor writes the chart's data file anew: the year (or the file Base) with these bars in
  // place of its own of the same day, or after them.
  auto fileWrites = [&](std::vector<charttest::DayBar> days,
                        std::vector<charttest::DayBar> base = {}) -> Step {
    return [&, days, base](TChartChildWindow& w) {
      std::vector<charttest::DayBar> bars = base.empty() ? year : base;
      for (const charttest::DayBar& d : days) {
        if (bars.back().date == d.date) bars.pop_back();
        bars.push_back(d);
      }
      charttest::WriteTxt(root.data, w.ChartOf()->GetFileName(), bars);
    };
  };
  const Step readBoth = [&](TChartChildWindow& w) {
    for (TChartChildWindow* v : {&w, other}) v->DataFeed().AutoUpdateFromFile();
  };
  // The vendor's file loses its last day (a correction).
  const Step fileLosesItsLastDay = [&](TChartChildWindow& w) {
    std::vector<charttest::DayBar> bars = year;
    bars.pop_back();
    charttest::WriteTxt(root.data, w.ChartOf()->GetFileName(), bars);
  };
  // The vendor's updater takes the file away while it writes it anew, and puts it back.
  auto dataFile = [](TChartChildWindow& w) {
    return std::filesystem::path(w.ChartOf()->GetDir()) / (w.ChartOf()->GetFileName() + ".txt");
  };
  const Step fileAway = [&](TChartChildWindow& w) {
    std::filesystem::rename(dataFile(w), dataFile(w).string() + ".writing");
  };
  const Step fileBack = [&](TChartChildWindow& w) {
    std::filesystem::rename(dataFile(w).string() + ".writing", dataFile(w));
  };
  // The vendor's updater caught part-way through writing the two years: the file holds its
  // first Lines lines and Bytes of the next.
  auto fileCut = [&](int lines, int bytes) -> Step {
    return [&, lines, bytes](TChartChildWindow& w) {
      charttest::WriteTxt(root.data, w.ChartOf()->GetFileName(), twoYears);
      std::ifstream in(dataFile(w), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      size_t at = 0;
      for (int i = 0; i < lines; ++i) at = text.find('\n', at) + 1;
      std::filesystem::resize_file(dataFile(w), at + bytes);
    };
  };
  const Step fileWhole = fileWrites({}, twoYears);
  // Messages a read leaves for the next turn of the event loop are shown.
  const Step shown = [](TChartChildWindow&) { QApplication::processEvents(); };
  // A read that cannot find the file leaves the chart as it was.
  auto readsAway = [](std::function<void(TChartChildWindow&)> read) -> Step {
    return [read](TChartChildWindow& w) {
      const std::vector<double> last = Ohlcv(w.ChartOf()->GetLastRealBar());
      const int bars = w.RealBarCount();
      read(w);
      EXPECT_EQ(w.RealBarCount(), bars);
      EXPECT_EQ(Ohlcv(w.ChartOf()->GetLastRealBar()), last);
    };
  };
  auto steps = [](std::vector<Step> all) -> Step {
    return [all](TChartChildWindow& w) {
      for (const Step& s : all) s(w);
    };
  };
  const Step crosshair = [](TChartChildWindow& w) { w.ToggleCrosshair(); };
  const Step resume = [](TChartChildWindow& w) {
    w.ToggleCrosshair();
    ASSERT_TRUE(w.DataFeed().UpdatesAllowed());
    w.DataFeed().BlockedUpdateTimerTick();
  };
  struct Case {
    const char* Name;
    char Periodicity;
    std::vector<FeedRecord> Early;  // fed before the state begins
    Step Begin;
    std::vector<FeedRecord> During;
    Step End;
    int NewBars;
    std::vector<double> Last;  // the chart's last bar at the end
    std::string Told = "";     // what the user is told, in part
    bool Minutes = false;      // a chart of five-minute bars
    bool FromWorkspace = false;  // the windows opened from a workspace's elements
    std::vector<charttest::DayBar> File = {};  // the chart's data file; none: the year
  };
  // The vendor's file gains its own 20-Apr after the feed gave 20-Apr and 21-Apr: the file's
  // day stands, and the feed's 21-Apr goes on after it, into its week and month.
  const std::vector<FeedRecord> twoDays = {{"D", 20200420, 0, 2850, 2870, 2820, 2850},
                                           {"D", 20200421, 0, 2850, 2950, 2700, 2900}};
  const Step fileGains20Apr =
      fileWrites({{"20200420", "", 2845.5, 2868.75, 2820.25, 2823.25, 1000}});
  const double apr17 = *FromYyyymmdd("20200417"), apr20 = *FromYyyymmdd("20200420"),
               apr21 = *FromYyyymmdd("20200421");
  // The feed's close of the file's last day, with a day's prices of its own.
  const std::vector<FeedRecord> closeOf17Apr = {{"D", 20200417, 0, 355, 2900, 350, 2900}};
  // Training cut off at a bar, as the command sets it before the cut-off is chosen.
  auto trainingAt = [](int bars) -> Step {
    return [bars](TChartChildWindow& w) {
      w.ChartBox->IsTraining = true;
      w.DataFeed().ApplyTrainingCutoff(bars);
      ASSERT_EQ(w.RealBarCount(), bars);
    };
  };
  // The same, the window then opened again from its workspace element (in training there).
  auto trainingFromWorkspaceAt = [&](int bars) -> Step {
    return [&, bars](TChartChildWindow& w) {
      trainingAt(bars)(w);
      TWorkspaceWindow element;
      w.WorkspaceXml().WriteWindowChildren(element);
      w.DataFeed().ForgetFeedBars();
      std::string why;
      ASSERT_TRUE(w.LoadChart(element, false, why)) << why;
      ASSERT_TRUE(w.IsTraining());
      ASSERT_EQ(w.RealBarCount(), bars);
    };
  };
  // Training ends while the file cannot be read: the chart is again what it was when training
  // began, with the feed's bars since, as the window that never trained shows them.
  const Step endTrainingAway = [&](TChartChildWindow& w) {
    w.DataFeed().SetTrainingMode(false);
    EXPECT_FALSE(w.IsTraining());
    ASSERT_EQ(w.RealBarCount(), other->RealBarCount());
    for (int i = 1; i <= w.RealBarCount(); ++i)
      ASSERT_EQ(Ohlcv(w.ChartOf()->GetBar(i)), Ohlcv(other->ChartOf()->GetBar(i))) << i;
  };
  const std::string trainingAway =
      ".txt\" could not be read: No such file or directory.\nTraining ends on the chart as it "
      "was when training began, with the bar feed's bars since;";
  // The vendor's file emptied, or a folder in its place.
  const Step fileEmpty = [&](TChartChildWindow& w) { std::ofstream(dataFile(w)); };
  const Step fileBackWhole = fileWrites({});
  const Step folderInPlace = [&](TChartChildWindow& w) {
    std::filesystem::rename(dataFile(w), dataFile(w).string() + ".writing");
    std::filesystem::create_directory(dataFile(w));
  };
  const Step folderGone = [&](TChartChildWindow& w) {
    std::filesystem::remove(dataFile(w));
    std::filesystem::rename(dataFile(w).string() + ".writing", dataFile(w));
  };
  const std::string away = ".txt\" could not be read: No such file or directory";
  // A read of a file cut to its first 100 days (to 7-Sep-2018, more than a year before the
  // feed's days) between two reads of the whole file.
  const Step shorterRead = steps({fileCut(100, 0), readBoth, fileWhole});
  const double apr1 = *FromYyyymmdd("20200401"), apr24 = *FromYyyymmdd("20200424"),
               apr30 = *FromYyyymmdd("20200430");
  const charttest::DayBar vendorApril{"20200401", "", 2845.5, 2879.25, 2720.5, 2736.5, 7000};
  const charttest::DayBar vendorWeek{"20200420", "", 2845.5, 2868.75, 2727.25, 2736.5, 7000};
  auto vendorOn = [&](const charttest::DayBar& bar, double date) {
    std::vector<double> v{date, bar.open, bar.high, bar.low, bar.close, bar.volume};
    return v;
  };
  auto datedOn = [](charttest::DayBar bar, const char* date) {
    bar.date = date;
    return bar;
  };
  // The vendor's months dated by their last day to its April so far, dated 30-Apr, and its weeks
  // dated by their Friday to the week of Friday 24-Apr.
  std::vector<charttest::DayBar> lastDaysToApril = lastDays, fridaysTo24Apr = fridays;
  lastDaysToApril.push_back(datedOn(vendorApril, "20200430"));
  fridaysTo24Apr.push_back(datedOn(vendorWeek, "20200424"));
  const charttest::DayBar vendorAprilAnew{"20200430", "", 2845.5, 2890.5, 2720.5, 2801.25, 9000};
  // A read that leaves a chart in training at its cut-off, the bars of the feed since kept off.
  auto keepsItsCut = [](std::function<void(TChartChildWindow&)> read) -> Step {
    return [read](TChartChildWindow& w) {
      const int bars = w.RealBarCount();
      const std::vector<double> last = Ohlcv(w.ChartOf()->GetLastRealBar());
      read(w);
      EXPECT_TRUE(w.IsTraining());
      EXPECT_EQ(w.RealBarCount(), bars);
      EXPECT_EQ(Ohlcv(w.ChartOf()->GetLastRealBar()), last);
    };
  };
  // The reads a chart may meet in training, each driven here rather than by its timer: the
  // blocked update's timer (under the cross-hair and past it), a reload message, the auto update.
  const Step timerUnderCrosshair =
      keepsItsCut([](TChartChildWindow& w) { w.DataFeed().BlockedUpdateTimerTick(); });
  const Step timerPastCrosshair = keepsItsCut([](TChartChildWindow& w) {
    w.ToggleCrosshair();
    ASSERT_TRUE(w.DataFeed().UpdatesAllowed());
    w.DataFeed().BlockedUpdateTimerTick();
  });
  const Step reloadMessage = keepsItsCut([](TChartChildWindow& w) {
    PostVxEvent(&w, evReloadKeepDates);
    QApplication::sendPostedEvents(&w);
  });
  const Step autoUpdateTimer =
      keepsItsCut([](TChartChildWindow& w) { w.DataFeed().AutoUpdateTimerTick(); });
  const Step endTraining = [](TChartChildWindow& w) { w.DataFeed().SetTrainingMode(false); };
  const std::vector<Case> cases = {
      {"training",
       'D',
       {},
       [](TChartChildWindow& w) {
         w.ChartBox->IsTraining = true;  // as the command sets it before the cut-off is chosen
         w.DataFeed().ApplyTrainingCutoff(250);
       },
       {{"D", 20200420, 0, 2850, 2950, 2840, 2920}, {"D", 20200421, 0, 2900, 2930, 2800, 2810}},
       [](TChartChildWindow& w) {
         w.DataFeed().AutoUpdateFromFile();  // reads the file to the cut-off only
         EXPECT_EQ(w.RealBarCount(), 250);
         w.DataFeed().SetTrainingMode(false);
       },
       2,
       {*FromYyyymmdd("20200421"), 2900, 2930, 2800, 2810, 1000000}},
      {"a close set, then a wait and a read of the unchanged file",
       'D',
       {{"D", 20200417, 0, 0, 0, 0, 2880}},
       crosshair,
       {{"D", 20200420, 0, 2850, 2950, 2840, 2920}},
       [&](TChartChildWindow& w) {
         resume(w);
         EXPECT_EQ(w.ChartOf()->GetBar(w.RealBarCount() - 1).Close, 2880) << "after the wait";
         w.DataFeed().AutoUpdateFromFile();
       },
       1,
       {*FromYyyymmdd("20200420"), 2850, 2950, 2840, 2920, 1000000}},
      {"two weeks' bars of one week, while the chart waits",
       'W',
       {{"W", 20200424, 0, 360, 370, 355, 365}},
       crosshair,
       {{"W", 20200428, 0, 366, 372, 360, 371},
        {"W", 20200429, 0, 366, 375, 360, 374},
        {"W", 20200427, 0, 366, 372, 358, 373}},
       resume,
       2,
       {*FromYyyymmdd("20200428"), 366, 374, 360, 373, 1000000}},
      {"an end-of-month bar of the chart's month",
       'M',
       {{"M", 20200430, 0, 0, 0, 0, 380}},
       none,
       {},
       none,
       0,
       {*FromYyyymmdd("20200417"), 0, 380, 0, 380, 0}},
      {"timed bars of one day",
       'D',
       {{"D", 20200417, 1600, 0, 0, 0, 361}, {"D", 20200420, 1600, 360, 365, 358, 362}},
       crosshair,
       {{"D", 20200420, 0, 360, 365, 358, 363}, {"D", 20200420, 1630, 360, 365, 358, 366}},
       resume,
       1,
       {*FromYyyymmdd("20200420") + 16.0 / 24, 360, 366, 358, 366, 1000000}},
      {"a bar of the real last day beside a what-if bar",
       'D',
       {},
       [&](TChartChildWindow& w) {
         ASSERT_TRUE(w.ChartOf()->AddProvisionalBar());
         w.DataFeed().RecalculateAll();
         crosshair(w);
       },
       {{"D", 20200417, 0, 0, 0, 0, 2880}},
       resume,
       0,
       {*FromYyyymmdd("20200417"), 358.5, 2880, 358, 2880, 1259}},
      {"a close equal to the close the feed set on the bar before",
       'D',
       {},
       crosshair,
       {{"D", 20200417, 0, 0, 0, 0, 2900},
        {"D", 20200420, 0, 2850, 2860, 2840, 2850},
        {"D", 20200420, 0, 2850, 2900, 2840, 2900}},
       resume,
       1,
       {*FromYyyymmdd("20200420"), 2850, 2900, 2840, 2900, 1000000}},
      {"a day after days the feed missed",
       'D',
       {},
       crosshair,
       {{"D", 20200430, 0, 2850, 2860, 2840, 2855}},
       resume,
       1,
       {*FromYyyymmdd("20200430"), 2850, 2860, 2840, 2855, 1000000}},
      {"a week after weeks the feed missed",
       'W',
       {},
       none,
       {{"W", 20200508, 0, 2850, 2860, 2840, 2855}},
       none,
       1,
       {*FromYyyymmdd("20200508"), 2850, 2860, 2840, 2855, 1000000}},
      {"five minutes after bars the feed missed",
       'I',
       {},
       crosshair,
       {{"5", 20200420, 1000, 5063, 5066, 5062, 5065}},
       resume,
       1,
       {*FromYyyymmdd("20200420") + 10.0 / 24, 5063, 5066, 5062, 5065, 1000000},
       "",
       true},
      {"the file gains the day the feed gave",
       'D',
       {{"D", 20200420, 0, 2850, 2860, 2840, 2850}},
       fileWrites({{"20200420", "", 2840, 2870, 2820, 2810, 1000}}),
       {},
       readBoth,
       1,
       {*FromYyyymmdd("20200420"), 2840, 2870, 2820, 2810, 1000}},
      {"the file's last day rewritten with another close",
       'D',
       {{"D", 20200417, 0, 0, 0, 0, 2880}},
       fileWrites({{"20200417", "", 358.5, 2810, 358, 2810, 1259}}),
       {},
       readBoth,
       0,
       {*FromYyyymmdd("20200417"), 358.5, 2810, 358, 2810, 1259}},
      {"a bar of a day the file holds, sent in training",
       'D',
       {},
       [](TChartChildWindow& w) {
         w.ChartBox->IsTraining = true;
         w.DataFeed().ApplyTrainingCutoff(250);
       },
       {{"D", 20200409, 0, 0, 0, 0, 2900}},
       [](TChartChildWindow& w) { w.DataFeed().SetTrainingMode(false); },
       0,
       {*FromYyyymmdd("20200417"), 0, 0, 0, 0, 0},
       "its date 4/9/2020 is before the chart's last bar (4/17/2020)"},
      {"the file gains a day before the feed's next, on days",
       'D',
       twoDays,
       fileGains20Apr,
       {},
       readBoth,
       2,
       {apr21, 2850, 2950, 2700, 2900, 1000000}},
      {"the file gains a day before the feed's next, in its week",
       'W',
       twoDays,
       fileGains20Apr,
       {},
       readBoth,
       1,
       {apr21, 2845.5, 2950, 2700, 2900, 1001000}},
      {"the file gains a day before the feed's next, in its month",
       'M',
       twoDays,
       fileGains20Apr,
       {},
       readBoth,
       0,
       {apr21, 0, 2950, 0, 2900, 0}},
      {"the file loses the day the feed closed, on days",
       'D',
       closeOf17Apr,
       fileLosesItsLastDay,
       {},
       readBoth,
       0,
       {apr17, 355, 2900, 350, 2900, 1000000}},
      {"the file loses the day the feed closed, in its week",
       'W',
       closeOf17Apr,
       fileLosesItsLastDay,
       {},
       readBoth,
       0,
       {apr17, 0, 2900, 350, 2900, 0}},
      {"the file loses the day the feed closed, in its month",
       'M',
       closeOf17Apr,
       fileLosesItsLastDay,
       {},
       readBoth,
       0,
       {apr17, 0, 2900, 0, 2900, 0}},
      {"the file away at a feed bar",
       'D',
       {},
       fileAway,
       {{"D", 20200420, 0, 2850, 2860, 2840, 2850}},
       steps({fileBack, readBoth}),
       1,
       {apr20, 2850, 2860, 2840, 2850, 1000000}},
      {"the file away at an update and an auto update",
       'D',
       {{"D", 20200420, 0, 2850, 2860, 2840, 2850}},
       fileAway,
       {},
       steps({readsAway([](TChartChildWindow& w) { w.DataFeed().ReloadBars(); }),
              readsAway([](TChartChildWindow& w) { w.DataFeed().AutoUpdateFromFile(); }), fileBack,
              readBoth}),
       1,
       {apr20, 2850, 2860, 2840, 2850, 1000000},
       away},
      {"the file away while the chart waits",
       'D',
       {},
       steps({crosshair, fileAway}),
       {{"D", 20200420, 0, 2850, 2860, 2840, 2850}},
       steps({resume, fileBack, readBoth}),
       1,
       {apr20, 2850, 2860, 2840, 2850, 1000000},
       away},
      {"training ended with the file away",
       'D',
       {},
       steps({trainingAt(153), fileAway}),
       {{"D", 20200420, 0, 2850, 2860, 2840, 2850}},
       steps({endTrainingAway, fileBack, readBoth}),
       1,
       {apr20, 2850, 2860, 2840, 2850, 1000000},
       trainingAway},
      {"training ended with the file away, a feed bar on the chart before",
       'D',
       {{"D", 20200417, 0, 0, 0, 0, 2880}, {"D", 20200420, 0, 2850, 2860, 2840, 2850}},
       steps({trainingAt(153), fileAway}),
       {{"D", 20200421, 0, 2850, 2950, 2700, 2900}, {"D", 20200421, 0, 2850, 2950, 2700, 2910}},
       steps({endTrainingAway, fileBack, readBoth}),
       2,
       {apr21, 2850, 2950, 2700, 2910, 1000000},
       trainingAway},
      {"training of a workspace ended with the file away",
       'D',
       {},
       steps({trainingFromWorkspaceAt(153), fileAway}),
       {{"D", 20200420, 0, 2850, 2860, 2840, 2850}},
       steps({endTrainingAway, fileBack, readBoth}),
       1,
       {apr20, 2850, 2860, 2840, 2850, 1000000},
       trainingAway},
      {"training of five-minute bars ended with the file away",
       'I',
       {},
       steps({trainingAt(100), fileAway}),
       {{"5", 20200420, 935, 5063, 5066, 5062, 5065}},
       steps({endTrainingAway, fileBack, readBoth}),
       1,
       {apr20 + (9 * 60 + 35) / 1440.0, 5063, 5066, 5062, 5065, 1000000},
       trainingAway,
       true},
      {"the file emptied at an update",
       'D',
       {},
       fileEmpty,
       {{"D", 20200420, 0, 2850, 2860, 2840, 2850}},
       steps({readsAway([](TChartChildWindow& w) { w.DataFeed().ReloadBars(); }), fileBackWhole,
              readBoth}),
       1,
       {apr20, 2850, 2860, 2840, 2850, 1000000},
       ".txt\" could not be read: it is empty.\nThe chart keeps the bars it shows;"},
      {"a folder in the file's place at an auto update",
       'D',
       {{"D", 20200420, 0, 2850, 2860, 2840, 2850}},
       folderInPlace,
       {},
       steps({readsAway([](TChartChildWindow& w) { w.DataFeed().AutoUpdateFromFile(); }),
              folderGone, readBoth}),
       1,
       {apr20, 2850, 2860, 2840, 2850, 1000000},
       ".txt\" could not be read: it is a folder.\nThe chart keeps the bars it shows;"},
      {"windows of a workspace, the file gaining a day before the feed's",
       'D',
       {},
       fileGains20Apr,
       {{"D", 20200421, 0, 2850, 2950, 2700, 2900}},
       none,
       2,
       {apr21, 2850, 2950, 2700, 2900, 1000000},
       "",
       false,
       true},
      {"a five-minute bar off the chart's steps, then bars at them",
       'I',
       {},
       none,
       {{"5", 20200420, 932, 5063, 5066, 5062, 5065,
         "falls between the chart's 5-minute bars (09:30 and 09:35)"},
        {"5", 20200420, 935, 5063, 5066, 5062, 5064},
        {"5", 20200420, 940, 5064, 5067, 5063, 5066}},
       readBoth,
       2,
       {apr20 + (9 * 60 + 40) / 1440.0, 5064, 5067, 5063, 5066, 1000000},
       "",
       true},
      {"a read of a shorter file between two whole ones, on days",
       'D',
       twoDays,
       shorterRead,
       {},
       readBoth,
       2,
       {apr21, 2850, 2950, 2700, 2900, 1000000},
       "",
       false,
       false,
       twoYears},
      {"a read of a shorter file between two whole ones, in its week",
       'W',
       twoDays,
       shorterRead,
       {},
       readBoth,
       1,
       {apr21, 2850, 2950, 2700, 2900, 2000000},
       "",
       false,
       false,
       twoYears},
      {"a read of a shorter file between two whole ones, in its month",
       'M',
       twoDays,
       shorterRead,
       {},
       readBoth,
       0,
       {apr21, 0, 2950, 0, 2900, 0},
       "",
       false,
       false,
       twoYears},
      {"a file cut inside a line read as the chart's updates resume",
       'D',
       {twoDays[0]},
       crosshair,
       {twoDays[1]},
       steps({fileCut(100, 12), resume, readBoth, shown, fileWhole, readBoth}),
       2,
       {apr21, 2850, 2950, 2700, 2900, 1000000},
       "(line 101)",
       false,
       false,
       twoYears},
      {"a file of months dated by their first day writes its month anew",
       'M',
       twoDays,
       fileWrites({vendorApril}, firstDays),
       {},
       readBoth,
       0,
       vendorOn(vendorApril, apr1),
       "",
       false,
       false,
       firstDays},
      {"a file of months dated by their first day read again unchanged",
       'M',
       twoDays,
       none,
       {},
       readBoth,
       0,
       {apr21, 0, 2950, 0, 2900, 0},
       "",
       false,
       false,
       firstDays},
      {"a file of months dated by their first day gains its month, in training",
       'M',
       {},
       [](TChartChildWindow& w) {
         w.ChartBox->IsTraining = true;
         w.DataFeed().ApplyTrainingCutoff(20);
       },
       twoDays,
       steps({fileWrites({vendorApril}, {firstDays.begin(), firstDays.end() - 1}),
              [](TChartChildWindow& w) { w.DataFeed().SetTrainingMode(false); }, readBoth}),
       1,
       vendorOn(vendorApril, apr1),
       "",
       false,
       false,
       {firstDays.begin(), firstDays.end() - 1}},
      {"a file of weeks dated by their Monday gains its week while the chart waits",
       'W',
       {},
       crosshair,
       twoDays,
       steps({fileWrites({vendorWeek}, mondays), resume, readBoth}),
       1,
       vendorOn(vendorWeek, apr20),
       "",
       false,
       false,
       mondays},
      {"a file of weeks dated by their Friday gains its week",
       'W',
       twoDays,
       fileWrites({datedOn(vendorWeek, "20200424")}, fridays),
       {},
       readBoth,
       1,
       vendorOn(vendorWeek, apr24),
       "",
       false,
       false,
       fridays},
      {"a file of weeks dated by their last day so far gains its week",
       'W',
       twoDays,
       fileWrites({datedOn(vendorWeek, "20200421")}, fridays),
       {},
       readBoth,
       1,
       vendorOn(vendorWeek, apr21),
       "",
       false,
       false,
       fridays},
      {"training begun while a feed bar waits",
       'D',
       {},
       crosshair,
       {{"D", 20200420, 0, 2850, 2860, 2840, 2850}},
       steps(
           {trainingAt(153), timerUnderCrosshair, timerPastCrosshair, reloadMessage, endTraining}),
       1,
       {apr20, 2850, 2860, 2840, 2850, 1000000}},
      {"training begun while an update runs",
       'D',
       {},
       steps({[](TChartChildWindow& w) { w.DataFeed().SetAutoUpdate(true); }, trainingAt(153)}),
       {{"D", 20200420, 0, 2850, 2860, 2840, 2850}},
       steps({autoUpdateTimer, reloadMessage, autoUpdateTimer, endTraining,
              [](TChartChildWindow& w) { w.DataFeed().SetAutoUpdate(false); }}),
       1,
       {apr20, 2850, 2860, 2840, 2850, 1000000}},
      // Whichever day dates a week or month of the vendor's, a day of it goes into it.
      {"a file of months dated by their last day takes a day of its April",
       'M',
       twoDays,
       none,
       {},
       readBoth,
       0,
       {apr21, 2845.5, 2950, 2700, 2900, 2007000},
       "",
       false,
       false,
       lastDaysToApril},
      {"a file of weeks dated by their Friday takes a day of its week",
       'W',
       twoDays,
       none,
       {{"D", 20200422, 0, 2900, 2910, 2890, 2905}},
       readBoth,
       0,
       {*FromYyyymmdd("20200422"), 2845.5, 2950, 2700, 2905, 3007000},
       "",
       false,
       false,
       fridaysTo24Apr},
      {"a file of months dated by their last day writes its April anew",
       'M',
       twoDays,
       fileWrites({vendorAprilAnew}, lastDaysToApril),
       {},
       readBoth,
       0,
       vendorOn(vendorAprilAnew, apr30),
       "",
       false,
       false,
       lastDaysToApril},
      {"a file of months dated by their last day gains its month",
       'M',
       twoDays,
       fileWrites({datedOn(vendorApril, "20200430")}, lastDays),
       {},
       readBoth,
       1,
       vendorOn(vendorApril, apr30),
       "",
       false,
       false,
       lastDays},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string name = "SPX" + std::to_string(++n);
    int chartNo = 0;
    if (c.Minutes) {
      charttest::WriteTxt(root.data, name, minutes);
      chartNo = charttest::AddChartRow(root.data, name, 'I');
      TChartRec rec = TChartRec::CreateByKey(chartNo);
      rec.Interval = "5";
      rec.Update();
    } else {
      chartNo = root.AddBars(name, c.File.empty() ? year : c.File);
    }
    auto open = [&](char periodicity) {
      auto* w = new TChartChildWindow(main.get());
      w->SetScreenManager(&Sm());
      w->AddToArea(*main->MdiArea);
      EXPECT_TRUE(w->OpenChart(Daily(chartNo, periodicity)));
      if (c.FromWorkspace) {
        // Read again from the window's workspace element, as a workspace opens it.
        TWorkspaceWindow element;
        w->WorkspaceXml().WriteWindowChildren(element);
        w->DataFeed().ForgetFeedBars();
        std::string why;
        EXPECT_TRUE(w->LoadChart(element, false, why)) << why;
      }
      Sm().AddWindowTab(*w);
      return w;
    };
    TChartChildWindow* allowed = open(c.Periodicity);
    other = allowed;
    // The first case has a chart of the weeks beside it, as a trader keeps one.
    TChartChildWindow* weekly = n == 1 ? open('W') : nullptr;
    TChartChildWindow* tested = open(c.Periodicity);
    main->MdiArea->setActiveSubWindow(tested->SubWindow());
    ASSERT_EQ(main->ActiveChartBox(), tested->ChartBox);
    const int bars = tested->RealBarCount();
    const int weeks = weekly ? weekly->RealBarCount() : 0;
    auto feed = [&](const std::vector<FeedRecord>& records) {
      for (const FeedRecord& r : records) {
        std::vector<TChartRefusal> why;
        const bool taken = Sm().RouteLiveBar(name, r.Interval, r.Bar(), &why);
        const std::string first = why.empty() ? "" : why.front().Why;
        EXPECT_EQ(taken, !r.Refusal) << r.Yyyymmdd << " " << r.Hhmm << ": " << first;
        if (r.Refusal) {
          EXPECT_NE(first.find(r.Refusal), std::string::npos) << first;
        }
      }
    };
    feed(c.Early);
    Alerts().Checked.clear();
    // A failed case goes on to the next one: each shows its own fault.
    [&] {
      c.Begin(*tested);
      feed(c.During);
      c.End(*tested);

      ASSERT_EQ(tested->RealBarCount(), bars + c.NewBars);
      ASSERT_EQ(allowed->RealBarCount(), bars + c.NewBars);
      for (int i = 1; i <= bars + c.NewBars; ++i)
        ASSERT_EQ(Ohlcv(tested->ChartOf()->GetBar(i)), Ohlcv(allowed->ChartOf()->GetBar(i))) << i;
      std::vector<double> last = Ohlcv(tested->ChartOf()->GetLastRealBar());
      // Zeros in the table stand for the file's own value.
      for (size_t i = 0; i < last.size(); ++i)
        if (c.Last[i] == 0) last[i] = 0;
      EXPECT_EQ(last, c.Last);
      if (weekly) {
        EXPECT_EQ(weekly->RealBarCount(), weeks + 1);
        EXPECT_EQ(
            Ohlcv(weekly->ChartOf()->GetLastRealBar()),
            (std::vector<double>{*FromYyyymmdd("20200421"), 2850, 2950, 2800, 2810, 2000000}));
        // Each day reaches the alerts once from each daily chart.
        for (TChartChildWindow* w : {tested, allowed})
          for (const char* day : {"20200420", "20200421"})
            EXPECT_EQ(std::count_if(Alerts().Checked.begin(), Alerts().Checked.end(),
                                    [&](const auto& a) {
                                      return a.Pane == w->ChartBox &&
                                             a.Bar.Date == *FromYyyymmdd(day);
                                    }),
                      1)
                << (w == tested ? "tested " : "allowed ") << day;
      }
      for (TChartChildWindow* w : {tested, allowed}) {
        const TChart* chart = w->ChartOf();
        for (int i = chart->GetRealBarCount() + 1; i <= chart->GetTotalBarCount(); ++i)
          ASSERT_GT(chart->GetBar(i).Date, chart->GetBar(i - 1).Date)
              << (w == tested ? "tested " : "allowed ") << "future bar " << i << " "
              << chart->GetBarDateTimeText(i);
      }
      if (c.Told.empty()) {
        EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages[0].Text;
      } else {
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_NE(prompt.Messages[0].Text.find(c.Told), std::string::npos)
            << prompt.Messages[0].Text;
      }
    }();
    prompt.Messages.clear();
    for (TChartChildWindow* w : {tested, allowed}) w->Modified = false;
    for (QMdiSubWindow* s : main->MdiArea->subWindowList()) s->close();
    QApplication::processEvents();
  }
}

// The steps of an intraday chart whose sessions run over midnight are counted from a session's
// first bar, on across midnight: where a day is no whole number of the chart's minutes, the
// earliest time of day its bars have (after midnight) is on other steps than the session's.
TEST_F(LiveShell, AMinuteBarOfASessionOverMidnightGoesOnlyAtTheSessionsSteps) {
  // Seven-minute bars of two sessions from 18:00 to 16:59 the next day: 18:00 to 23:57, then
  // 00:04 to 16:59, ending on Tuesday 14-Apr-2020.
  std::vector<charttest::DayBar> sessions;
  auto add = [&](const char* day, int from, int to) {
    for (int t = from; t <= to; t += 7) {
      char hhmm[16];
      std::snprintf(hhmm, sizeof hhmm, "%02d%02d", t / 60, t % 60);
      sessions.push_back({day, hhmm, 2800, 2802, 2798, 2801, 100});
    }
  };
  for (const auto& [evening, morning] :
       {std::pair{"20200412", "20200413"}, std::pair{"20200413", "20200414"}}) {
    add(evening, 18 * 60, 23 * 60 + 57);
    add(morning, 4, 16 * 60 + 59);
  }
  charttest::WriteTxt(root.data, "ES7", sessions);
  const int chartNo = charttest::AddChartRow(root.data, "ES7", 'I');
  TChartRec rec = TChartRec::CreateByKey(chartNo);
  rec.Interval = "7";
  rec.Update();
  ASSERT_TRUE(Sm().OpenChartNumber(chartNo, 0));
  TChartChildWindow* chart = main->ActiveChartWindow();
  const int bars = chart->RealBarCount();
  ASSERT_EQ(bars, int(sessions.size()));
  const std::vector<FeedRecord> feed = {
      {"7", 20200414, 1802, 2801, 2803, 2800, 2802,
       "its date 4/14/2020 18:02 falls between the chart's 7-minute bars (18:00 and 18:07)"},
      {"7", 20200414, 1803, 2801, 2803, 2800, 2802,
       "its date 4/14/2020 18:03 falls between the chart's 7-minute bars (18:00 and 18:07)"},
      {"7", 20200414, 1800, 2801, 2803, 2800, 2802},
      {"7", 20200414, 1807, 2802, 2804, 2801, 2803},
      {"7", 20200414, 1809, 2802, 2804, 2801, 2803,
       "its date 4/14/2020 18:09 falls between the chart's 7-minute bars (18:07 and 18:14)"},
  };
  int taken = 0;
  for (const FeedRecord& r : feed) {
    std::vector<TChartRefusal> why;
    const bool routed = Sm().RouteLiveBar("ES7", r.Interval, r.Bar(), &why);
    const std::string first = why.empty() ? "" : why.front().Why;
    EXPECT_EQ(routed, !r.Refusal) << r.Hhmm << ": " << first;
    EXPECT_EQ(first, r.Refusal ? r.Refusal : "");
    EXPECT_LE(why.size(), 1u);
    if (!r.Refusal) ++taken;
  }
  EXPECT_EQ(chart->RealBarCount(), bars + taken);
  EXPECT_EQ(Ohlcv(chart->ChartOf()->GetLastRealBar()), Ohlcv(feed[3].Bar()));
  chart->Modified = false;
}

// A feed bar dated far ahead of its chart (the last day of the calendar) does not go on the
// chart, where every real bar after it would be older: the user is told why, and the next real
// bar is added as ever.
TEST_F(LiveShell, FeedBarsFarAheadAreRefusedAndTheNextRealBarAdded) {
  ASSERT_TRUE(Sm().OpenChartNumber(root.AddDaily("ES Daily", 300), 0));
  TChartChildWindow* chart = main->ActiveChartWindow();
  const int bars = chart->RealBarCount();
  const double last = chart->ChartOf()->GetLastRealBar().Date;
  const QString record = QString::number(1000 + ::getpid() % 20);
  const QStringList prices{"5000", "5002", "4999", "5001.5"};
  Alerts().Checked.clear();
  ASSERT_EQ(RunFeedProgram(QStringList{record, "es", "daily", "es daily", "99991231", "0000"} +
                           prices),
            0);
  ASSERT_TRUE(PumpUntil([&] { return !prompt.Messages.empty(); }));
  EXPECT_EQ(prompt.Messages[0].Text,
            "The bar feed's bar for \"ES DAILY\" was not added to its chart: its date 12/31/9999 "
            "is more than a year after the chart's last bar (" +
                FormatDateTime("m/d/yyyy", last) + ").");
  EXPECT_EQ(chart->RealBarCount(), bars);
  EXPECT_TRUE(Alerts().Checked.empty());

  const QString next = QString::number(ToYyyymmdd(last + 3));
  ASSERT_EQ(RunFeedProgram(QStringList{record, "es", "daily", "es daily", next, "0000"} + prices),
            0);
  ASSERT_TRUE(PumpUntil([&] { return chart->RealBarCount() == bars + 1; }));
  EXPECT_EQ(chart->ChartOf()->GetLastRealBar().Date, last + 3);
  EXPECT_EQ(prompt.Messages.size(), 1u);
}

// Every bar the feed refuses is told where the trader sees it: each chart window shows its first
// refusal of each kind in a message box, and the later ones on the status bar's line of refusals,
// with the latest and how many since the last box; a box empties the line. So are bars that
// waited for the cross-hair and were refused when the chart read its file again.
TEST_F(LiveShell, EveryFeedRefusalIsToldInABoxOnceAKindAndWindowElseOnTheStatusBar) {
  // Five-minute bars of ES, 9:35 to 15:55 on three days ending Friday 17-Apr-2020, and the S&P
  // 500's days of a year ending that Friday.
  std::vector<charttest::DayBar> minutes;
  for (const char* day : {"20200415", "20200416", "20200417"})
    for (int t = 9 * 60 + 35; t <= 15 * 60 + 55; t += 5) {
      char hhmm[8];
      std::snprintf(hhmm, sizeof hhmm, "%02d%02d", t / 60, t % 60);
      minutes.push_back({day, hhmm, 5060, 5062, 5058, 5061, 100});
    }
  charttest::WriteTxt(root.data, "ES5", minutes);
  const int esNo = charttest::AddChartRow(root.data, "ES5", 'I');
  TChartRec rec = TChartRec::CreateByKey(esNo);
  rec.Interval = "5";
  rec.Update();
  const std::vector<charttest::DayBar> year = charttest::Weekdays("20190422", 260);
  ASSERT_EQ(year.back().date, "20200417");
  const int spNo = root.AddBars("SP500", year);
  ASSERT_TRUE(Sm().OpenChartNumber(esNo, 0));
  TChartChildWindow* es = main->ActiveChartWindow();
  ASSERT_TRUE(Sm().OpenChartNumber(spNo, 0));
  TChartChildWindow* sp = main->ActiveChartWindow();
  ASSERT_NE(es, sp);
  const int esBars = es->RealBarCount(), spBars = sp->RealBarCount();

  const QString record = QString::number(1000 + ::getpid() % 20);
  auto send = [&](const char* key, const char* interval, const char* yyyymmdd, const char* hhmm) {
    return RunFeedProgram(
        QStringList{record, key, interval, key, yyyymmdd, hhmm, "5000", "5002", "4999", "5001.5"});
  };
  QLabel* line = main->FeedRefusalLabel;
  const int panelsHeight = main->panStatus->height();
  const std::string es947 =
      "The bar feed's bar for \"ES5\" was not added to its chart: its date 4/20/2020 09:47 falls "
      "between the chart's 5-minute bars (09:45 and 09:50).";
  const struct {
    const char *Key, *Interval, *Date, *Time;
    std::string Box;   // the message box it shows; else none
    std::string Line;  // the status bar's line after it
  } bars[] = {
      {"ES5", "5", "20200420", "0932",
       "The bar feed's bar for \"ES5\" was not added to its chart: its date 4/20/2020 09:32 falls "
       "between the chart's 5-minute bars (09:30 and 09:35).",
       ""},
      {"ES5", "5", "20200420", "0947", "",
       "1 feed bar refused since the last message box: " + es947},
      // Another window's first of its kind, of a kind the other window told already.
      {"SP500", "D", "20200102", "0000",
       "The bar feed's bar for \"SP500\" was not added to its chart: its date 1/2/2020 is before "
       "the chart's last bar (4/17/2020); the feed adds bars after it, and a bar of its date sets "
       "its close.",
       ""},
      {"SP500", "D", "20200103", "0000", "",
       "1 feed bar refused since the last message box: The bar feed's bar for \"SP500\" was not "
       "added to its chart: its date 1/3/2020 is before the chart's last bar (4/17/2020); the "
       "feed adds bars after it, and a bar of its date sets its close."},
      // The first window's first of another kind.
      {"ES5", "5", "20200417", "1000",
       "The bar feed's bar for \"ES5\" was not added to its chart: its date 4/17/2020 10:00 is "
       "before the chart's last bar (4/17/2020 15:55); the feed adds bars after it, and a bar of "
       "its date sets its close.",
       ""},
      {"ES5", "5", "20200420", "0947", "",
       "1 feed bar refused since the last message box: " + es947},
      {"SP500", "D", "20200106", "0000", "",
       "2 feed bars refused since the last message box; the latest: The bar feed's bar for "
       "\"SP500\" was not added to its chart: its date 1/6/2020 is before the chart's last bar "
       "(4/17/2020); the feed adds bars after it, and a bar of its date sets its close."},
  };
  size_t boxes = 0;
  for (const auto& b : bars) {
    SCOPED_TRACE(std::string(b.Key) + " " + b.Date + " " + b.Time);
    const QString before = line->text();
    ASSERT_EQ(send(b.Key, b.Interval, b.Date, b.Time), 0);
    if (!b.Box.empty()) {
      ASSERT_TRUE(PumpUntil([&] { return prompt.Messages.size() == boxes + 1; }));
      EXPECT_EQ(prompt.Messages[boxes++].Text, b.Box);
    } else {
      ASSERT_TRUE(PumpUntil([&] { return line->text() != before; })) << before.toStdString();
    }
    EXPECT_EQ(prompt.Messages.size(), boxes);
    EXPECT_EQ(line->text().toStdString(), b.Line);
    EXPECT_EQ(line->toolTip().toStdString(), b.Line);
    EXPECT_EQ(line->isVisible(), !b.Line.empty());
    // The line is the status bar's own: the chart area gives it its room.
    if (b.Line.empty())
      EXPECT_EQ(main->panStatus->height(), panelsHeight);
    else
      EXPECT_GT(main->panStatus->height(), panelsHeight + line->fontMetrics().height() - 1);
  }
  EXPECT_EQ(es->RealBarCount(), esBars);
  EXPECT_EQ(sp->RealBarCount(), spBars);

  // Days that waited for the cross-hair after the feed's Monday, and are older than it once the
  // chart has read its file again: each is told, on the line, as the window told its kind.
  ASSERT_EQ(send("SP500", "D", "20200420", "0000"), 0);
  ASSERT_TRUE(PumpUntil([&] { return sp->RealBarCount() == spBars + 1; }));
  ASSERT_EQ(main->ActiveChartWindow(), sp);
  sp->ToggleCrosshair();
  ASSERT_FALSE(sp->DataFeed().UpdatesAllowed());
  for (const char* weekend : {"20200418", "20200419"}) {
    const QString before = line->text();
    ASSERT_EQ(send("SP500", "D", weekend, "0000"), 0);
    // Taken to wait: nothing is told yet.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(line->text(), before);
  }
  sp->ToggleCrosshair();
  ASSERT_TRUE(sp->DataFeed().UpdatesAllowed());
  sp->DataFeed().BlockedUpdateTimerTick();
  EXPECT_EQ(sp->RealBarCount(), spBars + 1);
  EXPECT_EQ(prompt.Messages.size(), boxes);
  EXPECT_EQ(
      line->text().toStdString(),
      "4 feed bars refused since the last message box; the latest: The bar feed's bar for "
      "\"SP500\" was not added to its chart: its date 4/19/2020 is before the chart's last bar "
      "(4/20/2020); the feed adds bars after it, and a bar of its date sets its close.");
  for (TChartChildWindow* w : {es, sp}) w->Modified = false;
}

// Without a runtime folder the notices' socket lies in the user's own folder of the temporary
// folder. When someone laid that folder out first, open to others, the main window listens on
// nothing, and says so and why.
TEST_F(LiveShell, ANoticeSocketThatCannotBeHadIsTold) {
  main.reset();
  TempDir tmp;
  const std::string folder = tmp.Path() + "/vx-" + std::to_string(::getuid());
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  ::chmod(folder.c_str(), 0777);
  TScopedEnv runtime("XDG_RUNTIME_DIR", nullptr), tmpdir("TMPDIR", tmp.Path().c_str());
  StartMain();
  EXPECT_FALSE(main->Live().BarUpdateListener()->Listening());
  ASSERT_TRUE(PumpUntil([&] { return !prompt.Messages.empty(); }));
  EXPECT_EQ(prompt.Messages[0].Text,
            "The bar feed's notices cannot be received: The folder \"" + folder +
                "\" can be entered by other users (mode 0777): another user could take the "
                "program's local sockets there. Have it removed (rm -r " + folder +
                ") or set XDG_RUNTIME_DIR to a folder of this user's own. Bars that feed programs "
                "write will not reach the charts.");
  main.reset();
}

TEST_F(LiveShell, MissingFeedLibraryIsToldOnce) {
  main->Live().SharedBarFeed().LibraryFolder = root.root.MakeDir("nolib");
  main->Live().SharedBarFeed().LibraryName = "libNoShareBarData.so";
  main->Live().HandleSharedBarUpdate(2, 0);
  main->Live().HandleSharedBarUpdate(2, 1);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Unable to locate ShareBarData.dll");
}

TEST_F(LiveShell, QuoteCollectorAtFirstShowAndAtTheEnd) {
  main.reset();
  std::vector<std::string> lines;
  {
    FakeCollector collector(QuoteCollectorSocketName().toStdString());
    StartMain();
    EXPECT_TRUE(main->Live().CollectorRegistered());
    const std::string address = main->Live().BarUpdateListener()->Name().toStdString();
    lines = collector.Lines();
    EXPECT_EQ(lines, (std::vector<std::string>{"QCOLLECTOR_REGISTER_FOR_FILE_UPDATES " + address,
                                                "QCOLLECTOR_REGISTER_FOR_RECORD_UPDATES " + address}));
    main.reset();
    lines = collector.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "QCOLLECTOR_UNREGISTER_FOR_FILE_UPDATES " + address);
  }
  // No collector: no registration and nothing said.
  StartMain();
  EXPECT_FALSE(main->Live().CollectorRegistered());
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(LiveShell, PortfolioManagerHomePageAndTutorials) {
  // The real launcher and a vxfolio of the root's bin folder that writes its arguments.
  main->Setups().SetLauncher(nullptr);
  const std::string script = root.root.Write(
      "bin/vxfolio", "#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/args.txt\"\n");
  ::chmod(script.c_str(), 0755);
  const std::string handle = std::to_string(static_cast<int64_t>(main->winId()));
  main->Action(TCmd::PortfolioManager)->trigger();
  main->Action(TCmd::TradeScanner)->trigger();
  QAction* setupsScanner =
      main->Menu(TMenuId::Setups)->findChild<QAction*>("mnuStudiesGotoStudyScanner");
  ASSERT_NE(setupsScanner, nullptr);
  EXPECT_EQ(setupsScanner->text(), "VX Trade Scanner");
  setupsScanner->trigger();
  std::string args;
  Pump([&] {
    args = root.root.Read("bin/args.txt");
    return std::count(args.begin(), args.end(), '\n') == 3;
  });
  // The runs may end in any order.
  std::vector<std::string> runs;
  for (size_t at = 0, end; (end = args.find('\n', at)) != std::string::npos; at = end + 1)
    runs.push_back(args.substr(at, end - at));
  std::sort(runs.begin(), runs.end());
  EXPECT_EQ(runs, (std::vector<std::string>{"", handle, handle + " SCAN"}));
  EXPECT_TRUE(prompt.Messages.empty());
  std::filesystem::remove(script);
  main->Action(TCmd::PortfolioManager)->trigger();
  main->Action(TCmd::TradeScanner)->trigger();
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[0].Text, "Error loading  Portfolio Manager. File not found.");
  EXPECT_EQ(prompt.Messages[1].Text, "Error loading  Scanner. File not found.");

  // Pages go to the browser (here the fake launcher).
  main->Setups().SetLauncher(std::make_unique<FakeLauncher>(started, opened));
  main->Action(TCmd::HomePage)->trigger();
  ASSERT_EQ(opened, std::vector<std::string>{HomePageAddress()});
  // The tutorials: nested Help items before the help topics, in document order.
  std::vector<std::string> help;
  for (QAction* a : main->HelpMenu->actions())
    if (!a->isSeparator()) help.push_back(a->text().section('\t', 0, 0).toStdString());
  ASSERT_GE(help.size(), 3u);
  EXPECT_EQ(help[0], "VX &Home Page");
  EXPECT_EQ(help[1], "Tutorials");
  QMenu* tutorials = main->HelpMenu->actions()[1]->menu();
  ASSERT_NE(tutorials, nullptr);
  ASSERT_EQ(tutorials->actions().size(), 2);
  EXPECT_EQ(tutorials->actions()[0]->text(), "Getting Started");
  QMenu* tools = tutorials->actions()[1]->menu();
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tutorials->actions()[1]->text(), "Drawing Tools");
  root.root.Write("Tutorials/tools/trend.htm", "<html></html>");
  tools->actions()[0]->trigger();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], root.root.File("Tutorials/tools/trend.htm") + "#first");
}

// The program itself under a virtual X display, on the test's root with vxquoted: the workspace
// of a live chart and the quote list opens at start, and its picture shows both; the save-mode
// workspace dialog is pictured over it. The pictures are kept in the build's Export folder.
TEST_F(LiveShell, VexorShowsLiveDataAndTheWorkspaceDialogUnderXvfb) {
  main.reset();
  const std::string bin = std::string(std::getenv("VX_ROOT_DIR")) + "/bin/";
  std::filesystem::copy_file(bin + "mkthours.inf", root.root.File("bin/mkthours.inf"),
                             std::filesystem::copy_options::overwrite_existing);
  root.root.Write("alerts/quotes.vx",
                  "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\"><quotes>"
                  "<quote symbol=\"ES\"/><quote symbol=\"CENTS\"/></quotes></VX4>\n");
  const std::string workspace = root.root.Write(
      "Groups/Live/ES.vxw",
      "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\">\n"
      "  <Workspace lastBars=\"1\" pdl=\"0\" dpl=\"0\" selectedIndex=\"0\">\n"
      "    <chart windowType=\"0\" windowStatus=\"0\" left=\"0\" top=\"0\" width=\"600\" "
      "height=\"430\">\n"
      "      <chartbox live=\"1\" chartNumber=\"0\" chartType=\"I\" symbol=\"ES\" "
      "barCount=\"150\" interval=\"5\" allSessions=\"1\"/>\n"
      "    </chart>\n"
      "    <quoteList windowType=\"1\" windowStatus=\"0\" left=\"600\" top=\"0\" "
      "width=\"340\" height=\"430\"/>\n"
      "  </Workspace>\n</VX4>\n");
  ASSERT_EQ(server->Control({"quote", "ES", "last=5038.75", "net=-2.25"}), "CTLOK ok");
  {
    IniFile ini(GetVXIniPath());
    ini.WriteString("QuoteService", "Address", server->Address());
    ini.WriteString("Open", "OpenLast", "1");
    ini.WriteString("Open", "DefaultWorkspace", workspace);
    ini.UpdateFile();
  }
  TempDir runtime;
  std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all);
  auto picture = [&](const std::string& name, const QStringList& more) {
    const std::string shot = root.root.File("Export/" + name);
    QProcess vexor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Path()));
    vexor.setProcessEnvironment(env);
    vexor.start("xvfb-run",
                QStringList{"-a", "-s", "-screen 0 1280x1024x24", VEXOR_PATH, "--root",
                            QString::fromStdString(root.root.Str()), "--screenshot",
                            QString::fromStdString(shot), "--after-ms", "4000"} +
                    more);
    EXPECT_TRUE(vexor.waitForStarted(kEventCeilingMs)) << "xvfb-run is missing (scripts/setup installs it)";
    EXPECT_TRUE(vexor.waitForFinished(kEventCeilingMs));
    EXPECT_EQ(vexor.exitCode(), 0) << vexor.readAllStandardError().toStdString();
    const QImage image(QString::fromStdString(shot));
    std::filesystem::create_directories(bin + "../Export");
    std::filesystem::copy_file(shot, bin + "../Export/" + name,
                               std::filesystem::copy_options::overwrite_existing);
    return image;
  };
  const QImage live = picture("vexor-live-xvfb.png", {});
  ASSERT_FALSE(live.isNull());
  // The quote list's red net cell (ES fell) and the chart's bars and texts.
  int red = 0, dark = 0;
  for (int y = 0; y < live.height(); ++y)
    for (int x = 0; x < live.width(); ++x) {
      const QColor c = live.pixelColor(x, y);
      if (c.red() > 240 && c.green() < 20 && c.blue() < 20) ++red;
      if (c.red() < 90 && c.green() < 90 && c.blue() < 160) ++dark;
    }
  EXPECT_GT(red, 500) << "the red Net cell";
  EXPECT_GT(dark, 3000) << "the bars";
  const QImage dialog = picture("vexor-save-dialog-xvfb.png", {"--action", "Save Workspace As..."});
  ASSERT_FALSE(dialog.isNull());
  EXPECT_NE(dialog, live);
}

}  // namespace vx
