#include "core/services/MessagePrompt.h"
#include "core/ui/QtMessagePrompt.h"
#include "core/ui/VxMessageBox.h"

#include "core/tests/QtApp.h"
#include "core/tests/SavedGlobals.h"

#include <gtest/gtest.h>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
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

}  // namespace

}  // namespace vx
