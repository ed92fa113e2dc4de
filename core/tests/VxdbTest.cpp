/*
 * Runs the table-backed records for charts, swings, pivots and histograms against table files
 * under a temporary root. A typical test lays out the root, puts rows in with AddRows or a
 * record's Append, calls the code it checks, and reads a key column back with Column, so what is
 * compared is what was saved. New record numbers depend on both the table's keys and the
 * [sequence] section of VX.INI. That pairing is also tried with two processes appending at once
 * and with a save stopped half-way.
 */
#include "core/studies/SwingParams.h"
#include "core/settings/Vxdb.h"
#include "core/settings/Vxini.h"
#include "platform/fs/AtomicFile.h"
#include "platform/table/DataSet.h"

#include "core/tests/TestRoot.h"
#include "platform/testsupport/AtomicSaveHook.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <pugixml.hpp>
#include <ctime>
#include <filesystem>
#include <set>

namespace vx {

namespace {

// Puts raw rows in a table without the record classes, so no number is drawn from the sequence and
// a field not named stays as Append leaves it. Values are given as text for number fields too. The
// whole table is opened and saved on each call, so rows from earlier calls stay.
void AddRows(const std::string& Table,
             const std::vector<std::vector<std::pair<const char*, std::string>>>& Rows) {
  vx::DataSet ds = OpenTable(Table);
  for (const auto& row : Rows) {
    ds.Append();
    for (const auto& [field, value] : row) ds.FieldByName(field).SetAsString(value);
  }
  SaveTable(ds, Table);
}

// Opens the table afresh and gives the field's values in row order, so a comparison with a list
// checks the order too. A table without rows gives an empty list.
std::vector<int> Column(const std::string& Table, const char* Field) {
  vx::DataSet ds = OpenTable(Table);
  std::vector<int> out;
  for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName(Field).AsInteger());
  return out;
}

TEST(Vxdb, ShippedTablesOpenWithTheirFields) {
  TestRoot root;
  for (const auto& t : ShippedTables()) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(root.File("db/" + t.FileName).c_str())) << t.FileName;
    EXPECT_TRUE(doc.child("DATAPACKET").child("ROWDATA")) << t.FileName;
  }
  // Opened in small letters although the file is Charts.cds: a table's name matches without case.
  vx::DataSet charts = OpenTable("charts.cds");
  EXPECT_GE(charts.FieldByName("Dir").Size(), 1024);
  EXPECT_GE(charts.FieldByName("File").Size(), 1024);
  vx::DataSet autoSwings = OpenTable("AutoSwings.cds");
  // The highest degree has its column and the one after it has none, so the table and
  // AutoSwingsMaxDegrees must change together.
  EXPECT_NE(autoSwings.FindField("Visible" + std::to_string(AutoSwingsMaxDegrees)), nullptr);
  EXPECT_EQ(autoSwings.FindField("Visible" + std::to_string(AutoSwingsMaxDegrees + 1)), nullptr);
  EXPECT_EQ(OpenTable("Portfols.cds").FieldByName("Name").Size(), 24);
  EXPECT_TRUE(LayOutRoot(root.Str()).empty());  // a second layout changes nothing
}

// Laying out a root (vxroot) takes away what saves killed half-way left in it, however new; a
// save going on keeps its file.
TEST(Vxdb, LayoutRemovesStaleTemporaryFiles) {
  TestRoot root;
  const std::string stale = root.Write("db/.Charts.cds.vxsave-Ab12Cd", "half a table");
  // Still alive and uncommitted when the root is laid out again, so its temporary file counts as
  // in use.
  vx::AtomicSave going(root.File("VX.INI"));
  going.Write("a save going on");
  LayOutRoot(root.Str());
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(going.TempPath()));
}

