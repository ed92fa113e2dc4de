// Errors thrown by a command reach the user as a message, and the program goes on.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <stdexcept>

#include "core/ui/ReportingApplication.h"
#include "core/services/ScriptedPrompt.h"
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

}  // namespace vx
