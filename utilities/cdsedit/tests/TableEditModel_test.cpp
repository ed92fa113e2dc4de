// The table editor's table: pending edits until Save, the file it was read from, the folder's
// lock, and a file another program changed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/settings/SaveLeftovers.h"
#include "core/tests/TestRoot.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/StaleSaves.h"
#include "platform/table/TableLock.h"
#include "platform/testsupport/FileKeeping.h"
#include "platform/testsupport/OtherProgramLock.h"
#include "platform/testsupport/TempDir.h"
#include "utilities/cdsedit/TableEditModel.h"
#include "utilities/cdsedit/TableFiles.h"
#include "utilities/cdsedit/tests/TableFixtures.h"

namespace vx {

namespace {

struct EditTest : ::testing::Test {
  TempDir dir;
  std::string charts = dir / "Charts.cds";
  std::string portfols = dir / "Portfols.cds";
  TTableEditModel m;
  void SetUp() override {
    cdstest::WriteCharts(charts);
    cdstest::WritePortfols(portfols);
  }
  std::string Column(const std::string& path, const std::string& field) {
    DataSet ds;
    ds.LoadFromFile(path);
    std::string out;
    for (ds.First(); !ds.Eof(); ds.Next()) out += ds.FieldByName(field).AsString() + ";";
    return out;
  }
  bool Save() {
    std::string message;
    return m.Save(message) == TTableEditModel::TSaveResult::Saved;
  }
};

}  // namespace

TEST_F(EditTest, CellsShowInTheFixedFileFormAndEditsWaitForSave) {
  m.Load(charts);
  ASSERT_EQ(m.RowCount(), 3);
  ASSERT_EQ(m.FieldCount(), 5);
  EXPECT_EQ(m.CellText(0, 1), "SP500");
  EXPECT_EQ(m.CellText(1, 2), "True");
  EXPECT_EQ(m.CellText(0, 3), "1.5");
  EXPECT_EQ(m.CellText(2, 3), "1e-07");
  EXPECT_EQ(m.CellText(1, 4), "4/17/2020 12:00:00 PM");
  EXPECT_FALSE(m.Modified());

  ASSERT_TRUE(m.SetCellText(1, 1, "ES mini"));
  EXPECT_EQ(m.EditingRow(), 1);
  EXPECT_EQ(m.CellText(1, 1), "ES mini");
  EXPECT_EQ(Column(charts, "Name"), "SP500;ES;NQ;") << "nothing written before Save";
  ASSERT_TRUE(m.SetCellText(2, 3, "2,5"));  // the other row: row 1 is posted
  EXPECT_EQ(m.EditingRow(), 2);
  EXPECT_EQ(m.CellText(2, 3), "2.5");
  ASSERT_TRUE(Save());
  EXPECT_FALSE(m.Modified());
  EXPECT_EQ(Column(charts, "Name"), "SP500;ES mini;NQ;");
  EXPECT_EQ(Column(charts, "Factor"), "1.5;0.25;2.5;");

  TTableEditModel reopened;
  reopened.Load(charts);
  EXPECT_EQ(reopened.CellText(1, 1), "ES mini");
  EXPECT_FALSE(reopened.Modified());
}

TEST_F(EditTest, TextAFieldCannotHoldIsRefusedAndTheCellKept) {
  m.Load(charts);
  const struct {
    int Column;
    const char* Text;
    const char* Why;
    int Row = 0;
  } refused[] = {
      {0, "1.5", "Row 1, field ChartNo: '1.5' is not a valid integer value."},
      {0, "9999999999", "Row 1, field ChartNo: '9999999999' is not a valid integer value."},
      {0, "abc", "Row 1, field ChartNo: 'abc' is not a valid integer value."},
      {2, "maybe", "Row 1, field AllSessions: 'maybe' is not a valid Boolean value."},
      {3, "1.2.3", "Row 1, field Factor: '1.2.3' is not a valid floating point value."},
      {4, "31/31/2020", "Row 1, field Updated: '31/31/2020' is not a valid date and time."},
      {1, "ABCDEFGHI",
       "Row 1, field Name: 'ABCDEFGHI' (9 characters) is longer than the 8 characters the "
       "field holds."},
      {1, "ÄÖÜäöüßéè",
       "Row 3, field Name: 'ÄÖÜäöüßéè' (9 characters) is longer than the 8 characters the "
       "field holds.",
       2},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.Text);
    std::string why;
    const std::string before = m.CellText(r.Row, r.Column);
    EXPECT_FALSE(m.SetCellText(r.Row, r.Column, r.Text, &why));
    EXPECT_EQ(why, r.Why);
    EXPECT_EQ(m.CellText(r.Row, r.Column), before);
  }
  // A value longer than a message can show is quoted by its first 150 and last 40 characters.
  std::string value;
  for (int i = 0; i < 1000; ++i) value += char('a' + i % 26);
  std::string why;
  EXPECT_FALSE(m.SetCellText(1, 1, value, &why));
  EXPECT_EQ(why, "Row 2, field Name: '" + value.substr(0, 150) + "\u2026" + value.substr(960) +
                     "' (1000 characters) is longer than the 8 characters the field holds.");
  EXPECT_FALSE(m.Modified());
  // What each type takes: a decimal comma, "yes", the date forms files hold, empty for null,
  // eight characters of text (counted as characters, not bytes).
  EXPECT_TRUE(m.SetCellText(0, 0, " +42 "));
  EXPECT_TRUE(m.SetCellText(0, 1, "Überölé"));
  EXPECT_TRUE(m.SetCellText(0, 2, "yes"));
  EXPECT_TRUE(m.SetCellText(0, 3, ""));
  EXPECT_TRUE(m.SetCellText(0, 4, "2020-04-17 15:30"));
  EXPECT_EQ(m.CellText(0, 0), "42");
  EXPECT_EQ(m.CellText(0, 2), "True");
  EXPECT_TRUE(m.IsNull(0, 3));
  EXPECT_EQ(m.CellText(0, 4), "4/17/2020 3:30:00 PM");
  ASSERT_TRUE(Save());
  DataSet ds;
  ds.LoadFromFile(charts);
  ds.First();
  EXPECT_EQ(ds.FieldByName("ChartNo").AsInteger(), 42);
  EXPECT_EQ(ds.FieldByName("Name").AsString(), "Überölé");
  EXPECT_TRUE(ds.FieldByName("Factor").IsNull());
  EXPECT_DOUBLE_EQ(ds.FieldByName("Updated").AsDateTime(), 43938.0 + 15.5 / 24);
}

