// The main window's stored placement and its status texts.
#include <gtest/gtest.h>

#include "charts/shell/MainWindowRules.h"

namespace vx {

namespace {

using namespace vx;

TEST(MainWindowPlacement, StateFirstEdgesOnlyWhenNormalAndClamped) {
  struct Case {
    const char* name;
    TWindowPlacement stored;
    TPlacementPlan plan;
  };
  const int W = 1280, H = 1024;
  const Case cases[] = {
      {"nothing stored", {}, {}},
      {"normal", {0, 10, 20, 800, 600}, {0, 10, 20, 800, 600}},
      {"left at screen width - 9", {0, W - 9, 20, 800, 600}, {0, 0, 20, 800, 600}},
      {"left at screen width - 10 stays", {0, W - 10, 20, 800, 600}, {0, W - 10, 20, 800, 600}},
      {"top past the screen", {0, 5, H - 5, 800, 600}, {0, 5, 0, 800, 600}},
      {"maximised ignores the edges", {2, 10, 20, 800, 600}, {2, {}, {}, {}, {}}},
      {"minimised", {1, 10, 20, 800, 600}, {1, {}, {}, {}, {}}},
      {"no state: the edges stay", {-1, 10, 20, 800, 600}, {}},
      {"normal, some keys missing", {0, -1, 20, -1, 600}, {0, {}, 20, {}, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TPlacementPlan p = PlanWindowPlacement(c.stored, W, H);
    EXPECT_EQ(p.State, c.plan.State);
    EXPECT_EQ(p.Left, c.plan.Left);
    EXPECT_EQ(p.Top, c.plan.Top);
    EXPECT_EQ(p.Width, c.plan.Width);
    EXPECT_EQ(p.Height, c.plan.Height);
  }
}

TEST(MainWindowStatus, MarkerRatios) {
  EXPECT_EQ(MarkerRatiosText(0.382, 0.618), "0.382r, 0.618a ");
  EXPECT_EQ(MarkerRatiosText(0.382, 0), "0.382r");
  EXPECT_EQ(MarkerRatiosText(0, 1.6185), "1.619a ");
  EXPECT_EQ(MarkerRatiosText(0.0625, 0), "0.062r");  // an exact tie goes to the even digit
  EXPECT_EQ(MarkerRatiosText(0, 0), "");
  EXPECT_EQ(MarkerRatiosText(-1, -2), "");
}

TEST(MainWindowStatus, BarNumberFromTheLastBar) {
  const TPanelText last = BarNumberPanel(500, 500, "263 bars");
  EXPECT_EQ(last.Text, "0");
  EXPECT_EQ(last.Hint, "Bar Number (263 bars visible)");
  EXPECT_EQ(BarNumberPanel(1, 500, "1 bar").Text, "499");
  const TPanelText future = BarNumberPanel(501, 500, "263 bars");
  EXPECT_EQ(future.Text, "");
  EXPECT_EQ(future.Hint, "Bar Number");
}

// The line of the feed's refused bars: each told without a box counts and is the one named; a box
// shows the latest itself, so the line starts again empty.
TEST(MainWindowStatus, FeedRefusalsToldWithoutABox) {
  TFeedRefusalPanel panel;
  EXPECT_EQ(panel.Text(), "");
  const struct {
    const char* Text;
    bool InBox;
    const char* Want;
  } steps[] = {
      {"A.", false, "1 feed bar refused since the last message box: A."},
      {"B.", false, "2 feed bars refused since the last message box; the latest: B."},
      {"C.", true, ""},
      {"D.", false, "1 feed bar refused since the last message box: D."},
      {"E.", false, "2 feed bars refused since the last message box; the latest: E."},
      {"F.", false, "3 feed bars refused since the last message box; the latest: F."},
      {"G.", true, ""},
      {"H.", true, ""},
  };
  for (const auto& s : steps) {
    panel.Told(s.Text, s.InBox);
    EXPECT_EQ(panel.Text(), s.Want) << s.Text;
  }
}

// A live chart's refusals share the line: the one told last shows, a live chart's as it tells it,
// and the feed's count goes on beside them.
TEST(MainWindowStatus, ALiveChartsRefusalsShareTheLine) {
  TFeedRefusalPanel panel;
  panel.LiveRefused("ES-5 min refused a record of the quote server: X.");
  EXPECT_EQ(panel.Text(), "ES-5 min refused a record of the quote server: X.");
  panel.Told("A.", false);
  EXPECT_EQ(panel.Text(), "1 feed bar refused since the last message box: A.");
  panel.LiveRefused("ES-D refused 2 records of the quote server; the latest: Y.");
  EXPECT_EQ(panel.Text(), "ES-D refused 2 records of the quote server; the latest: Y.");
  panel.Told("B.", false);
  EXPECT_EQ(panel.Text(), "2 feed bars refused since the last message box; the latest: B.");
  panel.Told("C.", true);
  EXPECT_EQ(panel.Text(), "");
}

}  // namespace

}  // namespace vx
