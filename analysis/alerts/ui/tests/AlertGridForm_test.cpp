// The alert window over an alert list: group colours and folding, row colours, the commands'
// captions and enabling, and paste after the copied alert is gone.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>

#include "analysis/alerts/AlertWindowModel.h"
#include "analysis/alerts/tests/AlertFixtures.h"
#include "charts/shell/ui/AlertGridForm.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/testsupport/Pictures.h"

namespace vx {
namespace {

using alerttest::AlertWorld;

QTreeWidgetItem* Group(TAlertGridForm& f, int i) { return f.Grid->topLevelItem(i); }

// "es" and "ES" fall into one group, titled as the first alert spells it, while the full-chart
// alert gets a group of its own.
TEST(AlertGridForm, GroupAndRowColoursFollowTheAlerts) {
  AlertWorld w;
  w.Add(akLastBar, "es", "cl > 1", "5");
  w.Add(akLastBar, "ES", "cl > 1", "5");
  w.Add(akFullChart, "ES", "cl > 1", "Daily", true);
  w.list->Item(1)->Triggered = true;
  // Days with the time as a fraction: 45366 is 3/15/2024 and .5 is noon, the text expected in
  // column 3 below.
  w.list->Item(1)->TriggerTime = 45366.5;
  // Must be set before Subscribe: it makes the client's next subscription fail, leaving a live
  // alert that is not connected.
  w.host.client->failuresLeft = 1;
  w.list->Item(0)->Live = true;
  w.list->Item(0)->Subscribe(true);  // fails: silver
  TAlertWindowModel model(*w.list);
  TAlertGridForm form;
  form.SetAlerts(&model);
  form.RefreshAlerts();
  ASSERT_EQ(form.Grid->topLevelItemCount(), 2);
  EXPECT_EQ(form.Grid->headerItem()->text(3), "Triggered");
  QTreeWidgetItem* last = Group(form, 0);
  EXPECT_EQ(last->text(0), "es");
  EXPECT_EQ(last->childCount(), 2);
  EXPECT_EQ(last->background(0).color(), QColor(0, 0, 128));
  EXPECT_EQ(last->foreground(0).color(), QColor(Qt::white));
  EXPECT_TRUE(last->font(0).bold());
  EXPECT_EQ(last->child(0)->foreground(1).color(), QColor(192, 192, 192));
  EXPECT_EQ(last->child(1)->foreground(1).color(), QColor(255, 0, 0));
  EXPECT_EQ(last->child(1)->text(3), "3/15/2024 12:00:00 PM");
  QTreeWidgetItem* chart = Group(form, 1);
  EXPECT_EQ(chart->text(0), "ES:Daily");
  // Red and folded while the alert's chart is not open; the host's list of open charts is still
  // empty here.
  EXPECT_EQ(chart->background(0).color(), QColor(255, 0, 0));
  EXPECT_FALSE(chart->isExpanded());
  w.host.openCharts = {"ES,Daily"};
  // Recolours the rows that are there. The chart pointer taken before the call is read after it,
  // so the rows must not be rebuilt.
  form.RefreshTriggered();
  EXPECT_EQ(chart->background(0).color(), QColor(0, 128, 0));
}

// At the window's own size every column shows its texts whole, in their bold font; a column
// widened by dragging its header's edge stays as wide.
TEST(AlertGridForm, ColumnsFitTheirTextsAndWidenByDragging) {
  AlertWorld w;
  TAlert* a = w.Add(akLastBar, "ES", "cl > 1", "5");
  a->Triggered = true;
  // 23:59:59 is 86399 of the day's 86400 seconds. Two digits in month, day and hour make a long
  // text, 22 characters, to try the column's width.
  a->TriggerTime = EncodeDate(2026, 12, 28) + (23 * 3600 + 59 * 60 + 59) / 86400.0;
  w.Add(akLastBar, "ES", "cl > 2", "5");
  TAlertWindowModel model(*w.list);
  TAlertGridForm form;
  form.SetAlerts(&model);
  form.show();
  form.RefreshAlerts();
  // Lets the shown window settle its layout before widths and positions are measured.
  QApplication::processEvents();
  QTreeWidgetItem* fired = Group(form, 0)->child(0);
  ASSERT_EQ(fired->text(3), "12/28/2026 11:59:59 PM");
  // Columns 0 to 3 must hold their text with 8 pixels to spare. Column 4, the formula, is tested
  // only for where it starts.
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    const QRect cell = form.Grid->visualItemRect(fired);
    const int text = QFontMetrics(fired->font(c)).horizontalAdvance(fired->text(c));
    EXPECT_GE(form.Grid->columnWidth(c), text + 8);
    EXPECT_EQ(form.Grid->header()->sectionResizeMode(c), QHeaderView::Interactive);
    EXPECT_GT(cell.height(), 0);
  }
  // This position is the sum of the four widths before it, so the columns cannot pass the test
  // above by simply being far too wide.
  EXPECT_LE(form.Grid->header()->sectionPosition(4), form.Grid->viewport()->width())
      << "the formula column starts inside the window";
  EXPECT_TRUE(form.grab().save(QString::fromStdString(PicturePath("alert-window.png"))));