TEST_F(EditTest, InsertedDeletedAndCancelledRowsReachTheFileInTheirOrder) {
  m.Load(portfols);
  m.InsertRow(1);  // between "Demo" and "Futures"
  EXPECT_EQ(m.EditingRow(), 1);
  ASSERT_TRUE(m.SetCellText(1, 0, "7"));
  ASSERT_TRUE(m.SetCellText(1, 1, "Stocks"));
  m.Post();
  m.InsertRow(m.RowCount());  // at the end, then given up
  ASSERT_TRUE(m.SetCellText(3, 1, "Gone"));
  m.CancelRow();
  EXPECT_EQ(m.RowCount(), 3);
  ASSERT_TRUE(m.SetCellText(2, 1, "Energy"));
  m.CancelRow();  // the change of a table row is dropped, the row stays
  EXPECT_EQ(m.CellText(2, 1), "Futures");
  m.DeleteRow(0);
  m.InsertRow(2);
  ASSERT_TRUE(m.SetCellText(2, 1, "Bonds"));
  EXPECT_EQ(m.RowCount(), 3);
  // A row added without its key is named, and nothing is written until it has one.
  const std::string before = dir.Read("Portfols.cds");
  std::string message;
  EXPECT_EQ(m.Save(message), TTableEditModel::TSaveResult::Failed);
  EXPECT_EQ(message, "Row 3, field PortfolioNo: a row's key cannot be empty.");
  EXPECT_EQ(dir.Read("Portfols.cds"), before);
  EXPECT_TRUE(m.Modified());
  ASSERT_TRUE(m.SetCellText(2, 0, "8"));
  ASSERT_TRUE(Save());
  EXPECT_EQ(Column(portfols, "Name"), "Stocks;Futures;Bonds;");
  EXPECT_EQ(Column(portfols, "PortfolioNo"), "7;2;8;");
  EXPECT_EQ(m.CellText(2, 1), "Bonds");
  EXPECT_FALSE(m.Modified());
}

