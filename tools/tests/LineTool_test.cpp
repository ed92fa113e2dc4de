// The drawing-tool base: price snapping, the nearest extreme, the click and move dispatch, commit
// and disposal, the mouse mode a tool leaves behind, and the catalogue's factories.
#include <gtest/gtest.h>

#include "tools/LineTools.h"
#include "objects/PriceLevel.h"
#include "objects/TimeLine.h"
#include "tools/ToolCatalogue.h"
#include "tools/tests/ToolFixtures.h"

namespace vx {

using namespace tooltest;
using vx::TChartPoint;

namespace {

using LineToolTest = ToolTest;

TEST_F(LineToolTest, SnapPriceWithinTheTolerance) {
  SpyPane s(20);
  TLineTool tool(s);
  ASSERT_EQ(tool.Tolerance, 5);  // the pane's snap weight
  s.pane.view.ValueSpan = 10;    // tolerance 0.5
  struct Case {
    float price;
    bool useSnap;
    int weight;
    float expected;
  } cases[] = {
      {110.4f, true, 5, 110},      // above the high: onto it
      {110.6f, true, 5, 110.6f},   // too far
      {105.3f, true, 5, 105},      // inside the bar: the close, not the high or low
      {100.4f, true, 5, 100.4f},   // inside, far from the close
      {99.7f, true, 5, 100},       // below the low
      {110.4f, false, 5, 110.4f},  // "Snap to bar" off
      {110.4f, true, 50, 110},
      {110.0f, true, 0, 110},  // on the high: no tolerance left, but nothing to move
      {110.1f, true, 0, 110.1f},
  };
  for (const Case& c : cases) {
    s.pane.services.Settings.UseSnap = c.useSnap;
    tool.Tolerance = c.weight;
    const TChartPoint p = tool.SnapPrice({s.pane.Date(5), c.price, 7, 9});
    EXPECT_FLOAT_EQ(p.Price, c.expected) << c.price << " weight " << c.weight;
    EXPECT_EQ(p.Date, s.pane.Date(5));
    EXPECT_EQ(p.X, 7);
  }
}

TEST_F(LineToolTest, NearestExtremeAndBarPrices) {
  SpyPane s(20);
  TLineTool tool(s);
  struct Case {
    float price;
    float expected;
    char kind;
  } cases[] = {{105, 100, 'L'}, {105.01f, 110, 'H'}, {104.99f, 100, 'L'},
               {112, 110, 'H'}, {98, 100, 'L'},     {110, 110, 'H'}};
  for (const Case& c : cases) {
    const auto [p, kind] = tool.PointAtNearestExtreme({s.pane.Date(3), c.price, 0, 0});
    EXPECT_FLOAT_EQ(p.Price, c.expected) << c.price;
    EXPECT_EQ(kind, c.kind) << c.price;
  }
  const TChartPoint p{s.pane.Date(3), 107, 0, 0};
  EXPECT_FLOAT_EQ(tool.PointAtOpen(p).Price, 104);
  EXPECT_FLOAT_EQ(tool.PointAtHigh(p).Price, 110);
  EXPECT_FLOAT_EQ(tool.PointAtLow(p).Price, 100);
  EXPECT_FLOAT_EQ(tool.PointAtClose(p).Price, 105);
}

TEST_F(LineToolTest, TwoClicksCommitOneObjectWithOneSnapshot) {
  SpyPane s(40);
  auto tool = std::make_unique<TLineTool>(s);
  EXPECT_EQ(s.cursors.back(), crLine);
  EXPECT_EQ(tool->View, &s.pane.view);
  EXPECT_EQ(tool->MouseDown(s.X(10), s.Y(105), false), tsSecondClick);
  EXPECT_EQ(s.Overlay(), 1u);
  for (int bar = 11; bar <= 30; ++bar) tool->MouseMove(s.X(bar), s.Y(106), false);
  EXPECT_EQ(s.Overlay(), 1u);  // the rubber band moves in the overlay
  EXPECT_EQ(s.repaints, 0);    // the pane is not painted again while the mouse moves
  EXPECT_EQ(s.snapshots, 0);
  EXPECT_EQ(tool->MouseDown(s.X(30), s.Y(106), false), tsFinished);
  EXPECT_EQ(s.snapshots, 1);
  ASSERT_EQ(s.Root().Count(), 1);
  EXPECT_EQ(s.Root().GetItem(0)->Point1.Date, s.pane.Date(10));
  EXPECT_EQ(s.Root().GetItem(0)->Point2.Date, s.pane.Date(30));
  EXPECT_EQ(s.Overlay(), 0u);
  EXPECT_EQ(tool->Line(), nullptr);
  EXPECT_EQ(tool->MouseDown(s.X(31), s.Y(106), false), tsFinished);  // no state past 0
  tool.reset();
  EXPECT_EQ(s.Root().Count(), 1);  // the committed object stays with the pane
  EXPECT_EQ(s.state.MouseMode, vx::mmArrow);
}

TEST_F(LineToolTest, EndingAfterTheFirstClickLeavesNothing) {
  SpyPane s(40);
  auto tool = std::make_unique<TTrendTool>(s);
  tool->MouseDown(s.X(10), s.Y(105), false);
  tool->MouseMove(s.X(20), s.Y(107), false);
  ASSERT_EQ(s.Overlay(), 1u);
  tool.reset();
  EXPECT_EQ(s.Root().Count(), 0);
  EXPECT_EQ(s.snapshots, 0);
  EXPECT_EQ(s.Overlay(), 0u);
  EXPECT_EQ(s.state.MouseMode, vx::mmArrow);

  // A pick mode of the small date windows survives the tool.
  s.state.MouseMode = vx::mmTimeBetweenDates;
  TTrendTool(s).MouseDown(s.X(10), s.Y(105), false);
  EXPECT_EQ(s.state.MouseMode, vx::mmTimeBetweenDates);
}

TEST_F(LineToolTest, FivePixelsFromTheAnchor) {
  SpyPane s(40);
  auto level = vx::TPrice::CreateAt(&s.pane.objects, s.pane.At(10, 105));
  auto time = vx::TTime::CreateAt(&s.pane.objects, s.pane.At(10, 105));
  auto at = [&](int bar, int dy) {
    TChartPoint p = s.pane.At(bar, s.pane.view.RowToPrice(s.Y(105) + dy));
    return p;
  };
  EXPECT_FALSE(TLineTool::IsFarFromAnchor(*level, at(30, 4)));
  EXPECT_TRUE(TLineTool::IsFarFromAnchor(*level, at(30, -5)));
  EXPECT_FALSE(TLineTool::IsFarFromAnchor(*time, at(10, 80)));  // along the time line
  EXPECT_TRUE(TLineTool::IsFarFromAnchor(*time, at(11, 0)));    // a bar is 10 pixels
}

TEST_F(LineToolTest, APriceLineIgnoresAClickOnAFutureBar) {
  SpyPane s(30, 10);
  s.pane.Show(1, 40);
  TPriceLineTool tool(s);
  EXPECT_EQ(tool.MouseDown(s.X(35), s.Y(105), false), tsFirstClick);
  EXPECT_EQ(tool.Line(), nullptr);
  EXPECT_EQ(s.Overlay(), 0u);
  EXPECT_EQ(tool.MouseDown(s.X(30), s.Y(105), false), tsSecondClick);  // the last real bar
}

TEST_F(LineToolTest, RefreshLaysOutWhenThePriceLabelColumnMustChange) {
  SpyPane s(30);
  TPriceLineTool tool(s);
  tool.MouseDown(s.X(10), s.Y(105), false);
  tool.MouseDown(s.X(20), s.Y(100), false);  // anywhere: closes the pair
  EXPECT_EQ(s.Root().Count(), 1);
  EXPECT_EQ(s.relayouts, 1);  // a level needs the price-label column
  EXPECT_EQ(s.repaints, 1);
  tool.RefreshChart();
  EXPECT_EQ(s.relayouts, 1);
}

TEST_F(LineToolTest, TheCatalogueMakesTheToolsItKnows) {
  SpyPane s(30);
  TToolFactories factories;
  for (const TToolInfo& info : ToolCatalogue()) {
    SCOPED_TRACE(info.ClassName);
    EXPECT_EQ(&ToolInfo(info.Kind), &info);
    auto tool = factories.Create(info.Kind, s);
    ASSERT_EQ(tool != nullptr, factories.Has(info.Kind));
    if (tool) {
      EXPECT_EQ(s.cursors.back(), info.Cursor);
    }
  }
  EXPECT_TRUE(factories.Has(TToolKind::Trend));
  EXPECT_FALSE(factories.Has(TToolKind::GannAngles));
  factories.Register(TToolKind::GannAngles,
                     [](IToolPane& pane) { return std::make_unique<TTrendTool>(pane); });
  EXPECT_NE(factories.Create(TToolKind::GannAngles, s), nullptr);
  EXPECT_FALSE(TToolFactories().Has(TToolKind::GannAngles));  // every set has its own
  factories.Register(TToolKind::GannAngles, nullptr);
  EXPECT_EQ(factories.Create(TToolKind::GannAngles, s), nullptr);
}

}  // namespace

}  // namespace vx
