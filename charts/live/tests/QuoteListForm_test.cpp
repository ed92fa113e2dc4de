// The quote list window and the symbol dialog, offscreen, over the scripted quote service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <pugixml.hpp>

#include "charts/live/ui/GetSymbolForm.h"
#include "charts/live/ui/QuoteListForm.h"
#include "core/services/ScriptedPrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "platform/fs/AtomicFile.h"
#include "platform/ini/IniFile.h"
#include "platform/quotes/QuoteService.h"
#include "platform/quotes/ScriptedQuoteService.h"

namespace vx {

using namespace vx;
using namespace vx::quotes;

namespace {

// Drives the quote list window and the symbol dialog with real key presses, mouse presses and menu
// actions. The fixture writes a list file, hands the record list and this recording host to the
// window, and lets Setup read the file and subscribe its symbols. Values set on the scripted
// service reach the grid once the client dispatches its events, so a test sets a quote,
// dispatches, then reads cells. Popup menus are recorded rather than opened, and their actions are
// triggered by hand. Closing the window writes the list and the placement back, which the tests
// read from disk.
struct Host : IQuoteListHost {
  std::vector<std::string> Calls;
  void ReloadSymbolHistory() override { Calls.push_back("reload"); }
  void SetToolbarSymbol(const std::string& s) override { Calls.push_back("symbol " + s); }
};

class QuoteListWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // IBM is known to the service but absent from the list file, so tests can enter it as a new
    // symbol.
    for (const char* s : {"IBM", "MSFT", "AAPL"})
      service.AddSymbol(s, "NYSE:X", {"Open", "High", "Low", "Close", "Volume"}, 12);
    client = service.CreateClient();
    ASSERT_TRUE(client->Connect());
    root.Write("alerts/quotes.vx",
               "<VX4 version=\"4.01\"><quotes><quote symbol=\"MSFT\"/><quote symbol=\"AAPL\"/>"
               "</quotes></VX4>");
    // The record list was built with no service. It needs one before Setup, or the symbols of the
    // file would load without subscribing.
    records.Service = client.get();
    form = new QuoteListFormHolder;
    form->w.SetQuoteRecords(&records, &host);
    form->w.Setup();
    // The menu is kept in "popped" and not opened, so a test can check which one was asked for and
    // trigger its actions itself.
    form->w.PopupAt = [this](QMenu* menu, const QPoint&) { popped = menu; };
    form->w.show();
    client->DispatchEvents();
  }
  // The window holds pointers to "records" and "host", so it goes before the members are
  // destroyed. If SetUp stopped early, "form" is still null and the delete does nothing.
  void TearDown() override { delete form; }

  QString Text(int row, int column) const {
    QTableWidgetItem* item = form->w.QuoteGrid->item(row, column);
    return item ? item->text() : QString();
  }

  struct QuoteListFormHolder {
    TQuoteListForm w;
  };
  // Members are destroyed in reverse order: the records go before the client, the client before
  // its service, and the saved globals last of all.
  TSavedGlobals saved;
  TestRoot root;
  TScriptedPrompt prompt;
  TScriptedQuoteService service;
  std::unique_ptr<IQuoteClient> client;
  TQuoteRecordList records{nullptr};
  Host host;
  QuoteListFormHolder* form = nullptr;
  QMenu* popped = nullptr;
};

}  // namespace

TEST_F(QuoteListWindow, ShowsTheFileAndFollowsQuotes) {
  TQuoteListForm& w = form->w;
  EXPECT_EQ(w.windowTitle(), "Quote List");
  EXPECT_EQ(w.WindowType(), 1);
  EXPECT_EQ(w.ElementTag(), "quoteList");
  QStringList headers;
  for (int c = 0; c < 6; ++c) headers << w.QuoteGrid->horizontalHeaderItem(c)->text();
  EXPECT_EQ(headers, (QStringList{"Symbol", "Net", "Last", "Open", "High", "Low"}));
  EXPECT_EQ(w.QuoteGrid->columnCount(), 50);
  // kQuoteListRows counts the header row, which the grid keeps apart from its rows. Grid row 0 is
  // therefore row 1 of the model.
  EXPECT_EQ(w.QuoteGrid->rowCount(), kQuoteListRows - 1);
  EXPECT_EQ(Text(0, 0), "MSFT");
  EXPECT_EQ(Text(1, 0), "AAPL");

  // Code 3 is the "Last" column and 35 is "Net". "171.5" is shown with two decimals, and the
  // negative net turns its own cell red while the symbol cell keeps its pale yellow.
  service.SetQuote("AAPL", {{3, "171.5"}, {35, "-0.5"}});
  client->DispatchEvents();
  EXPECT_EQ(Text(1, 2), "171.50");
  EXPECT_EQ(w.QuoteGrid->item(1, 1)->background().color(), QColor(255, 0, 0));
  EXPECT_EQ(w.QuoteGrid->item(1, 0)->background().color(), QColor(255, 255, 232));
}