// A key another row has is refused with the row and the field named, as an empty one is, so that
// the programs, which find one row by its key, never meet two: on a row added, on a table row
// whose key is edited, against the rows of the file, rows added and keys edited before, in any
// written form of the number. A row keeps its own key, and a key given up is free again.
TEST_F(EditTest, AKeyAnotherRowHasIsRefusedWithTheRowAndField) {
  m.Load(portfols);  // 1 "Demo", 2 "Futures"
  enum class Do { Insert, Set, Post, Delete };
  const struct {
    const char* Name;
    Do What;
    int Row, Column;
    const char* Text;
    const char* Refusal;  // empty: taken
  } steps[] = {
      {"a row added", Do::Insert, 2, 0, "", ""},
      {"a key of the file", Do::Set, 2, 0, "1",
       "Row 3, field PortfolioNo: '1' is already the key of row 1."},
      {"written otherwise", Do::Set, 2, 0, " +2 ",
       "Row 3, field PortfolioNo: '2' is already the key of row 2."},
      {"a key of its own", Do::Set, 2, 0, "7", ""},
      {"posted", Do::Post, 2, 0, "", ""},
      {"a key of a row added", Do::Set, 0, 0, "7",
       "Row 1, field PortfolioNo: '7' is already the key of row 3."},
      {"a table row's key into another's", Do::Set, 1, 0, "1",
       "Row 2, field PortfolioNo: '1' is already the key of row 1."},
      {"its own key again", Do::Set, 1, 0, "2", ""},
      {"a table row's key changed", Do::Set, 0, 0, "5", ""},
      {"posted by another row's edit", Do::Set, 1, 1, "Bonds", ""},
      {"the edited key", Do::Set, 1, 0, "5",
       "Row 2, field PortfolioNo: '5' is already the key of row 1."},
      {"a key given up", Do::Set, 1, 0, "1", ""},
      {"a row deleted", Do::Delete, 2, 0, "", ""},
      {"its key is free", Do::Set, 1, 0, "7", ""},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Name);
    switch (step.What) {
      case Do::Insert:
        m.InsertRow(step.Row);
        break;
      case Do::Post:
        m.Post();
        break;
      case Do::Delete:
        m.DeleteRow(step.Row);
        break;
      case Do::Set: {
        const std::string before = m.CellText(step.Row, step.Column);
        std::string why;
        EXPECT_EQ(m.SetCellText(step.Row, step.Column, step.Text, &why), !*step.Refusal);
        EXPECT_EQ(why, step.Refusal);
        if (*step.Refusal) {
          EXPECT_EQ(m.CellText(step.Row, step.Column), before);
        }
        break;
      }
    }
  }
  ASSERT_TRUE(Save());
  EXPECT_EQ(Column(portfols, "PortfolioNo"), "5;7;");
  EXPECT_EQ(Column(portfols, "Name"), "Demo;Bonds;");

  // The chart table's key alike.
  m.Load(charts);
  m.InsertRow(0);
  std::string why;
  EXPECT_FALSE(m.SetCellText(0, 0, "3", &why));
  EXPECT_EQ(why, "Row 1, field ChartNo: '3' is already the key of row 4.");
  EXPECT_TRUE(m.SetCellText(0, 0, "4", &why));
}

