// The date windows on the offscreen platform: the mouse mode and the floating-tool mode they hold
// while shown, and what their widgets show of the picked bars.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextCharFormat>

#include "core/ui/RollBar.h"
#include "tools/ToolFormHost.h"
#include "tools/dates/ui/CalendarForm.h"
#include "tools/dates/ui/TimeBetweenDatesForm.h"
#include "tools/dates/ui/frmFuturePastDates.h"
#include "tools/tests/ToolFixtures.h"

namespace vx {

namespace {

// Bars on weekdays from Tuesday 2 January 2024: bar 4 is Friday 5, bar 5 Monday 8 January.
struct Host : IToolFormHost {
  // Open counts the sessions begun less those ended. A value of 0 after closing shows that the
  // window ended its session exactly once, though both its close and its hide handlers try to.
  tooltest::SpyPane pane{20, 20};
  int Open = 0;
  IToolPane* ActiveToolPane() override { return &pane; }
  void BeginToolFormSession() override { ++Open; }
  void EndToolFormSession() override { --Open; }
};

// A grid cell without an item reads as an empty string, so a missing item and a cleared one
// compare equal.
std::vector<std::string> Cells(const QTableWidget& grid) {
  std::vector<std::string> cells;
  for (int c = 0; c < grid.columnCount(); ++c)
    cells.push_back(grid.item(0, c) ? grid.item(0, c)->text().toStdString() : "");
  return cells;
}

}  // namespace

TEST(DateWindows, TimeBetweenDatesPicksTwoBarsInItsOwnMouseMode) {
  Host host;
  host.pane.state.MouseMode = mmArrow;
  // The day count is set before the window shows, because the form reads it from the pane only in
  // its show event.
  host.pane.state.SetDayCount(vsCalendarDays);
  TTimeBetweenDatesForm form(nullptr, &host);
  form.ShowAt(0, 0);
  EXPECT_EQ(host.Open, 1);
  EXPECT_EQ(host.pane.state.MouseMode, mmTimeBetweenDates);
  EXPECT_EQ(form.width(), 466);
  ASSERT_EQ(form.StringGrid1->columnCount(), 6);
  EXPECT_EQ(form.StringGrid1->horizontalHeaderItem(5)->text(), "Months");
  EXPECT_EQ(form.PromptLabel->text(), "Click on first bar.");
  form.PickBar(4);
  EXPECT_EQ(form.PromptLabel->text(), "Click on second bar.");
  // Friday to Monday is one bar but 3 calendar days: 3 / 7 = 0.43 gives "0.4" and 3 / 30 gives
  // "0.1".
  form.PickBar(5);
  EXPECT_EQ(Cells(*form.StringGrid1),
            (std::vector<std::string>{"5Jan24", "8Jan24", "1", "3", "0.4", "0.1"}));
  EXPECT_EQ(form.StringGrid1->item(0, 3)->textAlignment(), int(Qt::AlignCenter));
  form.ClearButton->click();
  EXPECT_EQ(Cells(*form.StringGrid1), std::vector<std::string>(6));
  // The button closes the window, and the close handler then gives the pane its arrow back and
  // ends the session.
  form.CloseButton->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(host.pane.state.MouseMode, mmArrow);
  EXPECT_EQ(host.Open, 0);

  // In bars: three columns, 238 wide.
  host.pane.state.SetDayCount(vsTradingDays);
  // The same form is shown again, so this also checks that a grid which had six columns shrinks to
  // three.
  form.ShowAt(0, 0);
  EXPECT_EQ(form.width(), 238);
  EXPECT_EQ(form.StringGrid1->columnCount(), 3);
  form.CloseForm();
  EXPECT_EQ(host.Open, 0);
}

TEST(DateWindows, FutureAndPastDatesFollowTheReferenceBarAndTheNumber) {
  Host host;
  host.pane.state.SetDayCount(vsCalendarDays);
  TfrmFuturePastDates form(nullptr, &host);
  form.ShowAt(0, 0);
  EXPECT_EQ(host.pane.state.MouseMode, mmFuturePastDates);
  EXPECT_EQ(form.LabelTimeUnits->text(), "CDs");
  EXPECT_TRUE(form.editDateAfter->text().isEmpty());
  // The number has not been touched yet and starts at 1, so the date after Friday the 5th is
  // Saturday the 6th.
  form.SetReferenceBar(4);
  EXPECT_EQ(form.inpReferenceDate->text(), "Fri 5-Jan-2024");
  EXPECT_EQ(form.editDateAfter->text(), "Sat 6-Jan-24");
  // Changing the number recomputes both dates at once, without a new click: 3 days either side of
  // the 5th are the 8th and the 2nd.
  form.inpTimeUnits->setValue(3);
  EXPECT_EQ(form.editDateAfter->text(), "Mon 8-Jan-24");
  EXPECT_EQ(form.editDateBefore->text(), "Tue 2-Jan-24");
  form.CloseButton->click();
  EXPECT_EQ(host.pane.state.MouseMode, mmArrow);
  EXPECT_EQ(host.Open, 0);

  host.pane.state.SetDayCount(vsTradingDays);
  form.ShowAt(0, 0);
  EXPECT_EQ(form.LabelTimeUnits->text(), "Bars");
  EXPECT_TRUE(form.inpReferenceDate->text().isEmpty()) << "the fields are emptied at each show";
  // The spin box still holds the 3 entered before the window was closed. In bars that leads from
  // bar 4 to bar 7, Wednesday the 10th.
  form.SetReferenceBar(4);
  EXPECT_EQ(form.editDateAfter->text(), "Wed 10-Jan-2024");
  form.inpTimeUnits->setValue(40);
  EXPECT_TRUE(form.editDateAfter->text().isEmpty()) << "beyond the future bars";
  form.close();
}

TEST(DateWindows, TheCalendarColoursItsDaysAndRollsUp) {
  TCalendarForm form;
  form.ShowAt(0, 0);
  EXPECT_EQ(form.RollBar->Caption(), "Calendar");
  EXPECT_EQ(form.Calendar->weekdayTextFormat(Qt::Sunday).foreground().color(), QColor(Qt::red));
  EXPECT_EQ(form.Calendar->weekdayTextFormat(Qt::Saturday).foreground().color(), QColor(Qt::red));
  EXPECT_FALSE(form.Calendar->weekdayTextFormat(Qt::Wednesday).hasProperty(QTextFormat::ForegroundBrush))
      << "a weekday's name keeps the header's colour";
  EXPECT_EQ(form.Calendar->headerTextFormat().foreground().color(), QColor(128, 0, 0));
  EXPECT_EQ(form.Calendar->firstDayOfWeek(), Qt::Sunday);
  // The height is taken before rolling up, so the second toggle has to restore it exactly.
  const int height = form.height();
  form.RollBar->ToggleRollUp();
  EXPECT_LT(form.height(), height);
  form.RollBar->ToggleRollUp();
  EXPECT_EQ(form.height(), height);
}

}  // namespace vx
