// The Gann fan, the price-time square and the range angles by their clicks: the angles' ends,
// the 1x1 by ticks, the square's division lines, one-click squares, the box, reflection and
// tiling with its guards, and the range angles by hand and from the primary pivots.
#include <gtest/gtest.h>

#include "objects/LineSet.h"
#include "objects/PriceTimeSquare.h"
#include "objects/Trend.h"
#include "objects/tests/FakeSwings.h"
#include "tools/gann/GannAnglesTool.h"
#include "tools/gann/PTSquareTool.h"
#include "tools/gann/RetAnglesTool.h"
#include "tools/tests/ToolFixtures.h"

namespace vx {

using namespace tooltest;

namespace {

struct Gann : ToolTest {
  SpyPane s{120, 20};
  TChartPoint At(int bar, float price) { return s.pane.At(bar, price); }
  int Bar(const TChartPoint& p) { return s.pane.objects.BarIndexOf(p.Date); }
  TLineSet* Item(int i) { return dynamic_cast<TLineSet*>(s.Root().GetItem(i)); }
};

TEST_F(Gann, AnglesEndAtTheOneByOnesDate) {
  Desk("[GannOptions]\nR3=1,2x1\nR5=1,1x1\nR7=1,1x2\nColor3=255\nWidth3=3\n");
  TGannAnglesTool tool(s);
  ASSERT_EQ(tool.FirstClick(At(10, 100)), tsSecondClick);
  EXPECT_EQ(s.Overlay(), 3u);
  tool.MoveAfterFirstClick(At(20, 110));
  EXPECT_EQ(tool.SecondClick(At(20, 110)), tsFinished);
  ASSERT_EQ(s.Root().Count(), 1);
  TLineSet& fan = *Item(0);
  EXPECT_EQ(fan.RangeMode, 2);
  ASSERT_EQ(fan.Count(), 3);
  const float ends[] = {120, 110, 105};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Bar(fan.GetItem(i)->Point1), 10);
    EXPECT_EQ(Bar(fan.GetItem(i)->Point2), 20);
    EXPECT_FLOAT_EQ(fan.GetItem(i)->Point2.Price, ends[i]) << i;
  }
  EXPECT_EQ(fan.GetItem(0)->Color, 255);
  EXPECT_EQ(fan.GetItem(0)->Width, 3);
  EXPECT_FLOAT_EQ(static_cast<TTrend*>(fan.GetItem(0))->Value, 2);
  EXPECT_EQ(s.Overlay(), 0u);
  EXPECT_EQ(s.snapshots, 1);

  // No row ticked: no empty group is kept, no undo step taken.
  Desk("[GannOptions]\n");
  TGannAnglesTool none(s);
  none.FirstClick(At(30, 100));
  EXPECT_EQ(none.SecondClick(At(40, 110)), tsFinished);
  EXPECT_EQ(s.Root().Count(), 1);
  EXPECT_EQ(s.snapshots, 1);
}

TEST_F(Gann, TicksFixTheOneByOnesPrice) {
  Desk("[GannOptions]\nR5=1,1x1\nDefine1x1=UseTics\nTicsPerBar=10\nDrawDir=Down\n");
  s.pane.Chart().BarList->PriceFormat = -2;  // quarters
  TGannAnglesTool tool(s);
  tool.FirstClick(At(10, 100));
  // Four bars on, wherever the mouse's row: 4 x 10 ticks of 0.25 below.
  tool.MoveAfterFirstClick(At(14, 150));
  EXPECT_FLOAT_EQ(tool.DefiningLine()->Point2.Price, 90);
  tool.SecondClick(At(14, 70));
  EXPECT_FLOAT_EQ(Item(0)->GetItem(0)->Point2.Price, 90);
}