TEST_F(EditTest, TablesSavedWithoutARealChangeKeepTheirBytes) {
  // Written by the engine: a cell changed and changed back is written again, byte for byte.
  const std::string before = dir.Read("Charts.cds");
  m.Load(charts);
  ASSERT_TRUE(m.SetCellText(1, 1, "Other"));
  ASSERT_TRUE(m.SetCellText(1, 1, "ES"));
  ASSERT_TRUE(m.Modified());
  ASSERT_TRUE(Save());
  EXPECT_EQ(dir.Read("Charts.cds"), before);

  // Written by another program in forms of its own: a save without changes leaves it alone.
  const std::string text =
      "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"No\" fieldtype=\"i4\"/><FIELD attrname=\"Price\" fieldtype=\"r8\"/>"
      "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW No=\"1\" Price=\"1.50\"/>"
      "<ROW No=\"2\" Price=\"2.0E+3\"/></ROWDATA></DATAPACKET>\n";
  const std::string other = dir.Write("Other.cds", text);
  const auto time = std::filesystem::last_write_time(other);
  m.Load(other);
  EXPECT_EQ(m.CellText(1, 1), "2000");
  ASSERT_TRUE(Save());
  EXPECT_EQ(dir.Read("Other.cds"), text);
  EXPECT_EQ(std::filesystem::last_write_time(other), time);
}

