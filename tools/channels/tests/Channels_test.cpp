// The channel tools by their clicks: the pitchfork's median ended on a whole bar, its anchors,
// ratio lines and outer channels; Babson lines with their division lines between neighbouring
// parallels only; the regression channel fitted over the rubber band's bars, refused over one
// bar and made in one click with "Auto Update".
#include <gtest/gtest.h>

#include "core/indicators/IndicatorCalls.h"
#include "objects/LineSet.h"
#include "objects/RegressionChannel.h"
#include "objects/Trend.h"
#include "tools/channels/AndrewsTool.h"
#include "tools/channels/BabsonTool.h"
#include "tools/channels/RegressionLineTool.h"
#include "tools/tests/ToolFixtures.h"

namespace vx {

using namespace tooltest;

namespace {

struct Channels : ToolTest {
  SpyPane s{60, 20};
  TChartPoint At(int bar, float price) { return s.pane.At(bar, price); }
  int Bar(const TChartPoint& p) { return s.pane.objects.BarIndexOf(p.Date); }
  TLineSet* Committed() {
    return s.Root().Count() ? dynamic_cast<TLineSet*>(s.Root().GetItem(s.Root().Count() - 1))
                            : nullptr;
  }
  // The first price of each member from Index on.
  std::vector<float> Prices(const TLineSet& set, int from, int to) {
    std::vector<float> p;
    for (int i = from; i < to; ++i) p.push_back(set.GetItem(i)->Price1());
    return p;
  }
};

// The fork of the worked example: P0 (10, 100), P1 (20, 120), P2 (25, 110).
TLineSet* DrawFork(Channels& t, TAndrewsTool& tool) {
  EXPECT_EQ(tool.FirstClick(t.At(10, 100)), tsSecondClick);
  EXPECT_EQ(tool.SecondClick(t.At(20, 120)), tsThirdClick);
  tool.MoveAfterSecondClick(t.At(25, 110));
  EXPECT_EQ(tool.ThirdClick(t.At(25, 110)), tsFinished);
  return t.Committed();
}

TEST_F(Channels, PitchforkMedianAnchorsRatiosAndOuterChannels) {
  Desk("[AndrewsOptions]\nR1=1,0.382\nR2=1,0.5\nR3=0,0.618\nLowerLineCnt=2\nUpperLineCnt=1\n"
       "Line Color=255\n");
  TAndrewsTool tool(s);
  EXPECT_EQ(tool.CursorNumber, crAndrewsLines);
  EXPECT_EQ(tool.Tolerance, 500);
  TLineSet* fork = DrawFork(*this, tool);
  ASSERT_NE(fork, nullptr);
  EXPECT_EQ(s.snapshots, 1);
  EXPECT_EQ(s.Overlay(), 0u);
  EXPECT_EQ(fork->RangeMode, 1);
  // The midpoint falls on bar 22.5: the median ends on bar 22, moved along its slope.
  const TLine& median = *fork->GetItem(0);
  EXPECT_EQ(Bar(median.Point2), 22);
  EXPECT_NEAR(median.Point2.Price, 114.4f, 1e-4);
  EXPECT_EQ(median.Extension, 1);
  // The parallels through P1 and P2, then the line from P2 to P1.
  EXPECT_EQ(Bar(fork->GetItem(1)->Point1), 20);
  EXPECT_EQ(Bar(fork->GetItem(2)->Point1), 25);
  EXPECT_EQ(Bar(fork->GetItem(3)->Point1), 25);
  EXPECT_EQ(Bar(fork->GetItem(3)->Point2), 20);
  // The anchors trade places (A = P2): 0.382 at bar 23, 113.712; 0.5 on the median.
  struct Line {
    const char* name;
    int bar;
    float price;
    uint8_t pen;
  } lines[] = {
      {"main 0.382", 23, 113.712f, 2}, {"main 0.5", 22, 114.4f, 2},
      {"lower centre", 28, 105.6f, 0}, {"lower 0.382", 28, 103.712f, 2},
      {"lower 0.5", 28, 105.6f, 2},    {"lower boundary", 30, 100, 0},
      {"upper centre", 18, 125.6f, 0}, {"upper 0.382", 18, 123.712f, 2},
      {"upper 0.5", 18, 125.6f, 2},
  };
  ASSERT_EQ(fork->Count(), 4 + int(std::size(lines)));
  for (size_t i = 0; i < std::size(lines); ++i) {
    const TLine& l = *fork->GetItem(4 + int(i));
    EXPECT_EQ(Bar(l.Point1), lines[i].bar) << lines[i].name;
    EXPECT_NEAR(l.Point1.Price, lines[i].price, 1e-3) << lines[i].name;
    EXPECT_EQ(l.PenStyle, lines[i].pen) << lines[i].name;
    // Parallel to the median: 1.2 a bar.
    EXPECT_NEAR(l.PriceChange() / (Bar(l.Point2) - Bar(l.Point1)), 1.2f, 1e-4) << lines[i].name;
  }
}

TEST_F(Channels, AutoSchiffStartsHalfwayToTheSecondClick) {
  Desk("[AndrewsOptions]\nAutoSchiff=Yes\n");
  TAndrewsTool tool(s);
  TLineSet* fork = DrawFork(*this, tool);
  ASSERT_NE(fork, nullptr);
  EXPECT_EQ(Bar(fork->GetItem(0)->Point1), 10);
  EXPECT_FLOAT_EQ(fork->GetItem(0)->Point1.Price, 110);
}

TEST_F(Channels, PitchforkOnOneBarTakesNoSlope) {
  Desk("[AndrewsOptions]\nR1=1,0.382\n");
  TAndrewsTool tool(s);
  // P1 and P2 one bar apart around P0's bar: the median ends on P0's own bar.
  tool.FirstClick(At(20, 100));
  tool.SecondClick(At(19, 120));
  tool.MoveAfterSecondClick(At(21, 110));
  tool.ThirdClick(At(21, 110));
  TLineSet* fork = Committed();
  ASSERT_NE(fork, nullptr);
  ASSERT_EQ(fork->Count(), 5);
  EXPECT_EQ(Bar(fork->GetItem(0)->Point2), 20);
  const TLine& ratio = *fork->GetItem(4);
  EXPECT_TRUE(std::isfinite(ratio.Point1.Price));
  EXPECT_EQ(Bar(ratio.Point1), 20);
  EXPECT_NEAR(ratio.Point1.Price, 110 + 0.382f * 10, 1e-3);
}

TEST_F(Channels, PitchforkClicksOnFutureBarsAreIgnored) {
  TAndrewsTool tool(s);
  EXPECT_EQ(tool.FirstClick(At(65, 100)), tsFirstClick);
  tool.FirstClick(At(10, 100));
  EXPECT_EQ(tool.SecondClick(At(62, 120)), tsSecondClick);
  tool.SecondClick(At(20, 120));
  EXPECT_EQ(tool.ThirdClick(At(70, 110)), tsThirdClick);
  EXPECT_EQ(s.Root().Count(), 0);
}

TEST_F(Channels, BabsonDivisionLinesBetweenNeighboursOnly) {
  Desk("[BabsonOptions]\nR1=1,0.5\nUpperLineCnt=1\nLowerLineCnt=2\n");
  TBabsonTool tool(s);
  tool.FirstClick(At(10, 100));
  tool.MoveAfterFirstClick(At(20, 110));
  tool.SecondClick(At(20, 110));
  tool.MoveAfterSecondClick(At(10, 90));
  EXPECT_EQ(tool.ThirdClick(At(10, 90)), tsFinished);
  TLineSet* set = Committed();
  ASSERT_NE(set, nullptr);
  // Drawn by its members: its highest line may leave the chart's bars while others show.
  EXPECT_EQ(set->RangeMode, 0);
  // Five parallels from the highest down, then the 0.5 lines of the four spacings.
  EXPECT_EQ(Prices(*set, 0, set->Count()),
            (std::vector<float>{110, 100, 90, 80, 70, 105, 95, 85, 75}));
  for (int i = 0; i < set->Count(); ++i) {
    EXPECT_EQ(Bar(set->GetItem(i)->Point2) - Bar(set->GetItem(i)->Point1), 10) << i;
    EXPECT_FLOAT_EQ(set->GetItem(i)->PriceChange(), 10) << i;
    EXPECT_EQ(set->GetItem(i)->PenStyle, i < 5 ? 0 : 2) << i;
  }
}

TEST_F(Channels, BabsonParallelAboveComesFirst) {
  TBabsonTool tool(s);
  tool.FirstClick(At(10, 100));
  tool.SecondClick(At(20, 110));
  tool.ThirdClick(At(12, 112));
  TLineSet* set = Committed();
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->Count(), 2);
  EXPECT_EQ(Bar(set->GetItem(0)->Point1), 12);
  EXPECT_FLOAT_EQ(set->GetItem(0)->Point1.Price, 112);
  EXPECT_FLOAT_EQ(set->GetItem(1)->Point1.Price, 100);
}

struct Regression : Channels {
  TServices services;
  Regression() {
    services.RegressionFit = &RegressionLine;
    s.pane.objects.SetServices(&services);
    for (int bar = 1; bar <= 60; ++bar) s.pane.Bar(bar).Close = 2.0f * bar;
  }
};

TEST_F(Regression, FittedOverTheBandsBarsFromTheFirstBar) {
  Desk("[RegressionOptions]\nShowSDBands=0\nPriceType=3\nLine Color=255\n");
  TRegressionLineTool tool(s);
  ASSERT_EQ(tool.FirstClick(At(1, 50)), tsSecondClick);
  tool.MoveAfterFirstClick(At(3, 80));
  ASSERT_EQ(tool.SecondClick(At(30, 0)), tsThirdClick);
  // Closes 2, 4, 6: the line runs from 2 to 6 (the fit's intercept lies one bar before).
  EXPECT_FLOAT_EQ(tool.Slope, 2);
  EXPECT_FLOAT_EQ(tool.StartValue, 2);
  ASSERT_NE(tool.OwnSet(), nullptr);
  ASSERT_EQ(tool.OwnSet()->Count(), 1);
  EXPECT_NEAR(tool.OwnSet()->GetItem(0)->Point1.Price, 2, 1e-5);
  EXPECT_NEAR(tool.OwnSet()->GetItem(0)->Point2.Price, 6, 1e-5);
  EXPECT_EQ(tool.OwnSet()->GetItem(0)->Extension, 0);
  EXPECT_EQ(tool.ThirdClick(At(40, 0)), tsFinished);
  TLineSet* set = Committed();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->RangeMode, 2);
  EXPECT_EQ(set->GetItem(0)->Extension, 1);
  EXPECT_EQ(set->GetItem(0)->Color, 255);
  EXPECT_EQ(s.Overlay(), 0u);
}