TEST_F(Gann, SquareDividedByItsRatios) {
  Desk("[PTSquareHorizontalRatios]\nR1=1,0.5\n[PTSquareVerticalRatios]\nR2=1,0.5\n"
       "[PTSquareAngleRatios]\nR3=1,0.5\n[PTSquareOptions]\nBoxColor=255\n");
  TPTSquareTool tool(s, false);
  EXPECT_EQ(tool.CursorNumber, crPTSquare);
  EXPECT_TRUE(s.crosshair);  // the cross-hair stands in for the cursor
  tool.FirstClick(At(10, 100));
  tool.MoveAfterFirstClick(At(20, 110));
  EXPECT_EQ(tool.Prompt2, "10, 10.00");
  EXPECT_EQ(tool.SecondClick(At(20, 110)), tsFinished);
  EXPECT_EQ(s.busy, 0);
  EXPECT_EQ(s.snapshots, 1);
  ASSERT_EQ(s.Root().Count(), 1);
  auto* square = dynamic_cast<TPTSqrLineSet*>(s.Root().GetItem(0));
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(square->Color, 255);
  EXPECT_TRUE(square->ShowLabel);
  ASSERT_EQ(square->Count(), 6);
  // Horizontal 0.5 at 105 across the square.
  EXPECT_FLOAT_EQ(square->GetItem(0)->Point1.Price, 105);
  EXPECT_EQ(Bar(square->GetItem(0)->Point2), 20);
  // Vertical 0.5 at the calendar middle of the two dates (a daily chart).
  const double middle = (s.pane.Date(10) + s.pane.Date(20)) / 2;
  EXPECT_DOUBLE_EQ(square->GetItem(1)->Point1.Date, middle);
  EXPECT_FLOAT_EQ(square->GetItem(1)->Point2.Price, 110);
  // Four angle lines, red from the lower corner, green from the upper.
  const int32_t colours[] = {255, 255, 32768, 32768};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(square->GetItem(2 + i)->Color, colours[i]) << i;
  EXPECT_FLOAT_EQ(square->GetItem(2)->Point2.Price, 105);
  EXPECT_FLOAT_EQ(square->GetItem(4)->Point1.Price, 110);
}

TEST_F(Gann, BoxIsRedWithoutLabelOrMembers) {
  Desk("[PTSquareHorizontalRatios]\nR1=1,0.5\n[PTSquareOptions]\nRepeat=1\nReflect=1\n");
  TPTSquareTool tool(s, true);
  EXPECT_EQ(tool.CursorNumber, crBox);
  tool.FirstClick(At(10, 100));
  EXPECT_EQ(tool.SecondClick(At(20, 110)), tsFinished);
  ASSERT_EQ(s.Root().Count(), 1);
  auto* box = dynamic_cast<TPTSqrLineSet*>(s.Root().GetItem(0));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Color, 255);
  EXPECT_FALSE(box->ShowLabel);
  EXPECT_EQ(box->Count(), 0);
}

TEST_F(Gann, SpecifiedSquareInOneClick) {
  Desk("[PTSquareOptions]\nDefine1x1=Spec\nPrice=100\nTime=100\nUnits=Whole\n"
       "DrawDirection=Up\n");
  TPTSquareTool tool(s, false);
  EXPECT_EQ(tool.FirstClick(At(10, 100)), tsFinished);
  ASSERT_EQ(s.Root().Count(), 1);
  EXPECT_EQ(Bar(s.Root().GetItem(0)->Point2), 110);
  EXPECT_FLOAT_EQ(s.Root().GetItem(0)->Point2.Price, 200);
}

TEST_F(Gann, PricePerBarSetsTheSecondPrice) {
  Desk("[PTSquareOptions]\nDefine1x1=PricePerBar\nPricePerTick=2\nDrawDirection=Down\n");
  TPTSquareTool tool(s, false);
  tool.FirstClick(At(10, 100));
  tool.MoveAfterFirstClick(At(15, 300));
  EXPECT_FLOAT_EQ(tool.Line()->Point2.Price, 90);
  tool.SecondClick(At(15, 300));
  EXPECT_FLOAT_EQ(s.Root().GetItem(0)->Point1.Price, 90);
}

TEST_F(Gann, ReflectionMirrorsToTheRight) {
  Desk("[PTSquareOptions]\nReflect=1\n");
  TPTSquareTool tool(s, false);
  tool.FirstClick(At(10, 100));
  tool.SecondClick(At(20, 110));
  ASSERT_EQ(s.Root().Count(), 2);
  const TLine& mirror = *s.Root().GetItem(1);
  EXPECT_EQ(Bar(mirror.Point1), 20);
  EXPECT_FLOAT_EQ(mirror.Point1.Price, 110);
  EXPECT_EQ(Bar(mirror.Point2), 30);
  EXPECT_FLOAT_EQ(mirror.Point2.Price, 100);
}

struct Tiling : Gann {
  Tiling() {
    s.pane.Show(1, 30);
    s.pane.Bar(15).High = 125;
    s.pane.Bar(25).Low = 92;
    Desk("[PTSquareOptions]\nRepeat=1\n");
  }
  int Draw(TChartPoint a, TChartPoint b) {
    TPTSquareTool tool(s, false);
    tool.FirstClick(a);
    EXPECT_EQ(tool.SecondClick(b), tsFinished);
    EXPECT_EQ(s.busy, 0);
    EXPECT_EQ(s.snapshots, 1);
    return tool.SquaresBuilt;
  }
};