TEST_F(EditTest, AFileChangedByAnotherProgramIsNotOverwritten) {
  m.Load(portfols);
  ASSERT_TRUE(m.SetCellText(0, 1, "Mine"));
  // Another program appends a row after the table was read.
  const pid_t child = fork();
  if (child == 0) {
    DataSet ds;
    ds.LoadFromFile(portfols);
    ds.Append();
    ds.FieldByName("PortfolioNo").SetAsInteger(3);
    ds.FieldByName("Name").SetAsString("Theirs");
    ds.SaveToFile(portfols);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const std::string theirs = dir.Read("Portfols.cds");

  std::string message;
  EXPECT_EQ(m.Save(message), TTableEditModel::TSaveResult::ChangedElsewhere);
  EXPECT_EQ(message, "Portfols.cds was changed by another program. Reload it and edit again.");
  EXPECT_EQ(dir.Read("Portfols.cds"), theirs) << "their row kept";
  EXPECT_TRUE(m.Modified()) << "the edit kept";
  EXPECT_EQ(m.CellText(0, 1), "Mine");

  // A file removed meanwhile is not brought back either.
  std::filesystem::remove(portfols);
  EXPECT_EQ(m.Save(message), TTableEditModel::TSaveResult::ChangedElsewhere);
  EXPECT_FALSE(std::filesystem::exists(portfols));
}

// While another program holds the folder's lock, a load and a save wait as the program's window
// does; given up, the table shown and its edits stay, nothing is written and nothing more is said;
// once the lock is let go they are done.
TEST_F(EditTest, ALoadOrSaveGivenUpWhileAnotherProgramHoldsTheFolderChangesNothing) {
  struct TWait : ILockWait {
    bool GiveUp = true;
    TOtherProgramLock* Other = nullptr;
    std::string Told;
    int Waits = 0;
    bool Wait(const std::string&, const std::string& Guarded,
              const std::function<bool()>& TryTake) override {
      ++Waits;
      Told = Guarded;
      if (GiveUp) return false;
      Other->Release();
      return TryTake();
    }
  } wait;
  m.Load(portfols);
  ASSERT_TRUE(m.SetCellText(1, 1, "Stocks"));
  const std::string before = dir.Read("Portfols.cds");
  TOtherProgramLock other(dir / ".vxdb.lock");
  ASSERT_TRUE(other.Held());
  wait.Other = &other;
  const TLockWaitScope scope(wait);
  std::string message;
  EXPECT_EQ(m.Save(message), TTableEditModel::TSaveResult::GivenUp);
  EXPECT_EQ(message, "");
  EXPECT_THROW(m.Load(charts), TableWaitGivenUp);
  EXPECT_EQ(wait.Waits, 2);
  EXPECT_EQ(wait.Told, "the tables in \"" + dir.Str().substr(0, dir.Str().size() - 1) + "\"");
  EXPECT_EQ(m.FileName(), "Portfols.cds");
  EXPECT_EQ(m.CellText(1, 1), "Stocks");
  EXPECT_TRUE(m.Modified());
  EXPECT_EQ(dir.Read("Portfols.cds"), before);

  wait.GiveUp = false;
  EXPECT_EQ(m.Save(message), TTableEditModel::TSaveResult::Saved) << message;
  EXPECT_EQ(wait.Waits, 3);
  EXPECT_NE(Column(portfols, "Name").find("Stocks;"), std::string::npos);
  EXPECT_FALSE(m.Modified());
}

// A table the user made read-only is kept as it is: the save names it and says why, and the
// edits stay.
TEST_F(EditTest, AReadOnlyTableIsNotReplaced) {
  m.Load(portfols);
  ASSERT_TRUE(m.SetCellText(1, 1, "Stocks"));
  const std::string before = dir.Read("Portfols.cds");
  ASSERT_EQ(::chmod(portfols.c_str(), 0444), 0);
  std::string message;
  EXPECT_EQ(m.Save(message), TTableEditModel::TSaveResult::Failed);
  EXPECT_EQ(message, "\"" + portfols + "\" is read-only and is not replaced: Permission denied");
  EXPECT_EQ(dir.Read("Portfols.cds"), before);
  EXPECT_TRUE(m.Modified());
  EXPECT_EQ(m.CellText(1, 1), "Stocks");
}

// A saved table is the same file to its other users: it keeps its owner, group and permissions,
// and every name it has shows what was saved; the next save goes on from it. Tables of other
// owners need root to be made.
TEST_F(EditTest, ASavedTableKeepsItsOwnerGroupModeAndNames) {
  const struct {
    const char* Name;
    mode_t Mode;
    bool Others;  // owned by another user and group
    bool SecondName;
  } cases[] = {
      {"another's", 0664, true, false},
      {"with a second name", 0640, false, true},
      {"another's, with a second name", 0664, true, true},
  };
  int run = 0;
  for (const auto& c : cases) {
    if (c.Others && ::geteuid() != 0) continue;
    SCOPED_TRACE(c.Name);
    const std::string path = dir / (std::string("Case") + std::to_string(run++) + ".cds");
    const std::string second = path + ".second";
    cdstest::WritePortfols(path);
    if (c.Others) {
      ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherGroup), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), c.Mode), 0);
    if (c.SecondName) {
      ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
    }
    const TFileKeeping before = FileKeepingOf(path, c.SecondName);
    TTableEditModel table;
    table.Load(path);
    for (const char* name : {"Stocks", "Bonds"}) {
      ASSERT_TRUE(table.SetCellText(1, 1, name));
      std::string message;
      EXPECT_EQ(table.Save(message), TTableEditModel::TSaveResult::Saved) << message;
      EXPECT_EQ(FileKeepingOf(path, c.SecondName), before);
      EXPECT_EQ(Column(path, "Name"), std::string("Demo;") + name + ";");
      if (c.SecondName) {
        EXPECT_EQ(Column(second, "Name"), std::string("Demo;") + name + ";");
      }
    }
    EXPECT_TRUE(CopiesBeforeWrite(path).empty());
  }
  EXPECT_GT(run, 0);
}

