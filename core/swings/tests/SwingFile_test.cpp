// Pivots and swing files: the tie rules, the list operations, and storing files in the tables
// (round trip, replacing by name, refusals and failures that leave the tables as they were).
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "core/services/ScriptedPrompt.h"
#include "core/settings/ThreeWayMerge.h"
#include "core/settings/Vxdb.h"
#include "core/studies/SwingParams.h"
#include "core/swings/SwingFile.h"
#include "core/swings/tests/SwingFixtures.h"
#include "core/tests/TestRoot.h"
#include "platform/fs/AtomicFile.h"
#include "platform/table/DataSet.h"

namespace vx {

namespace {

using swingtest::HLC;
using swingtest::MakeChart;

TBar Bar(double date, float high, float low, float close, int number = 1) {
  TBar b;
  b.Number = number;
  b.Date = date;
  b.High = high;
  b.Low = low;
  b.Close = close;
  b.Open = close;
  return b;
}

TEST(Pivot, TieRules) {
  // Pivot bar: high 110, low 100, close 105.
  const TBar pivotBar = Bar(1, 110, 100, 105);
  struct Case {
    const char* name;
    bool high, onClose;
    TBar bar;
    bool expected;
  } cases[] = {
      {"low below", false, false, Bar(2, 108, 99, 104), true},
      {"low above", false, false, Bar(2, 108, 101, 90), false},
      {"low level, close not above the pivot's", false, false, Bar(2, 108, 100, 105), true},
      {"low level, close above the pivot's", false, false, Bar(2, 108, 100, 106), false},
      // On close: the close decides, a level close goes to the lower (or equal) low.
      {"close below", false, true, Bar(2, 108, 101, 104), true},
      {"close level, low at the pivot's low", false, true, Bar(2, 108, 100, 105), true},
      {"close level, low below", false, true, Bar(2, 108, 99, 105), true},
      {"close level, low higher", false, true, Bar(2, 108, 101, 105), false},
      {"high above", true, false, Bar(2, 111, 101, 90), true},
      {"high below", true, false, Bar(2, 109, 80, 120), false},
      {"high level, close at the pivot's", true, false, Bar(2, 110, 101, 105), true},
      {"high level, close below", true, false, Bar(2, 110, 101, 104), false},
      {"close above", true, true, Bar(2, 100, 90, 106), true},
      {"close level, high at the pivot's high", true, true, Bar(2, 110, 90, 105), true},
      {"close level, high lower", true, true, Bar(2, 109, 90, 105), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p =
        c.high ? TPivot::CreateHigh(pivotBar, c.onClose) : TPivot::CreateLow(pivotBar, c.onClose);
    EXPECT_EQ(c.high ? p->IsHigherHigh(c.bar) : p->IsLowerLow(c.bar), c.expected);
  }
  // Moving keeps kind and price type and takes the new bar's price.
  auto p = TPivot::CreateLow(pivotBar, true);
  p->MoveTo(Bar(5, 120, 80, 90, 5));
  EXPECT_EQ(p->Kind, 'L');
  EXPECT_EQ(p->PriceType, 'C');
  EXPECT_EQ(p->Price, 90);
  EXPECT_EQ(p->GetBarNumber(), 5);
}

TPivotList ListAt(std::initializer_list<std::pair<double, char>> pivots) {
  TPivotList list;
  for (auto [date, kind] : pivots)
    list.Add(kind == 'H' ? TPivot::CreateHigh(Bar(date, 2, 1, 1.5f), false)
                         : TPivot::CreateLow(Bar(date, 2, 1, 1.5f), false));
  return list;
}

TEST(PivotList, NearestTrimAndAlternation) {
  TPivotList list = ListAt({{10, 'L'}, {20, 'H'}, {30, 'L'}, {40, 'H'}});
  EXPECT_EQ(list.NearestIndex(Bar(15, 0, 0, 0)), 1);  // equally far: the earlier
  EXPECT_EQ(list.NearestIndex(Bar(27, 0, 0, 0)), 3);
  EXPECT_EQ(list.NearestIndex(Bar(40 + 9999.5, 0, 0, 0)), 4);
  EXPECT_EQ(list.NearestIndex(Bar(40 + 10000, 0, 0, 0)), 0);  // 10000 days never qualify
  EXPECT_EQ(TPivotList().NearestIndex(Bar(1, 0, 0, 0)), 0);
  EXPECT_EQ(list.IndexOfBar(Bar(30, 0, 0, 0)), 3);
  EXPECT_EQ(list.IndexOfBar(Bar(30.000001, 0, 0, 0)), -1);
  EXPECT_THROW(list.GetPivot(5), std::out_of_range);
  EXPECT_THROW(list.GetPivot(0), std::out_of_range);

  EXPECT_TRUE(list.PivotsAlternate());
  EXPECT_TRUE(ListAt({}).PivotsAlternate());
  EXPECT_TRUE(ListAt({{1, 'H'}}).PivotsAlternate());
  EXPECT_FALSE(ListAt({{1, 'H'}, {2, 'L'}, {3, 'L'}}).PivotsAlternate());

  TPivotList before, after;
  list.TrimToDates(20, 30, &before, &after);  // both bounds kept
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetPivot(1).GetDate(), 20);
  EXPECT_EQ(list.GetPivot(2).GetDate(), 30);
  EXPECT_EQ(before.Count(), 1);
  EXPECT_EQ(after.Count(), 1);
}

// ---- swing files in the tables ----

const std::vector<HLC> kBars = {{100, 95, 98},   {105, 99, 104}, {112, 104, 110}, {108, 100, 101},
                                {102, 96, 97},   {104, 98, 103}, {110, 102, 109}, {115, 108, 114},
                                {113, 103, 104}, {109, 101, 106}};

struct SwingFileTest : ::testing::Test {
  TestRoot root;
  TScriptedPrompt prompt;
  // Intraday bars at 10:35:17 (a time no decimal text of the day holds exactly).
  std::unique_ptr<TChart> chart = MakeChart(kBars, 7, (10 * 3600 + 35 * 60 + 17) / 86400.0);

