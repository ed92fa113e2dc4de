// The program vexor run as a process on a test root (offscreen, a runtime folder of its own):
// the last workspace at start, the picture option, one copy per user; and the start refused,
// naming the service, when the program was made without one; the root's holidays, which the
// future bars of the charts it opens skip.
#include <gtest/gtest.h>

#include <signal.h>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <QMessageBox>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/shell/ui/ProgramStart.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "charts/window/ui/tests/WindowFixtures.h"
#include "charts/workspaces/WorkspaceFile.h"
#include "core/dates/HolidayList.h"
#include "core/indicators/SwingsATR.h"
#include "core/live/ui/QuoteStatusWindow.h"
#include "core/services/FormulaListService.h"
#include "core/services/IndicatorServices.h"
#include "core/services/ScriptedPrompt.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/studies/StudyCatalogue.h"
#include "core/swings/ui/frmSwingUpdate.h"
#include "core/ui/ScriptedModal.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/fs/FileIdentity.h"
#include "platform/ini/IniFile.h"
#include "platform/testsupport/EventWait.h"
#include "platform/testsupport/Restore.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

using namespace wintest;

namespace {

struct ProgramTest : ::testing::Test {
  ChartRoot root;
  TempDir runtime;
  std::vector<std::unique_ptr<QProcess>> running;

  void SetUp() override { std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all); }
  void TearDown() override {
    for (auto& p : running)
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(kEventCeilingMs);
      }
  }
  void SetIni(const char* section, const char* key, const std::string& value) {
    vx::IniFile ini(GetVXIniPath());
    ini.WriteString(section, key, value);
    ini.UpdateFile();
  }
  QProcess& Start(const QStringList& extra = {}) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Str()));
    env.insert("VX_TEST_LOG", "1");
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(VEXOR_PATH, QStringList{"--root", QString::fromStdString(root.root.Str())} + extra);
    EXPECT_TRUE(p->waitForStarted(kEventCeilingMs));
    running.push_back(std::move(p));
    return *running.back();
  }
  // Reads the process's lines until one holds Text; false when it ends first (or past the event
  // ceiling).
  static bool WaitForLine(QProcess& p, const QString& text, QString& seen) {
    QElapsedTimer t;
    t.start();
    while (!seen.contains(text)) {
      if (t.elapsed() > kEventCeilingMs) return false;
      if (!p.waitForReadyRead(100) && p.state() == QProcess::NotRunning) {
        seen += QString::fromLocal8Bit(p.readAllStandardOutput());
        return seen.contains(text);
      }
      seen += QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    return true;
  }
  std::string Workspace() {
    const int no = root.AddDaily("Gold", 200);
    const std::string group = GetGroupsFolder() + "/Metals";
    std::filesystem::create_directories(group);
    EXPECT_TRUE(BuildChartWorkspace(group, "Gold", no, ""));
    return group + "/Gold.vxw";
  }
};

TEST_F(ProgramTest, OpensTheLastWorkspaceOnlyWhenAskedAndTakesAPicture) {
  SetIni("Open", "DefaultWorkspace", Workspace());
  for (const char* openLast : {"1", "0"}) {
    SCOPED_TRACE(openLast);
    SetIni("Open", "OpenLast", openLast);
    const std::string shot = root.root.Str() + "shot" + openLast + ".png";
    QProcess& p = Start({"--screenshot", QString::fromStdString(shot), "--after-ms", "300"});
    ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains("first copy")) << out.toStdString();
    EXPECT_TRUE(out.contains(openLast[0] == '1' ? "startup done: 1 windows"
                                                : "startup done: 0 windows"))
        << out.toStdString();
    const QImage picture(QString::fromStdString(shot));
    EXPECT_GE(picture.width(), 1029);
    EXPECT_GE(picture.height(), 734);
  }
}

// However many windows and tools ask for their options while the program starts, opens the last
// workspace with its chart and paints it, each settings file is read from disk at most twice.
// A file changed a moment before is read again at each look until its change time settles
// (IniStore.h); a user's settings at a start are settled, so the start waits until these are.
TEST_F(ProgramTest, AStartReadsEachSettingsFileAtMostTwice) {
  SetIni("Open", "DefaultWorkspace", Workspace());
  SetIni("Open", "OpenLast", "1");
  for (const std::string& ini : {GetVXIniPath(), RootPath(GetDeskIniName())})
    while (IsRacy(FileIdentity::Of(ini), FileClockNow())) QThread::msleep(5);
  const std::string shot = root.root.Str() + "shot.png";
  QProcess& p = Start({"--screenshot", QString::fromStdString(shot), "--after-ms", "300"});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
  ASSERT_TRUE(out.contains("startup done: 1 windows")) << out.toStdString();
  const QRegularExpressionMatch reads =
      QRegularExpression("settings files read: VX.INI (\\d+), VxDesk.Ini (\\d+)").match(out);
  ASSERT_TRUE(reads.hasMatch()) << out.toStdString();
  for (int file : {1, 2}) {
    EXPECT_GE(reads.captured(file).toInt(), 1) << out.toStdString();
    EXPECT_LE(reads.captured(file).toInt(), 2) << out.toStdString();
  }
}

