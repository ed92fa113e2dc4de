// The "Time Bands" window on the offscreen platform: its buttons and colours follow the editor,
// and its commands reach the pane.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "core/ui/RollBar.h"
#include "tools/ToolFormHost.h"
#include "tools/timeband/tests/TimeBandFixture.h"
#include "tools/timeband/ui/TradeBnd.h"

namespace vx {

namespace {

struct Host : IToolFormHost {
  int Sessions = 0, Open = 0;
  IToolPane* ActiveToolPane() override { return nullptr; }
  void BeginToolFormSession() override { ++Sessions, ++Open; }
  void EndToolFormSession() override { --Open; }
};

// The window as the chart window shows it for the fixture's pane with the marker at a bar.
void ShowFor(TTradeBnd& w, bandtest::BandTest& t, int bar) {
  w.Editor.Path = t.BandFile();
  w.SetChartBox(&t.pane);
  w.SetSwings(t.swings.get());
  w.SetChartWindow(&t.window);
  w.SetBar(bar);
  w.Show();
}

}  // namespace

using bandtest::BandTest;

TEST_F(BandTest, TheWindowShowsTheTableTheSetUpsAndTheChosenGroup) {
  root.Write("sets/timeband.txt",
             "ES,,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\r\nNQ,,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1\r\n");
  Host host;
  TTradeBnd w(nullptr, &host);
  ShowFor(w, *this, 8);  // at the high H8
  EXPECT_EQ(host.Open, 1) << "the main window's floating-tool mode";
  EXPECT_EQ(w.RollBar->Caption(), "Time Bands");
  EXPECT_FALSE(w.RollBar->ShowClose());
  ASSERT_EQ(w.grdData->rowCount(), 2);
  EXPECT_EQ(w.grdData->horizontalHeaderItem(2)->text(), "L  to  H");
  EXPECT_EQ(w.grdData->horizontalHeaderItem(17)->text(), "L  to  L");
  EXPECT_FALSE(w.BullHighButton->isEnabled());
  EXPECT_TRUE(w.BullLowButton->isChecked()) << "the down state passed on";

  // The chosen group's four cells of the current row are light yellow.
  auto yellow = [&](int r, int c) {
    return w.grdData->item(r, c)->background().color() == QColor(255, 255, 128);
  };
  EXPECT_TRUE(yellow(0, 6) && yellow(0, 9));
  EXPECT_FALSE(yellow(0, 5) || yellow(0, 10) || yellow(1, 6));
  w.BearLowButton->click();
  EXPECT_TRUE(yellow(0, 14) && !yellow(0, 6));
  EXPECT_EQ(pane.Bands.back().TopLeft, 13);
  w.grdData->setCurrentCell(1, 0);
  EXPECT_TRUE(yellow(1, 17));
  EXPECT_EQ(pane.Bands.back().Name, "NQ");
  EXPECT_EQ(pane.Bands.back().BottomRight, 1);

  // A marker move shows at once; the market column fills the grid.
  window.MoveMarker(6);
  EXPECT_TRUE(w.BullHighButton->isEnabled());
  EXPECT_TRUE(w.BearHighButton->isChecked());
  EXPECT_GT(w.grdData->columnWidth(0), 60);

  // A new row above the current one, an edit, and "Cancel" after agreeing to lose it.
  w.NewRowButton->click();
  ASSERT_EQ(w.grdData->rowCount(), 3);
  EXPECT_EQ(w.grdData->currentRow(), 1);
  EXPECT_EQ(w.grdData->item(1, 2)->text(), "0");
  w.grdData->item(1, 0)->setText("YM");
  EXPECT_TRUE(w.Editor.Modified);
  prompt.Answers = {mrYes};
  w.CancelButton->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(pane.On);
  EXPECT_EQ(host.Open, 0);
  EXPECT_FALSE(window.Listening());
}

// A count typed as "abc" is refused with its message and the cell shows its count again; the
// saved file never holds it.
TEST_F(BandTest, TheWindowRefusesACountThatIsNoNumber) {
  root.Write("sets/timeband.txt", "ES,,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\r\n");
  Host host;
  TTradeBnd w(nullptr, &host);
  ShowFor(w, *this, 8);
  ASSERT_EQ(w.grdData->rowCount(), 1);
  w.grdData->item(0, 3)->setText("abc");
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "Bull High, H to H, row 1: \"abc\" is not a whole number; enter a whole number from 0 "
            "to 99999.");
  EXPECT_EQ(w.grdData->item(0, 3)->text(), "2");
  EXPECT_FALSE(w.Editor.Modified);
  w.grdData->item(0, 3)->setText("21");
  EXPECT_TRUE(w.Editor.Modified);
  w.SaveButton->click();
  EXPECT_EQ(root.Read("sets/timeband.txt"),
            "ES,\"\",1,21,3,4,5,6,7,8,9,10,11,12,13,14,15,16\r\n");
  w.CloseButton->click();
}

}  // namespace vx