  std::unique_ptr<TSwings> Built(float pct = 10) {
    TSwingParams p;
    p.SwingPct = pct;
    p.MinBars = 1;
    p.UpdatePct = 5;
    p.UpdateMinBars = 2;
    p.TriggerBars = 3;
    return TSwings::CreateFromTool(chart.get(), 7, 'D', p);
  }
  std::string Table(const char* name) const { return root.Read(std::string("db/") + name); }
  int PivotRows(int32_t swingsNo) const {
    vx::DataSet ds = OpenTable("Pivots.cds");
    int n = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) n += ds.FieldByName("SwingsNo").AsInteger() == swingsNo;
    return n;
  }
};

TEST_F(SwingFileTest, StoredAndLoadedBackBitForBit) {
  auto file = Built();
  file->GetPivot(2).PriceType = 'C';  // an on-close pivot among them
  ASSERT_GE(file->GetPivotCount(), 4);
  const int32_t no = file->SaveAs(7, "Swing1");
  ASSERT_GT(no, 0);
  EXPECT_FALSE(file->Modified());
  EXPECT_EQ(file->GetSwingsNo(), no);

  auto loaded = TSwings::Create(chart.get(), no);
  EXPECT_FALSE(loaded->Modified());
  ASSERT_EQ(loaded->GetPivotCount(), file->GetPivotCount());
  for (int i = 1; i <= file->GetPivotCount(); ++i) {
    SCOPED_TRACE(i);
    const TPivot& a = file->GetPivot(i);
    const TPivot& b = loaded->GetPivot(i);
    EXPECT_EQ(a.Kind, b.Kind);
    EXPECT_EQ(a.PriceType, b.PriceType);
    EXPECT_EQ(a.Price, b.Price);
    EXPECT_EQ(a.Bar.Number, b.Bar.Number);
    EXPECT_EQ(a.Bar.Date, b.Bar.Date);  // exact, as the date look-ups need
    EXPECT_EQ(a.Bar.Open, b.Bar.Open);
    EXPECT_EQ(a.Bar.High, b.Bar.High);
    EXPECT_EQ(a.Bar.Low, b.Bar.Low);
    EXPECT_EQ(a.Bar.Close, b.Bar.Close);
    EXPECT_EQ(b.Bar.Volume, 0);
    EXPECT_EQ(loaded->IndexOfBar(chart->GetBar(a.Bar.Number)), i);
  }
  const TSwingsRec& r = loaded->Row();
  EXPECT_EQ(r.Name, "Swing1");
  EXPECT_EQ(r.ChartNo, 7);
  EXPECT_EQ(r.Type, 'D');
  EXPECT_EQ(r.TriggerBars, 3);
  EXPECT_EQ(r.MinBars, 1);
  EXPECT_EQ(r.SwingPct, 10);
  EXPECT_EQ(r.UpdatePct, 5);
  EXPECT_EQ(r.UpdateMinBars, 2);
  EXPECT_FALSE(r.isATR);
  EXPECT_FLOAT_EQ(loaded->GetSwingPercent(), 0.1f);
}

TEST_F(SwingFileTest, SaveAsReplacesTheChartsFileOfThatNameWhateverItsCase) {
  auto first = Built();
  const int32_t no = first->SaveAs(7, "Swing1");
  auto other = Built(5);
  const int32_t otherNo = other->SaveAs(7, "Other");
  EXPECT_EQ(otherNo, no + 1);
  const int otherRows = PivotRows(otherNo);

  auto rebuilt = Built(3);
  rebuilt->DeletePivot(&rebuilt->Pivots().Last());
  rebuilt->DeletePivot(&rebuilt->Pivots().Last());
  ASSERT_LT(rebuilt->GetPivotCount(), first->GetPivotCount());
  EXPECT_EQ(rebuilt->SaveAs(7, "SWING1"), no);
  EXPECT_EQ(PivotRows(no), rebuilt->GetPivotCount());  // the old rows are gone
  EXPECT_EQ(PivotRows(otherNo), otherRows);
  EXPECT_EQ(TSwingsRec::CreateByKey(no).Name, "SWING1");
  EXPECT_EQ(CountSwingFiles(7), 2);
  // Another chart's file of the same name is a file of its own.
  EXPECT_EQ(Built()->SaveAs(8, "Swing1"), otherNo + 1);
}

TEST_F(SwingFileTest, PivotsThatDoNotAlternateAreNotStored) {
  auto file = Built();
  ASSERT_GT(file->SaveAs(7, "Swing1"), 0);
  const std::string swings = Table("Swings.cds"), pivots = Table("Pivots.cds");
  // A second high right after the first.
  const TPivot& h = file->GetPivot(2);
  ASSERT_TRUE(h.IsHigh());
  ASSERT_TRUE(file->InsertPivot(TPivot::CreateHigh(chart->GetBar(h.GetBarNumber() + 1), false)));
  EXPECT_FALSE(file->Save());
  EXPECT_EQ(file->SaveAs(7, "Swing2"), -1);
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[0].Text, "Pivots do not alternate. Swings not saved");
  EXPECT_EQ(prompt.Messages[1].Text, "Pivots do not alternate. Swings not saved");
  EXPECT_EQ(Table("Swings.cds"), swings);
  EXPECT_EQ(Table("Pivots.cds"), pivots);
  EXPECT_TRUE(file->Modified());

