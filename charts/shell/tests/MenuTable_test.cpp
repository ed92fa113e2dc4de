// The menu tables hold every command once: in a menu, the swings pop-up menu or the action list.
#include <gtest/gtest.h>

#include <map>

#include "charts/shell/MenuTable.h"

namespace vx {

using namespace vx;

TEST(MenuTable, EveryCommandHasOnePlace) {
  std::map<TCmd, int> places;
  for (const TMenuEntry& e : MenuEntries())
    if (e.Kind == TMenuEntryKind::Command) ++places[e.Command];
  for (TCmd c : ActionListCommands()) ++places[c];
  for (int c = 0; c < kCommandCount; ++c) {
    const TCmd cmd = static_cast<TCmd>(c);
    SCOPED_TRACE(CommandSpec(cmd).Caption);
    // The keyboard shortcuts window is in both the Tools and the Help menu.
    EXPECT_EQ(places[cmd], cmd == TCmd::KeyboardShortcuts ? 2 : 1);
  }
}

TEST(MenuTable, SubmenusHangInTheirParents) {
  std::map<TMenuId, TMenuId> parent;
  for (const TMenuEntry& e : MenuEntries())
    if (e.Kind == TMenuEntryKind::Submenu) parent[e.Submenu] = e.Menu;
  EXPECT_EQ(parent.at(TMenuId::BarType), TMenuId::Chart);
  EXPECT_EQ(parent.at(TMenuId::Setups), TMenuId::Chart);
  EXPECT_EQ(parent.at(TMenuId::Fonts), TMenuId::Tools);
  EXPECT_EQ(parent.size(), 3u);
}

}  // namespace vx
