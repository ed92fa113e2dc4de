// Price counts and percent of price by their clicks: the direction of the second click, repeats
// up to a quarter of the chart's range beyond it, ticks, start at zero and the line cap; percent
// levels above or below the start.
#include <gtest/gtest.h>

#include "objects/LineSet.h"
#include "objects/PriceLevel.h"
#include "tools/counts/PriceCountsTool.h"
#include "tools/tests/ToolFixtures.h"

namespace vx {

using namespace tooltest;

namespace {

struct Counts : ToolTest {
  SpyPane s{40, 10};
  Counts() {
    // The chart's whole range: 80 to 200.
    s.pane.Bar(3).High = 200;
    s.pane.Bar(4).Low = 80;
    s.pane.Chart().BarList->UpdateExtremes();
  }
  TChartPoint At(int bar, float price) { return s.pane.At(bar, price); }
  // The committed levels after the start line.
  std::vector<float> Levels() {
    std::vector<float> p;
    auto* set = dynamic_cast<TLineSet*>(s.Root().GetItem(0));
    for (int i = 1; set && i < set->Count(); ++i) p.push_back(set->GetItem(i)->Price1());
    return p;
  }
  std::vector<float> Draw(float start, float second) {
    s.Root().Clear();
    TPriceCountsTool tool(s);
    EXPECT_EQ(tool.FirstClick(At(10, start)), tsSecondClick);
    EXPECT_EQ(tool.SecondClick(At(12, second)), tsFinished);
    return Levels();
  }
};

TEST_F(Counts, LevelsByDirectionRepeatTicksAndZero) {
  struct Case {
    const char* name;
    const char* desk;
    float start, second;
    std::vector<float> levels;
  } cases[] = {
      {"up", "R1=1,13\nR2=1,21\n", 100, 150, {113, 121}},
      {"down", "R1=1,13\nR2=1,21\n", 100, 50, {87, 79}},
      {"repeat to the high plus a quarter", "R1=1,50\nRepeatEnabled=True\n", 100, 150,
       {150, 200}},
      {"repeat down to the low less a quarter", "R1=1,50\nRepeatEnabled=True\n", 150, 100,
       {100}},
      {"ticks", "R1=1,13\nUnits=Tics\n", 100, 150, {103.25f}},
      {"start at zero", "R1=1,50\nRepeatEnabled=True\nStart at zero=1\n", 100, 50,
       {50, 100, 150, 200}},
      {"unticked and zero rows", "R1=0,13\nR2=1,0\n", 100, 150, {}},
  };
  s.pane.Chart().BarList->PriceFormat = -2;  // ticks of 0.25
  for (const Case& c : cases) {
    Desk(std::string("[PriceCounts]\n") + c.desk);
    EXPECT_EQ(Draw(c.start, c.second), c.levels) << c.name;
  }
}

TEST_F(Counts, StartLineAndLevelsLabelled) {
  Desk("[PriceCounts]\nR1=1,13\nColor1=255\nWidth1=3\nLine Color=32768\n");
  Draw(100, 150);
  auto* set = dynamic_cast<TPriceLineSet*>(s.Root().GetItem(0));
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(set->Count(), 2);
  auto* start = static_cast<TPrice*>(set->GetItem(0));
  auto* level = static_cast<TPrice*>(set->GetItem(1));
  EXPECT_EQ(start->Color, 32768);
  EXPECT_EQ(start->LabelType, 1);
  EXPECT_EQ(level->LabelType, 14);
  EXPECT_FLOAT_EQ(level->LevelValue, 13);
  EXPECT_EQ(level->Color, 255);
  EXPECT_EQ(level->Width, 3);
  EXPECT_EQ(s.snapshots, 1);
}

TEST_F(Counts, TinyStepsStopAtTheCap) {
  s.pane.Chart().BarList->PriceFormat = 4;  // ticks of 0.0001
  Desk("[PriceCounts]\nR1=1,1\nRepeatEnabled=True\nUnits=Tics\n");
  const std::vector<float> levels = Draw(100, 150);
  ASSERT_EQ(levels.size() + 1, size_t(kMaxCountLines));
  // Each level from the start itself: no rounding builds up over ten thousand steps.
  EXPECT_NEAR(levels.back(), 100 + 9999 * 0.0001, 1e-4);
}

TEST_F(Counts, PercentAboveOrBelowTheStart) {
  Desk("[PricePctRatios]\nR1=1,25\nR2=1,50\nR3=1,0\nR4=1,-10\nR5=0,17.5\nLine Color=255\n");
  for (const auto& [second, levels] :
       std::vector<std::pair<float, std::vector<float>>>{{70, {60, 40}}, {80, {60, 40}},
                                                          {90, {100, 120}}}) {
    s.Root().Clear();
    TPricePctTool tool(s);
    EXPECT_EQ(tool.CursorNumber, crPricePct);
    tool.FirstClick(At(10, 80));
    EXPECT_EQ(s.Overlay(), 3u);  // all at the start until the second click
    EXPECT_EQ(tool.SecondClick(At(12, second)), tsFinished);
    EXPECT_EQ(Levels(), levels) << second;
    auto* set = static_cast<TLineSet*>(s.Root().GetItem(0));
    EXPECT_EQ(set->GetItem(0)->Color, 255);
    EXPECT_EQ(set->GetItem(1)->LabelType, 15);
  }
}

}  // namespace
}  // namespace vx
