// Every program answers its command line before any of its work: --help prints the options and
// ends with status 0, an option it does not know is named and ends with status 2, and neither
// opens a window (the main program and the portfolio manager started whole on both).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QProcess>
#include <csignal>
#include <filesystem>
#include <string>

#include "platform/testsupport/EventWait.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

namespace {

struct TRun {
  bool Ended = false;
  int Status = -1;
  std::string Out, Errors;
};

// The program run with its arguments. With a LimitBytes, under that limit on the size of every
// file it writes (as "ulimit -f" or a quota sets it), the limit's signal at its default as a
// shell leaves it, and its standard output into the file OutFile.
TRun RunProgram(const QString& program, const QStringList& arguments, rlim_t LimitBytes = 0,
                const QString& OutFile = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  if (!OutFile.isEmpty()) p.setStandardOutputFile(OutFile);
  if (LimitBytes > 0)
    p.setChildProcessModifier([LimitBytes] {
      ::signal(SIGXFSZ, SIG_DFL);
      const rlimit limit{LimitBytes, LimitBytes};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    });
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

// A file-size limit (a quota, "ulimit -f") makes a write past it fail as a full disk does, in
// every program: none is ended by the limit's signal, not even writing its usage into a file
// past the limit; and a save past it is refused with the reason and leaves nothing behind
// (vxroot laying out the demo root, whose alert sounds are larger than the limit).
TEST(CommandLines, AFileSizeLimitEndsNoProgram) {
  TempDir dir;
  for (const TProgram& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const TRun help = RunProgram(p.name, {"--help"}, 16,
                                 QString::fromStdString(dir.File(std::string(p.name) + ".txt")));
    ASSERT_TRUE(help.Ended);
    EXPECT_EQ(help.Status, 0) << "ended by a signal";
  }
  const std::string root = dir.File("root");
  const TRun demo = RunProgram("vxroot", {"demo", QString::fromStdString(root)}, 16 * 1024);
  ASSERT_TRUE(demo.Ended);
  EXPECT_EQ(demo.Status, 1) << demo.Errors;
  EXPECT_NE(demo.Errors.find("File too large"), std::string::npos) << demo.Errors;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    EXPECT_EQ(e.path().filename().string().find(".vxsave-"), std::string::npos) << e.path();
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

// A number argument that is no number, or past its range, is refused with its name and changes
// nothing: never read as 0, cut to fit or taken in part ("--bars abc" and "--bars -5" drew every
// bar). The restorer's empty folder is refused as a missing one is.
TEST(CommandLines, ANumberThatIsNoneOrPastItsRangeIsNamed) {
  const QStringList render = {"/nonexistent-root", "1", "/nonexistent-root/out.png"};
  const struct {
    const char* Program;
    QStringList Arguments;
    std::string Fault;
  } rows[] = {
      {"vxrender", render + QStringList{"--bars", "abc"}, "--bars \"abc\" is not a whole number"},
      {"vxrender", render + QStringList{"--bars", "-5"},
       "--bars -5 is outside its range (1 to 2147483647)"},
      {"vxrender", render + QStringList{"--bars", "0"},
       "--bars 0 is outside its range (1 to 2147483647)"},
      {"vxrender", render + QStringList{"--bars", "12x"}, "--bars \"12x\" is not a whole number"},
      {"vxrender", render + QStringList{"--bars", ""}, "--bars \"\" is not a whole number"},
      {"vxrender", render + QStringList{"--bars", "99999999999"},
       "--bars 99999999999 is outside its range (1 to 2147483647)"},
      {"vxrender", {"/nonexistent-root", "one", "/nonexistent-root/out.png"},
       "CHARTNO \"one\" is not a whole number"},
      {"vxrender", {"/nonexistent-root", "0", "/nonexistent-root/out.png"},
       "CHARTNO 0 is outside its range (1 to 2147483647)"},
      {"vxrender", render + QStringList{"--bartype", "5"},
       "--bartype 5 is outside its range (0 to 4)"},
      {"vxrender", render + QStringList{"--bartype", "-1"},
       "--bartype -1 is outside its range (0 to 4)"},
      {"vxrender", render + QStringList{"--dpi", "0"}, "--dpi 0 is outside its range (1 to 1200)"},
      {"vxrender", render + QStringList{"--dpi", "1e3"}, "--dpi \"1e3\" is not a whole number"},
      {"vxrender", render + QStringList{"--future", "-1"},
       "--future -1 is outside its range (0 to 300)"},
      {"vxrender", render + QStringList{"--future", "301"},
       "--future 301 is outside its range (0 to 300)"},
      {"vxrender", render + QStringList{"--panes", "10"}, "--panes 10 is outside its range (0 to 9)"},
      {"vxrender", render + QStringList{"--size", "0x400"},
       "--size width 0 is outside its range (1 to 10000)"},
      {"vxrender", render + QStringList{"--size", "640x"},
       "--size height \"\" is not a whole number"},
      {"vxrender", render + QStringList{"--size", "640x400x3"},
       "--size height \"400x3\" is not a whole number"},
      {"vxrender", render + QStringList{"--size", "640"}, "--size 640 is no WxH"},
      {"vexor", {"--after-ms", "soon"}, "--after-ms \"soon\" is not a whole number"},
      {"vexor", {"--after-ms", "-1"}, "--after-ms -1 is outside its range (0 to 3600000)"},
      {"vxquoted", {"--port", "70000", "quotes.dat"},
       "--port 70000 is outside its range (0 to 65535)"},
      {"vxquoted", {"--port", "x", "quotes.dat"}, "--port \"x\" is not a whole number"},
      {"vxquoted", {"--pace", "-1", "quotes.dat"}, "--pace -1 is outside its range (0 to 3600000)"},
      {"vxquoted", {"--port"}, "option --port needs a value"},
      {"vxquoted", {"ctl", "--timeout", "0", "127.0.0.1:1", "list"},
       "--timeout 0 is outside its range (0.001 to 86400)"},
      {"vxquoted", {"ctl", "--timeout", "nan", "127.0.0.1:1", "list"},
       "--timeout \"nan\" is not a number"},
      {"vxsharebar", {"--kind", "-1", "0", "ES", "D", "ES", "20240315", "0930", "1", "2", "1", "2"},
       "--kind -1 is outside its range (0 to 4294967295)"},
      {"vxsharebar", {"--kind", "three", "0", "ES", "D", "ES", "20240315", "0930", "1", "2", "1", "2"},
       "--kind \"three\" is not a whole number"},
      {"mktdump", {"open", "GT", "/nonexistent", "X", "0,1,0,0,0"},
       "BARS 0 is outside its range (1 to 2147483647)"},
      {"mktdump", {"open", "GT", "/nonexistent", "X", "78,2,0,0,0"},
       "DAY 2 is outside its range (0 to 1)"},
      {"mktdump", {"open", "GT", "/nonexistent", "X", "78,1,0,0,300"},
       "EXTEND 300 is outside its range (0 to 255)"},
      {"mktdump", {"open", "GT", "/nonexistent", "X", "78,1,0,0,x"},
       "EXTEND \"x\" is not a whole number"},
      {"mktdump", {"open", "GT", "/nonexistent", "X", "78,1"},
       "the tick-bar inputs \"78,1\" are not the five BARS,DAY,EVENING,PERDAY,EXTEND"},
      {"VXBackupSEA", {"--dest", ""}, "option --dest needs a value"},
      {"VXBackupSEA", {"--dest="}, "option --dest needs a value"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.Program) + " " + r.Arguments.join(' ').toStdString());
    const TRun run = RunProgram(r.Program, r.Arguments);
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.Status, 2) << run.Out << run.Errors;
    const std::string& said = std::string(r.Program) == "VXBackupSEA" ? run.Out : run.Errors;
    EXPECT_NE(said.find(std::string(r.Program) + ": " + r.Fault + "\n"), std::string::npos)
        << said;
  }
}

}  // namespace vx
