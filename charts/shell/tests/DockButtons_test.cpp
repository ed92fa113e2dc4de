// The swing panel's buttons for the swings a chart uses: none, automatic swings shown or hidden,
// manual swing files without, with primary and with both files loaded.
#include <gtest/gtest.h>

#include "charts/shell/DockButtons.h"

namespace vx {

using namespace vx;

// Runs ComputeSwingPanelStates over a table of chart situations and compares the manual and
// automatic swing flags, the visible button group and the manual file buttons. Each row fills a
// fresh TCommandInputs, so no row depends on the one before it.
TEST(SwingPanelStates, FollowTheSwingsTheChartUses) {
  struct Case {
    const char* Name;
    bool Chart, A, M, Shown, P, R;
    TFlag Manual, Auto;
    bool Degrees;
    TFlag ManualPrimary, ManualReference;
  };
  // Rows are filled by position, and swapped neighbouring bools would still compile. An empty {}
  // is a default TFlag. Without a chart the degree buttons are still the visible group.
  const Case cases[] = {
      {"no chart", false, false, false, false, false, false, {}, {}, true, {}, {}},
      {"automatic, shown",
       true,
       true,
       false,
       true,
       true,
       false,
       {true, false},
       {true, true},
       true,
       {false, true},
       {false, false}},
      {"automatic, hidden",
       true,
       true,
       false,
       false,
       true,
       false,
       {true, false},
       {true, false},
       true,
       {false, true},
       {false, false}},
      {"manual, no file",
       true,
       false,
       true,
       true,
       false,
       false,
       {true, true},
       {true, false},
       false,
       {true, false},
       {false, false}},
      {"manual, primary",
       true,
       false,
       true,
       true,
       true,
       false,
       {true, true},
       {true, false},
       false,
       {true, true},
       {true, false}},
      {"manual, both",
       true,
       false,
       true,
       false,
       true,
       true,
       {true, true},
       {true, false},
       false,
       {true, true},
       {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TCommandInputs in;
    in.ChartBoxActive = in.C = c.Chart;
    in.A = c.A;
    in.M = c.M;
    in.SwingsShown = c.Shown;
    in.P = c.P;
    in.R = c.R;
    const TSwingPanelStates s = ComputeSwingPanelStates(in);
    EXPECT_EQ(s.ManualSwings, c.Manual);
    EXPECT_EQ(s.AutoSwings, c.Auto);
    EXPECT_EQ(s.DegreeButtonsVisible, c.Degrees);
    // The two groups exclude each other, so one table column serves both checks.
    EXPECT_EQ(s.ManualButtonsVisible, !c.Degrees);
    // In the automatic rows P is set, so the button is expected on although it is disabled:
    // {false, true}.
    EXPECT_EQ(s.ManualPrimary, c.ManualPrimary);
    EXPECT_EQ(s.ManualReference, c.ManualReference);
  }
}

}  // namespace vx
