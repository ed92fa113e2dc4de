// Drawing of the degrees on a recording canvas: colours by swing direction, pen widths, broken
// lines where pivots cannot be placed, which degrees are drawn, and only the visible part.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/swings/ATRSwings.h"
#include "core/swings/ManualSwings.h"
#include "platform/canvas/RecordingCanvas.h"
#include "core/services/ScriptedPrompt.h"
#include "core/swings/tests/SwingFixtures.h"
#include "core/studies/SwingParams.h"
#include "core/indicators/SwingsATR.h"
#include "core/tests/TestRoot.h"
#include "core/settings/Vxrstate.h"

namespace vx {

namespace {

using Op = vx::TRecordingCanvas::Op;
using swingtest::HLC;

// With 10 %: L1 95, H3 112, L5 96, H8 115, L10 101.
const std::vector<HLC> kBars = {{100, 95, 98},   {105, 99, 104},  {112, 104, 110}, {108, 100, 101},
                                {102, 96, 97},   {104, 98, 103},  {110, 102, 109}, {115, 108, 114},
                                {113, 103, 104}, {109, 101, 106}, {108, 102, 105}};

// The pane puts bar n at column 10 x n and a price at row 10 x price, so pivots can be read
// straight from the recorded lines: L1 at 95 is the point (10, 950). The manager keeps to the pane
// and state declared before it.
struct DrawTest : ::testing::Test {
  TestRoot root;
  TScriptedPrompt prompt;
  std::unique_ptr<TChart> chart = swingtest::MakeChart(kBars);
  swingtest::FakePane pane;
  vx::TVxState state;
  TManualSwings manual{&pane, &state, NoServices()};
  vx::TRecordingCanvas canvas{1000, 1000};
  vx::RenderContext ctx;

  void SetUp() override {
    pane.Chart = chart.get();
    pane.First = 1;
    pane.Last = 11;
    state.ShowSwings();
    manual.AttachChart(chart.get());
    TSwingParams p;
    p.SwingPct = 10;
    p.MinBars = 1;
    manual.BuildSwings(7, 'D', true, p);
    ctx.Canvas = &canvas;
  }
  std::vector<vx::TRecordingCanvas::Entry> Lines() const { return canvas.Of(Op::Line); }
};

TEST_F(DrawTest, UpSwingsInTheUpColourDownSwingsInTheDownColour) {
  // An odd colour that no swing uses, so that the check at the end can tell whether the pen was
  // restored.
  canvas.Pen.Color = 0x123456;
  manual.Drawing().DrawDegree(ctx, 1, 1, pane.Down, pane.Up);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  // Five pivots make four lines, each starting where the one before it ended.
  const int expected[][4] = {
      {10, 950, 30, 1120}, {30, 1120, 50, 960}, {50, 960, 80, 1150}, {80, 1150, 100, 1010}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].X1, expected[i][0]);
    EXPECT_EQ(lines[i].Y1, expected[i][1]);
    EXPECT_EQ(lines[i].X2, expected[i][2]);
    EXPECT_EQ(lines[i].Y2, expected[i][3]);
    // The first pivot is a low, so the even lines rise and the odd ones fall.
    EXPECT_EQ(lines[i].Pen.Color, i % 2 == 0 ? pane.Up : pane.Down);
    EXPECT_EQ(lines[i].Pen.Width, 1);
    EXPECT_EQ(lines[i].Pen.Style, vx::TPenStyle::Solid);
  }
  EXPECT_EQ(canvas.Pen.Color, 0x123456);  // the pen is given back

  // Printed at twice the screen's resolution the pen is twice as wide.
  canvas.Entries.clear();
  // Twice 96 dots per inch, so a width of 1 becomes 2. The entries were cleared first, so the
  // front line belongs to this drawing.
  ctx.DpiX = 192;
  manual.Drawing().DrawDegree(ctx, 1, 1, pane.Down, pane.Up);
  EXPECT_EQ(Lines().front().Pen.Width, 2);
}

TEST_F(DrawTest, APivotThatCannotBePlacedBreaksTheLine) {
  // Bar 5 now gets -1 as its x value. Both lines that touch L5 are lost, and H3 must not be joined
  // directly to H8.
  pane.Refused = {5};  // L5
  manual.Drawing().DrawDegree(ctx, 1, 1, pane.Down, pane.Up);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);  // L1-H3, then the line starts again at H8: H8-L10
  EXPECT_EQ(lines[0].X2, 30);
  EXPECT_EQ(lines[1].X1, 80);
  EXPECT_EQ(lines[1].X2, 100);
}

