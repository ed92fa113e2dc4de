#include "core/services/MessagePrompt.h"
#include "core/ui/QtMessagePrompt.h"
#include "core/ui/VxMessageBox.h"

#include "core/tests/QtApp.h"
#include "core/tests/SavedGlobals.h"
#include "core/ui/ScriptedModal.h"
#include "core/ui/tests/MessagePicture.h"
#include "platform/fs/PartialRead.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

namespace vx {

namespace {

// Runs the dialog modally and lets Act work on it once it is shown.
int RunDialog(int Mask, const std::function<void(TVxMessageDialogForm&)>& Act) {
  TestApp();
  TVxMessageDialogForm form;
  form.SetText("Delete the chart?");
  form.SetButtons(Mask);
  QTimer::singleShot(0, &form, [&] { Act(form); });
  form.exec();
  return form.ModalResult();
}

TEST(MessageDialog, ButtonsOfTheMaskCentredAsAGroup) {
  struct Case {
    int Mask;
    std::vector<const char*> Shown;  // in the form's order of controls
  } cases[] = {
      {mbYes | mbNo, {"YesButton", "NoButton"}},
      {mbOK, {"OKButton"}},
      {mbYes | mbNo | mbCancel, {"YesButton", "NoButton", "CancelButton"}},
      {mbYes | mbNo | mbOK | mbCancel, {"OKButton", "YesButton", "NoButton", "CancelButton"}},
  };
  for (const auto& c : cases) {
    RunDialog(c.Mask, [&](TVxMessageDialogForm& f) {
      EXPECT_EQ(f.windowTitle(), "Vexor");
      EXPECT_EQ(f.width(), 427);
      EXPECT_EQ(f.height(), 141);
      const int n = static_cast<int>(c.Shown.size()), w = f.OKButton->width();
      int left = (427 + 10 - n * w - n * 10) / 2;
      for (const char* name : c.Shown) {
        auto* b = f.findChild<QPushButton*>(name);
        EXPECT_TRUE(b->isVisible()) << name;
        EXPECT_EQ(b->x(), left) << name;
        left += w + 10;
      }
      int visible = 0;
      for (QPushButton* b : {f.OKButton, f.YesButton, f.NoButton, f.CancelButton})
        visible += b->isVisible();
      EXPECT_EQ(visible, n);
      // the message sits in the middle of the frame
      EXPECT_EQ(f.MessageLabel->x(),
                f.Bevel1->x() + (f.Bevel1->width() - f.MessageLabel->width()) / 2);
      EXPECT_EQ(f.MessageLabel->y(),
                f.Bevel1->y() + (f.Bevel1->height() - f.MessageLabel->height()) / 2);
      f.done(0);
    });
  }
}

TEST(MessageDialog, Results) {
  EXPECT_EQ(RunDialog(mbYes | mbNo, [](auto& f) { f.YesButton->click(); }), mrYes);
  EXPECT_EQ(RunDialog(mbYes | mbNo, [](auto& f) { f.NoButton->click(); }), mrNo);
  EXPECT_EQ(RunDialog(mbOK, [](auto& f) { f.OKButton->click(); }), mrOk);
  EXPECT_EQ(RunDialog(mbOK | mbCancel, [](auto& f) { f.CancelButton->click(); }), mrCancel);
  EXPECT_EQ(RunDialog(mbYes | mbNo, [](auto& f) { f.close(); }), mrCancel);  // closed otherwise
  EXPECT_EQ(
      RunDialog(mbYes | mbNo | mbCancel, [](auto& f) { QTest::keyClick(&f, Qt::Key_Escape); }),
      mrCancel);
  // Without a Cancel button Escape does nothing: the dialog is still open afterwards.
  EXPECT_EQ(RunDialog(mbYes | mbNo,
                      [](auto& f) {
                        QTest::keyClick(&f, Qt::Key_Escape);
                        EXPECT_TRUE(f.isVisible());
                        f.NoButton->click();
                      }),
            mrNo);
}

// Enter presses the default button: the first shown, or No (Cancel without No) for a question
// whose Yes destroys.
TEST(MessageDialog, EnterAnswersTheDefault) {
  auto enter = [](auto& f) { QTest::keyClick(&f, Qt::Key_Return); };
  EXPECT_EQ(RunDialog(mbYes | mbNo, enter), mrYes);
  EXPECT_EQ(RunDialog(mbYes | mbNo | mbSafeDefault, enter), mrNo);
  EXPECT_EQ(RunDialog(mbYes | mbNo | mbCancel | mbSafeDefault, enter), mrNo);
  EXPECT_EQ(RunDialog(mbYes | mbCancel | mbSafeDefault, enter), mrCancel);
  EXPECT_EQ(RunDialog(mbOK | mbSafeDefault, enter), mrOk);
}

using MessagePrompts = GlobalsTest;

TEST_F(MessagePrompts, ModelCodeAsksThroughThePrompt) {
  TestApp();
  TQtMessagePrompt prompt;
  const TMessagePromptScope usePrompt(prompt);
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TVxMessageDialogForm*>(w); f && f->isVisible()) {
        EXPECT_EQ(f->MessageLabel->text(), "Line one\nLine two");  // LF CR shown as one break
        f->YesButton->click();
      }
  });
  EXPECT_EQ(ShowMessageDialog("Line one" + MessageLineBreak + "Line two", mtConfirmation,
                              mbYes | mbNo, 0),
            mrYes);
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<TVxMessageBox*>(w); b && b->isVisible()) {
        EXPECT_EQ(b->cmdOK->text(), "Ok");
        EXPECT_EQ(b->windowTitle(), "Vexor");
        b->cmdOK->click();
      }
  });
  ShowMessageBox("Saved.");
  EXPECT_GT(GetScrollBarWidth(), 0);
}

