/*
 * Tests the set file layer against files in a test root: writing and reading a grid, shaping it to
 * its kind, checking its cells, remembering the last set per kind and installing the default sets.
 * Grids go out through WriteSetFile and come back through ReadSetFile, with ShapeSetGrid giving
 * them the row and column counts of their kind. The remembered names and the copied CT2 ratios
 * live in ini files instead, so those tests read the keys directly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings/Vxini.h"
#include "platform/fs/AtomicFile.h"
#include "platform/ini/IniFile.h"
#include "platform/testsupport/AtomicSaveHook.h"
#include "tools/reports/DefaultSets.h"
#include "tools/reports/tests/ReportFixtures.h"

namespace vx {
namespace {

using namespace reporttest;
using SetFiles = ReportTest;

TEST_F(SetFiles, EveryKindWritesReadsAndRewritesTheSameBytes) {
  for (const TSetKindInfo& k : SetKindTable()) {
    SCOPED_TRACE(k.Caption);
    TGridRows grid = DefaultSetGrid(k.Kind);
    ASSERT_EQ(grid.size(), static_cast<size_t>(k.Rows));
    ASSERT_EQ(grid[0].size(), static_cast<size_t>(k.Columns));
    grid[1][0] = "a, b";  // a comma in a cell
    // Row 2 now starts with an empty cell, so the search below finds its two quotes right after a
    // line break.
    grid[2][0] = "";
    const std::string path = GetSetsFolder() + "round." + k.Extension;
    WriteSetFile(path, grid);
    const std::string bytes = root.Read("sets/round." + std::string(k.Extension));
    EXPECT_NE(bytes.find("\"a, b\""), std::string::npos);
    EXPECT_NE(bytes.find("\r\n\"\","), std::string::npos);  // the empty cell as two quotes
    const TGridRows read = ShapeSetGrid(k.Kind, ReadSetFile(path));
    EXPECT_EQ(read, grid);
    // Writing back what was read must give identical bytes, so opening and saving a set never
    // drifts in quoting or line ends.
    WriteSetFile(path, read);
    EXPECT_EQ(root.Read("sets/round." + std::string(k.Extension)), bytes);
    EXPECT_FALSE(CheckRanges(k.Kind, DefaultSetGrid(k.Kind)));
  }
}

TEST_F(SetFiles, ReadsOtherSeparatorsAndOneLine) {
  // The separator depends on the text: a semicolon splits the first case but stays inside the cell
  // "Count;x" of the second, where the comma splits. Quotes protect either one, as in "0,5", and a
  // doubled quote inside them reads as one.
  struct Case {
    const char* name;
    const char* text;
    TGridRows rows;
  } cases[] = {
      {"semicolons", "TD;Count;Dist\r\n1;\"0,5\";2\r\n", {{"TD", "Count", "Dist"}, {"1", "0,5", "2"}}},
      {"one line", "TD,Count;x", {{"TD", "Count;x"}}},
      {"quoted separators", "a,\"b,c\",\"\"\r\n\"d\"\"e\",f,g\r\n",
       {{"a", "b,c", ""}, {"d\"e", "f", "g"}}},
  };
  for (const Case& c : cases) {
    root.Write("sets/x.td", c.text);
    EXPECT_EQ(ReadSetFile(GetSetsFolder() + "x.td"), c.rows) << c.name;
  }
  EXPECT_THROW(ReadSetFile(GetSetsFolder() + "none.td"), ESetFileError);
}

TEST_F(SetFiles, AFailedSaveKeepsTheOldFile) {
  const std::string path = GetSetsFolder() + "keep.tcr";
  WriteSetFile(path, {{"old"}});
  {
    // The hook's runtime_error must reach the caller as ESetFileError, the type callers of the set
    // functions catch. The block ends the hook's life before the file is read again.
    TScopedAtomicSaveHook hook([](const std::string&) { throw std::runtime_error("disk full"); });
    EXPECT_THROW(WriteSetFile(path, {{"new"}}), ESetFileError);
  }
  EXPECT_EQ(root.Read("sets/keep.tcr"), "old\r\n");
}

TEST(CheckRanges, CellsOutOfRangeStopAtTheFirst) {
  struct Case {
    const char* name;
    int kind;
    int column;
    const char* value;
    bool passes;
  } cases[] = {
      {"ratio with a comma", skTCR, 1, "0,618", true},
      {"ratio with a point", skTCR, 1, "0.618", true},
      {"negative ratio", skTCR, 1, "-1", false},
      {"empty cell", skTCR, 5, "", false},
      {"fractional count", skCD, 1, "1.5", false},
      {"distribution 5", skTD, 2, "5", false},
      {"distribution 4", skTD, 2, "4", true},
      {"weight 4", skTCR, 3, "4", false},
      {"weight 3", skBLT, 14, "3", true},
      {"text weight", skCT2, 3, "x", false},
  };
  for (const Case& c : cases) {
    // Zeros pass the check for the kinds used here, so the one cell changed in row 3 alone decides
    // the result.
    TGridRows grid = ZeroSet(c.kind);
    grid[3][static_cast<size_t>(c.column)] = c.value;
    const auto failed = CheckRanges(c.kind, grid);
    // CheckRanges returns nothing when the grid passes, else the row and column of the failing
    // cell.
    EXPECT_EQ(!failed, c.passes) << c.name;
    if (failed) {
      EXPECT_EQ(*failed, (TGridCell{3, c.column})) << c.name;
    }
  }
}

TEST_F(SetFiles, RememberedSetsAndTheirFiles) {
  // A new installation: the defaults, by bare name.
  EXPECT_EQ(ReadLastSetFile(skTCR), "default.tcr");
  EXPECT_EQ(ReadLastSetFile(skCTT), "default.ctt");
  EXPECT_EQ(ReadLastSetKind(), 0);
  WriteLastSetFile(skBLR, "mine.blr");
  // Remembering a set file also makes its kind the last one used; before that the kind read as 0.
  EXPECT_EQ(ReadLastSetKind(), skBLR);
  EXPECT_EQ(ReadIniString("VX.INI", "Sets", "LastTRCFile", ""), "");
  EXPECT_EQ(ReadIniString("VX.INI", "Sets", "LastBLRFile", ""), "mine.blr");

  // Bare names, other cases and paths of another machine resolve in the sets folder.
  root.Write("sets/Mine.BLR", "x");
  // The name was remembered as mine.blr, but the path comes back in the case the file has on disk.
  EXPECT_EQ(LastSetPath(skBLR), GetSetsFolder() + "Mine.BLR");
  EXPECT_EQ(ResolveSetPath("C:\\VX\\sets\\mine.blr"), GetSetsFolder() + "Mine.BLR");
  root.Write("sets/b.Tcr", "x");
  root.Write("sets/a.tcr", "x");
  root.Write("sets/c.tcrx", "x");
  // The extension matches in either case but only as a whole, so c.tcrx stays out. The files were
  // written b first, so the order comes from the listing.
  EXPECT_EQ(ListSetFiles(skTCR), (std::vector<std::string>{"a.tcr", "b.Tcr"}));

  for (const char* name : {"Default.TCR", "DEFAULT.tcr", "default.tcr", "/x/sets/default.cd"})
    EXPECT_TRUE(IsDefaultSetName(name)) << name;
  EXPECT_FALSE(IsDefaultSetName("defaults.tcr"));
}

TEST_F(SetFiles, TheShippedSetsAreWrittenOnceWithTheCalendarCaptions) {
  const auto written = EnsureDefaultSets();
  EXPECT_EQ(written.size(), 10u + 6 * 3);
  EXPECT_TRUE(EnsureDefaultSets().empty());
  const TGridRows tcr = ReadSetFile(GetSetsFolder() + "End Of Wave 3.tcr");
  // These are the weight columns of a TCR set. A caption that IsCalendarRatioType doesn't know
  // would have its projections laid off in bars instead of calendar days.
  for (size_t c = 3; c <= 11; ++c) EXPECT_TRUE(IsCalendarRatioType(tcr[0][c], true)) << c;
  // A user's own default in another case is kept.
  std::filesystem::remove(GetSetsFolder() + "default.td");
  // default.td had to go first; now only the name in capitals can keep the default from being
  // written again.
  root.Write("sets/DEFAULT.TD", "mine");
  EXPECT_TRUE(EnsureDefaultSets().empty());
  EXPECT_EQ(root.Read("sets/DEFAULT.TD"), "mine");
}

TEST_F(SetFiles, CT2RatiosGoToTheDeskWithAPoint) {
  TGridRows ct2 = ZeroSet(skCT2);
  ct2[1][1] = "0,618";
  ct2[2][1] = "1.5";
  ASSERT_TRUE(CopyCT2RatiosToDesk(ct2, true));
  IniFile desk(GetRootFolder() + "VxDesk.Ini");
  // A decimal comma becomes a point, since the comma already separates the two parts of the value:
  // 0,618 is stored as 1,0.618, while a zero ratio gives 0,0.
  EXPECT_EQ(desk.ReadString("CT2Ratios", "R1", ""), "1,0.618");
  EXPECT_EQ(desk.ReadString("CT2Ratios", "R2", ""), "1,1.5");
  EXPECT_EQ(desk.ReadString("CT2Ratios", "R3", ""), "0,0");
  EXPECT_EQ(desk.ReadString("CT2Ratios", "R18", ""), "0,0");
  EXPECT_EQ(desk.ReadSection("CT2Ratios").size(), 18u + 3);
  EXPECT_EQ(desk.ReadString("CT2Ratios", "UseLongLines", ""), "False");
  EXPECT_TRUE(ReadCT2UseInternal());
  // Section, key and value all differ in case from what the copy wrote, and still read as on.
  root.Write("VxDesk.Ini", "[ct2ratios]\nuseinternal = tRuE\n");
  EXPECT_TRUE(ReadCT2UseInternal());
}

}  // namespace
}  // namespace vx