TEST_F(ProgramTest, TheAutomaticSwingsOfAnOpenChartFollowItsWaves) {
  // Waves of about 70 bars: the first ATR degree turns at every crest and trough.
  std::vector<charttest::DayBar> bars = charttest::Weekdays("20000103", 300);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const double c = 200 + 40 * std::sin(double(i) / 11.0);
    bars[i].open = c;
    bars[i].high = c + 2;
    bars[i].low = c - 2;
    bars[i].close = c;
  }
  const int no = root.AddBars("Waves", bars);
  const std::string workspace = root.root.Str() + "Waves.vxw";
  std::ofstream(workspace) << "<?xml version=\"1.0\"?>\n<VX4 version=\"4.01\">\n"
                           << "  <Workspace lastBars=\"1\" pdl=\"0\" dpl=\"0\">\n"
                           << "    <chart windowType=\"0\" windowStatus=\"2\">\n"
                           << "      <chartbox live=\"0\" chartNumber=\"" << no << "\"/>\n"
                           << "      <state showSwings=\"1\"/>\n"
                           << "    </chart>\n  </Workspace>\n</VX4>\n";
  SetIni("Open", "DefaultWorkspace", workspace);
  SetIni("Open", "OpenLast", "1");
  // The first degree alone, as the primary, in colours nothing else on the screen has.
  SetIni("AutoATR", "Primary", "1");
  for (const char* key : {"visible2", "visible3", "visible4"}) SetIni("AutoATR", key, "0");
  SetIni("Colors", "SwingUp", std::to_string(0x34AB12));
  SetIni("Colors", "SwingDown", std::to_string(0x5634CD));
  const std::string shot = root.root.Str() + "swings.png";
  QProcess& p = Start({"--screenshot", QString::fromStdString(shot), "--after-ms", "300"});
  ASSERT_TRUE(p.waitForFinished(kEventCeilingMs));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QImage picture(QString::fromStdString(shot));
  int up = 0, down = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb c = picture.pixel(x, y);
      up += c == qRgb(0x12, 0xAB, 0x34);
      down += c == qRgb(0xCD, 0x34, 0x56);
    }
  // A zigzag: up swings and down swings, not the single line from the first bar to the last.
  EXPECT_GT(up, 200);
  EXPECT_GT(down, 200);
}

TEST_F(ProgramTest, ASecondCopySignalsTheFirstAndEnds) {
  SetIni("Window", "State", "1");  // the first copy runs minimised
  QProcess& first = Start();
  QString firstOut;
  ASSERT_TRUE(WaitForLine(first, "startup done", firstOut)) << firstOut.toStdString();
  EXPECT_TRUE(firstOut.contains("first copy"));

  QProcess& second = Start();
  ASSERT_TRUE(second.waitForFinished(kEventCeilingMs));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  const QString secondOut = QString::fromLocal8Bit(second.readAllStandardOutput());
  EXPECT_TRUE(secondOut.contains("second copy: signalled the first")) << secondOut.toStdString();
  EXPECT_FALSE(secondOut.contains("first copy\n"));
  EXPECT_TRUE(WaitForLine(first, "signal: restored from minimised", firstOut))
      << firstOut.toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);
}

// A picture asked of a second copy is not taken of the first copy's window, and the second copy
// does not end as if it had taken one: it says so, with a status that is not 0, and writes no file.
TEST_F(ProgramTest, AScreenshotWhileAnotherCopyRunsSaysSoAndFails) {
  QProcess& first = Start();
  QString firstOut;
  ASSERT_TRUE(WaitForLine(first, "startup done", firstOut)) << firstOut.toStdString();
  const std::string shot = root.root.Str() + "second.png";
  QProcess& second = Start({"--screenshot", QString::fromStdString(shot), "--after-ms", "300"});
  ASSERT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitCode(), 3);
  EXPECT_EQ(second.readAllStandardError().toStdString(),
            "vexor: another copy of the program runs for this user; no picture was taken (" +
                shot + ")\n");
  EXPECT_FALSE(std::filesystem::exists(shot));
  EXPECT_EQ(first.state(), QProcess::Running);
}