  // One pivot, or none, alternates and is stored.
  while (file->GetPivotCount() > 1) file->DeletePivot(&file->GetPivot(1));
  EXPECT_TRUE(file->Save());
  EXPECT_EQ(PivotRows(file->GetSwingsNo()), 1);
}

TEST_F(SwingFileTest, AnInterruptedSaveKeepsTheStoredFile) {
  auto file = Built();
  const int32_t no = file->SaveAs(7, "Swing1");
  const int rows = PivotRows(no);
  file->DeletePivot(&file->Pivots().Last());
  file->SetUpdatePercent(7);
  const std::string swings = Table("Swings.cds"), pivots = Table("Pivots.cds");
  vx::SetAtomicSaveHook([](const std::string& tmp) {
    if (tmp.find("Pivots") != std::string::npos) throw std::runtime_error("power cut");
  });
  EXPECT_THROW(file->Save(), std::runtime_error);
  EXPECT_THROW(file->SaveAs(7, "Swing2"), std::runtime_error);
  vx::SetAtomicSaveHook({});
  EXPECT_EQ(Table("Swings.cds"), swings);
  EXPECT_EQ(Table("Pivots.cds"), pivots);
  EXPECT_EQ(PivotRows(no), rows);
  EXPECT_TRUE(file->Modified());
  EXPECT_EQ(file->GetSwingsNo(), no);  // the failed SaveAs left the file as it was
  EXPECT_EQ(file->GetName(), "Swing1");
  // Once the tables can be written the save goes through.
  EXPECT_TRUE(file->Save());
  EXPECT_EQ(PivotRows(no), rows - 1);
  EXPECT_EQ(TSwingsRec::CreateByKey(no).UpdatePct, 7);
}

