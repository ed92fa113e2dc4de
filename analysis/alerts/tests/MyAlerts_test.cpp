// The library of saved alert conditions: replacing an entry, the group without a name, moves and
// when the commands are enabled.
#include <gtest/gtest.h>

#include "analysis/alerts/MyAlerts.h"
#include "analysis/formulas/FormulaList.h"
#include "core/services/MessagePrompt.h"
#include "core/services/ScriptedPrompt.h"
#include "platform/testsupport/TempDir.h"

namespace vx {
namespace {

// The members depend on their order: the list is built on a path inside dir, and the model holds
// on to the list, so both must be declared after what they use.
struct Library {
  TScriptedPrompt prompt;
  TempDir dir;
  TFormulaList list = TFormulaList::AtPath(dir / "MyAlerts.xml");
  TMyAlertsModel model{list};
  Library() {
    // The items are set in memory only and nothing is written yet. Weekly holds positions 0 and 2
    // and the entries without a group hold 1 and 3, so a row within a group differs from a
    // position in the list.
    list.Items = {MakeFormulaItem("Breakout", "Weekly", "", "t1", "c1"),
                  MakeFormulaItem("Gap", "", "", "t2", ""),
                  MakeFormulaItem("Reversal", "Weekly", "", "t3", ""),
                  MakeFormulaItem("Inside", "", "", "t4", "")};
  }
  std::string Order() const {
    std::string s;
    for (const auto& i : list.Items) s += (s.empty() ? "" : ",") + i.Caption;
    return s;
  }
};

TEST(MyAlerts, SavingOverAnEntryAsksAndMovesItLast) {
  Library l;
  l.prompt.Answers = {mrNo};
  // Group and name are matched without regard to case, and the spaces around the group are
  // dropped, so this finds Weekly/Breakout. Answering No returns false and leaves the list as it
  // was.
  EXPECT_FALSE(l.model.Save(" weekly ", "BREAKOUT", "", "new"));
  ASSERT_EQ(l.prompt.Messages.size(), 1u);
  EXPECT_EQ(l.prompt.Messages[0].Text,
            "\"weekly/BREAKOUT\" alread exists." + MessageLineBreak + "Do you want to replace it?");
  EXPECT_EQ(l.Order(), "Breakout,Gap,Reversal,Inside");
  l.prompt.Answers = {mrYes};
  EXPECT_TRUE(l.model.Save("Weekly", "Breakout", " kept ", "new"));
  // Replacing takes the old entry out and appends the new one, so Breakout goes from position 0 to
  // 3 and the others each move up by one.
  EXPECT_EQ(l.Order(), "Gap,Reversal,Inside,Breakout");
  EXPECT_EQ(l.list.Items.back().SyntaxFormula, "new");
  EXPECT_EQ(l.list.Items.back().Comment, "kept");
  // Without a group the question names the entry alone.
  l.prompt.Answers = {mrYes};
  // "<Not Grouped>" is only the shown name of the empty group: the entry is stored with an empty
  // MenuGroup, and the question leaves out the group and the slash.
  EXPECT_TRUE(l.model.Save("<Not Grouped>", "gap", "", "t5"));
  EXPECT_EQ(l.prompt.Messages.back().Text,
            "\"gap\" alread exists." + MessageLineBreak + "Do you want to replace it?");
  EXPECT_EQ(l.list.Items.back().MenuGroup, "");
  // Written: read back the same.
  TFormulaList again = TFormulaList::AtPath(l.dir / "MyAlerts.xml");
  EXPECT_EQ(again.Count(), 4);
  EXPECT_EQ(again.GetCaption(3), "gap");
}

// Two dialogs over one file (two users' programs): each save applies its own change to the list
// as the other saved it, and shows the list it wrote.
TEST(MyAlerts, EachDialogsSaveKeepsWhatTheOtherSaved) {
  Library a;
  // The second list reads the file when it is opened, so the four entries must be on disk before
  // that.
  ASSERT_FALSE(a.list.Save());
  TFormulaList otherList = TFormulaList::AtPath(a.dir / "MyAlerts.xml");
  TMyAlertsModel other{otherList};
  const auto order = [](const TFormulaList& list) {
    std::string s;
    for (const auto& i : list.Items) s += (s.empty() ? "" : ",") + i.Caption;
    return s;
  };
  a.prompt.Answers = {mrYes};
  EXPECT_TRUE(a.model.Delete(0));  // Breakout
  // The other dialog still shows it, and moves Reversal above it.
  EXPECT_EQ(other.Move("Weekly", 1, -1), 0);
  // In the stale list Reversal changes places with Breakout, giving Reversal,Gap,Breakout,Inside.
  // Breakout is already gone from the file and must not come back, which leaves
  // Reversal,Gap,Inside.
  EXPECT_EQ(order(TFormulaList::AtPath(a.dir / "MyAlerts.xml")), "Reversal,Gap,Inside");
  EXPECT_EQ(order(otherList), "Reversal,Gap,Inside");
  EXPECT_TRUE(a.model.Save("<Not Grouped>", "New1", "", "t9"));
  EXPECT_TRUE(other.Save("Weekly", "New2", "", "t8"));
  EXPECT_EQ(order(TFormulaList::AtPath(a.dir / "MyAlerts.xml")),
            "Reversal,Gap,Inside,New1,New2");
  // The second list never added New1 itself; it holds it because its own save took in what the
  // file contained.
  EXPECT_EQ(order(otherList), "Reversal,Gap,Inside,New1,New2");
  EXPECT_EQ(a.prompt.Messages.size(), 1u);  // the question of the deletion alone
}

TEST(MyAlerts, GroupsMovesAndDeletes) {
  Library l;
  // The entries without a group are offered under their shown name, after the named group.
  EXPECT_EQ(l.model.Groups(), (std::vector<std::string>{"Weekly", "<Not Grouped>"}));
  EXPECT_EQ(l.model.Group(1), "<Not Grouped>");
  // Move takes a row within the group, not a position in the list. Rows 0 and 1 here are positions
  // 1 and 3, so Gap and Inside swap those two places and the Weekly entries stay at 0 and 2.
  EXPECT_EQ(l.model.Move("<Not Grouped>", 1, -1), 0);  // Inside above Gap
  EXPECT_EQ(l.Order(), "Breakout,Inside,Reversal,Gap");
  EXPECT_EQ(l.model.Move("Weekly", 1, 1), 1);  // already last of its group
  l.prompt.Answers = {mrYes};
  // Unlike Save and Move, DeleteGroup does not turn the shown name into the empty group. It still
  // returns true after a Yes, though nothing is removed.
  EXPECT_TRUE(l.model.DeleteGroup("<Not Grouped>"));
  EXPECT_EQ(l.Order(), "Breakout,Inside,Reversal,Gap");  // names no entry's group
  l.prompt.Answers = {mrYes};
  EXPECT_TRUE(l.model.DeleteGroup("WEEKLY"));
  EXPECT_EQ(l.prompt.Messages.back().Text,
            "Are you sure you want to delete the group \"WEEKLY\" and the alerts it contains");
  EXPECT_EQ(l.Order(), "Inside,Gap");
  l.prompt.Answers = {mrYes};
  // Delete takes a position in the whole list, so 0 is Inside.
  EXPECT_TRUE(l.model.Delete(0));
  EXPECT_EQ(l.Order(), "Gap");
}

TEST(MyAlerts, CommandsEnabled) {
  using S = TMyAlertsModel::TSelection;
  // One row gives a selection and the expected state of the commands. The edit column serves both
  // CanEdit and CanDelete, which must agree.
  struct Row {
    const char* name;
    S s;
    bool edit, up, down, group, close;
  };
  const Row rows[] = {
      {"nothing_selected", {false, false, -1, 0}, false, false, false, false, true},
      {"group_only", {false, true, -1, 3}, false, false, false, true, true},
      {"first_entry", {false, true, 0, 3}, true, false, true, true, true},
      {"last_entry", {false, true, 2, 3}, true, true, false, true, true},
      {"panel_open", {true, true, 1, 3}, false, false, false, false, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TMyAlertsModel::CanEdit(r.s), r.edit) << r.name;
    EXPECT_EQ(TMyAlertsModel::CanDelete(r.s), r.edit) << r.name;
    EXPECT_EQ(TMyAlertsModel::CanMoveUp(r.s), r.up) << r.name;
    EXPECT_EQ(TMyAlertsModel::CanMoveDown(r.s), r.down) << r.name;
    EXPECT_EQ(TMyAlertsModel::CanDeleteGroup(r.s), r.group) << r.name;
    EXPECT_EQ(TMyAlertsModel::CanClose(r.s), r.close) << r.name;
  }
  EXPECT_TRUE(TMyAlertsModel::CanSave(true, "Weekly", "x"));
  // A group or name made of spaces counts as empty, and nothing can be saved while the panel is
  // closed.
  EXPECT_FALSE(TMyAlertsModel::CanSave(true, " ", "x"));
  EXPECT_FALSE(TMyAlertsModel::CanSave(true, "Weekly", " "));
  EXPECT_FALSE(TMyAlertsModel::CanSave(false, "Weekly", "x"));
}

}  // namespace
}  // namespace vx
