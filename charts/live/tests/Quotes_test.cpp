// The quote records and the quote list file, over the scripted quote service.
#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>

#include "platform/quotes/QuoteService.h"
#include "platform/fs/AtomicFile.h"
#include "charts/live/QuoteRecordList.h"
#include "core/tests/SavedGlobals.h"
#include "core/services/ScriptedPrompt.h"
#include "platform/quotes/ScriptedQuoteService.h"
#include "core/tests/TestRoot.h"

namespace vx {

using namespace vx;
using namespace vx::quotes;

namespace {

// Checks the record list without a window: how it reads and writes its file, subscribes its
// symbols, and turns quote values into texts and colours. Each test builds one or more lists over
// the same connected client and a list file in a temporary root. Load and Add create records and
// subscribe them. Handlers run when the client dispatches events, while texts and colours are
// asked of a record directly. Problems with the file arrive as messages in the scripted prompt, so
// the number of messages is part of what is checked.
class QuoteRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<std::string> fields{"Open", "High", "Low", "Close", "Volume"};
    // The mixed case is deliberate input for the round trip, where each symbol must come back as
    // it was spelt.
    for (const char* s : {"IBM", "msft", "Aapl"}) service.AddSymbol(s, "NYSE:X", fields, 12);
    // The last argument is the price type. Types 16 and 15 are the ones whose prices are shown
    // scaled; 12 is shown as a plain decimal.
    service.AddSymbol("GC", "CMX:GC", fields, 16);
    service.AddSymbol("CT", "NYB:CT", fields, 15);
    client = service.CreateClient();
    ASSERT_TRUE(client->Connect());
  }
  std::string QuotesFile() const { return root.Str() + "alerts/quotes.vx"; }

  TSavedGlobals saved;
  TestRoot root;
  TScriptedPrompt prompt;
  TScriptedQuoteService service;
  std::unique_ptr<IQuoteClient> client;
};

}  // namespace

TEST_F(QuoteRecords, ListFileRoundTripKeepsOrderAndCase) {
  {
    // The scope ends this list before the file is looked at, so the checks below rest on what Save
    // wrote.
    TQuoteRecordList list(client.get());
    EXPECT_EQ(list.FileName, QuotesFile());
    for (const char* s : {"msft", "IBM", "Aapl"}) EXPECT_TRUE(list.Add(s, {})->Subscribed);
    ASSERT_TRUE(list.Save());
  }
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(QuotesFile().c_str()));
  const pugi::xml_node root = doc.document_element();
  EXPECT_STREQ(root.name(), "VX4");
  EXPECT_STREQ(root.attribute("version").value(), "4.01");
  std::vector<std::string> written;
  for (const pugi::xml_node q : root.child("quotes").children()) {
    EXPECT_STREQ(q.name(), "quote");
    written.push_back(q.attribute("symbol").value());
  }
  EXPECT_EQ(written, (std::vector<std::string>{"msft", "IBM", "Aapl"}));

  // A second list reads the file back, so symbols and order come from disk and not from the
  // records just saved.
  TQuoteRecordList again(client.get());
  again.Load({});
  ASSERT_EQ(again.Count(), 3);
  EXPECT_EQ(again.Get(0)->Symbol, "msft");
  EXPECT_EQ(again.Get(1)->Symbol, "IBM");
  EXPECT_EQ(again.Get(2)->Symbol, "Aapl");
  // An index past either end gives null and not an error, so callers can pass a row without a
  // range check.
  EXPECT_EQ(again.Get(3), nullptr);
  EXPECT_EQ(again.Get(-1), nullptr);
  EXPECT_TRUE(prompt.Messages.empty());

  // An empty list writes the "quotes" element without children.
  again.Clear();
  ASSERT_TRUE(again.Save());
  ASSERT_TRUE(doc.load_file(QuotesFile().c_str()));
  EXPECT_TRUE(doc.document_element().child("quotes"));
  EXPECT_FALSE(doc.document_element().child("quotes").first_child());
}

