// The small dialogs: the capture set-up's choice, the notes memo, and the nudge window's arrows
// stepping while held (on a timer the test advances) and answering the arrow keys.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "charts/window/ui/GetColorForm.h"
#include "charts/window/ui/Notes.h"
#include "core/ui/Win95ColorButton.h"
#include "charts/window/tests/SimulatedTimer.h"
#include "charts/window/ui/snapshotSetupForm.h"
#include "charts/window/ui/UpDownForm.h"

namespace vx {

using namespace vx;

namespace {

TEST(UpDownForm, HeldArrowStepsSevenTimesInASecond) {
  // The callbacks capture locals by reference and record the timer's own clock, so the test takes
  // no real time and its step times are exact.
  simtime::SimulatedTimer timer(100);  // outlives the form
  TUpDownForm form;
  form.UseTimer(timer);
  std::vector<int> up;
  int down = 0;
  form.OnUp() = [&] { up.push_back(timer.Now()); };
  form.OnDown() = [&] { ++down; };
  form.show();
  QTest::mousePress(form.UpButton, Qt::LeftButton);
  timer.Advance(1000);
  // The press itself steps at 0, the first repeat waits 500, and the rest follow every 90: 500 + 5
  // x 90 = 950. The next would fall at 1040, past the second advanced here, so seven steps remain.
  EXPECT_EQ(up, (std::vector<int>{0, 500, 590, 680, 770, 860, 950}));
  QTest::mouseRelease(form.UpButton, Qt::LeftButton);
  timer.Advance(1000);
  // A second advance after the release adds nothing, which shows that letting go ends the repeat
  // and not merely the end of the first advance.
  EXPECT_EQ(up.size(), 7u);
  EXPECT_EQ(form.Repeat.Direction(), adNone);
  EXPECT_EQ(down, 0);
}

TEST(UpDownForm, ArrowKeysStepAlsoForHiddenArrows) {
  TUpDownForm form;
  int left = 0, right = 0, up = 0;
  form.OnLeft() = [&] { ++left; };
  form.OnRight() = [&] { ++right; };
  form.OnUp() = [&] { ++up; };
  form.SetShowLeftRight(false);
  EXPECT_EQ(form.size(), QSize(26, 52));  // the window fits the two arrows it shows
  EXPECT_EQ(form.UpButton->pos(), QPoint(0, 0));
  form.show();
  // Keys go to the form itself, not to a button, so hiding the left and right arrows does not cut
  // them off. Right is sent twice to make swapped handlers show up as wrong counts.
  QTest::keyClick(&form, Qt::Key_Left);
  QTest::keyClick(&form, Qt::Key_Right);
  QTest::keyClick(&form, Qt::Key_Right);
  QTest::keyClick(&form, Qt::Key_Up);
  QTest::keyClick(&form, Qt::Key_A);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 2);
  EXPECT_EQ(up, 1);
  form.SetShowLeftRight(true);
  EXPECT_EQ(form.size(), QSize(80, 52));
  // Each arrow follows its query.
  form.CanDown() = [] { return false; };
  // The query is consulted here. No query was set for the up arrow, and it stays enabled.
  form.UpdateActions();
  EXPECT_FALSE(form.DownButton->isEnabled());
  EXPECT_TRUE(form.UpButton->isEnabled());
}

TEST(SnapshotSetupForm, TheButtonThatClosesItGivesTheChoice) {
  TsnapshotSetupForm form;
  EXPECT_EQ(form.windowTitle(), "Capture");
  // -1 is a value neither button gives, so a later 0 or 1 must come from the click.
  form.Choice = -1;
  form.show();
  form.PrintButton->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Choice, 0);
  // The click closed the dialog, so the same form is shown again for the next button.
  form.show();
  form.YesButton->click();
  EXPECT_EQ(form.Choice, 1);
  EXPECT_TRUE(form.YesButton->isDefault());
  form.Choice = -1;
  form.show();
  form.close();  // the close box: Cancel, the choice left alone
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(form.Choice, -1);

  // "Credits" shows its text while held.
  form.show();
  // The two labels take turns: the press swaps the message for the credits and the release swaps
  // them back.
  QTest::mousePress(form.CreditsButton, Qt::LeftButton);
  EXPECT_TRUE(form.MessageLabel->isHidden());
  EXPECT_FALSE(form.CreditsLabel->isHidden());
  QTest::mouseRelease(form.CreditsButton, Qt::LeftButton);
  EXPECT_FALSE(form.MessageLabel->isHidden());
  EXPECT_TRUE(form.CreditsLabel->isHidden());
}

TEST(NotesForm, ClearEmptiesTheMemoOnly) {
  TNotesForm form;
  EXPECT_EQ(form.windowTitle(), "Notes");
  form.SetNotes("line one\nline two");
  std::string text;
  form.GetNotes(text);
  EXPECT_EQ(text, "line one\nline two");
  form.ClearButton->click();
  // The string still holds the two lines from the first read, so GetNotes has to replace its
  // content; appending or leaving it alone would fail the check below.
  form.GetNotes(text);
  EXPECT_TRUE(text.empty());
}

TEST(GetColorForm, ShowsAndGivesTheButtonsColour) {
  TGetColorForm form;
  EXPECT_EQ(form.windowTitle(), "Color");
  EXPECT_EQ(form.GetColor(), 0xFFFFFF);  // white at first
  EXPECT_EQ(form.ColorButton->size(), QSize(70, 26));
  EXPECT_EQ(form.ColorButton->ButtonCaption(), "&More...");
  // The three bytes differ, unlike those of white, so a red and blue swap on the way through the
  // button would come back as 0xFF8000.
  form.SetColor(0x0080FF);
  EXPECT_EQ(form.GetColor(), 0x0080FF);
  EXPECT_TRUE(form.OKButton->isDefault());
}

}  // namespace

}  // namespace vx
