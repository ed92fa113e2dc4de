// The program vxfolio itself: its command line (only the second argument, exactly "SCAN", makes
// the scanner the one window), the chart numbering it raises at start, and its window under a
// virtual X display.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <filesystem>
#include <fstream>

#include "core/settings/Folders.h"
#include "core/settings/Vxdb.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "platform/ini/IniFile.h"
#include "platform/testsupport/EventWait.h"
#include "platform/testsupport/OtherProgramLock.h"
#include "platform/testsupport/Pictures.h"
#include "portfolio/ChartSequence.h"
#include "portfolio/tests/PortfolioFixtures.h"

namespace vx {

using namespace foliotest;
namespace fs = std::filesystem;

namespace {

struct TRun {
  int Status = -1;
  std::string Errors;
};

TRun Vxfolio(const QStringList& arguments, const QProcessEnvironment& env,
             const QString& wrapper = {}) {
  const QString program = QString::fromLocal8Bit(std::getenv("VX_ROOT_DIR")) + "/bin/vxfolio";
  QProcess p;
  p.setProcessEnvironment(env);
  if (wrapper.isEmpty())
    p.start(program, arguments);
  else
    p.start(wrapper, QStringList{"-a", "-s", "-screen 0 1280x1024x24", program} + arguments);
  TRun run;
  if (!p.waitForStarted(kEventCeilingMs) || !p.waitForFinished(kEventCeilingMs)) return run;
  run.Status = p.exitCode();
  run.Errors = p.readAllStandardError().toStdString();
  return run;
}

}  // namespace

TEST(VxfolioProgram, CommandLineStartAndScreenshots) {
  TSavedGlobals saved;
  TestRoot root;
  AddPortfolio(5, "Metals", {{57, "Gold"}, {12, "Silver"}});
  AddPortfolio(6, "Bonds", {});
  WriteChartSequence(12);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  const QString r = QString::fromStdString(root.Str());

  struct Case {
    const char* name;
    QStringList arguments;
    const char* window;
  } cases[] = {
      {"lower-case scan", {"--root", r, "1234", "scan"}, "\"Portfolio Manager\""},
      {"SCAN alone", {"--root", r, "SCAN"}, "\"Portfolio Manager\""},
      {"handle and SCAN", {"--root", r, "1234", "SCAN"},
       "\"VX Trade Scanner - Portfolio - [Bonds]\""},
  };
  for (const Case& c : cases) {
    const QString shot = QString::fromStdString(root.File("shot.png"));
    fs::remove(shot.toStdString());
    const TRun run = Vxfolio(c.arguments + QStringList{"--screenshot", shot}, env);
    EXPECT_EQ(run.Status, 0) << c.name << ": " << run.Errors;
    EXPECT_NE(run.Errors.find(c.window), std::string::npos) << c.name << ": " << run.Errors;
    EXPECT_FALSE(QImage(shot).isNull()) << c.name;
  }
  // The numbering was raised to the highest chart number before the window showed.
  EXPECT_EQ(ReadChartSequence(), 57);

  // Under a virtual X display, on the root of VX_ROOT.
  TempDir runtime;
  fs::permissions(runtime.Path(), fs::perms::owner_all);
  QProcessEnvironment x = QProcessEnvironment::systemEnvironment();
  x.insert("QT_QPA_PLATFORM", "xcb");
  x.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Path()));
  x.insert("VX_ROOT", r);
  const std::string shot = root.File("Export/vxfolio-xvfb.png");
  fs::create_directories(root.File("Export"));
  const TRun run = Vxfolio({"--screenshot", QString::fromStdString(shot)}, x, "xvfb-run");
  ASSERT_EQ(run.Status, 0) << "xvfb-run is missing (scripts/setup installs it): " << run.Errors;
  const QImage picture(QString::fromStdString(shot));
  ASSERT_FALSE(picture.isNull());
  EXPECT_GE(picture.width(), 300);
  fs::copy_file(shot, PicturePath("vxfolio-xvfb.png"), fs::copy_options::overwrite_existing);
}

// A message box at start (the portfolio list cannot be read) is what the picture shows: it is
// taken with the box in front, and the program ends.
TEST(VxfolioProgram, AScreenshotPicturesAMessageBoxAtStartAndEnds) {
  TSavedGlobals saved;
  TestRoot root;
  AddPortfolio(5, "Metals", {{57, "Gold"}});
  const std::string table = GetPortfolsTablePath();
  std::ofstream(table, std::ios::binary | std::ios::trunc) << "<?xml version=\"1.0\"?><DATAPACKET";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  const QString shot = QString::fromStdString(root.File("box.png"));
  const TRun run =
      Vxfolio({"--root", QString::fromStdString(root.Str()), "--screenshot", shot}, env);
  EXPECT_EQ(run.Status, 0) << run.Errors;
  EXPECT_NE(run.Errors.find("screenshot " + shot.toStdString() + " \""), std::string::npos)
      << run.Errors;
  EXPECT_EQ(run.Errors.find("\"Portfolio Manager\""), std::string::npos)
      << "the window behind the box was pictured: " << run.Errors;
  EXPECT_FALSE(QImage(shot).isNull());
}

// At start another program holds the tables' lock, stopped: the program waits in the wait
// window, which the picture shows (vxfolio-start-wait.png); the picture's end gives the wait up,
// and the program ends without having changed the tables.
TEST(VxfolioProgram, AWaitForTheTablesAtStartShowsItsWindow) {
  TSavedGlobals saved;
  TestRoot root;
  AddPortfolio(5, "Metals", {{57, "Gold"}});
  WriteChartSequence(12);
  std::string db = GetDbFolder();
  if (db.back() != '/') db += '/';
  TOtherProgramLock other(db + ".vxdb.lock");
  ASSERT_TRUE(other.Held());
  other.Stop();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  const QString shot = QString::fromStdString(root.File("wait.png"));
  const TRun run =
      Vxfolio({"--root", QString::fromStdString(root.Str()), "--screenshot", shot}, env);
  EXPECT_EQ(run.Status, 0) << run.Errors;
  EXPECT_NE(run.Errors.find("screenshot " + shot.toStdString() + " \"Vexor\""), std::string::npos)
      << run.Errors;
  ASSERT_FALSE(QImage(shot).isNull());
  fs::copy_file(shot.toStdString(), PicturePath("vxfolio-start-wait.png"),
                fs::copy_options::overwrite_existing);
  EXPECT_EQ(ReadChartSequence(), 12);
}

}  // namespace vx