  // Dragged 60 pixels wider by the edge of its heading, and kept when the list is filled again.
  QHeaderView* header = form.Grid->header();
  const int before = form.Grid->columnWidth(3);
  // The last pixel inside column 3, where the header takes hold of the edge: a column starting at
  // 200 and 100 wide gives 299.
  const int edge = header->sectionViewportPosition(3) + before - 1;
  const int y = header->height() / 2;
  QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
  QTest::mouseMove(header->viewport(), QPoint(edge + 30, y));
  QTest::mouseMove(header->viewport(), QPoint(edge + 60, y));
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 60, y));
  EXPECT_EQ(form.Grid->columnWidth(3), before + 60);
  // Filling the list again must not fit the column to its text anew, or the user's width would be
  // lost.
  form.RefreshAlerts();
  EXPECT_EQ(form.Grid->columnWidth(3), before + 60);
}

// The first alert has a user formula that differs from its formula, so the test can tell which one
// a caption shows and which one a paste copies.
TEST(AlertGridForm, CommandsFollowTheSelectionAndTheCopiedAlert) {
  AlertWorld w;
  TAlert* a = w.Add(akLastBar, "ES", "cl > 1", "5");
  a->UserFormula = "close above 1";
  w.Add(akLastBar, "NQ", "cl > 2", "5");
  TAlertWindowModel model(*w.list);
  TAlertGridForm form;
  form.SetAlerts(&model);
  form.RefreshAlerts();
  // With no row selected there is nothing to edit, and no alert has fired, but Delete All needs
  // only that the list is not empty.
  EXPECT_FALSE(form.EditAction->isEnabled());
  EXPECT_EQ(form.EditAction->text(), "Edit...");
  EXPECT_FALSE(form.DeleteTriggeredAction->isEnabled());
  EXPECT_TRUE(form.DeleteAllAction->isEnabled());
  Group(form, 0)->child(0)->setSelected(true);
  EXPECT_TRUE(form.EditAction->isEnabled());
  EXPECT_EQ(form.EditAction->text(), "Edit \"close above 1\"");
  EXPECT_EQ(form.DeleteAction->text(), "Delete \"close above 1\"");
  EXPECT_FALSE(form.PasteAction->isEnabled());
  form.CopyAction->trigger();
  EXPECT_TRUE(form.PasteAction->isEnabled());
  EXPECT_EQ(form.PasteAction->text(), "Paste \"close above 1\"");
  // Pasting onto a group row: the copied condition for the group's first alert.
  form.Grid->clearSelection();
  Group(form, 1)->setSelected(true);
  form.PasteAction->trigger();
  // The pasted alert is added at the end, index 2: its symbol comes from the selected group, its
  // condition from the copied alert.
  ASSERT_EQ(w.list->Count(), 3);
  EXPECT_EQ(w.list->Item(2)->Symbol, "NQ");
  EXPECT_EQ(w.list->Item(2)->Formula, "cl > 1");
  // The copied alert deleted: Paste is disabled.
  w.prompt.Answers = {mrYes};
  form.Grid->clearSelection();
  Group(form, 0)->child(0)->setSelected(true);
  form.DeleteAction->trigger();
  // Stops the test here if no question was asked, since the next line reads the first message.
  ASSERT_EQ(w.prompt.Messages.size(), 1u);
  EXPECT_NE(w.prompt.Messages[0].Text.find("delete \"close above 1\"?"), std::string::npos);
  EXPECT_EQ(w.list->Count(), 2);
  // The ES group went with its only alert, so row 0 is now the NQ group. A row is selected on
  // purpose: Paste is then disabled because the copied alert is gone, not for want of a target.
  form.Grid->topLevelItem(0)->setSelected(true);
  EXPECT_FALSE(form.PasteAction->isEnabled());
  // Zero stands for no copied alert; the deleted one must not stay remembered.
  EXPECT_EQ(form.CopiedAlert, 0u);
}

}  // namespace
}  // namespace vx