TEST_F(QuoteListWindow, TypedSymbolIsEnteredInUpperCase) {
  TQuoteListForm& w = form->w;
  const int last = w.QuoteGrid->rowCount() - 1;
  w.QuoteGrid->setCurrentCell(last, 0);
  w.QuoteGrid->editItem(w.QuoteGrid->item(last, 0));
  auto* editor = w.QuoteGrid->findChild<QLineEdit*>();
  ASSERT_TRUE(editor);
  QTest::keyClicks(editor, "ibm");
  EXPECT_EQ(editor->text(), "IBM");
  QTest::keyClick(editor, Qt::Key_Return);
  // Return commits the edit through a queued call, so the symbol is not in the cell until the
  // event loop has run.
  QApplication::processEvents();
  EXPECT_EQ(Text(last, 0), "IBM");
  EXPECT_EQ(w.QuoteGrid->rowCount(), kQuoteListRows) << "a row added after the last";
  // The two symbols of the file hold indexes 0 and 1, so the typed one is record 2 although its
  // grid row is far below.
  ASSERT_EQ(records.Count(), 3);
  EXPECT_TRUE(records.Get(2)->Subscribed);
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"reload", "symbol IBM"}));
  std::vector<std::string> recent;
  bool sorted;
  ReadIniList("Symbols", recent, sorted);
  EXPECT_EQ(recent.front(), "IBM");
  service.SetQuote("IBM", {{3, "180"}});
  client->DispatchEvents();
  EXPECT_EQ(Text(last, 2), "180.00");
}

TEST_F(QuoteListWindow, MenusFollowTheClickedCell) {
  TQuoteListForm& w = form->w;
  QHeaderView* header = w.QuoteGrid->horizontalHeader();
  // Five pixels into section 0 is inside the "Symbol" header, which names no row to delete and a
  // column that may not be changed.
  QTest::mousePress(header->viewport(), Qt::RightButton, {},
                    QPoint(header->sectionViewportPosition(0) + 5, 5));
  EXPECT_EQ(popped, w.PopupMenu1);
  EXPECT_FALSE(w.DeleteSymbolAction->isEnabled());
  EXPECT_EQ(w.DeleteSymbolAction->text(), "Delete symbol");
  EXPECT_EQ(w.ChangeColumnAction->text(), "Cannot change \"Symbol\" column");

  const QRect cell = w.QuoteGrid->visualItemRect(w.QuoteGrid->item(0, 2));
  QTest::mousePress(w.QuoteGrid->viewport(), Qt::RightButton, {}, cell.center());
  EXPECT_TRUE(w.DeleteSymbolAction->isEnabled());
  EXPECT_EQ(w.DeleteSymbolAction->text(), "Delete symbol \"MSFT\"");
  EXPECT_EQ(w.InsertColumnAction->text(), "Add column after \"Last\"");

  // "Add Column", then "Volume" from the column menu.
  popped = nullptr;
  // The action adds nothing yet. It opens the column menu, and the choice made there goes after
  // the column clicked before: "Last" is column 2, so "Volume" becomes 3 and "Open" moves to 4.
  w.InsertColumnAction->trigger();
  ASSERT_EQ(popped, w.PopupMenu2);
  QAction* volume = nullptr;
  for (QAction* sub : w.PopupMenu2->actions())
    for (QAction* a : sub->menu()->actions())
      if (a->text() == "Volume") volume = a;
  ASSERT_TRUE(volume);
  volume->trigger();
  EXPECT_EQ(w.QuoteGrid->horizontalHeaderItem(3)->text(), "Volume");
  EXPECT_EQ(w.QuoteGrid->horizontalHeaderItem(4)->text(), "Open");
  EXPECT_EQ(w.QuoteGrid->columnCount(), 50);

  // "Delete Symbol" keeps the number of rows; "Add Symbol..." asks for one.
  const int rows = w.QuoteGrid->rowCount();
  // MSFT is still the current row from the right click. Its row goes and an empty one is appended,
  // so AAPL moves up to row 0.
  w.DeleteSymbolAction->trigger();
  EXPECT_EQ(w.QuoteGrid->rowCount(), rows);
  EXPECT_EQ(Text(0, 0), "AAPL");
  // Stands in for the symbol dialog, with true meaning accepted. The new row goes below current
  // row 0, and "ibm" is stored in upper case.
  w.AskSymbol = [](std::string& s) {
    s = "ibm";
    return true;
  };
  w.AddSymbolAction->trigger();
  EXPECT_EQ(Text(1, 0), "IBM");
  EXPECT_EQ(w.QuoteGrid->currentRow(), 1);
}

