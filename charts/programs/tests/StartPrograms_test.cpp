// Starting the portfolio manager and opening the home page.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "charts/programs/ui/QtProgramLauncher.h"
#include "core/tests/SavedGlobals.h"
#include "core/services/ScriptedPrompt.h"
#include "charts/programs/StartPrograms.h"
#include "core/tests/TestRoot.h"
#include "core/settings/Vxini.h"
#include "platform/testsupport/EventWait.h"
#include "platform/testsupport/Restore.h"

namespace vx {

using namespace vx;

namespace {

// Records what it is asked to start or open and answers with the preset results, so a test can
// play a failure without a process or a browser. The default 33 counts as started.
struct FakeLauncher : IProgramLauncher {
  std::vector<std::string> Started, Opened;
  int StartResult = 33;
  bool OpenResult = true;
  int StartDetached(const std::string& program, const std::vector<std::string>& args) override {
    // Program and arguments are joined by blanks into one entry, as in "bin/vxfolio 7 SCAN" after
    // the root's path.
    std::string line = program;
    for (const auto& a : args) line += " " + a;
    Started.push_back(line);
    return StartResult;
  }
  bool OpenUrl(const std::string& url) override {
    Opened.push_back(url);
    return OpenResult;
  }
  bool OpenLocalFile(const std::string& path, const std::string& fragment) override {
    // The "#" is put back only for a fragment that is not empty, so one string shows both parts.
    Opened.push_back(path + (fragment.empty() ? "" : "#" + fragment));
    return OpenResult;
  }
};

// A fake vxfolio in the root's bin folder that writes its arguments, one run a line, and the
// root it is given in roots.txt.
std::string InstallFakeVxfolio(const TestRoot& root) {
  // The script finds its own folder through $0, so both files land in the test root's bin whatever
  // the current folder is. It writes roots.txt first: a run's line in args.txt means its root is
  // already written. FindProgram takes only executable files, hence the chmod.
  const std::string script = root.Write("bin/vxfolio",
                                        "#!/bin/sh\n"
                                        "echo \"$VX_ROOT\" >> \"$(dirname \"$0\")/roots.txt\"\n"
                                        "echo \"$@\" >> \"$(dirname \"$0\")/args.txt\"\n");
  ::chmod(script.c_str(), 0755);
  // The file does not exist until the first run has written to it.
  return root.File("bin/args.txt");
}

// The file once it holds N lines (what the started program writes); empty past the event
// ceiling.
std::string WaitForLines(const std::string& path, std::size_t n) {
  std::string text;
  // Each try reads the whole file anew. A file not there yet reads as empty, and a line counts
  // only once its newline is written, so a half-written line is waited for.
  const bool written = WaitUntil([&] {
    std::ifstream in(path);
    text.assign(std::istreambuf_iterator<char>(in), {});
    return std::count(text.begin(), text.end(), '\n') >= long(n);
  });
  return written ? text : std::string();
}

}  // namespace

TEST(StartPrograms, ErrorTexts) {
  // 5 and 31 have no text of their own and take the default branch.
  const std::pair<int, const char*> cases[] = {{0, "Out of memory, or file corrupt."},
                                               {2, "File not found."},
                                               {3, "Path not found."},
                                               {8, "Insufficient memory"},
                                               {5, "Error #5"},
                                               {31, "Error #31"}};
  for (const auto& [code, text] : cases) EXPECT_EQ(WinExecErrorText(code), text) << code;
}

TEST(StartPrograms, PortfolioManagerGetsTheHandleAndScan) {
  TSavedGlobals saved;
  TestRoot root;
  TScriptedPrompt prompt;
  const std::string args = InstallFakeVxfolio(root);
  EXPECT_EQ(FindProgram("vxfolio"), root.File("bin/vxfolio"));
  TQtProgramLauncher launcher;
  // The handle travels as decimal text; the second start uses a negative one to show that its sign
  // is kept.
  StartPortfolioManager(launcher, 1234567, false);
  StartPortfolioManager(launcher, -42, true);
  const std::string text = WaitForLines(args, 2);
  // Started apart, the two may end in either order.
  EXPECT_TRUE(text == "1234567\n-42 SCAN\n" || text == "-42 SCAN\n1234567\n") << text;
  // Started only after the first two lines are in the file. The blank line then follows another
  // line and shows as two newlines in a row; as the first line of the file it would not.
  StartScannerFromSetups(launcher);
  EXPECT_NE(WaitForLines(args, 3).find("\n\n"), std::string::npos) << "no arguments: a blank line";
  // Every start reported at least 32, else a message would have been recorded.
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(FindProgram("../vxfolio"), "");
  // Each start works on this program's root.
  EXPECT_EQ(WaitForLines(root.File("bin/roots.txt"), 3),
            root.Str() + "\n" + root.Str() + "\n" + root.Str() + "\n");
}

TEST(StartPrograms, MissingProgramAndOtherFailures) {
  TSavedGlobals saved;
  TestRoot root;
  TScriptedPrompt prompt;
  // Nothing named vxfolio anywhere: the PATH is a folder without it, for this test.
  TScopedEnv path("PATH", root.Path().c_str());
  FakeLauncher launcher;
  StartPortfolioManager(launcher, 1, false);
  StartPortfolioManager(launcher, 1, true);
  StartScannerFromSetups(launcher);
  // The lookup fails before the launcher is reached, so nothing is recorded although StartResult
  // is 33.
  EXPECT_TRUE(launcher.Started.empty());
  ASSERT_EQ(prompt.Messages.size(), 3u);
  // Two blanks here and in the scanner's text, because the name itself begins with one; the set-up
  // item's text has a single blank.
  EXPECT_EQ(prompt.Messages[0].Text, "Error loading  Portfolio Manager. File not found.");
  EXPECT_EQ(prompt.Messages[1].Text, "Error loading  Scanner. File not found.");
  EXPECT_EQ(prompt.Messages[2].Text, "Error loading Portfolio Manager. File not found.");

  // A program that is there but cannot be run.
  InstallFakeVxfolio(root);
  // The lookup now succeeds, so the 0 comes from the launcher and passes through Start unchanged
  // to the error text.
  launcher.StartResult = 0;
  prompt.Messages.clear();
  StartPortfolioManager(launcher, 7, true);
  // Exactly one entry: the three starts above never got as far as the launcher.
  EXPECT_EQ(launcher.Started, std::vector<std::string>{root.File("bin/vxfolio") + " 7 SCAN"});
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Error loading  Scanner. Out of memory, or file corrupt.");
}

TEST(StartPrograms, HomePageFromTheSettings) {
  TSavedGlobals saved;
  TestRoot root;
  TScriptedPrompt prompt;
  FakeLauncher launcher;
  // No HomePage has been written by this test yet; the opened address must be the one
  // HomePageAddress gives.
  OpenHomePage(launcher);
  ASSERT_EQ(launcher.Opened.size(), 1u);
  EXPECT_EQ(launcher.Opened[0], HomePageAddress());
  // Changed between two openings, which shows that the address is read at each call.
  WriteIniString("VX.INI", "options", "HomePage", "https://example.com/vx");
  launcher.OpenResult = false;
  OpenHomePage(launcher);
  // The address is recorded even when the launcher answers false, so the failed opening can be
  // checked too.
  EXPECT_EQ(launcher.Opened.back(), "https://example.com/vx");
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Unabled to launch browser. Error code #0");
}

}  // namespace vx