TEST_F(QuoteRecords, UnreadableOrMissingFiles) {
  TQuoteRecordList list(client.get());
  list.Load({});
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(prompt.Messages.empty()) << "a missing file is silent";

  // The inner quote element is never closed, so the end tag of "quotes" does not match. None of
  // the file is used, not even the symbol before the fault.
  root.Write("alerts/quotes.vx", "<VX4><quotes><quote symbol=\"IBM\"></quotes>");
  list.Load({});
  EXPECT_EQ(list.Count(), 0);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "error in \"" + QuotesFile() + "\": line 1: Start-end tags mismatch");

  // The root's name is not looked at.
  root.Write("alerts/quotes.vx", "<Other><quotes><quote symbol=\"IBM\"/></quotes></Other>");
  list.Load({});
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Get(0)->Symbol, "IBM");
}

// A child of the list that is no quote, or a quote of no symbol, is no row of the list: each is
// named with its line, and the file as it was is kept before the list is written over.
TEST_F(QuoteRecords, ChildrenThatAreNoQuotesAreNamedAndKept) {
  const std::string text =
      "<VX4 version=\"4.01\"><quotes>\n"
      "<quote symbol=\"IBM\"/>\n"
      "<separator/>\n"
      "<Quote symbol=\"X\"/>\n"
      "<quote/>\n"
      "<quote symbol=\"\"/>\n"
      "<quote symbol=\"GC\"/>\n"
      "</quotes></VX4>\n";
  root.Write("alerts/quotes.vx", text);
  TQuoteRecordList list(client.get());
  list.Load({});
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Get(0)->Symbol, "IBM");
  EXPECT_EQ(list.Get(1)->Symbol, "GC");
  std::vector<std::string> kept;
  // The kept copy has a varying ending after "quotes.vx.bad-", so it is found by its prefix; rfind
  // from position 0 matches at the start of the name.
  for (const auto& e : std::filesystem::directory_iterator(root.Str() + "alerts"))
    if (e.path().filename().string().rfind("quotes.vx.bad-", 0) == 0)
      kept.push_back(e.path().string());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(vx::ReadWholeFile(kept[0]), text);
  // One message covers all four children, so a badly damaged file does not bring up a row of
  // dialogs.
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "\"" + QuotesFile() +
                "\" was read in part; this was left out:\r\n"
                "line 3: the element <separator> is no <quote>.\r\n"
                "line 4: the element <Quote> is no <quote>.\r\n"
                "line 5: the <quote> was left out, it has no \"symbol\".\r\n"
                "line 6: the <quote> was left out, it has no \"symbol\".\r\n"
                "The file as it was is kept as \"" +
                kept[0] + "\".");
  // This save writes the list without the refused children, and the kept copy must still hold them
  // afterwards.
  ASSERT_TRUE(list.Save());
  EXPECT_EQ(vx::ReadWholeFile(kept[0]), text);
}

// Two programs' quote lists over one file: each save adds and removes its own symbols in the
// list as the other saved it.
TEST_F(QuoteRecords, EachProgramsSaveKeepsWhatTheOtherSaved) {
  root.Write("alerts/quotes.vx",
             "<VX4 version=\"4.01\"><quotes><quote symbol=\"ES\"/><quote symbol=\"SPX\"/>"
             "</quotes></VX4>");
  // Both lists start from the same two symbols. What each later adds or removes is measured
  // against what it knew, not against what the file holds by then.
  TQuoteRecordList a(client.get()), b(client.get());
  a.Load({});
  b.Load({});
  // A fresh reader is used for each check, because "a" and "b" do not take in the other's changes.
  const auto symbols = [this] {
    TQuoteRecordList reader(client.get());
    reader.Load({});
    std::vector<std::string> out;
    for (int i = 0; i < reader.Count(); ++i) out.push_back(reader.Get(i)->Symbol);
    return out;
  };
  using Texts = std::vector<std::string>;
  a.Add("AAPL", {});
  ASSERT_TRUE(a.Save());
  // "b" knows nothing of AAPL. Writing its own ES, SPX, MSFT over the file would lose it, so MSFT
  // is added to the list as "a" left it.
  b.Add("MSFT", {});
  ASSERT_TRUE(b.Save());
  EXPECT_EQ(symbols(), (Texts{"ES", "SPX", "AAPL", "MSFT"}));
  // A symbol entered over another, a row deleted: the other's additions stay.
  a.Get(1)->ChangeSymbol("NQ");
  // "a" held ES, SPX, AAPL. NQ takes the place of SPX and ES goes, while MSFT, which "a" never
  // had, stays in the file.
  a.Remove(a.Get(0));
  ASSERT_TRUE(a.Save());
  EXPECT_EQ(symbols(), (Texts{"NQ", "AAPL", "MSFT"}));
  // "b" still holds ES and SPX, which the other list has removed. Its save takes out MSFT and must
  // not bring those two back.
  b.Remove(b.Get(2));  // MSFT
  ASSERT_TRUE(b.Save());
  EXPECT_EQ(symbols(), (Texts{"NQ", "AAPL"}));
  EXPECT_TRUE(prompt.Messages.empty());
}

