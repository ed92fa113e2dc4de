// The chart window's menu table holds every command once, hangs every submenu in one parent, and
// names every item apart (the window's tests and the workspace find items by their names).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "charts/window/ChartMenuTable.h"

namespace vx {

TEST(ChartMenuTable, EveryCommandHasOnePlaceAndItsOwnName) {
  std::map<TChartCmd, int> places;
  for (const TChartMenuEntry& e : ChartMenuEntries())
    if (e.Kind == TChartMenuEntryKind::Command) ++places[e.Command];
  std::set<std::string> names;
  for (int c = 0; c < kChartCommandCount; ++c) {
    const TChartCmd cmd = static_cast<TChartCmd>(c);
    const TChartCommandSpec& spec = ChartCommandSpec(cmd);  // throws when out of order
    SCOPED_TRACE(spec.Name);
    EXPECT_EQ(places[cmd], 1);
    EXPECT_TRUE(names.insert(spec.Name).second);
  }
}

TEST(ChartMenuTable, SubmenusHangInTheirParentsBeforeTheirEntries) {
  using M = TChartMenuId;
  std::map<M, M> parent;
  std::set<M> made = {M::Chart, M::Object, M::Crosshair, M::Prz, M::Cpp, M::Pane};
  for (const TChartMenuEntry& e : ChartMenuEntries()) {
    EXPECT_TRUE(made.count(e.Menu)) << static_cast<int>(e.Menu);
    if (e.Kind != TChartMenuEntryKind::Submenu) continue;
    EXPECT_TRUE(parent.emplace(e.Submenu, e.Menu).second);
    made.insert(e.Submenu);
  }
  const std::map<M, M> expected = {{M::Indicators, M::Chart},         {M::Alerts, M::Chart},
                                   {M::MyAlerts, M::Chart},           {M::WindowSize, M::Chart},
                                   {M::TechnicalIndicators, M::Pane}, {M::PaneWindowSize, M::Pane}};
  EXPECT_EQ(parent, expected);
}

}  // namespace vx