TEST_F(DrawTest, NothingWhileSwingsAreHiddenOrWithoutAPane) {
  state.HideSwings();
  manual.Draw(ctx);
  EXPECT_TRUE(canvas.Entries.empty());
  // Shown again, so that the missing pane is the only reason left for an empty canvas.
  state.ShowSwings();
  TManualSwings bare(nullptr, &state, NoServices());
  bare.AttachChart(chart.get());
  bare.Draw(ctx);
  EXPECT_TRUE(canvas.Entries.empty());
}

TEST_F(DrawTest, PrimaryAndReferenceMakeTwoZigzagsTheReferenceTwiceAsWide) {
  TSwingParams p;
  // The rise from 95 to 112 is 17.9 percent and confirms, but the falls from 112 to 96 (14.3) and
  // from 115 to 101 (12.2) do not, so the high moves on from bar 3 to bar 8.
  p.SwingPct = 17;
  p.MinBars = 1;
  manual.BuildSwings(7, 'D', false, p);  // L1 95, H8 115
  manual.Draw(ctx);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 5u);
  // The four primary lines come first and the single reference line after them.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(lines[i].Pen.Width, 1);
  EXPECT_EQ(lines[4].Pen.Width, 2);
  EXPECT_EQ(lines[4].Pen.Color, pane.Reference);
  EXPECT_EQ(lines[4].X1, 10);
  EXPECT_EQ(lines[4].X2, 80);
}

TEST_F(DrawTest, OnlyThePivotsAroundTheVisibleBarsAreDrawn) {
  // No pivot lies on bars 6 and 7, so the line across them needs the nearest pivot on either side,
  // L5 and H8.
  pane.First = 6;
  pane.Last = 7;
  manual.Drawing().DrawDegree(ctx, 1, 1, pane.Down, pane.Up);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);  // L5-H8 crosses the visible bars
  EXPECT_EQ(lines[0].X1, 50);
  EXPECT_EQ(lines[0].X2, 80);
  canvas.Entries.clear();
  // L5 and H8 are visible here; with one neighbour on each side, H3 and L10, that makes three
  // lines.
  pane.First = 4;
  pane.Last = 9;
  manual.Drawing().DrawDegree(ctx, 1, 1, pane.Down, pane.Up);
  EXPECT_EQ(Lines().size(), 3u);  // H3-L5, L5-H8, H8-L10
}

TEST_F(DrawTest, EverySelectedATRDegreeInItsOwnColour) {
  std::vector<HLC> rows;
  for (int i = 0; i < 300; ++i) {
    // A slow wave of about 57 bars with a smaller one of about 14 on top, to give swings of
    // different sizes for the seven degrees.
    const float c = 100 + 20 * std::sin(i / 9.0f) + 8 * std::sin(i / 2.3f);
    rows.push_back({c + 1, c - 1, c});
  }
  auto wave = swingtest::MakeChart(rows);
  pane.Chart = wave.get();
  pane.Last = 300;
  // Written before the manager is built and attached, so that its degrees can follow these
  // settings.
  root.Write("VX.INI", "[AutoATR]\nDegreeCount=7\nvisible2=0\nPrimary=1\n");
  TIndicatorATRSeries series;
  TServices services;
  services.ATRSeries = &series;
  TATRSwings atr(&pane, &state, services);
  atr.AttachChart(wave.get());
  ASSERT_EQ(atr.GetLastDegree(), 7);
  // A degree with fewer than two pivots has no line, and its missing colour would look like a
  // drawing error below.
  for (int d = 1; d <= 7; ++d) ASSERT_GE(atr.GetLastPivotIndex(d), 2) << d;
  atr.Draw(ctx);
  std::set<vx::TColor> seen;
  for (const auto& l : Lines()) seen.insert(l.Pen.Color);
  // Degree 1 is the primary (up and down colours); degree 2 is not selected; 3 maroon, 4 lime,
  // 5 fuchsia, 6 purple, 7 black.
  const std::set<vx::TColor> expected = {pane.Up,  pane.Down, 0x000080, 0x00FF00,
                                         0xFF00FF, 0x800080,  0};
  // Comparing whole sets catches an extra colour as well as a missing one, such as the 0x800000 of
  // the unselected degree 2.
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(atr.Drawing().GetUpSwingColor(7), 0);
  EXPECT_EQ(atr.Drawing().GetDownSwingColor(7), 0);
  EXPECT_EQ(atr.Drawing().GetDownSwingColor(2), 0x800000);
}

}  // namespace

}  // namespace vx
