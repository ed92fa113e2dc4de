// The workspace manager's rules: captions, grid tiling, the files a flip walks, the printed
// page's rectangle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "charts/workspaces/ScreenManagerRules.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

namespace {

// Compares plain rule functions with literal results, mostly through tables of cases whose loops
// print the failing input. Only the flipping test touches the disk: the list it reads from a
// temporary directory feeds the index cases, so a wrong list upsets those too. The tests share no
// state.
TEST(WorkspaceCaption, GroupAndNameOfTheFile) {
  // The name stops at its first dot, so Daily.Morning.vxw gives Daily; a path without a folder
  // gets no group in parentheses.
  struct Case {
    const char* file;
    const char* caption;
  } cases[] = {
      {"", "Vexor v.4 - Untitled"},
      {"/root/Groups/Metals/Gold.vxw", "Vexor v.4 - (Metals) - Gold"},
      {"/root/Groups/Bonds/Daily.Morning.vxw", "Vexor v.4 - (Bonds) - Daily"},
      {"Loose.vxw", "Vexor v.4 - Loose"},
      {"/r/Groups/S&P Stocks/A b.vxw", "Vexor v.4 - (S&P Stocks) - A b"},
  };
  for (const Case& c : cases) EXPECT_EQ(WorkspaceCaption(c.file), c.caption) << c.file;
  // A group name is cut at 100 characters.
  EXPECT_EQ(WorkspaceGroupName("/r/" + std::string(150, 'g') + "/x.vxw").size(), 100u);
}

// Rows of trunc(sqrt(N)), the last row sharing the width among the windows left.
TEST(TileGrid, RowsAndTheLastRowsShare) {
  // trunc(sqrt(5)) is 2 rows of 800 / 2 = 400; the first takes 5 / 2 = 2 windows, the last the 3
  // left, each 1200 / 3 = 400 wide.
  const auto five = TileGridCells(5, 1200, 800);
  ASSERT_EQ(five.size(), 5u);
  const int expected[5][4] = {
      {0, 0, 600, 400}, {600, 0, 600, 400}, {0, 400, 400, 400}, {400, 400, 400, 400},
      {800, 400, 400, 400}};
  for (int i = 0; i < 5; ++i) {
    const TTileCell& c = five[static_cast<size_t>(i)];
    EXPECT_EQ((std::array<int, 4>{c.Left, c.Top, c.Width, c.Height}),
              (std::array<int, 4>{expected[i][0], expected[i][1], expected[i][2], expected[i][3]}))
        << "window " << i;
  }
  // Windows per row for other counts.
  struct Case {
    int n;
    std::vector<int> rows;
  } cases[] = {{1, {1}}, {3, {3}}, {4, {2, 2}}, {7, {3, 4}}, {10, {3, 3, 4}}};
  for (const Case& c : cases) {
    std::vector<int> rows;
    // No cell's top is -1, so the first cell opens a row before rows.back() is used.
    int lastTop = -1;
    for (const TTileCell& cell : TileGridCells(c.n, 900, 900)) {
      if (cell.Top != lastTop) rows.push_back(0), lastTop = cell.Top;
      ++rows.back();
    }
    EXPECT_EQ(rows, c.rows) << c.n << " windows";
  }
  EXPECT_TRUE(TileGridCells(0, 900, 900).empty());
}

TEST(Flipping, FilesByNameWithoutCaseAndTheIndexWraps) {
  TempDir dir;
  for (const char* name : {"b.vxw", "A.VXW", "c.Vxw", "notes.txt", "d.vxw.bak"})
    std::ofstream(dir.Str() + name) << "x";
  // A folder is left out even when its name ends in the right extension.
  std::filesystem::create_directory(dir.Str() + "folder.vxw");
  const std::vector<std::string> names = ListWorkspaceFiles(dir.Str());
  EXPECT_EQ(names, (std::vector<std::string>{"A.VXW", "b.vxw", "c.Vxw"}));
  EXPECT_TRUE(ListWorkspaceFiles(dir.Str() + "missing/").empty());
  struct Case {
    const char* current;
    bool forward;
    // A file not in the list, or none, starts from outside it: forward gives the first, back the
    // last.
    int index;
  } cases[] = {{"A.VXW", true, 1}, {"c.Vxw", true, 0},   {"a.vxw", false, 2},
               {"B.VXW", false, 0}, {"gone.vxw", true, 0}, {"gone.vxw", false, 2},
               {"", true, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(FlipIndex(names, c.current, c.forward), c.index)
        << c.current << (c.forward ? " next" : " previous");
  EXPECT_EQ(FlipIndex({}, "a", true), -1);
}

TEST(PrintPage, MarginsInTenthsOfAnInchHalvesToEven) {
  // 7 tenths at 600 dpi: 420; at 75 dpi 52.5 goes to 52; at 85: 59.5 to 60.
  const TPageRect r600 = PrintPageRect(600, 600, 5100, 6600, TPrintMargins{});
  EXPECT_EQ(r600.Left, 420);
  EXPECT_EQ(r600.Top, 420);
  EXPECT_EQ(r600.Right, 5100 - 420);
  EXPECT_EQ(r600.Bottom, 6600 - 420);
  // The resolutions differ by axis, so swapping them would show.
  const TPageRect r75 = PrintPageRect(75, 85, 638, 825, TPrintMargins{});
  EXPECT_EQ(r75.Left, 52);
  EXPECT_EQ(r75.Top, 60);
  // Left, top, right, bottom in tenths: 5 * 300 / 10 = 150, and 3 gives 90 off the foot.
  const TPageRect own = PrintPageRect(300, 300, 2550, 3300, TPrintMargins{5, 10, 0, 3});
  EXPECT_EQ(own.Left, 150);
  EXPECT_EQ(own.Top, 300);
  EXPECT_EQ(own.Right, 2550);
  EXPECT_EQ(own.Bottom, 3300 - 90);
  EXPECT_STREQ(PrintMarginsSection(true), "PrintMarginsLandscape");
  EXPECT_STREQ(PrintMarginsSection(false), "PrintMarginsPortrait");
}

}  // namespace

}  // namespace vx
