#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings/Folders.h"
#include "platform/ini/IniFile.h"
#include "tools/reports/DefaultSets.h"
#include "tools/reports/SetEditor.h"
#include "tools/reports/tests/ReportFixtures.h"

namespace vx {
namespace {

using namespace reporttest;

struct SetEditor : ReportTest {
  void SetUp() override { EnsureDefaultSets(); }
  bool Exists(const std::string& name) { return std::filesystem::exists(GetSetsFolder() + name); }
};

TEST_F(SetEditor, TheDefaultSetIsNeverReplacedOrDeleted) {
  WriteLastSetFile(skTCR, "Default.TCR");
  TSetEditor e;
  ASSERT_EQ(e.Kind(), skTCR);
  EXPECT_EQ(e.SetName(), "default");
  const std::string before = root.Read("sets/default.tcr");
  e.Grid[1][1] = "0.5";
  e.Modified = true;
  EXPECT_TRUE(e.Save());
  EXPECT_EQ(prompt.Messages.back().Text, kCannotReplaceDefault);
  EXPECT_FALSE(e.SaveAs("DEFAULT"));
  EXPECT_EQ(prompt.Messages.back().Text, kCannotReplaceDefaultName);
  EXPECT_FALSE(e.Delete("DEFAULT.tcr"));
  EXPECT_EQ(prompt.Messages.back().Text, kCannotDeleteDefault);
  EXPECT_EQ(root.Read("sets/default.tcr"), before);
}

TEST_F(SetEditor, SaveAsChecksRangesAsksBeforeReplacingAndRemembersTheNewSet) {
  TSetEditor e;
  e.Grid[2][4] = "";  // an empty cell stops the save
  e.Modified = true;
  EXPECT_FALSE(e.SaveAs("wide"));
  EXPECT_EQ(prompt.Messages.back().Text, RangeMessage());
  ASSERT_TRUE(e.BadCell);
  EXPECT_EQ(*e.BadCell, (TGridCell{2, 4}));
  EXPECT_FALSE(Exists("wide.tcr"));

  e.Grid[2][4] = "2";
  ASSERT_TRUE(e.SaveAs("wide"));
  EXPECT_TRUE(Exists("wide.tcr"));
  EXPECT_EQ(e.SetName(), "wide");
  EXPECT_EQ(ReadLastSetFile(skTCR), GetSetsFolder() + "wide.tcr");
  const size_t asked = prompt.Messages.size();
  EXPECT_TRUE(e.ConfirmLeave()) << "nothing unsaved after the save";
  EXPECT_EQ(prompt.Messages.size(), asked);

  // The name exists: No keeps the file as it was.
  const std::string saved = root.Read("sets/wide.tcr");
  e.Grid[2][4] = "3";
  prompt.Answers = {mrNo};
  EXPECT_FALSE(e.SaveAs("wide"));
  EXPECT_EQ(prompt.Messages.back().Text,
            "wide exists." + MessageLineBreak + "Do you want to replace it?");
  EXPECT_EQ(root.Read("sets/wide.tcr"), saved);
  // Names that leave the sets folder are refused.
  EXPECT_FALSE(e.SaveAs("../wide"));
  EXPECT_FALSE(std::filesystem::exists(GetRootFolder() + "wide.tcr"));
}

TEST_F(SetEditor, UnsavedChangesAskBeforeLeavingAndCT2SavesCopyToTheDesk) {
  WriteLastSetKind(skCT2);
  TSetEditor e;
  ASSERT_EQ(e.Kind(), skCT2);
  ASSERT_TRUE(e.SaveAs("mine"));
  e.Grid[1][1] = "0.5";
  e.UseInternal = true;
  e.Modified = true;
  prompt.Answers = {mrCancel};
  EXPECT_FALSE(e.SelectKind(skTD)) << "Cancel keeps the page";
  EXPECT_EQ(e.Kind(), skCT2);
  EXPECT_TRUE(e.Save());
  IniFile desk(GetRootFolder() + "VxDesk.Ini");
  EXPECT_EQ(desk.ReadString("CT2Ratios", "R1", ""), "1,0.5");
  EXPECT_EQ(desk.ReadString("CT2Ratios", "UseInternal", ""), "True");
  EXPECT_TRUE(e.SelectKind(skTD));
  EXPECT_EQ(e.SetName(), "default");
  prompt.Answers = {mrCancel};  // the question closed without an answer deletes nothing
  EXPECT_FALSE(e.Delete("mine.ct2"));
  EXPECT_TRUE(Exists("mine.ct2"));
  EXPECT_EQ(prompt.Messages.back().Buttons, mbYes | mbNo | mbSafeDefault);
  prompt.Answers = {mrYes};
  EXPECT_TRUE(e.Delete("mine.ct2"));
  EXPECT_FALSE(Exists("mine.ct2"));
}

// Another program (another user's editor) saves the set between this editor's load and its
// save: the rows changed here go in, the other rows keep the other's, and a row both changed, or
// a set the other deleted, is told and nothing is written.
TEST_F(SetEditor, ASaveIsMadeAgainstTheSetAsStored) {
  const std::string file = GetSetsFolder() + "mine.tcr";
  const auto otherSaves = [&](size_t row, const char* weight) {
    TGridRows g = ShapeSetGrid(skTCR, ReadSetFile(file));
    g[row][3] = weight;
    WriteSetFile(file, g);
  };
  const char* const changed =
      "The set \"mine\" was changed by another program. Reload it and edit again.";
  struct Case {
    const char* name;
    size_t otherRow;  // 0: the other deletes the set
    const char* otherWeight;
    size_t myRow;
    bool viaSaveAs;  // "Save As" onto the set's own name
    const char* refusal;
  } cases[] = {
      {"other rows", 3, "2", 1, false, nullptr},
      {"other rows, saved as its own name", 3, "2", 1, true, nullptr},
      {"the same change", 1, "3", 1, false, nullptr},
      {"the same row", 1, "2", 1, false, changed},
      {"the same row, saved as its own name", 1, "2", 1, true, changed},
      {"deleted", 0, "", 1, false,
       "The set \"mine\" was deleted by another program. \"Save As\" stores it again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSetFile(file, ZeroSet(skTCR));
    WriteLastSetFile(skTCR, file);
    TSetEditor e;
    ASSERT_EQ(e.SetName(), "mine");
    if (c.otherRow)
      otherSaves(c.otherRow, c.otherWeight);
    else
      std::filesystem::remove(file);
    const std::string stored = Exists("mine.tcr") ? root.Read("sets/mine.tcr") : "";
    e.Grid[c.myRow][3] = "3";
    e.Modified = true;
    prompt.Messages.clear();
    if (c.viaSaveAs) {
      prompt.Answers = {mrYes};  // "mine exists. Do you want to replace it?"
      EXPECT_EQ(e.SaveAs("mine"), c.refusal == nullptr);
    } else {
      EXPECT_TRUE(e.Save());
    }
    if (c.refusal) {
      ASSERT_FALSE(prompt.Messages.empty());
      EXPECT_EQ(prompt.Messages.back().Text, c.refusal);
      EXPECT_TRUE(e.Modified);
      EXPECT_EQ(Exists("mine.tcr") ? root.Read("sets/mine.tcr") : "", stored);
      continue;
    }
    EXPECT_FALSE(e.Modified);
    const TGridRows now = ShapeSetGrid(skTCR, ReadSetFile(file));
    EXPECT_EQ(now[c.myRow][3], "3");
    EXPECT_EQ(now[c.otherRow][3], c.otherWeight);
    EXPECT_EQ(e.Grid, now);  // the editor shows what is stored
  }
  // Deleted by this editor, the set it shows is stored again by its save, as before.
  WriteSetFile(file, ZeroSet(skTCR));
  TSetEditor e;
  prompt.Answers = {mrYes};
  ASSERT_TRUE(e.Delete("mine.tcr"));
  prompt.Messages.clear();
  EXPECT_TRUE(e.Save());
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_TRUE(Exists("mine.tcr"));
}

}  // namespace
}  // namespace vx
