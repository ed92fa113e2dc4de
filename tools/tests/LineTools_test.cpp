// The line, level and eraser tools and the parallel tool over a test pane.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "tools/EraseTool.h"
#include "tools/LineTools.h"
#include "tools/ParallelTool.h"
#include "objects/PriceLevel.h"
#include "objects/TimeLine.h"
#include "tools/tests/ToolFixtures.h"
#include "objects/Trend.h"

namespace vx {

using namespace tooltest;
using vx::TChartPoint;

namespace {

using LineTools = ToolTest;

TEST_F(LineTools, TrendEndStyleKeepsCase) {
  const std::pair<const char*, uint8_t> cases[] = {
      {"both", 0}, {"Both", 2}, {"Right", 1}, {"right", 0}, {"Arrow", 5}, {"None", 0}, {"", 0}};
  for (const auto& [text, style] : cases) EXPECT_EQ(TrendEndStyle(text), style) << text;
}

TEST_F(LineTools, TrendLinesShowOnlyTheArrowWhileDrawn) {
  Desk("[TrendOptions]\nExtension=Right\nLine Color=32768\n");
  SpyPane s(40);
  TTrendTool tool(s);
  EXPECT_EQ(s.cursors.back(), crTrendLine);
  tool.MouseMove(s.X(5), s.Y(103), false);
  EXPECT_FALSE(tool.Prompt1.empty());
  tool.MouseDown(s.X(10), s.Y(105), false);
  ASSERT_NE(tool.Line(), nullptr);
  EXPECT_EQ(tool.Line()->Extension, 0);
  EXPECT_EQ(tool.Line()->Color, 32768);
  tool.MouseMove(s.X(20), s.Y(108), false);
  EXPECT_EQ(tool.MouseDown(s.X(20), s.Y(108), false), tsFirstClick);  // stays for the next
  ASSERT_EQ(s.Root().Count(), 1);
  EXPECT_EQ(s.Root().GetItem(0)->Extension, 1);
  EXPECT_EQ(s.snapshots, 1);
  EXPECT_EQ(tool.Prompt1, tool.PriceText(s.Root().GetItem(0)->Point2.Price));

  Desk("[TrendOptions]\nExtension=Arrow\n");
  TTrendTool arrow(s);
  arrow.MouseDown(s.X(10), s.Y(105), false);
  EXPECT_EQ(arrow.Line()->Extension, 5);
  EXPECT_EQ(arrow.Line()->Color, 255);
}

TEST_F(LineTools, TimeSpanAndProjectDate) {
  SpyPane s(100);
  TTimeLineTool tool(s);
  const double from = s.pane.Date(10);
  // Bar mode: spans count bars, never negative; the offset rounds halves to even.
  EXPECT_FLOAT_EQ(tool.TimeSpan(s.pane.Date(15), from), 5);
  EXPECT_FLOAT_EQ(tool.TimeSpan(from, s.pane.Date(15)), 5);
  EXPECT_EQ(tool.ProjectDate(0.5f, 5, from), s.pane.Date(12));   // 2.5 -> 2 bars
  EXPECT_EQ(tool.ProjectDate(2.5f, 5, from), s.pane.Date(22));   // 12.5 -> 12
  EXPECT_EQ(tool.ProjectDate(0.7f, 5, from), s.pane.Date(14));   // 3.5 -> 4
  EXPECT_EQ(tool.ProjectDate(-2, 5, from), std::nullopt);        // before bar 1
  EXPECT_EQ(tool.ProjectDate(30, 5, from), std::nullopt);        // past the last bar
  EXPECT_EQ(tool.ProjectDate(18, 5, from), s.pane.Date(100));
  // Calendar days: signed day counts, whole days.
  s.pane.calendar = true;
  ASSERT_TRUE(tool.IsCalendarDayMode());
  EXPECT_FLOAT_EQ(tool.TimeSpan(from, from + 7), -7);
  EXPECT_EQ(tool.ProjectDate(0.5f, 5, from), from + 2);
  EXPECT_EQ(tool.ProjectDate(1.5f, 5, from), from + 8);
}

TEST_F(LineTools, TimeLinesCommitInSilverEvenOnFutureBars) {
  SpyPane s(30, 10);
  s.pane.Show(1, 40);
  TTimeLineTool tool(s);
  EXPECT_EQ(tool.MouseDown(s.X(35), s.Y(105), false), tsSecondClick);
  ASSERT_NE(tool.Line(), nullptr);
  EXPECT_EQ(tool.Line()->Color, 0);
  EXPECT_EQ(tool.Line()->LabelType, 33);
  tool.MouseMove(s.X(37), s.Y(103), false);
  EXPECT_EQ(tool.Line()->Point1.Date, s.pane.Date(37));
  EXPECT_EQ(tool.MouseDown(s.X(37), s.Y(103), false), tsFirstClick);
  ASSERT_EQ(s.Root().Count(), 1);
  EXPECT_EQ(s.Root().GetItem(0)->Color, 12632256);
  EXPECT_EQ(s.Overlay(), 0u);
}

TEST_F(LineTools, BarPriceLevels) {
  SpyPane s(30);
  s.pane.Bar(12).Open = 101;
  s.pane.Bar(12).High = 109;
  s.pane.Bar(12).Low = 99;
  s.pane.Bar(12).Close = 103;
  struct Case {
    std::function<std::unique_ptr<TPriceLineTool>()> make;
    int cursor;
    float price;
    uint8_t label;
  } cases[] = {
      {[&] { return std::make_unique<TOpenLineTool>(s); }, 25, 101, 43},
      {[&] { return std::make_unique<THighLineTool>(s); }, 22, 109, 3},
      {[&] { return std::make_unique<TLowLineTool>(s); }, 23, 99, 4},
      {[&] { return std::make_unique<TCloseLineTool>(s); }, 24, 103, 2},
      {[&] { return std::make_unique<TPriceLineTool>(s); }, 21, 106, 1},
  };
  for (const Case& c : cases) {
    auto tool = c.make();
    EXPECT_EQ(s.cursors.back(), c.cursor);
    const int y = s.Y(106);
    tool->MouseMove(s.X(12), y, false);
    const float clicked = s.pane.view.RowToPrice(y);
    const float expected = c.cursor == 21 ? clicked : c.price;
    EXPECT_EQ(tool->Prompt1, tool->PriceText(expected));
    EXPECT_FLOAT_EQ(s.priceCursors.back(), clicked);
    tool->MouseDown(s.X(12), y, false);
    tool->MouseDown(s.X(2), s.Y(101), false);
    auto* level = dynamic_cast<vx::TPrice*>(s.Root().GetItem(s.Root().Count() - 1));
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->Point1.Price, expected);
    EXPECT_EQ(level->LabelType, c.label);
    EXPECT_EQ(level->Point1.Date, s.pane.Date(12));
    // The axis marks the price while the tool works, and no longer once it has gone.
    EXPECT_TRUE(s.priceCursorShown) << c.cursor;
    tool.reset();
    EXPECT_FALSE(s.priceCursorShown) << c.cursor;
  }
}

// Two time lines in a group (a projection) and one trend line directly in the root group.
struct Erasing : LineTools {
  SpyPane s{60};
  vx::TLine* trend = nullptr;
  vx::TLineSet* group = nullptr;
  vx::TLine* member = nullptr;
  Erasing() {
    auto t = vx::TTrend::CreateAt(&s.pane.objects, s.pane.At(5, 102));
    t->Point2 = s.pane.At(15, 102);
    trend = s.Root().Add(std::move(t));
    auto set = std::make_unique<vx::TTimeLineSet>(&s.pane.objects);
    for (int bar : {30, 40}) {
      auto line = vx::TTime::CreateAt(&s.pane.objects, s.pane.At(bar, 101));
      line->Point2.Price = 109;
      set->Add(std::move(line));
    }
    group = static_cast<vx::TLineSet*>(s.Root().Add(std::move(set)));
    member = group->GetItem(0);
  }
};

TEST_F(Erasing, ModesAndTheirCursors) {
  const std::pair<TEraseMode, int> cursors[] = {{emOne, 1}, {emGroup, 2}, {emKeepOne, 48}};
  for (const auto& [mode, cursor] : cursors) {
    TEraseTool tool(s, mode);
    EXPECT_EQ(s.cursors.back(), cursor);
    EXPECT_EQ(tool.Tolerance, 5);
  }
  // A miss: nothing, no snapshot.
  TEraseTool one(s, emOne);
  EXPECT_EQ(one.MouseDown(s.X(10), s.Y(108), false), tsFirstClick);
  EXPECT_EQ(s.snapshots, 0);
  EXPECT_EQ(s.Root().Count(), 2);

  // Keep-one on an object of the root group removes nothing but takes a snapshot.
  TEraseTool keep(s, emKeepOne);
  keep.MouseDown(s.X(10), s.Y(102) + 2, false);
  EXPECT_EQ(s.snapshots, 1);
  EXPECT_EQ(s.Root().Count(), 2);
  // On a group member it keeps that member only.
  keep.MouseDown(s.X(30) + 3, s.Y(105), false);
  EXPECT_EQ(group->Count(), 1);
  EXPECT_EQ(group->GetItem(0), member);
  EXPECT_EQ(s.snapshots, 2);

  // Group mode removes the group the member is in; the eraser stays.
  TEraseTool groups(s, emGroup);
  EXPECT_EQ(groups.MouseDown(s.X(30), s.Y(105), false), tsFirstClick);
  ASSERT_EQ(s.Root().Count(), 1);
  EXPECT_EQ(s.Root().GetItem(0), trend);
  // On an object of the root group it removes that object.
  groups.MouseDown(s.X(12), s.Y(102), false);
  EXPECT_EQ(s.Root().Count(), 0);
  EXPECT_EQ(s.snapshots, 4);
}

TEST_F(Erasing, OneObjectAndEraseAll) {
  TEraseTool one(s, emOne);
  one.MouseDown(s.X(40) - 4, s.Y(105), false);
  EXPECT_EQ(group->Count(), 1);
  EXPECT_EQ(s.snapshots, 1);
  EXPECT_EQ(s.repaints, 1);

  TEraseTool all(s, emAll);
  all.EraseAll();
  EXPECT_EQ(s.Root().Count(), 0);
  EXPECT_EQ(s.snapshots, 2);  // erasing everything can be undone
  all.EraseAll();
  EXPECT_EQ(s.snapshots, 2);  // nothing to erase
}

TEST_F(LineTools, ParallelNewLine) {
  Desk("[ParallelOptions]\nLine Color=255\n");
  SpyPane s(60);
  TParallelTool tool(s);
  EXPECT_EQ(s.cursors.back(), crParallelLines);
  EXPECT_EQ(tool.MouseDown(s.X(10), s.Y(102), false), tsSecondClick);
  tool.MouseMove(s.X(20), s.Y(106), false);
  EXPECT_EQ(tool.MouseDown(s.X(20), s.Y(106), false), tsThirdClick);
  EXPECT_EQ(s.Overlay(), 2u);  // the base line and the parallel
  tool.MouseMove(s.X(30), s.Y(103), false);
  EXPECT_EQ(s.snapshots, 0);
  EXPECT_EQ(tool.MouseDown(s.X(32), s.Y(103), false), tsFinished);
  ASSERT_EQ(s.Root().Count(), 2);
  EXPECT_EQ(s.snapshots, 1);
  EXPECT_EQ(s.Overlay(), 0u);
  const vx::TLine& base = *s.Root().GetItem(0);
  const vx::TLine& parallel = *s.Root().GetItem(1);
  EXPECT_EQ(base.Extension, 1);
  EXPECT_EQ(parallel.Extension, 1);
  EXPECT_EQ(parallel.Color, 255);
  EXPECT_EQ(parallel.Point1.Date, s.pane.Date(32));
  EXPECT_EQ(parallel.Point2.Date, s.pane.Date(42));  // the base line's ten bars
  EXPECT_FLOAT_EQ(parallel.PriceChange(), base.PriceChange());
}

TEST_F(LineTools, ParallelPickTakesTrendLinesOnly) {
  Desk("[ParallelOptions]\nMode=Pick\n");
  SpyPane s(60);
  auto time = vx::TTime::CreateAt(&s.pane.objects, s.pane.At(10, 101));
  time->Point2.Price = 109;
  s.Root().Add(std::move(time));
  TParallelTool tool(s);
  EXPECT_EQ(tool.MouseDown(s.X(10) + 3, s.Y(105), false), tsFirstClick);  // a time line
  auto t = vx::TTrend::CreateAt(&s.pane.objects, s.pane.At(20, 101));
  t->Point2 = s.pane.At(30, 102);  // flatter than 45 degrees: distances are vertical
  const vx::TLine* picked = s.Root().Add(std::move(t));
  EXPECT_EQ(tool.MouseDown(s.X(25), s.Y(101.5f) + 7, false), tsFirstClick);  // too far
  ASSERT_EQ(tool.MouseDown(s.X(25), s.Y(101.5f) + 3, false), tsThirdClick);
  // The parallel starts at the picked line's end.
  EXPECT_EQ(tool.Line()->Point1.Date, picked->Point2.Date);
  EXPECT_EQ(tool.MouseDown(s.X(40), s.Y(102), false), tsFinished);
  EXPECT_EQ(s.Root().Count(), 3);
  EXPECT_EQ(s.snapshots, 1);
}

TEST_F(LineTools, ACopySurvivesItsOriginal) {
  SpyPane s(60);
  auto t = vx::TTrend::CreateAt(&s.pane.objects, s.pane.At(10, 101));
  t->Point2 = s.pane.At(20, 107);
  vx::TLine* original = s.Root().Add(std::move(t));
  auto tool = TParallelTool::CreateCopy(s, *original);
  EXPECT_EQ(s.cursors.back(), crMoveLine);
  EXPECT_EQ(tool->State, tsThirdClick);
  EXPECT_EQ(s.Root().Count(), 2);  // the clone is in the chart at once
  s.Root().Remove(original);       // "Move": the original goes
  tool->MouseMove(s.X(30), s.Y(103), false);
  EXPECT_EQ(tool->MouseDown(s.X(30), s.Y(103), false), tsFinished);
  ASSERT_EQ(s.Root().Count(), 1);
  const vx::TLine& copy = *s.Root().GetItem(0);
  EXPECT_EQ(copy.Point1.Date, s.pane.Date(30));
  EXPECT_EQ(copy.Point2.Date, s.pane.Date(40));
  EXPECT_FLOAT_EQ(copy.PriceChange(), 6);
  EXPECT_EQ(s.Overlay(), 0u);

  // Ended before its click, the clone stays where it was made; freed by an undo meanwhile, the
  // tool lets it be.
  auto again = TParallelTool::CreateCopy(s, copy);
  again.reset();
  EXPECT_EQ(s.Root().Count(), 2);
  EXPECT_EQ(s.Overlay(), 0u);
  auto third = TParallelTool::CreateCopy(s, copy);
  s.Root().Clear();
  third->MouseMove(s.X(35), s.Y(103), false);
  EXPECT_EQ(third->MouseDown(s.X(35), s.Y(103), false), tsFinished);
  third.reset();
  EXPECT_EQ(s.Root().Count(), 0);
}

// An undo while the copy waits for its click frees the clone and reads the chart's objects back,
// one of them perhaps where the clone was: the tool must leave them all where they are.
TEST_F(LineTools, ACopyFreedByAnUndoLeavesTheRestoredObjectsAlone) {
  SpyPane s(60);
  auto t = vx::TTrend::CreateAt(&s.pane.objects, s.pane.At(10, 101));
  t->Point2 = s.pane.At(20, 107);
  const vx::TLine* original = s.Root().Add(std::move(t));
  pugi::xml_document undo;  // the copy command's snapshot
  pugi::xml_node snapshot = undo.append_child("VX4UNDO");
  s.Root().WriteMembers(snapshot);
  auto tool = TParallelTool::CreateCopy(s, *original);
  const vx::TLine* clone = tool->Line();
  ASSERT_NE(clone, nullptr);

  s.Root().Clear();
  s.Root().ReadMembers(snapshot);
  // Objects made afterwards may take the freed clone's place.
  auto holdsClone = [&] {
    for (int i = 0; i < s.Root().Count(); ++i)
      if (s.Root().GetItem(i) == clone) return true;
    return false;
  };
  for (int i = 0; i < 64 && !holdsClone(); ++i) {
    auto more = vx::TTrend::CreateAt(&s.pane.objects, s.pane.At(40, 102));
    more->Point2 = s.pane.At(45, 103);
    s.Root().Add(std::move(more));
  }
  std::vector<std::pair<double, double>> before;
  for (int i = 0; i < s.Root().Count(); ++i)
    before.emplace_back(s.Root().GetItem(i)->Point1.Date, s.Root().GetItem(i)->Point2.Date);

  tool->MouseMove(s.X(30), s.Y(103), false);
  EXPECT_EQ(tool->MouseDown(s.X(30), s.Y(103), false), tsFinished);
  tool.reset();
  for (int i = 0; i < s.Root().Count(); ++i) {
    EXPECT_EQ(s.Root().GetItem(i)->Point1.Date, before[size_t(i)].first) << i;
    EXPECT_EQ(s.Root().GetItem(i)->Point2.Date, before[size_t(i)].second) << i;
  }
  EXPECT_EQ(s.Overlay(), 0u);
  EXPECT_EQ(s.snapshots, 0);
}

TEST_F(LineTools, TrainingCutoffTakesTheClickedBar) {
  SpyPane s(50);
  TTrainingModeCutoffTool tool(s);
  EXPECT_EQ(s.cursors.back(), crCutoff);
  EXPECT_EQ(tool.MouseDown(s.X(17), s.Y(105), false), tsFinished);
  EXPECT_EQ(tool.CutoffBar, 17);
}

}  // namespace

}  // namespace vx