// The next number is one above the larger of the saved sequence value and the table's highest key.
// With 10 saved and keys 3 and 7 that is 11; with keys 11 and 12 it is 13.
TEST(Vxdb, RecordNumbers) {
  struct Case {
    const char* Sequence;   // VX.INI [sequence] swings, or null
    std::vector<int> Keys;  // SwingsNo already in the table
    int First, Second;
  } cases[] = {
      {nullptr, {3, 57, 12}, 58, 59},  // the last key (the largest) wins
      {nullptr, {}, 1, 2},
      {"10", {3, 7}, 11, 12},    // a free number from the settings file is kept
      {"10", {11, 12}, 13, 14},  // never a number the table holds
      {"-1", {5}, 6, 7},
  };
  for (const auto& c : cases) {
    TestRoot root;
    if (c.Sequence) WriteVXIniInteger("sequence", "swings", std::stoi(c.Sequence));
    for (int k : c.Keys) AddRows("Swings.cds", {{{"SwingsNo", std::to_string(k)}}});
    EXPECT_EQ(NextRecordNumber("swings", "SwingsNo"), c.First);
    // NextRecordNumber uses up the number it returns, so this Append gets the one after it, even
    // though no row holds the first.
    TSwingsRec rec;
    rec.Append();
    EXPECT_EQ(rec.Key, c.Second);
    EXPECT_EQ(ReadVXIniInteger("sequence", "swings", 0), c.Second);
  }
  TestRoot root;
  WriteVXIniInteger("sequence", "swings", 2147483647);
  // At the top of the 32-bit range there is no next number: the call throws and leaves the saved
  // value alone instead of wrapping to a negative one.
  EXPECT_THROW(NextRecordNumber("swings", "SwingsNo"), std::runtime_error);
  EXPECT_EQ(ReadVXIniInteger("sequence", "swings", 0), 2147483647);
}

TEST(Vxdb, ChartRowsRoundTripAndUpdate) {
  TestRoot root;
  TChartRec chart;
  chart.SetName(std::string(60, 'n'));
  // SetName cuts 60 characters to 45 in the record itself, so the name already equals what the row
  // gives back.
  EXPECT_EQ(chart.Name.size(), 45u);
  chart.Type = 'D';
  chart.PortfolioNo = 3;
  chart.Vendor = "TXT";
  chart.Dir = "/home/Ann/" + std::string(200, 'd');
  chart.File = std::string(100, 'f') + ".csv";
  chart.Symbol = "ES";
  chart.Interval = "5";
  chart.AllSessions = true;
  chart.Append();
  EXPECT_EQ(chart.Key, 1);

  TChartRec back = TChartRec::CreateByKey(1);
  EXPECT_EQ(back.Name, chart.Name);
  EXPECT_EQ(back.Type, 'D');
  EXPECT_EQ(back.PortfolioNo, 3);
  EXPECT_EQ(back.Dir, chart.Dir);  // long paths stay whole
  EXPECT_EQ(back.File, chart.File);
  EXPECT_TRUE(back.AllSessions);

  back.Vendor = "MS";
  back.Update();
  EXPECT_EQ(TChartRec::CreateByKey(1).GetVendor(), "MS");
  TChartRec gone;
  gone.Key = 77;
  gone.Update();  // no row: nothing written
  EXPECT_EQ(Column("Charts.cds", "ChartNo"), std::vector<int>{1});
  // Caught by hand because the text of the error is checked as well as its coming.
  try {
    TChartRec::CreateByKey(77);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Unable to find record");
  }

  // The caller passes no vendor, folder or file; CreateLive fills them in, and the key stays 0,
  // unlike that of an appended record.
  TChartRec live = TChartRec::CreateLive("ES-5 min", 'I', "ES", "5", true);
  EXPECT_EQ(live.Key, 0);
  EXPECT_EQ(live.Vendor, "QCOM");
  EXPECT_EQ(live.Dir, "X");
  EXPECT_EQ(live.File, "X");
}