TEST_F(QuoteRecords, AListFileThatCouldNotBeParsedIsNotSavedOver) {
  const std::string broken = "<VX4><quotes><quote symbol=\"IBM\"></quotes>";
  root.Write("alerts/quotes.vx", broken);
  TQuoteRecordList list(client.get());
  list.Load({});
  // Closing the quote list saves what it holds: nothing of the broken file.
  EXPECT_FALSE(list.Save());
  EXPECT_EQ(vx::ReadWholeFile(QuotesFile()), broken);
  // The first message is from Load and the second from the refused Save, which names the file.
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_NE(prompt.Messages[1].Text.find("\"" + QuotesFile() + "\""), std::string::npos);

  // Once the file reads again (mended by hand), saving works as before.
  root.Write("alerts/quotes.vx", "<VX4><quotes><quote symbol=\"GC\"/></quotes></VX4>");
  // A load that succeeds lifts the refusal to save. Clearing first empties the list of anything
  // from before.
  list.Clear();
  list.Load({});
  list.Add("CT", {});
  ASSERT_TRUE(list.Save());
  TQuoteRecordList again(client.get());
  again.Load({});
  ASSERT_EQ(again.Count(), 2);
  EXPECT_EQ(again.Get(1)->Symbol, "CT");
}

TEST_F(QuoteRecords, SubscribingStopsAfterTheFirstRefusal) {
  root.Write("alerts/quotes.vx",
             "<VX4 version=\"4.01\"><quotes><quote symbol=\"IBM\"/><quote symbol=\"NOPE\"/>"
             "<quote symbol=\"GC\"/></quotes></VX4>");
  TQuoteRecordList list(client.get());
  list.Load({});
  ASSERT_EQ(list.Count(), 3);
  // NOPE was not added to the service, so its subscription is refused. GC is known but comes later
  // in the file and stays unsubscribed; the log shows that it was not even asked for.
  EXPECT_TRUE(list.Get(0)->Subscribed);
  EXPECT_FALSE(list.Get(1)->Subscribed);
  EXPECT_FALSE(list.Get(2)->Subscribed) << "a known symbol after the refusal is not tried";
  EXPECT_EQ(service.Log, (std::vector<std::string>{"SUB IBM", "SUB NOPE"}));

  // Without a service no record subscribes and every text is empty.
  TQuoteRecordList none(nullptr);
  none.Load({});
  ASSERT_EQ(none.Count(), 3);
  EXPECT_FALSE(none.Get(0)->Subscribed);
  EXPECT_EQ(none.Get(0)->FieldText(3), "");
  EXPECT_EQ(none.Get(0)->FieldText(kQuoteSymbolCode), "IBM");
  EXPECT_EQ(none.Get(0)->FieldColor(kQuoteNetCode), kQuoteWhite);
}

