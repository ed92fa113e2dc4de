// The "Interval High Low" dialog on the offscreen platform: captions, shading, rebuilding and the
// saved file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "platform/grid/GridCsv.h"
#include "tools/intervals/ui/IntervalHighLowForm.h"
#include "tools/tests/ToolFixtures.h"

namespace vx {

// One form goes through all the steps, so each check relies on the state the steps before it left.
TEST(IntervalHighLowForm, ShowsRebuildsAndSavesTheVisibleIntervals) {
  TSavedGlobals saved;
  TestRoot root;
  TScriptedPrompt prompt;
  // Weekdays from Tuesday 2 January 2024, all visible: the weeks of 1, 8, 15 and 22
  // January.
  tooltest::SpyPane pane(15, 10);
  // The range takes in the ten bars after the fifteen real ones. They would add further weeks, so
  // the four rows below also show that they are left out.
  pane.pane.Show(1, 25);
  TIntervalHighLowForm form;
  form.SetChartBox(&pane);
  form.show();
  EXPECT_EQ(form.windowTitle(), "Interval High Low");
  EXPECT_EQ(form.IntervalComboBox->currentText(), "Weekly");
  ASSERT_EQ(form.Grid->rowCount(), 4);
  EXPECT_EQ(form.Grid->horizontalHeaderItem(0)->text(), "Open Date");
  EXPECT_EQ(form.Grid->item(0, 0)->text(), "Tue 2-Jan-2024");
  EXPECT_EQ(form.Grid->item(3, 6)->text(), "Mon 22-Jan-2024") << "the last real bar";
  EXPECT_GE(form.Grid->columnWidth(0), 100);
  // The high date column is tinted and the low date column is white.
  EXPECT_EQ(form.Grid->item(0, 2)->background().color(), QColor(255, 255, 232));
  EXPECT_EQ(form.Grid->item(0, 4)->background().color(), QColor(Qt::white));

  // Ticking the box alone has to rebuild the grid; the chart is not set again.
  form.ClosesButton->setChecked(true);
  EXPECT_EQ(form.Grid->horizontalHeaderItem(7)->text(), "Last");
  EXPECT_EQ(form.Grid->item(0, 3)->text(), "105.00");
  // All fifteen real bars fall in January, so the monthly table has a single row.
  form.IntervalComboBox->setCurrentIndex(1);
  EXPECT_EQ(form.Grid->rowCount(), 1);

  prompt.Files = {root.File("Export/jan.csv")};
  EXPECT_TRUE(form.SaveAs());
  EXPECT_EQ(prompt.FileChoices.at(0).DefaultExt, "csv");
  const TGridRows saved_ = LoadGridCsv(root.File("Export/jan.csv"));
  ASSERT_EQ(saved_.size(), 2u);
  EXPECT_EQ(saved_[0][0], "First Date");
  // All closes are equal, so high and low both keep the first date while the last date still moves
  // on to the 22nd.
  EXPECT_EQ(saved_[1], (TGridRow{"Tue 2-Jan-2024", "105.00", "Tue 2-Jan-2024", "105.00",
                                 "Tue 2-Jan-2024", "105.00", "Mon 22-Jan-2024", "105.00"}));
  prompt.Files = {""};
  EXPECT_FALSE(form.SaveAs()) << "cancelled";
}

}  // namespace vx