// A data folder under the root is kept relative to it, so a root copied whole (cp -r) reads the
// copy's own data; folders elsewhere, and the absolute paths of older tables, stay as they are.
TEST(Vxdb, ChartFoldersUnderTheRootAreKeptRelativeToIt) {
  namespace fs = std::filesystem;
  // Both roots lie side by side in this outer folder, so it must outlive them. Their paths end in
  // a slash so that adding "data" names a folder below the root.
  TempDir place;
  const std::string first = place.Str() + "first/", copy = place.Str() + "copy/";
  fs::create_directories(first);
  int32_t inside = 0, outside = 0, older = 0;
  {
    TestRoot moved(false);  // the root is set to `first` below, and put back after
    LayOutRoot(first);
    SetRootFolder(first);
    auto add = [](const std::string& dir) {
      TChartRec chart;
      chart.SetName("ES");
      chart.Vendor = "TXT";
      chart.Dir = dir;
      chart.File = "ES";
      chart.Append();
      return chart.Key;
    };
    inside = add(first + "data");
    outside = add("/srv/quotes/daily");
    // The record stores this folder as "data" too, so the next block writes the absolute path into
    // the row directly.
    older = add(first + "data");
    {
      DataSet charts = OpenTable("Charts.cds");
      ASSERT_TRUE(charts.Locate("ChartNo", older));
      charts.Edit();
      charts.FieldByName("Dir").SetAsString(first + "data");  // as an older version kept it
      charts.Post();
      SaveTable(charts, "Charts.cds");
    }
    DataSet charts = OpenTable("Charts.cds");
    std::vector<std::string> kept;
    for (charts.First(); !charts.Eof(); charts.Next())
      kept.push_back(charts.FieldByName("Dir").AsString());
    EXPECT_EQ(kept, (std::vector<std::string>{"data", "/srv/quotes/daily", first + "data"}));
    EXPECT_EQ(TChartRec::CreateByKey(inside).Dir, first + "data");

    fs::copy(first, copy, fs::copy_options::recursive);
    // Only the row kept as "data" follows the root to the copy. The row with the full path still
    // names the first root's folder, since that path does not lie under the copy.
    SetRootFolder(copy);
    EXPECT_EQ(TChartRec::CreateByKey(inside).Dir, copy + "data");
    EXPECT_EQ(TChartRec::CreateByKey(outside).Dir, "/srv/quotes/daily");
    EXPECT_EQ(TChartRec::CreateByKey(older).Dir, first + "data");
  }
}

TEST(Vxdb, SwingAndPivotRows) {
  TestRoot root;
  TSwingParams p;
  p.MinBars = 3;
  p.SwingPct = 2.5f;
  p.UpdatePct = 0.1f;
  p.isATR = true;
  p.ATRLength = 14;
  p.ATRFactor = 0.1;
  TSwingsRec rec = TSwingsRec::CreateFromParams(5, 'D', p);
  rec.Name = "Primary";
  rec.Append();
  TSwingsRec back = TSwingsRec::CreateByKey(rec.Key);
  EXPECT_EQ(back.ChartNo, 5);
  EXPECT_EQ(back.SwingPct, 2.5f);
  // Compared exactly and not within a tolerance: 0.1f must survive the way through the table file
  // without losing a bit.
  EXPECT_EQ(back.UpdatePct, 0.1f);
  EXPECT_EQ(back.ATRFactor, 0.1);
  EXPECT_TRUE(back.isATR);
  EXPECT_EQ(FindSwingsNo(5, "Primary"), rec.Key);
  EXPECT_EQ(FindSwingsNo(5, "primary"), 0);  // names match with case
  EXPECT_EQ(CountSwingFiles(5), 1);
  back.Clear();
  EXPECT_EQ(back.Key, 0);
  EXPECT_EQ(back.Name, "");

  TPivotsRec pivot;
  pivot.SwingsNo = rec.Key;
  pivot.BarNo = 17;
  pivot.Date = 43937.395833333336;  // an intraday date must come back exactly
  pivot.Price = 1234.56f;
  pivot.Type = 'L';
  pivot.PriceType = 'C';
  pivot.High = 1240.25f;
  vx::DataSet ds = OpenTable("Pivots.cds");
  ds.Append();
  // Unlike a record's Append, WriteRow fills the row the caller has just appended and leaves
  // saving to the caller, so a run of pivots needs only one save.
  pivot.WriteRow(ds);
  SaveTable(ds, "Pivots.cds");
  vx::DataSet again = OpenTable("Pivots.cds");
  TPivotsRec read(again);
  EXPECT_EQ(read.Date, pivot.Date);
  EXPECT_EQ(read.Price, pivot.Price);
  EXPECT_EQ(read.Type, 'L');
  EXPECT_EQ(read.PriceType, 'C');
  EXPECT_EQ(read.High, pivot.High);
}