TEST_F(QuoteRecords, FieldTextsScalePricesOfTypes15And16) {
  // Type 16 prices are multiplied by 10000, so 1.2345 reads "12345". Type 15 prices are multiplied
  // by 100, so 12.5 reads "1250" and 12.34 reads "1234".
  service.SetQuote("GC", {{3, "1.2345"}, {4, "1.2345"}});
  service.SetQuote("CT", {{3, "12.5"}, {0, "12.34"}});
  TQuoteRecordList list(client.get());
  TQuoteRecord* gc = list.Add("GC", {});
  TQuoteRecord* ct = list.Add("CT", {});
  client->DispatchEvents();
  EXPECT_EQ(gc->FieldText(3), "12345");
  EXPECT_EQ(gc->FieldText(4), "1.2345") << "field 4: the service's own text";
  EXPECT_EQ(ct->FieldText(3), "1250");
  EXPECT_EQ(ct->FieldText(0), "1234");
  EXPECT_EQ(ct->FieldText(kQuoteSymbolCode), "CT");
  EXPECT_EQ(ct->FieldText(kQuoteTitleCode), "CT");
  // A record is found by the identity of its snapshot, which is how an event can be led back to
  // its row. Null matches no record.
  EXPECT_EQ(list.FindBySnapshot(ct->Snapshot.get()), ct);
  EXPECT_EQ(list.FindBySnapshot(nullptr), nullptr);
}

TEST_F(QuoteRecords, ColoursOfTickAndNet) {
  TQuoteRecordList list(client.get());
  TQuoteRecord* r = list.Add("IBM", {});
  // The sign may stand anywhere in the tick text, as "0+" shows. A text with neither sign, empty
  // or "=", stays white.
  struct Case {
    const char* tick;
    uint32_t color;
  } ticks[] = {{"+", kQuoteGreen},
               {"-", kQuoteRed},
               {"", kQuoteWhite},
               {"0+", kQuoteGreen},
               {"=", kQuoteWhite}};
  for (const auto& c : ticks) {
    // No events are dispatched between setting and asking: the colour follows the quote's current
    // value, not the last event.
    service.SetQuote("IBM", {{kQuoteTickCode, c.tick}});
    EXPECT_EQ(r->FieldColor(kQuoteTickCode), c.color) << c.tick;
  }
  // A net of zero counts as a gain and is green; red needs a value below zero.
  const std::pair<const char*, uint32_t> nets[] = {
      {"0", kQuoteGreen}, {"1.5", kQuoteGreen}, {"-0.25", kQuoteRed}};
  for (const auto& [net, color] : nets) {
    service.SetQuote("IBM", {{kQuoteNetCode, net}});
    EXPECT_EQ(r->FieldColor(kQuoteNetCode), color) << net;
  }
  // The net is still -0.25 here, but its red belongs to the net field and does not spread to the
  // price.
  EXPECT_EQ(r->FieldColor(3), kQuoteWhite);
}

TEST_F(QuoteRecords, HandlersRunUntilDetachedAndRecordsEndTheirSubscription) {
  TQuoteRecordList list(client.get());
  int calls = 0;
  TQuoteRecord* ibm = list.Add("IBM", [&](IQuoteSnapshot&) { ++calls; });
  TQuoteRecord* gc = list.Add("GC", [&](IQuoteSnapshot&) { ++calls; });
  // Subscribing alone queues one event for each record, so two calls arrive before any quote was
  // set.
  client->DispatchEvents();
  EXPECT_EQ(calls, 2);
  // Detaching stops the callbacks but leaves the records in the list. The IBM quote set next is
  // dispatched without raising the count.
  list.DetachHandlers();
  service.SetQuote("IBM", {{3, "1"}});
  client->DispatchEvents();
  EXPECT_EQ(calls, 2);
  list.Remove(ibm);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Get(0), gc);
  // The same record moves to the new symbol and subscribes at once. The service knows it as
  // "msft", so symbols are matched there without regard to case, while the record keeps the
  // spelling it was given.
  gc->ChangeSymbol("MSFT");
  EXPECT_EQ(gc->Symbol, "MSFT");
  EXPECT_TRUE(gc->Subscribed);
  EXPECT_EQ(service.Log.back(), "SUB MSFT");
}

}  // namespace vx
