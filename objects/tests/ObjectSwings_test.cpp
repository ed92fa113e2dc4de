// The pane's swings manager as chart objects see it: pivots to snap to and the ratios of bar
// labels.
#include <gtest/gtest.h>

#include "core/swings/ManualSwings.h"
#include "core/studies/SwingParams.h"
#include "core/settings/Vxrstate.h"
#include "objects/ObjectSwings.h"
#include "core/services/ScriptedPrompt.h"
#include "core/swings/tests/SwingFixtures.h"
#include "core/tests/TestRoot.h"

namespace vx {

namespace {

TEST(ObjectSwings, PrimaryPivotsAndRatiosOfTheManager) {
  TestRoot root;
  TScriptedPrompt prompt;
  // With a 10 % rule: L1 95, H3 112, L5 96, H8 115, L10 101.
  auto chart = swingtest::MakeChart({{100, 95, 98},
                                     {105, 99, 104},
                                     {112, 104, 110},
                                     {108, 100, 101},
                                     {102, 96, 97},
                                     {104, 98, 103},
                                     {110, 102, 109},
                                     {115, 108, 114},
                                     {113, 103, 104},
                                     {109, 101, 106},
                                     {108, 102, 105}});
  swingtest::FakePane pane;
  pane.Chart = chart.get();
  vx::TVxState state;
  TManualSwings manual(&pane, &state, NoServices());
  manual.AttachChart(chart.get());
  TSwingsManager* current = nullptr;
  vx::TManagerObjectSwings swings([&] { return current; });
  EXPECT_FALSE(swings.HasPrimarySwings());
  EXPECT_EQ(swings.NearestPrimaryPivotBar({4, chart->GetBar(4).Date}), 0);
  current = &manual;
  EXPECT_FALSE(swings.HasPrimarySwings());  // no swings built yet
  TSwingParams rule;
  rule.SwingPct = 10;
  rule.MinBars = 1;
  manual.BuildSwings(7, 'D', true, rule);
  ASSERT_TRUE(swings.HasPrimarySwings());
  auto at = [&](int n) { return vx::TBarValues{n, chart->GetBar(n).Date}; };
  EXPECT_EQ(swings.NearestPrimaryPivotBar(at(4)), 3);  // between H3 and L5: the earlier
  EXPECT_EQ(swings.NearestPrimaryPivotBar(at(9)), 8);
  double r1 = -1, r2 = -1;
  swings.GetLastSwingRatios(9, r1, r2);  // H8-L10 (14) over L5-H8 (19) and H3-L5 (16)
  EXPECT_NEAR(r1, 14.0 / 19, 1e-6);
  EXPECT_NEAR(r2, 14.0 / 16, 1e-6);
}

}  // namespace

}  // namespace vx
