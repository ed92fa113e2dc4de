// Errors thrown by a command reach the user as a message, and the program goes on.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <stdexcept>

#include "core/services/ScriptedPrompt.h"
#include "core/ui/PutOffWork.h"
#include "core/ui/ReportingApplication.h"
#include "core/ui/ScriptedModal.h"
#include "core/ui/VxMessageBox.h"
#include "platform/ini/IniFile.h"
#include "platform/table/TableLock.h"
#include "platform/testsupport/EventWait.h"
#include "platform/testsupport/OtherProgramLock.h"
#include "platform/testsupport/TempDir.h"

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

// However the work starts, a wait for another program's hold of the tables (the holder stopped)
// opens the wait window naming the holder, and Cancel gives the work up: a click, a button's
// shortcut (Alt+S, which clicks the button from a timer), a timer a command goes on from, and the
// program's start (no event at all). Nothing is done under the lock, and nothing more is said.
// (Work the program does by itself puts the wait off: the test below.)
TEST(ReportingApplication, EveryWayWorkStartsWaitsInTheWindow) {
  App().LockWait().GraceMilliseconds = 0;
  TScriptedPrompt prompt;
  TempDir dir;
  const std::string lockPath = dir.File(".vxdb.lock");
  TOtherProgramLock other(lockPath);
  ASSERT_TRUE(other.Held());
  other.Stop();
  int done = 0;
  bool ended = false;
  const auto work = [&] {
    struct TEnd {
      bool& Ended;
      ~TEnd() { Ended = true; }
    } end{ended};
    TableFolderLock lock(dir.Str());
    ++done;
  };
  QWidget window;
  auto* button = new QPushButton("&Save", &window);
  (new QVBoxLayout(&window))->addWidget(button);
  QObject::connect(button, &QPushButton::clicked, work);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  const struct {
    const char* Name;
    std::function<void()> Start;
  } starts[] = {
      {"a click", [&] { QTest::mouseClick(button, Qt::LeftButton); }},
      {"a button's shortcut",
       [&] {
         // The window in front again, the last wait window gone: the shortcut is the window's.
         QApplication::setActiveWindow(&window);
         QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
       }},
      {"a timer", [&] { QTimer::singleShot(0, &window, work); }},
      {"the start",
       [&] {
         try {
           work();
         } catch (const TableWaitGivenUp&) {}
       }},
  };
  for (const auto& s : starts) {
    SCOPED_TRACE(s.Name);
    ended = false;
    TScriptedModal modal;
    std::string told;
    modal.Steps.push_back([&](QDialog& d) {
      told = static_cast<TfrmLockWait&>(d).Shown();
      static_cast<TfrmLockWait&>(d).CancelButton->click();
    });
    s.Start();
    ASSERT_TRUE(WaitUntil([&] { return ended; }, [] { QCoreApplication::processEvents(); }));
    EXPECT_EQ(modal.Shown, std::vector<std::string>{"TfrmLockWait"});
    EXPECT_NE(told.find("(process " + std::to_string(other.Pid()) + "), is using the tables in"),
              std::string::npos)
        << told;
  }
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_FALSE(LockIsFree(lockPath));
}

// Work the program does by itself that can be done later does not wait for another program's
// hold (the holder stopped): no window, the work kept; while it waits a note names the holder and
// the work, a later work of the same kind takes its place, and once the holder lets go it is done
// and the note goes. At the program's end what waits waits as a command does.
TEST(ReportingApplication, WorkPutOffIsDoneOnceTheLockComes) {
  App().LockWait().GraceMilliseconds = 0;
  TScriptedPrompt prompt;
  TScriptedModal modal;
  TempDir dir;
  const std::string lockPath = dir.File(".vxdb.lock");
  auto other = std::make_unique<TOtherProgramLock>(lockPath);
  ASSERT_TRUE(other->Held());
  other->Stop();
  std::vector<std::string> done;
  const auto save = [&](std::string what) {
    return [&done, &dir, what] {
      TableFolderLock lock(dir.Str());
      done.push_back(what);
    };
  };
  TPutOffWork putOff;
  putOff.Run("firing", "The first firing is saved", save("first"));
  EXPECT_TRUE(putOff.Waiting());
  EXPECT_EQ(putOff.Note(), nullptr);  // a moment's hold says nothing
  putOff.TryNow();
  ASSERT_NE(putOff.Note(), nullptr);
  EXPECT_TRUE(putOff.Note()->isVisible());
  EXPECT_EQ(putOff.Shown(), "Another program, " + LockHolderText(LockHolders(lockPath).at(0)) +
                                ", is using the tables in \"" + dir.Path() +
                                "\".\n\rThe first firing is saved once it is done.");
  EXPECT_EQ(LockHolders(lockPath).at(0).Pid, other->Pid());
  putOff.Run("firing", "The second firing is saved", save("second"));
  putOff.Run("symbol", "The symbol is saved", save("symbol"));
  putOff.TryNow();
  EXPECT_NE(putOff.Shown().find("The second firing is saved once it is done.\n\rThe symbol is "
                                "saved once it is done."),
            std::string::npos)
      << putOff.Shown();
  EXPECT_TRUE(done.empty());

  other.reset();
  putOff.TryNow();
  EXPECT_EQ(done, (std::vector<std::string>{"second", "symbol"}));
  EXPECT_FALSE(putOff.Waiting());
  EXPECT_EQ(putOff.Note(), nullptr);

  // The end: what still waits opens the wait window, and is done once the holder lets go.
  other = std::make_unique<TOtherProgramLock>(lockPath);
  putOff.Run("firing", "The last firing is saved", save("last"));
  modal.Steps.push_back([&](QDialog& d) {
    auto& wait = static_cast<TfrmLockWait&>(d);
    other.reset();
    wait.TryNow();
  });
  putOff.Finish();
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TfrmLockWait"});
  EXPECT_EQ(done.back(), "last");
  EXPECT_FALSE(putOff.Waiting());
  EXPECT_TRUE(prompt.Messages.empty());
}

}  // namespace vx
