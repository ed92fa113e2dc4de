// The quote list's grid as plain data: columns and their codes, rows and their records, the
// commands' captions, colours, sorting and what is saved.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <functional>

#include "charts/live/QuoteListModel.h"
#include "platform/quotes/QuoteService.h"
#include "core/tests/SavedGlobals.h"
#include "core/services/ScriptedPrompt.h"
#include "platform/quotes/ScriptedQuoteService.h"
#include "core/tests/TestRoot.h"
#include "core/settings/Vxini.h"

namespace vx {

using namespace vx;
using namespace vx::quotes;

namespace {

struct Host : IQuoteListHost {
  std::vector<std::string> Calls;
  void ReloadSymbolHistory() override { Calls.push_back("reload"); }
  void SetToolbarSymbol(const std::string& s) override { Calls.push_back("symbol " + s); }
  void ClearActiveChartBox() override { Calls.push_back("clear"); }
  void UpdateMainCommands() override { Calls.push_back("commands"); }
};

class QuoteList : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* s : {"IBM", "MSFT", "AAPL", "GC"})
      service.AddSymbol(s, "NYSE:X", {"Open", "High", "Low", "Close", "Volume"}, 12);
    client = service.CreateClient();
    ASSERT_TRUE(client->Connect());
    client->DispatchEvents();
    model.Records = &records;
    model.Host = &host;
    model.ShowDefaults();
  }
  std::vector<int> Codes(int n) const {
    return std::vector<int>(model.Codes().begin(), model.Codes().begin() + n);
  }
  std::vector<std::string> Headers(int n) const {
    std::vector<std::string> h;
    for (int c = 0; c < n; ++c) h.push_back(model.Cell(0, c));
    return h;
  }
  std::vector<std::string> Symbols() const {
    std::vector<std::string> s;
    for (int r = 1; r < model.RowCount(); ++r)
      if (!model.Cell(r, 0).empty()) s.push_back(model.Cell(r, 0));
    return s;
  }

  TSavedGlobals saved;
  TestRoot root;
  TScriptedPrompt prompt;
  TScriptedQuoteService service;
  std::unique_ptr<IQuoteClient> client;
  TQuoteRecordList records{nullptr};
  Host host;
  TQuoteListModel model;
};

}  // namespace

TEST_F(QuoteList, DefaultColumnsAndTheSymbolsOfTheFile) {
  EXPECT_EQ(Headers(7),
            (std::vector<std::string>{"Symbol", "Net", "Last", "Open", "High", "Low", ""}));
  EXPECT_EQ(Codes(7), (std::vector<int>{33, 35, 3, 0, 1, 2, -1}));
  EXPECT_EQ(model.Code(49), -1);
  EXPECT_EQ(model.RowCount(), kQuoteListRows);

  root.Write("alerts/quotes.vx",
             "<VX4 version=\"4.01\"><quotes><quote symbol=\"MSFT\"/><quote symbol=\"IBM\"/>"
             "</quotes></VX4>");
  records.Service = client.get();
  model.Setup();
  EXPECT_EQ(Symbols(), (std::vector<std::string>{"MSFT", "IBM"}));
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"clear", "commands"}));
  service.SetQuote("MSFT", {{3, "412.5"}, {35, "-1.25"}});
  client->DispatchEvents();
  EXPECT_EQ(model.Cell(1, 2), "412.50");
  EXPECT_EQ(model.Cell(1, 1), "-1.25");
  EXPECT_EQ(model.CellColor(1, 1), kQuoteRed);
  EXPECT_EQ(model.CellColor(1, 0), kSymbolCellColor);
  EXPECT_EQ(model.CellColor(1, 2), kQuoteWhite);
  EXPECT_EQ(model.CellColor(0, 0), kQuoteWhite) << "the header row";
  EXPECT_EQ(model.CellColor(3, 1), kQuoteWhite) << "a row without a record";
  EXPECT_EQ(model.CellColor(1, 9), kQuoteWhite) << "a column without a field";
}