TEST_F(Tiling, RowsFromAboveTheVisibleHighSkippingUntouchedTiles) {
  // Visible high 125, low 92, squares 10 high and 2 bars wide: rows from 130, 120, 110 and 100;
  // of the top row only the tile over bar 15 touches a bar.
  EXPECT_EQ(Draw(At(10, 100), At(12, 110)), 1 + 3 * 10);
  const TLine& top = *s.Root().GetItem(0);
  EXPECT_EQ(Bar(top.Point1), 14);
  EXPECT_FLOAT_EQ(top.Point1.Price, 130);  // built from its upper corner
  EXPECT_FLOAT_EQ(top.Point2.Price, 120);
  const TLine& last = *s.Root().GetItem(s.Root().Count() - 1);
  EXPECT_EQ(Bar(last.Point1), 28);
  EXPECT_FLOAT_EQ(last.Point2.Price, 90);
}

TEST_F(Tiling, FlatOrNarrowSquaresAreNotRepeated) {
  EXPECT_EQ(Draw(At(10, 100), At(12, 100)), 1);
  s.Root().Clear();
  s.snapshots = 0;
  EXPECT_EQ(Draw(At(10, 100), At(10, 110)), 1);
}

struct RangeAngles : Gann {
  test::FakeSwings swings;
  void Pivots(int count) {
    swings.Pivots.clear();
    for (int i = 0; i < count; ++i) {
      const int bar = 10 + 10 * i;
      swings.Pivots.push_back({bar, i % 2 ? 'H' : 'L', 0, s.pane.Date(bar)});
      s.pane.Bar(bar).High = 110 + 10 * i;
      s.pane.Bar(bar).Low = 100 - i;
    }
    s.pane.objects.SwingsManagerSource = [this] { return &swings; };
  }
};

TEST_F(RangeAngles, LinesToTheRatiosOfTheSwing) {
  Desk("[RetAngleRatios]\nR1=1,0.5\nR2=1,0.382\nR3=1,0.125\nR4=0,0.75\nColor1=255\n");
  TRetAnglesTool tool(s);
  EXPECT_EQ(tool.CursorNumber, crRetracementAngles);
  tool.FirstClick(At(10, 100));
  tool.SecondClick(At(20, 120));
  tool.MoveAfterSecondClick(At(30, 110));
  EXPECT_EQ(tool.ThirdClick(At(30, 110)), tsFirstClick);  // stays for the next fan
  ASSERT_EQ(s.Root().Count(), 1);
  TLineSet& fan = *Item(0);
  struct End {
    int bar;
    float price;
  } ends[] = {{25, 115}, {24, 116.18f}, {21, 118.75f}};
  ASSERT_EQ(fan.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Bar(fan.GetItem(i)->Point1), 10);
    EXPECT_FLOAT_EQ(fan.GetItem(i)->Point1.Price, 100);
    EXPECT_EQ(Bar(fan.GetItem(i)->Point2), ends[i].bar) << i;
    EXPECT_NEAR(fan.GetItem(i)->Point2.Price, ends[i].price, 1e-4) << i;
    EXPECT_EQ(fan.GetItem(i)->Extension, 1);
  }
  EXPECT_EQ(fan.GetItem(0)->Color, 255);
  EXPECT_EQ(s.Overlay(), 0u);
}

TEST_F(RangeAngles, AutomaticFromThePrimaryPivots) {
  Desk("[RetAngleRatios]\nR1=1,0.5\nAutomatic=1\n");
  {
    TRetAnglesTool tool(s);
    EXPECT_EQ(tool.FirstClick(At(30, 100)), tsFirstClick);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, kLoadSwingFile);
  }
  Pivots(6);  // bars 10 L, 20 H, ..., 60 H
  TRetAnglesTool tool(s);
  // Pivot 3 of 6 is the last one the fan can start at: pivot 6 is not confirmed.
  EXPECT_EQ(tool.FirstClick(At(40, 100)), tsFirstClick);
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[1].Text, kPivotTooCloseToSwingEnd);
  EXPECT_EQ(s.Root().Count(), 0);
  EXPECT_EQ(tool.FirstClick(At(31, 100)), tsFirstClick);
  ASSERT_EQ(s.Root().Count(), 1);
  EXPECT_EQ(prompt.Messages.size(), 2u);
  // From the low of pivot 3 (bar 30, 98) to halfway between the high of 4 and the low of 5.
  const TLine& line = *Item(0)->GetItem(0);
  EXPECT_EQ(Bar(line.Point1), 30);
  EXPECT_FLOAT_EQ(line.Point1.Price, 98);
  EXPECT_EQ(Bar(line.Point2), 45);
  EXPECT_FLOAT_EQ(line.Point2.Price, (140 + 96) / 2.0f);
}

}  // namespace
}  // namespace vx
