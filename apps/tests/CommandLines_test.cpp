// Every program answers its command line before any of its work: --help prints the options and
// ends with status 0, an option it does not know is named and ends with status 2, and neither
// opens a window (the main program and the portfolio manager started whole on both).
#include <gtest/gtest.h>

#include <QProcess>
#include <string>

#include "platform/testsupport/EventWait.h"

namespace vx {

namespace {

struct TRun {
  bool Ended = false;
  int Status = -1;
  std::string Out, Errors;
};

TRun RunProgram(const QString& program, const QStringList& arguments) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(QString::fromLocal8Bit(std::getenv("VX_ROOT_DIR")) + "/bin/" + program, arguments);
  TRun run;
  run.Ended = p.waitForStarted(kEventCeilingMs) && p.waitForFinished(kEventCeilingMs);
  if (!run.Ended) {
    p.kill();
    p.waitForFinished(kEventCeilingMs);
    return run;
  }
  run.Status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  run.Out = p.readAllStandardOutput().toStdString();
  run.Errors = p.readAllStandardError().toStdString();
  return run;
}

struct TProgram {
  const char* name;
  const char* usage;  // how its usage begins
  bool usageOnOut;    // the restorer, run in a terminal, says everything on standard output
};

const TProgram kPrograms[] = {
    {"vexor", "usage: vexor ", false},           {"vxfolio", "usage: vxfolio ", false},
    {"vxrender", "usage: vxrender ", false},     {"vxformula", "usage: vxformula ", false},
    {"vxroot", "usage: vxroot ", false},         {"vxquoted", "usage: vxquoted ", false},
    {"vxsharebar", "usage: vxsharebar ", false}, {"mktdump", "usage: mktdump ", false},
    {"cdsedit", "usage: cdsedit ", false},       {"VXBackupSEA", "Usage: VXBackupSEA ", true},
};

}  // namespace

TEST(CommandLines, HelpPrintsTheOptionsAndAnUnknownOptionIsNamed) {
  for (const TProgram& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const TRun help = RunProgram(p.name, {"--help"});
    ASSERT_TRUE(help.Ended) << "--help did not end the program";
    EXPECT_EQ(help.Status, 0) << help.Errors;
    EXPECT_NE(help.Out.find(p.usage), std::string::npos) << help.Out;
    EXPECT_NE(help.Out.find("--help"), std::string::npos) << help.Out;

    const TRun bad = RunProgram(p.name, {"--no-such-option"});
    ASSERT_TRUE(bad.Ended) << "an unknown option did not end the program";
    EXPECT_EQ(bad.Status, 2);
    const std::string& said = p.usageOnOut ? bad.Out : bad.Errors;
    EXPECT_NE(said.find("unknown option --no-such-option"), std::string::npos) << said;
    EXPECT_NE(said.find(p.usage), std::string::npos) << said;
  }
}

// A value the option needs, missing at the end of the line, is named too.
TEST(CommandLines, AnOptionWithoutItsValueIsNamed) {
  const std::pair<const char*, const char*> rows[] = {
      {"vexor", "--root"}, {"vxfolio", "--screenshot"}, {"cdsedit", "--open"}};
  for (const auto& [program, option] : rows) {
    const TRun run = RunProgram(program, {option});
    ASSERT_TRUE(run.Ended) << program;
    EXPECT_EQ(run.Status, 2) << program;
    EXPECT_NE(run.Errors.find(std::string("option ") + option + " needs a value"),
              std::string::npos)
        << program << ": " << run.Errors;
  }
}

}  // namespace vx