TEST_F(QuoteListWindow, ColumnsStayWhenTheWindowIsShownAgain) {
  // A column of the user's, then the window minimised in the workspace and restored.
  TQuoteListForm& w = form->w;
  // The arguments are column, title and code. Column 6 is the first one free after the six
  // defaults, and 6 is also the code of "Bid".
  w.Model.SetColumn(6, "Bid", 6);
  QMdiArea area;
  QMdiSubWindow* sub = area.addSubWindow(&w);
  area.show();
  // Minimising and restoring hides and shows the inner window, and a show must not put the default
  // columns back over the user's.
  sub->showMinimized();
  QApplication::processEvents();
  sub->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(w.Model.Code(6), 6);
  EXPECT_EQ(w.QuoteGrid->horizontalHeaderItem(6)->text(), "Bid");
  // The same when the whole window comes back.
  w.hide();
  w.show();
  EXPECT_EQ(w.Model.Code(6), 6);
  // The window is a member of its holder, not a heap object of its own. It must leave the area
  // before the area is destroyed here, as a parent deletes its children.
  area.removeSubWindow(&w);
}

TEST_F(QuoteListWindow, ClosingSavesTheListAndThePlacement) {
  form->w.close();
  QApplication::processEvents();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(records.FileName.c_str()));
  std::vector<std::string> saved;
  for (auto q : doc.document_element().child("quotes").children())
    saved.push_back(q.attribute("symbol").value());
  EXPECT_EQ(saved, (std::vector<std::string>{"MSFT", "AAPL"}));
  EXPECT_EQ(records.Count(), 0);
  const IniFile ini(GetVXIniPath());
  EXPECT_TRUE(ini.SectionExists("quoteWindow"));
  EXPECT_GT(ini.ReadInteger("quoteWindow", "Width", 0), 0);
}

// A list file whose "quotes" element is spelt otherwise is no list: the window says why as it
// opens and shows no symbols, and closing it unedited leaves the file as it was.
TEST_F(QuoteListWindow, AFileWithoutItsListIsRefusedAndLeftAsItWas) {
  // The fixture's window has already loaded a good list. It is dropped and the records and
  // messages are emptied, so that what follows comes from the bad file alone.
  delete form;
  form = nullptr;
  records.Clear();
  prompt.Messages.clear();
  const std::string text =
      "<VX4 version=\"4.01\"><Quotes><quote symbol=\"IBM\"/><quote symbol=\"MSFT\"/>"
      "</Quotes></VX4>";
  root.Write("alerts/quotes.vx", text);
  form = new QuoteListFormHolder;
  form->w.SetQuoteRecords(&records, &host);
  form->w.Setup();
  form->w.show();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "error in \"" + records.FileName + "\": it holds no \"quotes\" element");
  EXPECT_EQ(records.Count(), 0);
  form->w.close();
  QApplication::processEvents();
  // An empty list saved here would wipe out the user's symbols, so the save is refused and
  // reported in a second message.
  EXPECT_EQ(vx::ReadWholeFile(records.FileName), text);
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[1].Text, "\"" + records.FileName +
                                         "\" could not be read (it holds no \"quotes\" element); "
                                         "it is kept unchanged");
}

TEST(GetSymbolForm, OkWaitsForASymbol) {
  TSavedGlobals saved;
  TestRoot root;
  // The newest entry goes to the front, so NQ, added last, is item 0.
  AddRecentListItem("Symbols", "ES");
  AddRecentListItem("Symbols", "NQ");
  TGetSymbolForm form;
  EXPECT_EQ(form.windowTitle(), "Symbol");
  form.show();
  EXPECT_EQ(form.SymbolComboBox->count(), 2);
  EXPECT_EQ(form.SymbolComboBox->itemText(0), "NQ");
  // Blanks alone count as no symbol. Around a symbol they are trimmed, but the case stays: "  ym "
  // gives "ym".
  form.SymbolComboBox->setEditText("   ");
  EXPECT_FALSE(form.OKButton->isEnabled());
  form.SymbolComboBox->setEditText("  ym ");
  EXPECT_TRUE(form.OKButton->isEnabled());
  EXPECT_EQ(form.GetSymbol(), "ym");
}

}  // namespace vx