// The pivot rows here carry only a swings number, so they are reached through the swings. Chart 1
// has swings 10 and 12, whose three pivot rows go with them; chart 2 keeps swings 11 and its one
// pivot. Histograms go by chart number, whatever their report type.
TEST(Vxdb, DeletingAChartRemovesWhatDependsOnIt) {
  TestRoot root;
  AddRows("Charts.cds", {{{"ChartNo", "1"}}, {{"ChartNo", "2"}}});
  AddRows("Swings.cds", {{{"SwingsNo", "10"}, {"ChartNo", "1"}},
                         {{"SwingsNo", "11"}, {"ChartNo", "2"}},
                         {{"SwingsNo", "12"}, {"ChartNo", "1"}}});
  AddRows("Pivots.cds",
          {{{"SwingsNo", "10"}}, {{"SwingsNo", "11"}}, {{"SwingsNo", "12"}}, {{"SwingsNo", "10"}}});
  AddRows("HISTGRMS.cds", {{{"HistogramNumber", "1"}, {"ChartNo", "1"}, {"ReportType", "0"}},
                           {{"HistogramNumber", "2"}, {"ChartNo", "2"}, {"ReportType", "3"}},
                           {{"HistogramNumber", "3"}, {"ChartNo", "1"}, {"ReportType", "3"}}});
  TChartRec chart = TChartRec::CreateByKey(1);
  EXPECT_EQ(TChartRec::GetSwingFiles(1).size(), 2u);
  chart.Delete();
  EXPECT_EQ(Column("Charts.cds", "ChartNo"), std::vector<int>{2});
  EXPECT_EQ(Column("Swings.cds", "SwingsNo"), std::vector<int>{11});
  EXPECT_EQ(Column("Pivots.cds", "SwingsNo"), std::vector<int>{11});
  EXPECT_EQ(Column("HISTGRMS.cds", "HistogramNumber"), std::vector<int>{2});

  // The same removal starts one level down: deleting a swings record takes its pivots.
  TSwingsRec swings = TSwingsRec::CreateByKey(11);
  swings.Delete();
  EXPECT_TRUE(Column("Swings.cds", "SwingsNo").empty());
  EXPECT_TRUE(Column("Pivots.cds", "SwingsNo").empty());
}

