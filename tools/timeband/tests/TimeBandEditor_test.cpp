// The time-band window's table, its file and what it hands the pane, without widgets.
#include <gtest/gtest.h>

#include <functional>

#include "platform/grid/GridCsv.h"
#include "tools/timeband/TimeBandEditor.h"
#include "tools/timeband/tests/TimeBandFixture.h"

namespace vx {

namespace {

using bandtest::BandTest;

TTimeBandEditor& Prepared(TTimeBandEditor& e, BandTest& t, int bar) {
  e.Path = t.BandFile();
  e.SetChartBox(&t.pane);
  e.SetSwings(t.swings.get());
  e.SetChartWindow(&t.window);
  e.SetBar(bar);
  return e;
}

std::vector<std::string> Row(std::vector<std::string> cells) {
  cells.resize(kTimeBandColumns);
  return cells;
}

}  // namespace

TEST(TimeBandTable, CountsAreTrimmedWholeNumbersElseZero) {
  const struct {
    const char* Cell;
    int Count;
  } cases[] = {{"8", 8},   {" 13 ", 13}, {"-3", -3}, {"+2", 2},         {"x", 0},
               {"1.5", 0}, {"", 0},      {"8x", 0},  {"99999999999", 0}, {"0", 0}};
  for (const auto& c : cases) EXPECT_EQ(BandCount(c.Cell), c.Count) << '"' << c.Cell << '"';
}

TEST(TimeBandTable, EmptyRowsGoAndSortingFollowsTheColumnKind) {
  TTimeBandTable t;
  t.Rows = {Row({"ES", "", "21"}), Row({" ", "0", " 0 "}), Row({"Acme", "", "3"}),
            Row({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "0"}),
            Row({"NQ", "", "100"})};
  t.RemoveEmptyRows();
  ASSERT_EQ(t.RowCount(), 3);
  t.Sort(0, true);
  EXPECT_EQ(t.Cell(0, 0), "Acme");
  EXPECT_EQ(t.Cell(2, 0), "NQ");
  // Counts sort as numbers: 3 < 21 < 100, where text would put "100" first.
  t.Sort(2, false);
  EXPECT_EQ(t.Cell(0, 0), "NQ");
  EXPECT_EQ(t.Cell(1, 0), "ES");
  t.InsertRow(1);
  EXPECT_EQ(t.Rows[1], Row({"", "", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                            "0", "0", "0", "0"}));
  EXPECT_TRUE(TTimeBandTable::IsEmptyRow(t.Rows[1]));
}

TEST_F(BandTest, TheFileKeepsQuotedNamesDropsZeroRowsAndReadsBadCountsAsZero) {
  root.Write("sets/timeband.txt",
             "\"Acme, Inc.\",1/3/2017,3,5,8,13,2,3,5,8,1,2,3,4,x,6,7,8\r\n"
             "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\r\n"
             "NQ,,21,34,55,89,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
  TTimeBandEditor e;
  Prepared(e, *this, 6);  // nearest pivot L5: the high set-ups
  e.Show();
  EXPECT_TRUE(prompt.Messages.empty());
  ASSERT_EQ(e.Table.RowCount(), 2);
  EXPECT_EQ(e.Table.Cell(0, 0), "Acme, Inc.");
  EXPECT_FALSE(e.Modified);

  e.ClickSetup(TBandSetup::BearHigh);
  e.SelectCell(0, 3);
  TTimeBand band = pane.Bands.back();
  EXPECT_EQ(band.Name, "Acme, Inc.");
  EXPECT_EQ((std::array{band.TopLeft, band.TopRight, band.BottomLeft, band.BottomRight}),
            (std::array{1, 2, 3, 4}));
  e.Down = TBandSetup::BearLow;  // what a low pivot would allow
  e.Apply();
  band = pane.Bands.back();
  EXPECT_EQ((std::array{band.TopLeft, band.TopRight, band.BottomLeft, band.BottomRight}),
            (std::array{0, 6, 7, 8}))
      << "\"x\" is handed over as 0";

  e.EditCell(1, 2, "22");
  EXPECT_TRUE(e.Modified);
  ASSERT_TRUE(e.Save());
  EXPECT_FALSE(e.Modified);
  EXPECT_EQ(root.Read("sets/timeband.txt"),
            "\"Acme, Inc.\",1/3/2017,3,5,8,13,2,3,5,8,1,2,3,4,x,6,7,8\r\n"
            "NQ,\"\",22,34,55,89,0,0,0,0,0,0,0,0,0,0,0,0\r\n");
  TTimeBandEditor again;
  Prepared(again, *this, 6).Show();
  EXPECT_EQ(again.Table.Rows, e.Table.Rows);
}

TEST_F(BandTest, TheSetUpsFollowTheKindOfTheNearestPivot) {
  struct Case {
    const char* Name;
    int Bar;
    TBandSetup DownBefore, DownAfter;
    bool High;
    int PivotBar;
  };
  const Case cases[] = {
      // At the high of bar 8 only the low set-ups may be chosen; the pivot before it is L5.
      {"bull high at a high becomes bull low", 8, TBandSetup::BullHigh, TBandSetup::BullLow, true,
       5},
      {"bear high at a high becomes bear low", 9, TBandSetup::BearHigh, TBandSetup::BearLow, true, 8},
      {"bear low near a low becomes bear high", 6, TBandSetup::BearLow, TBandSetup::BearHigh, false,
       5},
      {"an allowed button stays down", 4, TBandSetup::BullLow, TBandSetup::BullLow, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TTimeBandEditor e;
    e.Down = c.DownBefore;
    Prepared(e, *this, c.Bar);
    EXPECT_EQ(e.Down, c.DownAfter);
    EXPECT_EQ(e.High(), c.High);
    EXPECT_EQ(e.PivotBarNumber(), c.PivotBar);
    EXPECT_EQ(e.Enabled, (std::array{!c.High, c.High, !c.High, c.High}));
    const TTimeBand band = pane.Bands.back();
    EXPECT_EQ(band.IsHigh, c.High);
    EXPECT_EQ(band.Time, Date(c.Bar));
    EXPECT_EQ(band.PrevTime, Date(c.PivotBar));
    // A disabled button cannot be pressed.
    e.ClickSetup(c.High ? TBandSetup::BullHigh : TBandSetup::BullLow);
    EXPECT_EQ(e.Down, c.DownAfter);
  }
}

TEST_F(BandTest, AMarkerMoveChangesTheBandAtOnceAndCancelEndsIt) {
  TTimeBandEditor e;
  Prepared(e, *this, 6);
  int changes = 0;
  e.OnChanged = [&] { ++changes; };
  e.Show();
  ASSERT_TRUE(window.Listening());
  window.MoveMarker(8);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(pane.Bands.back().Time, Date(8));
  EXPECT_TRUE(pane.Bands.back().IsHigh);
  EXPECT_EQ(e.Down, TBandSetup::BullLow);
  // A marker that lets go of its bar (no primary swings left under it) leaves the band where it
  // stood, not on the chart's first bar.
  window.MoveMarker(0);
  EXPECT_EQ(pane.Bands.back().Time, Date(8));
  EXPECT_EQ(e.ReferenceBarNumber(), 8);

  // Cancel with an edit asks first; No keeps the window and the band.
  e.NewRow();
  e.EditCell(0, 0, "ES");
  prompt.Answers = {mrNo};
  EXPECT_FALSE(e.Cancel());
  EXPECT_EQ(prompt.Messages.back().Text, "Do you want to close without saving?");
  EXPECT_TRUE(pane.On);
  EXPECT_TRUE(window.Listening());
  prompt.Answers = {mrYes};
  EXPECT_TRUE(e.Cancel());
  EXPECT_FALSE(pane.On);
  EXPECT_FALSE(window.Listening()) << "the marker's slot is free again";

  // Handed another chart window while shown, the window follows that one's marker.
  e.Show();
  bandtest::SpyWindow other;
  other.Swings = swings.get();
  e.SetChartWindow(&other);
  EXPECT_FALSE(window.Listening());
  EXPECT_TRUE(other.Listening());
  e.SetChartWindow(&window);

  // "&Close" keeps the band on.
  EXPECT_TRUE(e.Close());
  EXPECT_TRUE(pane.On);
  EXPECT_FALSE(window.Listening());
}

// A new root has no file yet: the window opens on an empty table without a word.
TEST_F(BandTest, AMissingFileIsAnEmptyTableAndIsSavedWithoutAQuestion) {
  TTimeBandEditor e;
  Prepared(e, *this, 6);
  e.Show();
  e.Show();
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(e.Table.RowCount(), 0);
  e.NewRow();
  EXPECT_FALSE(e.EditCell(0, 0, "ES"));
  EXPECT_FALSE(e.EditCell(0, 2, "5"));
  ASSERT_TRUE(e.Save());
  EXPECT_TRUE(prompt.Messages.empty()) << "no question before writing a new file";
  EXPECT_EQ(ParseGridCsv(root.Read("sets/timeband.txt")).at(0).at(2), "5");

  // Deleting a row asks.
  prompt.Answers = {mrNo};
  EXPECT_FALSE(e.DeleteRow());
  EXPECT_NE(prompt.Messages.back().Text.find("delete this row?"), std::string::npos);
  EXPECT_EQ(e.Table.RowCount(), 1);
  prompt.Answers = {mrYes};
  EXPECT_TRUE(e.DeleteRow());
  EXPECT_EQ(e.Table.RowCount(), 0);
}

// A count cell takes whole numbers only; the market and the date take any text.
TEST_F(BandTest, CountCellsRefuseWhatIsNoCount) {
  TTimeBandEditor e;
  Prepared(e, *this, 6);
  e.Show();
  e.NewRow();
  struct Case {
    int column;
    const char* text;
    const char* refusal;  // nullptr: taken
  } cases[] = {
      {0, "abc", nullptr},
      {1, "3/1/2024", nullptr},
      {2, " 13 ", nullptr},
      {2, "abc", "Bull High, L to H, row 1: \"abc\" is not a whole number; enter a whole number "
                 "from 0 to 99999."},
      {9, "-2", "Bull Low, L to L, row 1: -2 is out of range; enter a whole number from 0 to 99999."},
      {17, "2.5", "Bear Low, L to L, row 1: \"2.5\" is not a whole number; enter a whole number "
                  "from 0 to 99999."},
  };
  for (const Case& c : cases) {
    const std::string before = e.Table.Cell(0, c.column);
    const auto refusal = e.EditCell(0, c.column, c.text);
    if (c.refusal) {
      EXPECT_EQ(refusal.value_or(""), c.refusal);
      EXPECT_EQ(e.Table.Cell(0, c.column), before) << c.text;
    } else {
      EXPECT_FALSE(refusal) << c.text;
      EXPECT_EQ(e.Table.Cell(0, c.column), c.text);
    }
  }
}

TEST_F(BandTest, AFileThatCouldNotBeReadIsReplacedOnlyWhenTheUserAgrees) {
  const std::string damaged("ES,\0\0binary", 11);
  root.Write("sets/timeband.txt", damaged);
  TTimeBandEditor e;
  Prepared(e, *this, 6);
  e.Show();
  EXPECT_EQ(prompt.Messages.at(0).Text, "Unable to load " + BandFile());
  e.NewRow();
  e.EditCell(0, 0, "ES");
  e.EditCell(0, 2, "5");
  prompt.Answers = {mrNo};
  EXPECT_FALSE(e.Save());
  EXPECT_EQ(prompt.Messages.back().Text,
            "\"" + BandFile() + "\" alread exists." + MessageLineBreak + "Do you want to replace it?");
  EXPECT_EQ(root.Read("sets/timeband.txt"), damaged);
  EXPECT_TRUE(e.Modified);
  prompt.Answers = {mrYes};
  EXPECT_TRUE(e.Save());
  EXPECT_EQ(ParseGridCsv(root.Read("sets/timeband.txt")).size(), 1u);
  // Written once, the file is the table's own: the next save asks nothing.
  e.EditCell(0, 3, "8");
  const size_t asked = prompt.Messages.size();
  EXPECT_TRUE(e.Save());
  EXPECT_EQ(prompt.Messages.size(), asked);
}

// Another program (another user's window) saves the table between this window's show and its
// save: the rows changed here go in, the rows the other added, changed or deleted stay as it left
// them, and a row both changed is told with nothing written.
TEST_F(BandTest, ASaveIsMadeAgainstTheTableAsStored) {
  const auto otherSaves = [&](const std::function<void(TTimeBandTable&)>& change) {
    TTimeBandTable t;
    t.LoadFromFile(BandFile());
    change(t);
    t.SaveToFile(BandFile());
  };
  const auto markets = [](const TTimeBandTable& t) {
    std::string s;
    for (const auto& r : t.Rows) s += (s.empty() ? "" : " ") + r[0] + "=" + r[2];
    return s;
  };
  struct Case {
    const char* name;
    std::function<void(TTimeBandTable&)> other;
    std::function<void(TTimeBandEditor&)> mine;
    const char* stored;  // null: refused
  } cases[] = {
      {"a row added there, a count changed here",
       [](TTimeBandTable& t) {
         t.Rows.push_back(Row({"CL", "", "4"}));
       },
       [](TTimeBandEditor& e) { e.EditCell(1, 2, "9"); }, "ES=1 NQ=9 YM=3 CL=4"},
      {"a row deleted there, one added here", [](TTimeBandTable& t) { t.Rows.pop_back(); },
       [](TTimeBandEditor& e) {
         e.SelectCell(1, 0);
         e.NewRow();
         e.EditCell(1, 0, "GC");
         e.EditCell(1, 2, "7");
       },
       "ES=1 GC=7 NQ=2"},
      {"a row changed there, another deleted here", [](TTimeBandTable& t) { t.Rows[0][2] = "5"; },
       [](TTimeBandEditor& e) {
         e.SelectCell(2, 0);
         e.DeleteRow();
       },
       "ES=5 NQ=2"},
      {"a row added there, the rows sorted here",
       [](TTimeBandTable& t) {
         t.Rows.push_back(Row({"CL", "", "4"}));
       },
       [](TTimeBandEditor& e) { e.SortByColumn(2, false); }, "ES=1 NQ=2 YM=3 CL=4"},
      {"the same row changed both ways", [](TTimeBandTable& t) { t.Rows[1][2] = "5"; },
       [](TTimeBandEditor& e) { e.EditCell(1, 2, "9"); }, nullptr},
      {"a row changed there and deleted here", [](TTimeBandTable& t) { t.Rows[1][2] = "5"; },
       [](TTimeBandEditor& e) {
         e.SelectCell(1, 0);
         e.DeleteRow();
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTimeBandTable start;
    start.Rows = {Row({"ES", "", "1"}), Row({"NQ", "", "2"}), Row({"YM", "", "3"})};
    start.SaveToFile(BandFile());
    TTimeBandEditor e;
    Prepared(e, *this, 6);
    e.Show();
    otherSaves(c.other);
    const std::string stored = root.Read("sets/timeband.txt");
    prompt.Messages.clear();
    prompt.Answers = {mrYes};  // a delete's question
    c.mine(e);
    EXPECT_EQ(e.Save(), c.stored != nullptr);
    TTimeBandTable now;
    now.LoadFromFile(BandFile());
    if (!c.stored) {
      ASSERT_FALSE(prompt.Messages.empty());
      EXPECT_EQ(prompt.Messages.back().Text,
                "The time band table " + BandFile() +
                    " was changed by another program. Reload it and edit again.");
      EXPECT_EQ(root.Read("sets/timeband.txt"), stored);
      EXPECT_TRUE(e.Modified);
      continue;
    }
    EXPECT_EQ(markets(now), c.stored);
    EXPECT_EQ(markets(e.Table), c.stored);  // the window shows what is stored
    EXPECT_FALSE(e.Modified);
  }
}

}  // namespace vx