// Another program (the table editor, another user's copy) changes the stored file between this
// program's load and its save: what this program changed goes in, what the other stored stays,
// and where both changed the same thing nothing is stored and the user is told.
TEST_F(SwingFileTest, ASaveIsMadeAgainstWhatIsStored) {
  const auto rename = [] {
    vx::DataSet ds = OpenTable("Swings.cds");
    ASSERT_TRUE(ds.Locate("SwingsNo", 1));
    ds.FieldByName("Name").SetAsString("Renamed");
    ds.Post();
    SaveTable(ds, "Swings.cds");
  };
  const auto updatePct = [](double pct) {
    return [pct] {
      vx::DataSet ds = OpenTable("Swings.cds");
      ASSERT_TRUE(ds.Locate("SwingsNo", 1));
      ds.FieldByName("UpdatePct").SetAsFloat(pct);
      ds.Post();
      SaveTable(ds, "Swings.cds");
    };
  };
  const auto dropFirstPivotRow = [] {
    vx::DataSet ds = OpenTable("Pivots.cds");
    ASSERT_TRUE(ds.Locate("SwingsNo", 1));
    ds.Delete();
    SaveTable(ds, "Pivots.cds");
  };
  const auto deleteFile = [] { DeleteTableRowsByKey("Swings", "SwingsNo", 1); };
  const auto dropLastPivot = [](TSwings& f) { f.DeletePivot(&f.Pivots().Last()); };
  const auto setUpdatePct = [](TSwings& f) { f.SetUpdatePercent(7); };
  const char* const changed =
      "The swing file \"Swing1\" was changed by another program. Reload it and edit again.";
  const char* const deleted =
      "The swing file \"Swing1\" was deleted by another program. Save it under a name to store "
      "it again.";
  struct Case {
    const char* name;
    std::function<void()> other;
    std::function<void(TSwings&)> mine;
    const char* refusal;  // null: saved
    const char* storedName;
    float storedUpdatePct;
    int pivotsLess;  // stored pivot rows fewer than saved at first
    bool saveAs = false;  // saved as its own name
  } cases[] = {
      {"renamed, a pivot deleted here", rename, dropLastPivot, nullptr, "Renamed", 5, 1},
      {"the update rule changed there, a pivot deleted here, saved as its own name",
       updatePct(9), dropLastPivot, nullptr, "Swing1", 9, 1, true},
      {"renamed, the update rule changed here", rename, setUpdatePct, nullptr, "Renamed", 7, 0},
      {"a pivot deleted there, the update rule changed here", dropFirstPivotRow, setUpdatePct,
       nullptr, "Swing1", 7, 1},
      {"the same update rule set by both", updatePct(7), setUpdatePct, nullptr, "Swing1", 7, 0},
      {"pivots changed by both", dropFirstPivotRow, dropLastPivot, changed, "Swing1", 5, 1},
      {"the update rule changed by both", updatePct(9), setUpdatePct, changed, "Swing1", 9, 0},
      {"deleted there", deleteFile, dropLastPivot, deleted, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestRoot fresh;
    prompt.Messages.clear();
    ASSERT_EQ(Built()->SaveAs(7, "Swing1"), 1);
    const int rows = PivotRows(1);
    auto file = TSwings::Create(chart.get(), 1);
    c.other();
    const auto stored = [](const char* table) { return ReadWholeFile(GetTablePath(table)); };
    const std::string swings = stored("Swings.cds"), pivots = stored("Pivots.cds");
    c.mine(*file);
    if (c.refusal) {
      try {
        file->Save();
        ADD_FAILURE() << "saved";
      } catch (const EChangedElsewhere& e) {
        EXPECT_EQ(std::string(e.what()), c.refusal);
      }
      EXPECT_TRUE(file->Modified());
      EXPECT_EQ(stored("Swings.cds"), swings);
      EXPECT_EQ(stored("Pivots.cds"), pivots);
      if (!c.storedName) continue;
    } else {
      EXPECT_TRUE(c.saveAs ? file->SaveAs(7, "Swing1") == 1 : file->Save());
      EXPECT_FALSE(file->Modified());
      EXPECT_EQ(file->GetName(), c.storedName);  // the row in memory is the stored one
    }
    const TSwingsRec row = TSwingsRec::CreateByKey(1);
    EXPECT_EQ(row.Name, c.storedName);
    EXPECT_EQ(row.UpdatePct, c.storedUpdatePct);
    EXPECT_EQ(PivotRows(1), rows - c.pivotsLess);
  }
}

// Another program's pivots kept by a save that did not change the pivots stay unread here: a
// later pivot edit of this file is stale, never written over them.
TEST_F(SwingFileTest, PivotsKeptFromAnotherProgramAreNotWrittenOverLater) {
  ASSERT_EQ(Built()->SaveAs(7, "Swing1"), 1);
  auto file = TSwings::Create(chart.get(), 1);
  {
    vx::DataSet ds = OpenTable("Pivots.cds");
    ASSERT_TRUE(ds.Locate("SwingsNo", 1));
    ds.Delete();
    SaveTable(ds, "Pivots.cds");
  }
  const int theirs = PivotRows(1);
  file->SetUpdatePercent(7);
  EXPECT_TRUE(file->Save());
  EXPECT_EQ(PivotRows(1), theirs);
  file->DeletePivot(&file->Pivots().Last());
  EXPECT_THROW(file->Save(), EChangedElsewhere);
  EXPECT_EQ(PivotRows(1), theirs);
  // Saved twice with nothing else changing in between, the second save writes this file's
  // change whole.
  auto again = TSwings::Create(chart.get(), 1);
  again->DeletePivot(&again->Pivots().Last());
  EXPECT_TRUE(again->Save());
  again->SetUpdatePercent(3);
  EXPECT_TRUE(again->Save());
  EXPECT_EQ(PivotRows(1), theirs - 1);
  EXPECT_EQ(TSwingsRec::CreateByKey(1).UpdatePct, 3);
}

TEST_F(SwingFileTest, SaveOfAFileNeverStoredWritesNothing) {
  auto file = Built();
  const std::string swings = Table("Swings.cds"), pivots = Table("Pivots.cds");
  EXPECT_FALSE(file->Save());
  EXPECT_EQ(Table("Swings.cds"), swings);
  EXPECT_EQ(Table("Pivots.cds"), pivots);
  EXPECT_TRUE(file->Modified());
}

TEST_F(SwingFileTest, PivotsTrimmedOffALoadAreWrittenBack) {
  const int32_t no = Built()->SaveAs(7, "Swing1");
  auto file = TSwings::Create(chart.get(), no);
  const int all = file->GetPivotCount();
  ASSERT_GE(all, 5);
  const double from = file->GetPivot(2).GetDate(), to = file->GetPivot(all - 1).GetDate();
  file->TrimPivots(from, to);
  EXPECT_EQ(file->GetPivotCount(), all - 2);
  EXPECT_FALSE(file->Modified());
  file->SetUpdatePercent(9);
  EXPECT_TRUE(file->Save());
  EXPECT_EQ(TSwings::Create(chart.get(), no)->GetPivotCount(), all);

  // Alternation counts over every pivot stored: without the first pivot in memory, the one kept
  // aside before it meets a pivot of its own kind.
  file->DeletePivot(&file->GetPivot(1));
  EXPECT_FALSE(file->Save());
  EXPECT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(TSwings::Create(chart.get(), no)->GetPivotCount(), all);
}

TEST_F(SwingFileTest, InsertPivotPutsThePivotInDateOrder) {
  auto file = Built();
  file->ClearModified();
  const int n = file->GetPivotCount();
  // On the date of an existing pivot: nothing, not modified.
  EXPECT_FALSE(file->InsertPivot(
      TPivot::CreateHigh(chart->GetBar(file->GetPivot(2).GetBarNumber()), false)));
  EXPECT_FALSE(file->Modified());
  EXPECT_EQ(file->GetPivotCount(), n);
  // Between pivots: after the nearest when later, before it when earlier.
  const int b = file->GetPivot(2).GetBarNumber();
  ASSERT_TRUE(file->InsertPivot(TPivot::CreateLow(chart->GetBar(b + 1), false)));
  EXPECT_EQ(file->GetPivot(3).GetBarNumber(), b + 1);
  EXPECT_TRUE(file->Modified());

  // An empty file takes a pivot; one far from every pivot goes in date order.
  while (file->GetPivotCount() > 0) file->DeletePivot(&file->GetPivot(1));
  ASSERT_TRUE(file->InsertPivot(TPivot::CreateHigh(Bar(20000, 2, 1, 1), false)));
  ASSERT_TRUE(file->InsertPivot(TPivot::CreateLow(Bar(40000, 2, 1, 1), false)));
  ASSERT_TRUE(file->InsertPivot(TPivot::CreateLow(Bar(5000, 2, 1, 1), false)));
  ASSERT_EQ(file->GetPivotCount(), 3);
  EXPECT_EQ(file->GetPivot(1).GetDate(), 5000);
  EXPECT_EQ(file->GetPivot(2).GetDate(), 20000);
  EXPECT_EQ(file->GetPivot(3).GetDate(), 40000);
}

TEST_F(SwingFileTest, DamagedFilesFailToLoadWhole) {
  // No row.
  try {
    TSwings::Create(chart.get(), 99);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unable to find record");
  }
  // A pivot of unknown kind.
  const int32_t no = Built()->SaveAs(7, "Swing1");
  {
    vx::DataSet ds = OpenTable("Pivots.cds");
    ASSERT_TRUE(ds.Locate("SwingsNo", no));
    ds.Next();
    ds.FieldByName("Type").SetAsString("X");
    ds.Post();
    SaveTable(ds, "Pivots.cds");
  }
  EXPECT_THROW(TSwings::Create(chart.get(), no), std::runtime_error);
  // An unreadable pivot table.
  root.Write("db/Pivots.cds", "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
  EXPECT_THROW(TSwings::Create(chart.get(), no), std::exception);
}

TEST_F(SwingFileTest, RowsAreReadInDateOrder) {
  TSwingsRec rec;
  rec.Name = "byhand";
  rec.ChartNo = 7;
  rec.Append();
  vx::DataSet ds = OpenTable("Pivots.cds");
  for (int bar : {5, 1, 3}) {
    TPivotsRec r;
    r.SwingsNo = rec.Key;
    r.BarNo = bar;
    r.Date = chart->GetBar(bar).Date;
    r.Type = bar == 3 ? 'H' : 'L';
    r.PriceType = r.Type;
    ds.Append();
    r.WriteRow(ds);
    ds.Post();
  }
  SaveTable(ds, "Pivots.cds");
  auto file = TSwings::Create(chart.get(), rec.Key);
  ASSERT_EQ(file->GetPivotCount(), 3);
  EXPECT_EQ(file->GetPivot(1).GetBarNumber(), 1);
  EXPECT_EQ(file->GetPivot(2).GetBarNumber(), 3);
  EXPECT_EQ(file->GetPivot(3).GetBarNumber(), 5);
}

}  // namespace

}  // namespace vx