TEST_F(QuoteList, TypedSymbolGoesIntoTheLastRowAndAddsOne) {
  records.Service = client.get();
  EXPECT_EQ(TQuoteListModel::SymbolCellKey('i'), 'I');
  EXPECT_EQ(TQuoteListModel::SymbolCellKey('1'), '1');
  EXPECT_TRUE(model.CellEditable(5, 0));
  EXPECT_FALSE(model.CellEditable(0, 0));
  EXPECT_FALSE(model.CellEditable(5, 2));

  const int last = model.RowCount() - 1;
  model.SetSymbolAtRow(last, "IBM");
  EXPECT_EQ(model.RowCount(), kQuoteListRows + 1);
  ASSERT_TRUE(model.RowRecord(last));
  EXPECT_TRUE(model.RowRecord(last)->Subscribed);
  EXPECT_EQ(model.Cell(last, 0), "IBM");
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"reload", "symbol IBM"}));
  std::vector<std::string> recent;
  bool sorted;
  ReadIniList("Symbols", recent, sorted);
  ASSERT_FALSE(recent.empty());
  EXPECT_EQ(recent[0], "IBM");

  // Values follow the quote.
  service.SetQuote("IBM", {{3, "181.25"}});
  client->DispatchEvents();
  EXPECT_EQ(model.Cell(last, 2), "181.25");

  // Another symbol on the same row keeps its record; an empty text does nothing.
  TQuoteRecord* record = model.RowRecord(last);
  model.SetSymbolAtRow(last, "MSFT");
  EXPECT_EQ(model.RowRecord(last), record);
  EXPECT_EQ(record->Symbol, "MSFT");
  EXPECT_EQ(records.Count(), 1);
  model.SetSymbolAtRow(1, "");
  EXPECT_EQ(records.Count(), 1);
}

