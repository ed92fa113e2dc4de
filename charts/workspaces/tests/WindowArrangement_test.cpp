// Where arranged windows go: cascades, the row of minimised windows, a window brought inside.
#include <gtest/gtest.h>

#include <array>

#include "charts/workspaces/WindowArrangement.h"

namespace vx {

namespace {

// Runs each placing function over a table of named cases and compares the cells with literal ones.
// Every cell passes through this helper first, since an array brings its own equality and lets a
// failure print all four numbers. The expected rows must therefore keep its order: left, top,
// width, height, measured from the area's top left corner.
std::array<int, 4> Of(const TTileCell& c) { return {c.Left, c.Top, c.Width, c.Height}; }

// A window's size is the area less (n - 1) steps, but at least half: two windows in 936 by 637 get
// 906 by 607. A window that would cross an edge starts again at the corner: in the run of five, a
// top of 400 plus 300 passes 600.
TEST(Cascade, EachAStepOnAndAtLeastHalfTheArea) {
  struct Case {
    const char* name;
    int n, width, height, step;
    std::vector<std::array<int, 4>> cells;
  } cases[] = {
      {"one fills the area", 1, 900, 600, 30, {{0, 0, 900, 600}}},
      {"two: the area less one step", 2, 936, 637, 30, {{0, 0, 906, 607}, {30, 30, 906, 607}}},
      // 600 - 4 * 100 is below half the height: half it is, and the run ends at the foot.
      {"a long run keeps half the area and begins again",
       5,
       1000,
       600,
       100,
       {{0, 0, 600, 300},
        {100, 100, 600, 300},
        {200, 200, 600, 300},
        {300, 300, 600, 300},
        {0, 0, 600, 300}}},
      {"an odd area: half rounds up",
       9,
       101,
       51,
       20,
       {{0, 0, 51, 26},
        {20, 20, 51, 26},
        {0, 0, 51, 26},
        {20, 20, 51, 26},
        {0, 0, 51, 26},
        {20, 20, 51, 26},
        {0, 0, 51, 26},
        {20, 20, 51, 26},
        {0, 0, 51, 26}}},
      {"none", 0, 900, 600, 30, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TTileCell> cells = CascadeCells(c.n, c.width, c.height, c.step);
    std::vector<std::array<int, 4>> got;
    for (const TTileCell& cell : cells) got.push_back(Of(cell));
    EXPECT_EQ(got, c.cells);
    // Holds for whatever row is added, even one whose expected cells were worked out wrongly.
    for (const TTileCell& cell : cells) {
      EXPECT_LE(cell.Left + cell.Width, c.width);
      EXPECT_LE(cell.Top + cell.Height, c.height);
    }
  }
}

TEST(Icons, AlongTheFootAndARowAboveWhenFull) {
  struct Case {
    const char* name;
    // Width, then height. A third 196 would end at 588, past 500, so it opens a row at 576 - 24 =
    // 552.
    std::vector<TCellSize> sizes;
    int width, height;
    std::vector<std::array<int, 4>> cells;
  } cases[] = {
      {"a row from the left",
       {{196, 24}, {196, 24}},
       500,
       600,
       {{0, 576, 196, 24}, {196, 576, 196, 24}}},
      {"the third goes above",
       {{196, 24}, {196, 24}, {196, 24}},
       500,
       600,
       {{0, 576, 196, 24}, {196, 576, 196, 24}, {0, 552, 196, 24}}},
      {"a row as high as its highest",
       {{100, 30}, {100, 20}, {100, 24}},
       200,
       300,
       {{0, 270, 100, 30}, {100, 280, 100, 20}, {0, 246, 100, 24}}},
      {"wider than the area: alone in its row",
       {{300, 24}, {100, 24}},
       200,
       300,
       {{0, 276, 300, 24}, {0, 252, 100, 24}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::array<int, 4>> got;
    // Each icon stands on its row's foot, and the next row clears the highest: 300 - 30 - 24 =
    // 246.
    for (const TTileCell& cell : IconCells(c.sizes, c.width, c.height)) got.push_back(Of(cell));
    EXPECT_EQ(got, c.cells);
  }
}

TEST(KeptInside, MovedInThenShrunk) {
  struct Case {
    const char* name;
    // Size is kept while it fits: in 800 by 600, a left of 700 becomes 800 - 300 = 500. Only a
    // cell larger than the area is cut to it.
    TTileCell cell;
    std::array<int, 4> kept;
  } cases[] = {
      {"inside stays", {10, 20, 300, 200}, {10, 20, 300, 200}},
      {"past the right and the foot", {700, 500, 300, 200}, {500, 400, 300, 200}},
      {"above and left of the area", {-40, -5, 300, 200}, {0, 0, 300, 200}},
      {"larger than the area", {-800, -600, 3000, 2000}, {0, 0, 800, 600}},
  };
  for (const Case& c : cases) EXPECT_EQ(Of(KeptInside(c.cell, 800, 600)), c.kept) << c.name;
}

}  // namespace

}  // namespace vx