// A picture of the whole screen (a menu item's dialog in front) starts from a cleared image:
// where no window lies (the screen's corners, beyond the main window), the desktop's colour, never
// what the memory held; the dialog in the middle of the screen is in the picture.
TEST_F(ProgramTest, AScreenPictureShowsTheDesktopWhereNoWindowLies) {
  const std::string shot = root.root.Str() + "dialog.png";
  QProcess& p = Start({"--screenshot", QString::fromStdString(shot), "--after-ms", "1500",
                       "--action", "About VX..."});
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QImage picture(QString::fromStdString(shot));
  ASSERT_FALSE(picture.isNull());
  const QRgb desktop = kDesktopColor.rgb();
  for (const QPoint corner : {QPoint(0, 0), QPoint(picture.width() - 1, 0),
                              QPoint(0, picture.height() - 1),
                              QPoint(picture.width() - 1, picture.height() - 1)})
    EXPECT_EQ(picture.pixel(corner), desktop) << corner.x() << "," << corner.y();
  EXPECT_NE(picture.pixel(picture.width() / 2, picture.height() / 2), desktop);
}

TEST_F(ProgramTest, TwoAtOnceGiveOneFirstCopy) {
  QProcess& a = Start();
  QProcess& b = Start();
  QString aOut, bOut;
  // One of them ends as the second copy; the other stays.
  QElapsedTimer t;
  t.start();
  // (The state of a process is only taken up inside its waits.)
  while (!a.waitForFinished(25) && !b.waitForFinished(25) && t.elapsed() < kEventCeilingMs) {
  }
  QProcess& ended = a.state() == QProcess::Running ? b : a;
  QProcess& stays = &ended == &a ? b : a;
  ASSERT_TRUE(ended.state() == QProcess::NotRunning || ended.waitForFinished(kEventCeilingMs));
  EXPECT_EQ(ended.exitCode(), 0);
  const QString endedOut = QString::fromLocal8Bit(ended.readAllStandardOutput());
  EXPECT_TRUE(endedOut.contains("second copy")) << endedOut.toStdString();
  QString staysOut;
  EXPECT_TRUE(WaitForLine(stays, "startup done", staysOut))
      << staysOut.toStdString() << " / " << endedOut.toStdString() << " / "
      << stays.readAllStandardError().toStdString();
  EXPECT_TRUE(staysOut.contains("first copy"));
  EXPECT_EQ(stays.state(), QProcess::Running);
}

// What a save killed half-way left beside a workspace goes at the next start, however soon after
// the kill that comes.
TEST_F(ProgramTest, AStartClearsWhatAKilledSaveLeft) {
  const std::string workspace = Workspace();
  const std::string left =
      workspace.substr(0, workspace.rfind('/') + 1) + ".Gold.vxw.vxsave-Ab12Cd";
  std::ofstream(left) << "<Workspa";
  ASSERT_TRUE(std::filesystem::exists(left));
  QProcess& p = Start();
  QString out;
  ASSERT_TRUE(WaitForLine(p, "startup done", out)) << out.toStdString();
  EXPECT_FALSE(std::filesystem::exists(left));
}

TEST_F(ProgramTest, ACopyKilledHardLeavesNoLockBehind) {
  QProcess& first = Start();
  QString out;
  ASSERT_TRUE(WaitForLine(first, "startup done", out)) << out.toStdString();
  ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
  ASSERT_TRUE(first.waitForFinished(kEventCeilingMs));
  QProcess& next = Start();
  QString nextOut;
  EXPECT_TRUE(WaitForLine(next, "startup done", nextOut)) << nextOut.toStdString();
  EXPECT_TRUE(nextOut.contains("first copy"));
}

// Every service the program asks for: the real windows and series where this layer has them,
// a stand-in for the indicators' fit.
struct AllServices {
  TQuoteStatusWindow quoteStatus;
  TSwingWindows swingWindows;
  TIndicatorATRSeries atr;
  wintest::NoSwingWindows swingStudies;
  TIndicatorServices indicators;
  TFormulaListStandIn formulas, myAlerts;
  TStudyCatalogue studies;
  TServices Make() {
    TServices s;
    s.QuoteStatus = &quoteStatus;
    swingWindows.Provide(s);
    s.ATRSeries = &atr;
    s.SwingStudies = &swingStudies;
    s.Indicators = &indicators;
    s.Formulas = &formulas;
    s.MyAlerts = &myAlerts;
    s.Studies = &studies;
    s.RegressionFit = [](const TChart&, int32_t, int32_t, TPriceType, float&, float&, float&) {
      return false;
    };
    return s;
  }
};

