// The seams between the program and its user: questions, file choices and input boxes through the
// prompt, modal dialogs through the modal runner, help pages, posted window messages, colours,
// the active form and the deny-write open.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QWidget>
#include <filesystem>

#include "core/ui/ActiveForm.h"
#include "core/ui/FileDialogs.h"
#include "core/settings/Folders.h"
#include "core/ui/HelpService.h"
#include "core/services/MessagePrompt.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/OptForm.h"
#include "platform/canvas/QtColors.h"
#include "core/ui/QtMessagePrompt.h"
#include "platform/testsupport/Restore.h"
#include "core/tests/SavedGlobals.h"
#include "core/ui/ScriptedModal.h"
#include "core/services/ScriptedPrompt.h"
#include "platform/testsupport/TempDir.h"
#include "core/ui/VxEvents.h"
#include "core/ui/VxMessageBox.h"
#include "platform/fs/WriteProbe.h"

namespace vx {

namespace {

// The prompt and the root folder come back after each test.
class Seams : public GlobalsTest {};

int VisibleTopLevels() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) ++n;
  return n;
}

TEST_F(Seams, ScriptedAnswersShowNoWindow) {
  TScriptedPrompt prompt;
  prompt.Files = {"/data/ES.csv", ""};
  prompt.Typed = {std::string("Bonds"), std::nullopt};
  prompt.Answers = {mrYes, mrNo};

  EXPECT_EQ(ExecuteOpenFileDialog(nullptr, "/data", "Data|*.csv", "csv", "ES"), "/data/ES.csv");
  EXPECT_EQ(ExecuteSaveFileDialog(nullptr, "/t", "template files|*.tpl", "tpl", ""), "");
  ASSERT_EQ(prompt.FileChoices.size(), 2u);
  EXPECT_FALSE(prompt.FileChoices[0].Save);
  EXPECT_EQ(prompt.FileChoices[0].Filter, "Data|*.csv");
  EXPECT_TRUE(prompt.FileChoices[1].Save);

  EXPECT_EQ(InputBox("Title", "Enter title for this window", "ES-D"), "Bonds");
  EXPECT_EQ(InputBox("Title", "Enter title for this window", "ES-D"), "ES-D");  // cancelled
  ASSERT_EQ(prompt.Inputs.size(), 2u);
  EXPECT_EQ(prompt.Inputs[0].Prompt, "Enter title for this window");
  EXPECT_EQ(prompt.Inputs[0].Default, "ES-D");

  const int buttons = mbYes | mbNo | mbCancel;
  EXPECT_EQ(ShowMessageDialog("Save?", mtConfirmation, buttons), mrYes);
  EXPECT_EQ(ShowMessageDialog("Save?", mtConfirmation, buttons), mrNo);
  EXPECT_EQ(ShowMessageDialog("Save?", mtConfirmation, buttons), mrCancel);  // queue empty
  EXPECT_EQ(prompt.Messages.back().Buttons, buttons);
  EXPECT_EQ(VisibleTopLevels(), 0);
}

TEST_F(Seams, TheQtPromptsRunThroughTheModalRunner) {
  TQtMessagePrompt qt;
  SetMessagePrompt(&qt);
  TScriptedModal modal;
  modal.Steps.push_back([](QDialog& d) {
    auto* input = qobject_cast<QInputDialog*>(&d);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->labelText(), "Enter title for this window");
    EXPECT_EQ(input->textValue(), "ES-D");
    input->setTextValue("Bonds");
    input->accept();
  });
  modal.Steps.push_back([](QDialog&) {});  // left open: rejected
  EXPECT_EQ(InputBox("Title", "Enter title for this window", "ES-D"), "Bonds");
  EXPECT_EQ(InputBox("Title", "Enter title for this window", "ES-D"), "ES-D");

  modal.Steps.push_back([](QDialog& d) {
    auto* f = qobject_cast<TVxMessageDialogForm*>(&d);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->CancelButton->isVisible());
    f->NoButton->click();
  });
  EXPECT_EQ(ShowMessageDialog("Save?", mtConfirmation, mbYes | mbNo | mbCancel), mrNo);
  EXPECT_EQ(modal.Shown.size(), 3u);
  EXPECT_EQ(VisibleTopLevels(), 0);
}

// A modal dialog opens over the middle of its owner's window before it shows, whatever the
// desktop would do; one its own code placed stays where it was put.
TEST_F(Seams, ModalDialogsOpenOverTheMiddleOfTheirOwner) {
  QWidget owner;
  owner.setGeometry(100, 80, 500, 400);  // on the screen (the offscreen one is 800 x 600)
  owner.show();
  QDialog dialog(&owner);
  dialog.resize(240, 120);
  QRect placed;
  TScopedModalRunner runner([&placed](QDialog& d) {
    placed = d.geometry();  // not shown: where it would open
    return int(QDialog::Rejected);
  });
  ExecModal(dialog);
  EXPECT_NEAR(placed.center().x(), owner.frameGeometry().center().x(), 2);
  EXPECT_NEAR(placed.center().y(), owner.frameGeometry().center().y(), 2);
  QDialog own(&owner);
  own.setGeometry(40, 30, 200, 100);
  ExecModal(own);
  EXPECT_EQ(placed.topLeft(), QPoint(40, 30));
}