// With a name given, a histogram goes only when name, chart and report type all match, and its
// detail rows go with it. O'Neil's on chart 7 with type 0 is number 1 alone: number 2 is on chart
// 8 and number 3 has type 1. With an empty name, type 4 still takes number 1 although no row has
// that type.
TEST(Vxdb, DeleteChartHistogram) {
  struct Case {
    std::string Name;
    int ReportType;
    std::vector<int> Left;        // HISTGRMS numbers left
    std::vector<int> ScoresLeft;  // HstScors numbers left
    std::vector<int> LinesLeft;   // CPPLines numbers left
  } cases[] = {
      {"O'Neil's", 0, {2, 3, 4}, {2, 3}, {4}},  // a quote in the name matches exactly
      {"O'Neil", 0, {1, 2, 3, 4}, {1, 2, 3}, {4}},
      {"", 4, {2, 3, 4}, {2, 3}, {4}},         // the chart's first histogram, any type
      {"Lines", 3, {1, 2, 3}, {1, 2, 3}, {}},  // type 3 keeps its rows in CPPLines
      {"Lines", 1, {1, 2, 3, 4}, {1, 2, 3}, {4}},
  };
  for (const auto& c : cases) {
    TestRoot root;
    AddRows(
        "HISTGRMS.cds",
        {{{"HistogramNumber", "1"}, {"Name", "O'Neil's"}, {"ChartNo", "7"}, {"ReportType", "0"}},
         {{"HistogramNumber", "2"}, {"Name", "O'Neil's"}, {"ChartNo", "8"}, {"ReportType", "0"}},
         {{"HistogramNumber", "3"}, {"Name", "O'Neil's"}, {"ChartNo", "7"}, {"ReportType", "1"}},
         {{"HistogramNumber", "4"}, {"Name", "Lines"}, {"ChartNo", "7"}, {"ReportType", "3"}}});
    AddRows("HstScors.cds",
            {{{"HistogramNumber", "1"}}, {{"HistogramNumber", "2"}}, {{"HistogramNumber", "3"}}});
    AddRows("CPPLines.cds", {{{"HistogramNumber", "4"}}});
    DeleteChartHistogram(c.Name, 7, c.ReportType);
    EXPECT_EQ(Column("HISTGRMS.cds", "HistogramNumber"), c.Left) << c.Name << c.ReportType;
    EXPECT_EQ(Column("HstScors.cds", "HistogramNumber"), c.ScoresLeft) << c.Name << c.ReportType;
    EXPECT_EQ(Column("CPPLines.cds", "HistogramNumber"), c.LinesLeft) << c.Name << c.ReportType;
  }
  TestRoot root;
  // An unknown number gives 0, the same as a histogram of type 0, so the result does not show
  // whether the record exists.
  EXPECT_EQ(GetHistogramReportType(99), 0);
}

TEST(Vxdb, MissingTableRaises) {
  // Nothing is laid out, so there is no table file; reading and appending both throw instead of
  // starting a new table.
  TestRoot root(false);
  EXPECT_THROW(TChartRec::CreateByKey(1), vx::TableError);
  TChartRec chart;
  EXPECT_THROW(chart.Append(), vx::TableError);
}

// Reading the table, taking a number and saving must be one step across processes. If two appends
// overlapped, a key would repeat or a row would be lost, so the rows, the distinct keys and the
// final sequence value must all come to 1000.
TEST(Vxdb, TwoProcessesAppendingGetDifferentNumbers) {
  TestRoot root;
  constexpr int perProcess = 500;
  pid_t kids[2];
  for (auto& kid : kids) {
    kid = fork();
    // The child leaves through _exit, so the root's destructor does not run in it while the parent
    // and the other child still use the folder. An exception becomes exit code 1, because a
    // failure noted in the child would not reach the parent's test result.
    if (kid == 0) {
      try {
        for (int i = 0; i < perProcess; ++i) {
          TChartRec chart;
          chart.Name = "c" + std::to_string(getpid()) + "-" + std::to_string(i);
          chart.Append();
        }
      } catch (...) {
        _exit(1);
      }
      _exit(0);
    }
  }
  for (pid_t kid : kids) {
    int status = 0;
    waitpid(kid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<int> keys = Column("Charts.cds", "ChartNo");
  EXPECT_EQ(keys.size(), 2u * perProcess);
  EXPECT_EQ(std::set<int>(keys.begin(), keys.end()).size(), 2u * perProcess);
  EXPECT_EQ(ReadVXIniInteger("sequence", "charts", 0), 2 * perProcess);
}

TEST(Vxdb, InterruptedSaveKeepsTheOldTable) {
  TestRoot root;
  TChartRec chart;
  chart.Append();
  std::string before = root.Read("db/Charts.cds");
  TChartRec second;
  {
    // Stops only a save whose temporary name holds Charts.cds. The settings file is still saved,
    // so the number 2 is used up although its row never reaches the table.
    vx::TScopedAtomicSaveHook hook([](const std::string& Tmp) {
      if (Tmp.find("Charts.cds") != std::string::npos) throw std::runtime_error("stopped");
    });
    EXPECT_THROW(second.Append(), std::exception);
  }
  EXPECT_EQ(root.Read("db/Charts.cds"), before);
  TChartRec third;
  third.Append();
  EXPECT_EQ(third.Key, 3);  // the failed append's number is not reused
}

}  // namespace

}  // namespace vx