// A symbol added to the quote list, typed into a row or given to "Add", goes to the front of
// the recent symbols, which keep the keys they did not read (moved up as the list grows).
TEST_F(QuoteList, ASymbolAddedKeepsTheKeysTheRecentSymbolsDidNotRead) {
  records.Service = client.get();
  const struct {
    const char* What;
    std::function<void()> Add;
  } cases[] = {
      {"Add", [&] { model.AddSymbol("ibm"); }},
      {"typed into a row", [&] { model.SetSymbolAtRow(model.RowCount() - 1, "IBM"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    root.Write("VX.INI", "[Symbols]\n0=ES\n1=NQ\nlast item=1\n2=ZQ3\n3=ZQ4\n");
    c.Add();
    EXPECT_EQ(root.Read("VX.INI"), "[Symbols]\n0=IBM\n1=ES\nlast item=2\n2=NQ\n3=ZQ3\n4=ZQ4\n");
  }
}

TEST_F(QuoteList, RowsAddDeleteInsertAndMove) {
  records.Service = client.get();
  model.SetSymbolAtRow(1, "IBM");
  model.SetSymbolAtRow(2, "MSFT");
  model.CurrentRow = 0;  // a new symbol goes below the current row: here the first row
  model.AddSymbol("  aapl ");
  EXPECT_EQ(model.CurrentRow, 1);
  EXPECT_EQ(Symbols(), (std::vector<std::string>{"AAPL", "IBM", "MSFT"}));
  EXPECT_EQ(model.RowCount(), kQuoteListRows + 1);
  model.AddSymbol("   ");
  EXPECT_EQ(Symbols().size(), 3u);

  const int rows = model.RowCount();
  model.CurrentRow = 2;
  model.DeleteSymbol();
  EXPECT_EQ(model.RowCount(), rows) << "a deleted symbol's row is appended again, empty";
  EXPECT_EQ(Symbols(), (std::vector<std::string>{"AAPL", "MSFT"}));
  EXPECT_EQ(records.Count(), 2);
  model.CurrentRow = 10;  // an empty row: nothing to delete
  model.DeleteSymbol();
  EXPECT_EQ(records.Count(), 2);

  model.CurrentRow = 2;
  model.CurrentColumn = 3;
  model.InsertRowAbove();
  EXPECT_EQ(model.CurrentColumn, 0);
  EXPECT_EQ(model.Cell(2, 0), "");
  EXPECT_EQ(model.Cell(3, 0), "MSFT");

  // A drag from row 1 to row 2 moves the row with its record.
  model.CurrentRow = 1;
  model.LeftButtonDown();
  model.CurrentRow = 2;
  model.LeftButtonUp();
  EXPECT_EQ(model.Cell(1, 0), "");
  EXPECT_EQ(model.Cell(2, 0), "AAPL");
  EXPECT_EQ(model.RowRecord(2)->Symbol, "AAPL");
  EXPECT_EQ(model.MouseDownRow, -1);

  // Closing saves the records in the order they were added, not in the rows' order.
  model.Close();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(records.FileName.c_str()));
  std::vector<std::string> saved;
  for (auto q : doc.document_element().child("quotes").children())
    saved.push_back(q.attribute("symbol").value());
  EXPECT_EQ(saved, (std::vector<std::string>{"MSFT", "AAPL"}));
  EXPECT_EQ(records.Count(), 0);
  EXPECT_EQ(model.Cell(2, 0), "");
}

TEST_F(QuoteList, ColumnsKeepFiftyCodes) {
  // A column after "Last": the later ones move right, the highest free one goes.
  ASSERT_TRUE(model.InsertColumn(3, "Volume", 10));
  EXPECT_EQ(Codes(8), (std::vector<int>{33, 35, 3, 10, 0, 1, 2, -1}));
  EXPECT_EQ(Headers(7),
            (std::vector<std::string>{"Symbol", "Net", "Last", "Volume", "Open", "High", "Low"}));
  EXPECT_EQ(model.Codes().size(), 50u);

  model.DeleteColumn(1);
  EXPECT_EQ(Codes(7), (std::vector<int>{33, 3, 10, 0, 1, 2, -1}));
  EXPECT_EQ(model.Code(49), -1);

  model.MoveColumn(1, 4);
  EXPECT_EQ(Codes(6), (std::vector<int>{33, 10, 0, 1, 3, 2}));
  EXPECT_EQ(model.Cell(0, 4), "Last");
  model.MoveColumn(4, 1);
  EXPECT_EQ(Codes(6), (std::vector<int>{33, 3, 10, 0, 1, 2}));

  // Every column from 1 to 49 holding a field: no room.
  for (int c = 1; c < kQuoteColumns; ++c) model.SetColumn(c, "Bid", 6);
  EXPECT_FALSE(model.InsertColumn(2, "Ask", 7));
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "No Columns available");

  // The column menu: add mode inserts after the current column, else changes it.
  model.DeleteColumn(10);
  model.CurrentColumn = 2;
  model.AddMode = true;
  model.ChooseColumn("Trade Time", 27);
  EXPECT_EQ(model.Code(3), 27);
  model.AddMode = false;
  model.ChooseColumn("Settle", 59);
  EXPECT_EQ(model.Code(2), 59);
  EXPECT_EQ(model.Cell(0, 2), "Settle");
}

TEST_F(QuoteList, AColumnAddedPastTheHighestFreeOneKeepsEveryField) {
  // Fields in the last five columns: the highest free column, 44, lies before the new one.
  const std::pair<const char*, int> last[] = {
      {"Bid", 6}, {"Ask", 7}, {"Volume", 10}, {"Settle", 59}, {"Trade Time", 27}};
  for (int i = 0; i < 5; ++i) model.SetColumn(45 + i, last[i].first, last[i].second);
  model.CurrentColumn = 46;
  model.AddMode = true;
  model.ChooseColumn("Net Percent", 36);
  // Column 44 went, so "Bid" and "Ask" moved left one; the new column follows "Ask".
  EXPECT_EQ(std::vector<int>(model.Codes().begin() + 44, model.Codes().end()),
            (std::vector<int>{6, 7, 36, 10, 59, 27}));
  EXPECT_EQ(model.Cell(0, 46), "Net Percent");
  EXPECT_EQ(model.Cell(0, 47), "Volume");
  EXPECT_EQ(Codes(6), (std::vector<int>{33, 35, 3, 0, 1, 2}));
}

TEST_F(QuoteList, CommandCaptions) {
  records.Service = client.get();
  model.SetSymbolAtRow(1, "IBM");
  model.RightButtonDown(1, 2);
  EXPECT_EQ(model.CurrentRow, 1);
  struct Case {
    TQuoteAction action;
    bool enabled;
    const char* caption;
  };
  const Case onRow[] = {
      {model.DeleteSymbolAction(), true, "Delete symbol \"IBM\""},
      {model.InsertRowAction(), true, "Insert symbol above \"IBM\""},
      {model.InsertColumnAction(), true, "Add column after \"Last\""},
      {model.ChangeColumnAction(), true, "Change column \"Last\""},
      {model.DeleteColumnAction(), true, "Delete column \"Last\""},
  };
  for (const auto& c : onRow) {
    EXPECT_EQ(c.action.Enabled, c.enabled) << c.caption;
    EXPECT_EQ(c.action.Caption, c.caption);
  }
  // The header row: the current row stays, "Delete symbol" is refused.
  model.RightButtonDown(0, 0);
  EXPECT_TRUE(model.HeaderClicked);
  EXPECT_EQ(model.CurrentRow, 1);
  const Case onHeader[] = {
      {model.DeleteSymbolAction(), false, "Delete symbol"},
      {model.ChangeColumnAction(), false, "Cannot change \"Symbol\" column"},
      {model.DeleteColumnAction(), false, "Cannot delete \"Symbol\" column"},
      {model.InsertColumnAction(), true, "Add column after \"Symbol\""},
  };
  for (const auto& c : onHeader) {
    EXPECT_EQ(c.action.Enabled, c.enabled) << c.caption;
    EXPECT_EQ(c.action.Caption, c.caption);
  }
  // An empty row, a column without a field, the last column.
  model.RightButtonDown(7, 8);
  EXPECT_FALSE(model.DeleteSymbolAction().Enabled);
  EXPECT_FALSE(model.InsertRowAction().Enabled);
  EXPECT_FALSE(model.InsertColumnAction().Enabled);
  model.SetColumn(49, "Bid", 6);
  model.RightButtonDown(7, 49);
  EXPECT_FALSE(model.InsertColumnAction().Enabled);

  // A click on a symbol cell shows the symbol in the main window's box.
  host.Calls.clear();
  model.SymbolCellClicked(1);
  model.SymbolCellClicked(7);
  EXPECT_EQ(host.Calls, std::vector<std::string>{"symbol IBM"});
}

TEST_F(QuoteList, SortIsReversedAndKeepsEmptyTextsLast) {
  EXPECT_EQ(TQuoteListModel::CompareCells(" A", "A ", true), 0);
  EXPECT_EQ(TQuoteListModel::CompareCells("", "A", true), 1);
  EXPECT_EQ(TQuoteListModel::CompareCells("", "A", false), -1);
  EXPECT_EQ(TQuoteListModel::CompareCells("A", "", true), -1);
  EXPECT_EQ(TQuoteListModel::CompareCells("A", "B", true), 1);
  EXPECT_EQ(TQuoteListModel::CompareCells("B", "A", false), -1);
  EXPECT_EQ(TQuoteListModel::CompareCells("a", "B", true), -1) << "by character codes";

  const char* const symbols[] = {"IBM", "AAPL", "MSFT"};
  for (int row = 1; row <= 3; ++row) model.SetCell(row, 0, symbols[row - 1]);
  EXPECT_FALSE(model.CanSort(2));
  model.Sort(2, true);
  EXPECT_EQ(Symbols(), (std::vector<std::string>{"IBM", "AAPL", "MSFT"}));
  ASSERT_TRUE(model.CanSort(0));
  model.Sort(0, true);
  EXPECT_EQ(Symbols(), (std::vector<std::string>{"MSFT", "IBM", "AAPL"}));
  EXPECT_EQ(model.Cell(1, 0), "MSFT");
  model.Sort(0, false);
  EXPECT_EQ(Symbols(), (std::vector<std::string>{"AAPL", "IBM", "MSFT"}));
  EXPECT_EQ(model.Cell(1, 0), "AAPL") << "empty rows stay below";
  model.SetColumn(3, "Title", kQuoteTitleCode);
  EXPECT_TRUE(model.CanSort(3));
  EXPECT_FALSE(model.RightAligned(0));
  model.SetColumn(4, "Tick", kQuoteTickCode);
  EXPECT_TRUE(model.RightAligned(4));
}

}  // namespace vx