TEST_F(Regression, BandsAtTheDeviationsMultiples) {
  Desk("[RegressionOptions]\nPriceType=3\nUpperSDs=2\nLowerSDs=1.5\n");
  // Closes off the line by +1 and -1 in turn.
  for (int bar = 1; bar <= 60; ++bar) s.pane.Bar(bar).Close = 2.0f * bar + (bar % 2 ? 1 : -1);
  TRegressionLineTool tool(s);
  tool.FirstClick(At(1, 50));
  tool.MoveAfterFirstClick(At(10, 80));
  tool.SecondClick(At(10, 80));
  ASSERT_EQ(tool.OwnSet()->Count(), 3);
  EXPECT_GT(tool.Deviation, 0);
  const float mid = tool.OwnSet()->GetItem(0)->Point1.Price;
  EXPECT_NEAR(tool.OwnSet()->GetItem(1)->Point1.Price - mid, 2 * tool.Deviation, 1e-4);
  EXPECT_NEAR(mid - tool.OwnSet()->GetItem(2)->Point1.Price, 1.5f * tool.Deviation, 1e-4);
}

TEST_F(Regression, OneBarIsRefusedOnceAndTheToolWaits) {
  Desk("[RegressionOptions]\nPriceType=3\n");
  TRegressionLineTool tool(s);
  tool.FirstClick(At(5, 50));
  // The mouse never went right of the first bar.
  EXPECT_EQ(tool.SecondClick(At(5, 50)), tsSecondClick);
  EXPECT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(tool.OwnSet(), nullptr);
  EXPECT_EQ(s.Root().Count(), 0);
  EXPECT_EQ(s.snapshots, 0);
  tool.MoveAfterFirstClick(At(8, 50));
  EXPECT_EQ(tool.SecondClick(At(8, 50)), tsThirdClick);
  EXPECT_EQ(prompt.Messages.size(), 1u);
}

TEST_F(Regression, AutoUpdateCommitsAChannelInOneClick) {
  Desk("[RegressionOptions]\nAutoUpdate=1\nPriceType=3\n");
  s.pane.Show(1, 40);
  TRegressionLineTool tool(s);
  EXPECT_EQ(tool.FirstClick(At(10, 50)), tsFinished);
  ASSERT_EQ(s.Root().Count(), 1);
  auto* channel = dynamic_cast<TRegressionLineSet*>(s.Root().GetItem(0));
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->Count(), 3);
  EXPECT_FLOAT_EQ(channel->Slope, 2);
  EXPECT_EQ(s.snapshots, 1);
}

}  // namespace
}  // namespace vx
