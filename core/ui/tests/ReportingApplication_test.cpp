// Errors thrown by a command reach the user as a message, and the program goes on.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "core/ui/ReportingApplication.h"
#include "core/services/ScriptedPrompt.h"
#include "core/ui/ScriptedModal.h"
#include "platform/table/TableLock.h"
#include "platform/testsupport/OtherProgramLock.h"
#include "platform/testsupport/TempDir.h"
#include "platform/ini/IniFile.h"

namespace vx {

namespace {

vx::TReportingApplication& App() {
  static int argc = 1;
  static char name[] = "reporting_application_test";
  static char* argv[] = {name, nullptr};
  static auto* app = new vx::TReportingApplication(argc, argv);
  return *app;
}

}  // namespace

TEST(ReportingApplication, ACommandThatCannotSaveIsReportedAndTheProgramGoesOn) {
  App();
  TScriptedPrompt prompt;
  TempDir dir;
  // Settings below a plain file: the save fails however the test is run (also as root).
  const std::string blocked = dir.Write("blocked", "a file, not a folder");
  const std::string saved = dir.File("VX.INI");
  std::string target = blocked + "/VX.INI";
  int runs = 0;
  QPushButton button("Save");
  QObject::connect(&button, &QPushButton::clicked, [&] {
    ++runs;
    vx::IniFile ini(target);
    ini.WriteString("Open", "OpenLast", "1");
    ini.UpdateFile();
  });
  button.show();

  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_NE(prompt.Messages[0].Text.find(blocked), std::string::npos) << prompt.Messages[0].Text;

  // The window still works: the next click saves where it can.
  target = saved;
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(vx::IniFile(saved).ReadString("Open", "OpenLast", ""), "1");
}

TEST(ReportingApplication, AnyThrownValueIsReportedOnceWhileItsMessageIsShown) {
  App();
  struct Thrower : QObject {
    bool event(QEvent*) override { throw 42; }
  } thrower;
  // The message box's own event loop meets the same failing window again (a paint that throws).
  struct Prompt : TScriptedPrompt {
    QObject* Again = nullptr;
    void MessageBox(const std::string& Text) override {
      TScriptedPrompt::MessageBox(Text);
      QEvent again(QEvent::User);
      if (Again && Messages.size() < 5) QCoreApplication::sendEvent(Again, &again);
    }
  } prompt;
  prompt.Again = &thrower;
  QEvent event(QEvent::User);
  EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_FALSE(prompt.Messages[0].Text.empty());

  // Once that message is closed, the next error is shown again.
  prompt.Again = nullptr;
  EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));
  EXPECT_EQ(prompt.Messages.size(), 2u);
}

// The wait names the holders the system's list of locks names, each as far as it can be read.
TEST(ReportingApplication, TheWaitNamesWhoHoldsTheLock) {
  struct TCase {
    std::vector<TLockHolder> Holders;
    const char* First;  // the first line
  } cases[] = {
      {{}, "Another program is using VX.INI."},
      {{{4242, "cdsedit", ""}}, "Another program, cdsedit (process 4242), is using VX.INI."},
      {{{7, "", "bob"}}, "Another program, process 7 of bob, is using VX.INI."},
      {{{7, "vexor", "bob"}, {8, "vxfolio", ""}},
       "Another program, vexor (process 7) of bob, vxfolio (process 8), is using VX.INI."},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(LockWaitText("VX.INI", c.Holders),
              std::string(c.First) + "\n\rThis goes on as soon as it is done. Cancel gives up.");
}

// A command the user gives that meets the tables' lock held by another program waits in a window
// that says so, naming the program, while the others stay painted; Cancel gives the command up
// without another word, and once the other program lets the lock go the command is done. What
// the program does by itself waits without a window.
TEST(ReportingApplication, ACommandWaitingForAnotherProgramsLockSaysSoAndMayBeGivenUp) {
  App().LockWait().GraceMilliseconds = 0;
  TScriptedPrompt prompt;
  TempDir dir;
  const std::string lockPath = dir.File(".vxdb.lock");
  int done = 0;
  QPushButton button("Save");
  QObject::connect(&button, &QPushButton::clicked, [&] {
    TableFolderLock lock(dir.Str());
    ++done;
  });
  button.show();
  TOtherProgramLock other(lockPath);
  ASSERT_TRUE(other.Held());

  TScriptedModal modal;
  std::string told;
  modal.Steps.push_back([&](QDialog& d) {
    auto& wait = static_cast<TfrmLockWait&>(d);
    told = wait.Shown();
    EXPECT_TRUE(wait.CancelButton->isVisible());
    wait.CancelButton->click();
  });
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TfrmLockWait"});
  std::string folder = dir.Str();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  EXPECT_EQ(told.rfind("Another program, ", 0), 0u) << told;
  EXPECT_NE(told.find(" (process " + std::to_string(other.Pid()) + "), is using the tables in \"" +
                      folder + "\"."),
            std::string::npos)
      << told;
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(prompt.Messages.empty());  // given up: nothing more to say
  EXPECT_FALSE(LockIsFree(lockPath));

  // Let go while the window is up: the next try takes the lock and the command is done.
  modal.Steps.push_back([&](QDialog& d) {
    auto& wait = static_cast<TfrmLockWait&>(d);
    wait.TryNow();
    EXPECT_TRUE(wait.isVisible());
    other.Release();
    wait.TryNow();
    EXPECT_FALSE(wait.isVisible());
  });
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(modal.Shown.size(), 2u);
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_TRUE(LockIsFree(lockPath));
}

}  // namespace vx
