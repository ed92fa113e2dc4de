// The edit list's model over a VX.INI list section, and the keyboard shortcut list.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/settings/Vxini.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "tools/lists/EditList.h"
#include "tools/lists/KeyShortcuts.h"

namespace vx {

// One model is taken through moving, sorting and deleting until it is empty, so each step starts
// from the list and selection the step before left.
TEST(EditList, SymbolHistoryEditing) {
  TSavedGlobals saved;
  TestRoot root;
  // The last argument is the sorted flag; off, it leaves the order of the items free to be edited.
  WriteIniList("Symbols", {"NQ", "ES", "YM"}, false);
  TEditListModel m;
  m.Load();
  EXPECT_EQ(m.Items(), (std::vector<std::string>{"NQ", "ES", "YM"}));
  EXPECT_EQ(m.Selected, 0);
  // Loading selects row 0, which has no row above it.
  EXPECT_FALSE(m.CanMoveUp());
  // NQ at row 0 changes places with ES at row 1, and the selection follows NQ to row 1, so
  // repeated moves carry the same item along.
  m.MoveDown();
  EXPECT_EQ(m.Items(), (std::vector<std::string>{"ES", "NQ", "YM"}));
  EXPECT_EQ(m.Selected, 1);
  // Row 1 of three could move either way, so it is the sorted flag alone that forbids both moves
  // here. ES, NQ, YM is already in alphabetical order, so the items stay as they are.
  m.SetSorted(true);
  EXPECT_FALSE(m.CanMoveUp());
  EXPECT_FALSE(m.CanMoveDown());
  EXPECT_EQ(m.Items(), (std::vector<std::string>{"ES", "NQ", "YM"}));
  // Row 2 is the last one. Deleting it leaves rows 0 and 1, so the selection has to step back to
  // stay inside the list.
  m.Selected = 2;
  m.Delete();
  EXPECT_EQ(m.Selected, 1) << "the new last item";
  // The two remaining rows go, and with no row left the selection becomes -1, which also turns
  // CanDelete off.
  m.Delete();
  m.Delete();
  EXPECT_TRUE(m.Items().empty());
  EXPECT_EQ(m.Selected, -1);
  EXPECT_FALSE(m.CanDelete());
  m.Save();
  // An empty list is still written, with -1 as its last item, so the deletions reach the file.
  EXPECT_EQ(ReadIniString("VX.INI", "Symbols", "last item", ""), "-1");

  struct Dialog : IEditListDialog {
    int shown = 0;
    // The comma expression counts the call and then yields false, the answer of a cancelled
    // dialog.
    bool Execute() override { return ++shown, false; }
  } dialog;
  int reloads = 0;
  EditSymbolHistory(dialog, [&] { ++reloads; });
  EXPECT_EQ(dialog.shown, 1);
  EXPECT_EQ(reloads, 1) << "reloaded after Cancel too";
}

// The history changes while the dialog is open (another program opens a chart of a symbol, or
// the other user edits it): OK applies the dialog's own edit to the list as stored.
TEST(EditList, OKAppliesTheEditToTheHistoryAsStored) {
  using Texts = std::vector<std::string>;
  // The edit works on the loaded model, while elsewhere changes the stored list between Load and
  // Save; stored and sorted are what VX.INI must hold afterwards.
  struct Case {
    const char* name;
    std::function<void(TEditListModel&)> edit;
    std::function<void()> elsewhere;
    Texts stored;
    bool sorted;
  };
  // A recent item goes to the front of the stored list: NQ, ES, YM becomes IBM, NQ, ES, YM.
  const auto addIbm = [] { AddRecentListItem("Symbols", "IBM"); };
  // In the first case row 2, YM, is deleted from the loaded list, and saving takes YM out of the
  // stored IBM, NQ, ES, YM, which leaves IBM, NQ, ES. In the last case the model was not edited,
  // so saving must not bring back NQ and YM, nor clear the sorted flag set elsewhere.
  const Case cases[] = {
      {"deleted here, added there", [](TEditListModel& m) { m.Selected = 2, m.Delete(); },
       addIbm, {"IBM", "NQ", "ES"}, false},
      {"moved here, added there", [](TEditListModel& m) { m.Selected = 2, m.MoveUp(); }, addIbm,
       {"IBM", "NQ", "YM", "ES"}, false},
      {"sorted here, added there", [](TEditListModel& m) { m.SetSorted(true); }, addIbm,
       {"ES", "IBM", "NQ", "YM"}, true},
      {"nothing here, deleted there", [](TEditListModel&) {},
       [] { WriteIniList("Symbols", {"ES"}, true); }, {"ES"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSavedGlobals saved;
    TestRoot root;
    WriteIniList("Symbols", {"NQ", "ES", "YM"}, false);
    TEditListModel m;
    m.Load();
    // The order matters: the model must have been loaded and edited before the store changes, or
    // Save would have no difference to reconcile.
    c.edit(m);
    c.elsewhere();
    m.Save();
    Texts items;
    bool sorted = false;
    ReadIniList("Symbols", items, sorted);
    EXPECT_EQ(items, c.stored);
    EXPECT_EQ(sorted, c.sorted);
  }
}

TEST(KeyShortcuts, TheListHoldsEveryKeyWithItsActionInOneColumn) {
  const std::string text = KeyShortcutsText();
  std::vector<std::string> lines;
  // Splits the text at each line feed. Two line feeds in a row give an empty string, which the
  // check of the group gaps below depends on.
  for (size_t at = 0, next; at < text.size(); at = next + 1) {
    next = text.find('\n', at);
    lines.push_back(text.substr(at, next - at));
  }
  ASSERT_GE(lines.size(), 3u);
  // The heading fixes the column that each action is measured against.
  const size_t column = lines[0].find("To do this");
  // Searching backwards from position 0 can only match at the start, so this is a test for a
  // prefix.
  EXPECT_EQ(lines[0].rfind("Press this key(s)", 0), 0u);
  ASSERT_NE(column, std::string::npos);
  // Finding no character other than a dash means the second line is a plain rule; the next check
  // wants it to reach at least the end of the heading.
  EXPECT_EQ(lines[1].find_first_not_of('-'), std::string::npos);
  EXPECT_GE(lines[1].size(), column + std::strlen("To do this"));

  // Every pair of the list, in order, its action starting in the heading's column; empty lines
  // only between groups.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"[+]", "Show more bars"}, {"[-]", "Show fewer bars"}, {"[Up arrow]", "Shift bars up"},
      {"[Down arrow]", "Shift bars down"}, {"[Left arrow]", "Shift bars left"},
      {"[Right arrow]", "Shift bars right"}, {"[", "Keeps bars to right of marker"},
      {"]", "Keeps bars to left of marker"}, {"[Ctrl]+[-]", "Make bars shorter"},
      {"[Ctrl]+[+]", "Make bars taller"}, {"[H]", "Make pivot high at marker location"},
      {"[L]", "Make pivot low at marker location"}, {"[Delete]", "Delete pivot at marker location"},
      {"[B]", "Toggle bars"}, {"[S]", "Toggle swings"}, {"[M]", "Toggle vertical marker"},
      {"[G]", "Toggle horizontal grid lines"}, {"[U]", "Update Bars"}, {"[R]", "Reset margins"},
      {"[F]", "Freeze price scale"}, {"[F5]", "Load a swing file"},
      {"[F4]", "Load a reference swing file"},
      {"[Shift]+[Left arrow]", "Move marker to left by pivot"},
      {"[Shift]+[Right arrow]", "Move marker to right by pivot"},
      {"[Ctrl]+[Left arrow]", "Move marker to left by bar"},
      {"[Ctrl]+[Right arrow]", "Move marker to right by bar"}, {"[F2]", "Open Workspace"},
      {"[F3]", "Toggle menu, tools, and readout"}, {"[Ctrl]+[O]", "Open Workspace"},
      {"[Ctrl]+[W]", "New Workspace"}, {"[Ctrl]+[N]", "New Chart"},
      {"[PgUp]", "Flip to previous workspace"}, {"[PgDn]", "Flip to next workspace"},
      {"[Ctrl]+[H]", "Tile Horizontal"}, {"[Ctrl]+[V]", "Tile Vertical"},
      {"[F7]", "Capture chart as GIF"}, {"[F9]", "Print"}, {"[N]", "Normal (OHLC) Bars"},
      {"[J]", "Japanese Candlesticks"}, {"[C]", "Line Through Closes"}, {"[O]", "Color Bars"},
      {"[P]", "Color by Period"}, {"[T]", "Toggle time studies tabbed/stacked"},
      {"[Ctrl]+[T]", "Toggle time studies visible"}, {"[Z]", "Toggle number of bars displayed"},
      {"[X]", "Display twice as many bars"}, {"[Shift]+[X]", "Display half as many bars"},
      {"[Ctrl]+[A]", "Toggle Alerts window"}, {"[Ctrl]+[Q]", "Toggle Quotes window"}};
  // Guards the table above against a pair lost or added by accident.
  ASSERT_EQ(expected.size(), 49u);
  std::vector<std::pair<std::string, std::string>> pairs;
  bool lastEmpty = false;
  for (size_t i = 2; i < lines.size(); ++i) {
    if (lines[i].empty()) {
      EXPECT_FALSE(lastEmpty) << "one empty line between groups";
      lastEmpty = true;
      continue;
    }
    lastEmpty = false;
    // Stops the test here, because the next lines index the string at this column.
    ASSERT_GT(lines[i].size(), column);
    // A character in the column and a space just before it prove that the action starts exactly
    // there and that the keys do not run into it.
    EXPECT_NE(lines[i][column], ' ');
    EXPECT_EQ(lines[i][column - 1], ' ');
    std::string keys = lines[i].substr(0, column);
    // Cuts the padding after the keys, so that "[F5]" followed by spaces compares equal to "[F5]".
    keys.erase(keys.find_last_not_of(' ') + 1);
    pairs.emplace_back(keys, lines[i].substr(column));
  }
  // Comparing the whole lists catches a missing, extra or misplaced pair as well as a wrong text.
  EXPECT_EQ(pairs, expected);
  EXPECT_GE(KeyShortcutGroups().size(), 8u);
}

}  // namespace vx