TEST_F(Seams, WindowsColours) {
  // The last-bar panel's colour: blue E8, green FF, red FF.
  const QColor c = vx::QColorOfColor(0xE8FFFF);
  EXPECT_EQ(c.red(), 255);
  EXPECT_EQ(c.green(), 255);
  EXPECT_EQ(c.blue(), 232);
  EXPECT_EQ(vx::ColorOfQColor(QColor(255, 255, 232)), 0xE8FFFF);
  EXPECT_EQ(vx::ColorOfQColor(QColor(0x12, 0x34, 0x56)), 0x563412);
}

TEST_F(Seams, HelpPagesByContext) {
  TempDir root;
  SetRootFolder(root.Str());
  TScriptedPrompt prompt;

  ShowHelpContext(100);  // no page: one line, nothing opened
  EXPECT_TRUE(prompt.Documents.empty());
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "No help page for topic 100.");
  EXPECT_EQ(prompt.Messages[0].Text.find('\n'), std::string::npos);

  root.MakeDir("Help");
  root.Write("Help/100.html", "<html></html>");
  ShowHelpContext(100);
  ASSERT_EQ(prompt.Documents.size(), 1u);
  EXPECT_EQ(prompt.Documents[0], root.Str() + "Help/100.html");
  EXPECT_EQ(prompt.Messages.size(), 1u);

  prompt.DocumentsOpen = false;  // no browser: the message again
  ShowHelpContext(100);
  EXPECT_EQ(prompt.Messages.size(), 2u);

  // Without a prompt of the program's own, no page opens (there is no desktop to ask).
  SetMessagePrompt(nullptr);
  EXPECT_FALSE(CurrentMessagePrompt().OpenDocument(root.Str() + "Help/100.html"));
}

class Receiver : public QObject {
 public:
  std::vector<int> Got;
  bool event(QEvent* e) override {
    if (e->type() >= QEvent::User) {
      Got.push_back(e->type() - QEvent::User);
      return true;
    }
    return QObject::event(e);
  }
};

TEST_F(Seams, PostedMessagesRunFromTheLoop) {
  Receiver r;
  vx::PostVxEvent(&r, vx::evRestorePopup);
  vx::PostVxEvent(&r, vx::evLiveTick);
  EXPECT_TRUE(r.Got.empty());  // not before the current event is done
  QCoreApplication::sendPostedEvents(&r);
  EXPECT_EQ(r.Got, (std::vector<int>{1, 6}));
  EXPECT_EQ(vx::evReloadKeepDates, QEvent::User + 2);
  EXPECT_EQ(vx::evLiveReload, QEvent::User + 5);
  EXPECT_EQ(vx::evQuoteStatus, QEvent::User + 7);
}

TEST_F(Seams, ActiveFormStaysWhileTheProgramIsInTheBackground) {
  QWidget a, b;
  a.show();
  b.show();
  QApplication::setActiveWindow(&b);
  EXPECT_EQ(ActiveForm(), &b);
  QApplication::setActiveWindow(&a);
  EXPECT_EQ(ActiveForm(), &a);
  QApplication::setActiveWindow(nullptr);  // another program is in front
  EXPECT_EQ(QApplication::activeWindow(), nullptr);
  EXPECT_EQ(ActiveForm(), &a);
}

TEST_F(Seams, DenyWriteOpenRefusesAFileOpenForWriting) {
  TempDir dir;
  dir.Write("ES.csv", "1/2/2020,1,2,0.5,1.5\n");
  const std::string path = dir.File("ES.csv");
  {
    vx::TDenyWriteOpen open(path);
    EXPECT_TRUE(open.Ok());
  }
  const int writer = ::open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(writer, 0);
  {
    vx::TDenyWriteOpen open(path);
    EXPECT_FALSE(open.Ok());
    EXPECT_TRUE(open.Error() == EAGAIN || open.Error() == EBUSY);
    EXPECT_TRUE(vx::IsFileHeldForWriting(path));
  }
  ::close(writer);
  EXPECT_TRUE(vx::TDenyWriteOpen(path).Ok());
  EXPECT_FALSE(vx::IsFileHeldForWriting(path));
  vx::TDenyWriteOpen missing(dir.File("none.csv"));
  EXPECT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Error(), ENOENT);
}

}  // namespace

}  // namespace vx