TEST_F(EditTest, AFailedLoadKeepsTheTableAndItsEdits) {
  m.Load(portfols);
  ASSERT_TRUE(m.SetCellText(1, 1, "Edited"));
  const std::string notes = dir.Write("Notes.cds", "these are notes, not a table\n");
  EXPECT_THROW(m.Load(notes), TableError);
  EXPECT_THROW(m.Load(dir / "missing.cds"), TableError);
  EXPECT_EQ(m.FilePath(), portfols);
  EXPECT_EQ(m.CellText(1, 1), "Edited");
  EXPECT_TRUE(m.Modified());
  EXPECT_TRUE(Save());
  EXPECT_EQ(Column(portfols, "Name"), "Demo;Edited;");
}

TEST(TableFiles, TableFilesOfAFolderWhateverTheCaseOfTheirExtension) {
  TempDir dir;
  for (const char* name : {"b.cds", "X.CDS", "a.Cds", "notes.txt", "cds", ".cds.bak"})
    dir.Write(name, "x");
  dir.MakeDir("folder.cds");
  EXPECT_EQ(ListTableFiles(dir.Path()), (std::vector<std::string>{"a.Cds", "b.cds", "X.CDS"}));
  EXPECT_TRUE(ListTableFiles(dir / "missing").empty());
  const auto places = TablePlaces(dir.Str());
  ASSERT_GE(places.size(), 2u);
  EXPECT_EQ(places.front().Path, "/");
  EXPECT_EQ(places.back().Path, dir.Path());
  EXPECT_EQ(places.back().TreeRoot, std::filesystem::path(dir.Path()).parent_path().string());
}

// The root's chart table with a second name elsewhere is written in place, and a save killed at
// its first write leaves it empty under both names. The next start puts it back whole as that
// save wrote it, keeping its owner, mode, inode and names, and says so with what became of its
// copies; the table then reads with the edit saved, and nothing is left beside it.
TEST(CutTable, ATableCutWhileWrittenInPlaceIsWholeAgainAtTheNextStart) {
  namespace fs = std::filesystem;
  TestRoot root;
  const std::string charts = RootPath("db/Charts.cds"), second = root.File("Charts-second.cds");
  cdstest::WriteCharts(charts);
  ASSERT_EQ(::link(charts.c_str(), second.c_str()), 0);
  const TFileKeeping before = FileKeepingOf(charts, true);
  const std::string db = fs::path(charts).parent_path().string();
  const auto names = [&db] {
    std::vector<std::string> all;
    for (const auto& e : fs::directory_iterator(db)) all.push_back(e.path().string());
    std::sort(all.begin(), all.end());
    return all;
  };
  ASSERT_TRUE(cdstest::SaveEditCutInChild(charts, 1, 1, "Edited"));
  ASSERT_EQ(root.Read("db/Charts.cds"), "");  // as it stands: a read would put it back
  std::string copy, made;
  for (const std::string& name : names()) {
    if (name.starts_with(charts + ".old-")) copy = name;
    if (IsSaveTemporaryName(fs::path(name).filename().string())) made = name;
  }
  ASSERT_FALSE(copy.empty());
  ASSERT_FALSE(made.empty());

  EXPECT_EQ(ClearSaveLeftovers(),
            "A save of \"" + charts +
                "\" was cut off while it wrote the file in place (the program ended during it). "
                "The file is put back whole as that save wrote it, from its new version \"" +
                made + "\"; that copy and the copy of the file as it was before, \"" + copy +
                "\", are removed.");
  EXPECT_EQ(FileKeepingOf(charts, true), before);
  EXPECT_EQ(ReadWholeFile(second), ReadWholeFile(charts));
  TTableEditModel table;
  table.Load(charts);
  EXPECT_EQ(table.CellText(1, 1), "Edited");
  EXPECT_EQ(table.CellText(0, 1), "SP500");
  for (const std::string& name : names()) {
    const std::string file = fs::path(name).filename().string();
    EXPECT_FALSE(IsSaveLeftoverName(file)) << name;
  }
}

}  // namespace vx