// Messages of every length as the program shows them, through its prompt: a short one keeps the
// classic box; the list of a file read in part, the same with a list longer than the screen, a
// question naming a file, and a value of thousands of characters show in a window that holds
// them on the screen, the file named and where it is kept in sight, the buttons below the text.
TEST_F(MessagePrompts, EveryMessageIsShownWholeOnTheScreenWithItsButtonsBelow) {
  TestApp();
  TempDir dir;
  const std::string file = dir.Write("alerts/alerts.vx", "<VX4><alerts/></VX4>\n");
  TPartialRead ten(file);
  for (int i = 0; i < 10; ++i)
    ten.LeftOut("line " + std::to_string(i + 3) + ": the element <BarAlert> is no alert.");
  ASSERT_TRUE(ten.KeepAside());
  const std::string kept = ten.KeptAs();
  std::string longList = "\"" + file + "\" was read in part; this was left out:";
  for (int i = 0; i < 300; ++i)
    longList += "\r\n" + file + ", line " + std::to_string(i + 1) + ": no setting line";
  longList += "\r\nThe file as it was is kept as \"" + kept + "\".";
  const std::string value(3000, 'x');
  const struct {
    const char* Name;
    std::string Text;
    int Buttons;  // 0: the message box
    std::vector<std::string> MustShow;
    bool Classic, Scrolls;
  } cases[] = {
      {"message-short.png", "Saved.", 0, {"Saved."}, true, false},
      {"message-ten-left-out.png", ten.Describe(), 0, {file, kept, "(and 2 more)"}, false, false},
      {"message-long-list.png", longList, 0, {file, kept}, false, true},
      {"message-question.png",
       "Replace \"" + kept + "\" with the chart's picture?",
       mbYes | mbNo,
       {kept},
       true,
       false},
      {"message-long-value.png",
       "'" + value + "' is longer than the 8 characters of field Name.",
       0,
       {value},
       false,
       false},
  };
  TQtMessagePrompt prompt;
  const TMessagePromptScope usePrompt(prompt);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TScriptedModal modal;
    modal.Steps.push_back([&](QDialog& d) {
      messagetest::CheckMessageWindow(d, c.MustShow, c.Name);
      auto* scroll = d.findChild<QScrollArea*>(QStringLiteral("MessageScroll"));
      ASSERT_NE(scroll, nullptr);
      EXPECT_EQ(scroll->isVisible(), c.Scrolls);
      if (c.Classic)
        EXPECT_EQ(d.size(), QSize(427, 141));
      else
        EXPECT_GT(d.height(), 141);
      d.reject();
    });
    if (c.Buttons == 0)
      ShowMessageBox(c.Text);
    else
      ShowMessageDialog(c.Text, mtConfirmation, c.Buttons);
    EXPECT_EQ(modal.Shown.size(), 1u);
  }
}

// A message holding what looks like markup shows it as it stands: the tag takes its width on
// the screen, where markup would have taken it away.
TEST(MessageDialog, TagsInTheTextAreShownAsTheyStand) {
  TestApp();
  const QString text = QStringLiteral("its top element is <html>, not <template>");
  TVxMessageBox box;
  box.SetText(text);
  box.show();
  QApplication::processEvents();
  EXPECT_EQ(box.MessageLabel->text(), text);
  const QImage picture = box.grab().toImage();
  const QRect at(box.MessageLabel->mapTo(&box, QPoint(0, 0)), box.MessageLabel->size());
  int left = picture.width(), right = -1;
  for (int y = at.top(); y <= at.bottom(); ++y)
    for (int x = at.left(); x <= at.right(); ++x)
      if (qBlue(picture.pixel(x, y)) > qRed(picture.pixel(x, y)) + 40) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  // The navy letters span the whole line as the font sets it.
  const int wanted = box.MessageLabel->fontMetrics().horizontalAdvance(text);
  EXPECT_GE(right - left + 1, wanted - 6);
}

}  // namespace

}  // namespace vx
