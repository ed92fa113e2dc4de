// The number field with spin buttons keeps what is typed and names what it cannot take; its
// arrows step within the range.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "core/ui/NumberSpinBox.h"

namespace vx {

namespace {
// QApplication keeps references to argc and argv, so both are static to live as long as it does.
// An application that already exists is reused, since Qt allows only one per process.
void App() {
  static int argc = 1;
  static char name[] = "core_numberspinbox_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance()
                                 ? static_cast<QApplication*>(QApplication::instance())
                                 : new QApplication(argc, argv);
  (void)app;
}

// Empties the inner line edit, suffix included, then sends the text key by key as a user would; an
// empty text leaves the field empty.
void Type(TNumberSpinBox& box, const char* text) {
  auto* edit = box.findChild<QLineEdit*>();
  edit->selectAll();
  edit->del();
  QTest::keyClicks(edit, text);
}
}  // namespace

TEST(NumberSpinBox, KeepsWhatIsTypedAndLeavingItChangesNothing) {
  App();
  QWidget window;
  TNumberSpinBox box(&window);
  box.setRange(1, 9999);
  box.setValue(14);
  QLineEdit other(&window);
  window.show();
  window.activateWindow();
  // A widget has the keyboard focus only in an active window, so the focus checks below depend on
  // this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  struct Case {
    const char* typed;
    const char* problem;
  };
  const Case cases[] = {
      {"", "Length is empty: enter a whole number from 1 to 9999."},
      {"28x0", "Length: \"28x0\" is not a whole number; enter a whole number from 1 to 9999."},
      {"0", "Length: 0 is out of range; enter a whole number from 1 to 9999."},
      {"28", ""}};
  for (const Case& c : cases) {
    // Taken back each round, so that moving to the other field is a real loss of focus.
    box.setFocus();
    Type(box, c.typed);
    other.setFocus();  // leaving the field puts nothing back
    ASSERT_TRUE(other.hasFocus());
    EXPECT_EQ(box.text(), c.typed);
    EXPECT_EQ(box.Problem("Length"), c.problem) << c.typed;
  }
  // Reads what the last case left in the box, so "28" must stay last.
  EXPECT_EQ(box.typedValue(), 28.0);
}

TEST(NumberSpinBox, ArrowsStepWithinTheRangeAndSuffixIsNoPartOfTheNumber) {
  App();
  TNumberSpinBox percent;
  percent.setRange(0, 100);
  percent.setSuffix("%");
  percent.setValue(99);
  EXPECT_EQ(percent.text(), "99%");
  EXPECT_EQ(percent.typedValue(), 99.0);
  // 99 + 5 would be 104; the step stops at the top, 100.
  percent.stepBy(5);
  EXPECT_EQ(percent.text(), "100%");
  percent.stepBy(1);
  EXPECT_EQ(percent.text(), "100%");
  Type(percent, "x");
  percent.stepBy(1);  // no number: from the bottom of the range
  EXPECT_EQ(percent.text(), "0%");
  Type(percent, "42");  // the suffix left out
  EXPECT_EQ(percent.Problem("Top"), "");

  TNumberSpinBox tenths;
  tenths.setRange(0.1, 9.9, false);
  tenths.setDecimals(1);
  tenths.setSingleStep(0.1);
  tenths.setValue(0.2);
  // 0.2 - 0.1 lands exactly on the lower bound.
  tenths.stepBy(-1);
  EXPECT_EQ(tenths.text(), "0.1");
  tenths.setValue(50);
  EXPECT_EQ(tenths.text(), "9.9");
}

}  // namespace vx