TEST(ProgramServices, AServiceLeftOutStopsTheStartNamingIt) {
  AllServices all;
  ASSERT_EQ(all.Make().Missing(), std::vector<std::string>{});
  const std::vector<std::pair<std::string, std::function<void(TServices&)>>> leftOut = {
      {"QuoteStatus", [](TServices& s) { s.QuoteStatus = nullptr; }},
      {"SwingUpdate", [](TServices& s) { s.SwingUpdate = nullptr; }},
      {"SwingFileName", [](TServices& s) { s.SwingFileName = nullptr; }},
      {"ConvertSwings", [](TServices& s) { s.ConvertSwings = nullptr; }},
      {"ATRSeries", [](TServices& s) { s.ATRSeries = nullptr; }},
      {"SwingStudies", [](TServices& s) { s.SwingStudies = nullptr; }},
      {"RegressionFit", [](TServices& s) { s.RegressionFit = nullptr; }},
      {"Indicators", [](TServices& s) { s.Indicators = nullptr; }},
      {"Formulas", [](TServices& s) { s.Formulas = nullptr; }},
      {"MyAlerts", [](TServices& s) { s.MyAlerts = nullptr; }},
      {"Studies", [](TServices& s) { s.Studies = nullptr; }},
  };
  // Every service the start checks has its row here (a new one fails until it is added).
  std::vector<std::string> rows;
  for (const auto& row : leftOut) rows.push_back(row.first);
  ASSERT_EQ(rows, NoServices().Missing());
  for (const auto& [name, leaveOut] : leftOut) {
    SCOPED_TRACE(name);
    TServices services = all.Make();
    leaveOut(services);
    TScriptedModal modal;
    QString shown;
    modal.Steps.push_back([&shown](QDialog& d) { shown = dynamic_cast<QMessageBox&>(d).text(); });
    ::testing::internal::CaptureStderr();
    const int result = RunVexor(TVexorOptions{}, services);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shown.toStdString(), MissingServiceMessage(name));
    EXPECT_NE(MissingServiceMessage(name).find(" " + name + " "), std::string::npos);
    EXPECT_NE(err.find(MissingServiceMessage(name)), std::string::npos) << err;
    for (QWidget* w : QApplication::topLevelWidgets())  // no window stays open
      EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
  }
}

// The program reads the root's holiday list as it starts, before the last workspace opens: the
// future bars of its chart skip the list's holidays, and a line of the list that is no date is
// named, with the file, in a message over the window.
TEST_F(ProgramTest, TheFutureBarsSkipTheHolidaysOfTheRoot) {
  // Weekdays from Monday 3 January to Friday 30 June 2000; Tuesday 4 July is a holiday.
  const std::string holidays = root.root.Write("Holidays.Vx", "20000704\n2000070\n");
  const int no = root.AddDaily("Gold", 130);
  const std::string group = GetGroupsFolder() + "/Metals";
  std::filesystem::create_directories(group);
  ASSERT_TRUE(BuildChartWorkspace(group, "Gold", no, ""));
  SetIni("Open", "DefaultWorkspace", group + "/Gold.vxw");
  SetIni("Open", "OpenLast", "1");
  HolidayList().SetLines({});  // what this test's fixture read before the file was written
  AllServices all;
  TServices services = all.Make();
  TScriptedPrompt prompt;
  TScopedEnv ownRuntime("XDG_RUNTIME_DIR", runtime.Path().c_str());

  std::vector<double> future;
  QElapsedTimer waited;
  waited.start();
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* main = qobject_cast<TVexorMainForm*>(w);
      TVxChartBox* box = main && main->StartupDone() ? main->ActiveChartBox() : nullptr;
      if (!box || !box->Chart) continue;
      const int real = box->Chart->RealBarCount();
      for (int i = real; i <= real + 2 && i <= box->Chart->TotalBarCount(); ++i)
        future.push_back(box->Chart->Bar(i).Date);
      QCoreApplication::exit(0);
      return;
    }
    if (waited.elapsed() > kEventCeilingMs) QCoreApplication::exit(2);
  });
  watch.start(20);
  EXPECT_EQ(RunVexor(TVexorOptions{}, services), 0);
  watch.stop();
  const std::vector<double> expected = {EncodeDate(2000, 6, 30), EncodeDate(2000, 7, 3),
                                        EncodeDate(2000, 7, 5)};
  EXPECT_EQ(future, expected);
  std::vector<std::string> said;
  for (const auto& m : prompt.Messages) said.push_back(m.Text);
  EXPECT_EQ(said,
            std::vector<std::string>{
                "The holiday list \"" + holidays +
                "\" has lines that are no dates; no day is taken for a holiday from them:" +
                MessageLineBreak + "line 2: \"2000070\" is not a date of eight digits (yyyymmdd)"});
  HolidayList().SetLines({});
}

}  // namespace

}  // namespace vx
