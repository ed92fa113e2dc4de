// The client side of the quote service over the in-process scripted service: stores, change
// types, loading delays, snapshots and the client's events.
#include <gtest/gtest.h>

#include "platform/quotes/ClientCore.h"
#include "platform/quotes/tests/QuoteFixtures.h"
#include "platform/quotes/ScriptedQuoteService.h"

namespace vx {

using namespace vx::quotes;

namespace {

// Drives the client half of the quote service from test code. The fixture holds a scripted service
// with two symbols and a connected client. A test changes the service, lets the client dispatch
// its queue, and then checks what the handlers collected and what the record sets and snapshots
// hold. Stored values and status change at once, while events wait for DispatchEvents, so a check
// on events has to follow a dispatch. The last test needs no service: it feeds numbered records
// straight into the client core.
struct Change {
  int Type, Record;
  bool operator==(const Change&) const = default;
};

class ScriptedService : public ::testing::Test {
 protected:
  // The events are set before Connect so that the connection's own messages are caught too. The
  // ASSERT at the end is fatal, so a failed connection keeps the test body from running.
  void SetUp() override {
    service.AddSymbol("ES", "CME:ES", {"Open", "High", "Low", "Close", "Volume"}, 12);
    service.AddSeries("ES", "5", quotetest::ToRecords(quotetest::EsIntradayBars()));
    // SLOW has the same name, fields and bars as ES and differs in its load delay. That delay runs
    // on the service's clock, which tests move with AdvanceTime, so no test has to sleep.
    TBookSymbol& slow =
        service.AddSymbol("SLOW", "CME:ES", {"Open", "High", "Low", "Close", "Volume"}, 12);
    slow.LoadDelayMs = 2000;
    service.AddSeries("SLOW", "5", quotetest::ToRecords(quotetest::EsIntradayBars()));
    client = service.CreateClient();
    IQuoteClient::Events events;
    events.StatusMessage = [this](const std::string& m) { messages.push_back(m); };
    events.Ready = [this] { messages.push_back("<ready>"); };
    events.Disconnected = [this] { messages.push_back("<disconnected>"); };
    events.BetterServer = [this] { messages.push_back("<better>"); };
    client->SetEvents(events);
    ASSERT_TRUE(client->Connect());
  }

  // Returns an open set holding the newest records, with an empty event queue behind it. The
  // change handler goes in after the request, so what lands in changes comes from what the test
  // does next. The checks are EXPECT because gtest's ASSERT needs a function returning void.
  std::unique_ptr<IRecordSet> OpenEs(int count) {
    client->DispatchEvents();  // the connection's own events
    auto rs = client->CreateRecordSet();
    EXPECT_NE(rs->Open("ES,5:255"), 0);
    rs->SetIndexing(true);
    EXPECT_EQ(rs->RequestRecords(count, 0), count);
    rs->SetChangeHandler([this](IRecordSet&, int type, int record, int) {
      changes.push_back({type, record});
    });
    return rs;
  }

  // Members are destroyed in reverse order, so the client goes before the service that created it.
  TScriptedQuoteService service;
  std::unique_ptr<IQuoteClient> client;
  // Status texts and the bracketed marks share one list, so a test can check their order as well
  // as their content.
  std::vector<std::string> messages;
  std::vector<Change> changes;
};

}  // namespace

TEST_F(ScriptedService, RecordSetHoldsTheNewestRecordsAsked) {
  auto rs = OpenEs(10);
  int first, last;
  // Both ends are inclusive: the series has 155 records, so the newest ten are 146 to 155.
  rs->RecordRange(first, last);
  EXPECT_EQ(first, 146);
  EXPECT_EQ(last, 155);
  EXPECT_EQ(rs->RecordCount(), 10);
  EXPECT_EQ(rs->FieldIndex("Close"), 3);
  EXPECT_EQ(rs->FieldIndex("OpenInt"), -1);
  // The price fields carry the type given to AddSymbol; Volume is no price and answers 0.
  EXPECT_EQ(rs->FieldPriceType(3), 12);
  EXPECT_EQ(rs->FieldPriceType(4), 0);
  EXPECT_EQ(rs->NameText(0), "CME");
  EXPECT_EQ(rs->NameText(-1), "ES");
  double close;
  ASSERT_TRUE(rs->FieldValue(155, 3, close));
  EXPECT_EQ(close, 5000 + 0.25 * 154);
  // Reading fails outside what is held: record 145 exists in the series but lies before the
  // requested ten, and there are five fields, so index 7 has none.
  EXPECT_FALSE(rs->FieldValue(145, 3, close));
  EXPECT_FALSE(rs->FieldValue(155, 7, close));
  TRecordTime t;
  ASSERT_TRUE(rs->RecordTime(155, true, t));
  EXPECT_EQ(std::vector<int>({t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second}),
            std::vector<int>({2024, 3, 15, 15, 50, 0}));
  // With false the time of day is left out: the same record that read 15:50 now reads 0:00.
  ASSERT_TRUE(rs->RecordTime(155, false, t));
  EXPECT_EQ(t.Hour * 60 + t.Minute, 0);
  EXPECT_EQ(service.Log, (std::vector<std::string>{"OPEN ES,5:255", "REQ ES,5:255 10 0"}));

  auto unknown = client->CreateRecordSet();
  // Open answers 0 both for a symbol the service lacks and for an interval its symbol lacks, and a
  // set that failed to open gets no records.
  EXPECT_EQ(unknown->Open("NQ,5"), 0);
  EXPECT_EQ(unknown->Open("ES,7"), 0);
  EXPECT_EQ(unknown->RequestRecords(10, 0), 0);
}

TEST_F(ScriptedService, ChangeTypesTellNewRecordsFromRevisions) {
  auto rs = OpenEs(20);
  // Times are in days, so 5 / 1440.0 is five minutes: the new bar follows the one at 15:50 and
  // becomes record 156.
  const double t = quotetest::EsIntradayBars().back().When() + 5 / 1440.0;
  ASSERT_TRUE(service.PushBar("ES,5", t, {1, 2, 0.5, 1.5, 10}));
  ASSERT_TRUE(service.Tick("ES,5", 1.75, 1));
  ASSERT_TRUE(service.Revise("ES,5", 150, {{3, 7.0}}));
  // Record 0 stands for the newest record, so this revision is reported as {-1, 156}, just like a
  // tick, while the one to record 150 comes as type 1.
  ASSERT_TRUE(service.Revise("ES,5", 0, {{4, 999.0}}));  // the volume only
  EXPECT_TRUE(changes.empty()) << "events wait for the main thread";
  EXPECT_EQ(client->DispatchEvents(), 4);
  EXPECT_EQ(changes, (std::vector<Change>{{0, 156}, {-1, 156}, {1, 150}, {-1, 156}}));
  double v;
  ASSERT_TRUE(rs->FieldValue(156, 3, v));
  EXPECT_EQ(v, 1.75);
  ASSERT_TRUE(rs->FieldValue(150, 3, v));
  EXPECT_EQ(v, 7.0);
  // A pushed bar extends the set past the count it asked for: 20 requested plus one new.
  EXPECT_EQ(rs->RecordCount(), 21);

  // Ticks waiting together are one event; an unhooked set queues none.
  changes.clear();
  service.Tick("ES,5", 2, 0);
  service.Tick("ES,5", 2.25, 0);
  client->DispatchEvents();
  EXPECT_EQ(changes, (std::vector<Change>{{-1, 156}}));
  changes.clear();
  rs->SetChangeHandler({});
  service.Tick("ES,5", 2.5, 0);
  EXPECT_EQ(client->DispatchEvents(), 0);
  ASSERT_TRUE(rs->FieldValue(156, 3, v));
  EXPECT_EQ(v, 2.5) << "the store still follows";
}

TEST_F(ScriptedService, DelayedRecordsArriveWhenTheirTimeHasCome) {
  auto rs = client->CreateRecordSet();
  ASSERT_NE(rs->Open("SLOW,5"), 0);
  // The return value is the count asked for, not the count held: nothing has arrived yet, and the
  // series ends up with 156.
  EXPECT_EQ(rs->RequestRecords(500, 0), 500);
  EXPECT_TRUE(rs->StillLoading());
  // A bar pushed while the history is on its way is part of that history.
  ASSERT_TRUE(service.PushBar("SLOW,5", quotetest::EsIntradayBars().back().When() + 5 / 1440.0,
                              {1, 2, 0.5, 1.5, 10}));
  EXPECT_EQ(rs->RecordCount(), 0);
  // 1999 ms is one short of the delay, so this and the next step pin the exact moment of arrival.
  service.AdvanceTime(1999);
  EXPECT_EQ(rs->RecordCount(), 0);
  EXPECT_TRUE(rs->StillLoading());
  service.AdvanceTime(1);
  EXPECT_EQ(rs->RecordCount(), 156);
  EXPECT_FALSE(rs->StillLoading());

  // A later request is held when it returns.
  EXPECT_EQ(rs->RequestRecords(10, -1), 10);
  EXPECT_EQ(rs->RecordCount(), 10);
}

TEST_F(ScriptedService, SnapshotsDeliverQuotesAndPause) {
  auto snap = client->CreateSnapshot();
  int events = 0;
  snap->SetChangedFieldsHandler([&](IQuoteSnapshot&) { ++events; });
  EXPECT_FALSE(snap->Subscribe("NQ"));
  // Symbols are matched without regard to case, and the title comes back in the service's
  // spelling.
  ASSERT_TRUE(snap->Subscribe("es"));
  snap->Start();
  client->DispatchEvents();
  EXPECT_EQ(events, 1);
  EXPECT_EQ(snap->Title(), "ES");
  EXPECT_EQ(snap->Value(qfLast), 5000 + 0.25 * 154);
  EXPECT_EQ(snap->FieldType(qfLast), 12);
  EXPECT_EQ(snap->Text(qfLast), "5038.50");
  EXPECT_EQ(snap->IntValue(qfTradeTime), StampOf(2024, 3, 15, 15, 50, 0));

  service.SetQuote("ES", {{qfLast, "5040"}});
  service.SetQuote("ES", {{qfLast, "5041"}});
  client->DispatchEvents();
  EXPECT_EQ(events, 2) << "changes waiting together are one event";
  EXPECT_EQ(snap->Value(qfLast), 5041);

  // A change made during the pause is not lost: it is held back and raises one event after Resume.
  snap->Pause();
  service.SetQuote("ES", {{qfLast, "5042"}});
  client->DispatchEvents();
  EXPECT_EQ(events, 2);
  snap->Resume();
  client->DispatchEvents();
  EXPECT_EQ(events, 3);

  // Subscribing anew replaces the symbol; after the end of the subscription nothing comes.
  ASSERT_TRUE(snap->Subscribe("SLOW"));
  snap->Start();
  client->DispatchEvents();
  EXPECT_EQ(snap->Title(), "SLOW");
  snap->Unsubscribe();
  service.SetQuote("SLOW", {{qfLast, "1"}});
  // The count is taken here because the SLOW subscription may have raised events of its own; what
  // matters is that the quote set after Unsubscribe adds none.
  const int before = events;
  client->DispatchEvents();
  EXPECT_EQ(events, before);
}

TEST_F(ScriptedService, ClientEventsAndStatus) {
  client->DispatchEvents();
  EXPECT_EQ(messages, (std::vector<std::string>{"Connected", "<ready>"}));
  EXPECT_EQ(client->Status(), qsConnected);
  messages.clear();
  service.SetStatus(qsConnectionFailed, "Connection failed");
  service.SendBetterServer();
  // The status is already new before any dispatch, while its message still waits in the queue.
  EXPECT_EQ(client->Status(), qsConnectionFailed);
  client->DispatchEvents();
  EXPECT_EQ(messages, (std::vector<std::string>{"Connection failed", "<better>"}));

  messages.clear();
  service.DropConnections();
  client->DispatchEvents();
  EXPECT_EQ(messages, (std::vector<std::string>{"<disconnected>"}));
  EXPECT_EQ(client->Status(), qsDisconnected);
  auto rs = client->CreateRecordSet();
  EXPECT_EQ(rs->Open("ES,5"), 0);

  service.Accepting = false;
  EXPECT_FALSE(client->Connect());
  EXPECT_EQ(client->Status(), qsConnectionFailed);
  service.Accepting = true;
  ASSERT_TRUE(client->Connect());
  client->Disconnect();
  // A disconnect the user asked for has its own status, distinct from the qsDisconnected of a
  // dropped connection.
  EXPECT_EQ(client->Status(), qsUserDisconnected);
}

// A new connection takes up what the lost one held: each open record set is opened and asked
// for its records again, those it missed included (one new-records event tells its holder),
// each started snapshot is subscribed and started again; a set opened on the new connection is
// left alone.
TEST_F(ScriptedService, ConnectingAgainRestoresRecordSetsAndSnapshots) {
  auto rs = OpenEs(10);
  auto snap = client->CreateSnapshot();
  int quotes = 0;
  snap->SetChangedFieldsHandler([&](IQuoteSnapshot&) { ++quotes; });
  ASSERT_TRUE(snap->Subscribe("ES"));
  snap->Start();
  auto idle = client->CreateSnapshot();  // subscribed, never started
  ASSERT_TRUE(idle->Subscribe("SLOW"));
  client->DispatchEvents();

  service.DropConnections();
  client->DispatchEvents();
  ASSERT_TRUE(service.PushBar("ES,5", vx::EncodeDate(2024, 3, 15) + (15 * 60 + 55) / 1440.0,
                              {5040, 5041, 5039, 5040.5, 7}));
  // A server that cannot be reached leaves everything waiting for the next connection.
  service.Accepting = false;
  client->NextServer();
  EXPECT_EQ(client->Status(), qsConnectionFailed);
  service.Accepting = true;
  // Cleared after the failed attempt, so the checks below see just what the successful Connect
  // does.
  service.Log.clear();
  changes.clear();
  quotes = 0;
  ASSERT_TRUE(client->Connect());
  // The bar pushed while away pushed the oldest record out of the first request: a second one,
  // a record longer, keeps every record the set had and adds the one it missed.
  EXPECT_EQ(service.Log,
            (std::vector<std::string>{"OPEN ES,5:255", "REQ ES,5:255 10 -1", "REQ ES,5:255 11 -1",
                                      "SUB ES", "SUB SLOW"}));
  client->DispatchEvents();
  int first, last;
  rs->RecordRange(first, last);
  // Ten records ending at 156 would start at 147 and lose 146; eleven keep 146 to 156.
  EXPECT_EQ(std::vector<int>({first, last}), std::vector<int>({146, 156}));
  EXPECT_EQ(changes, (std::vector<Change>{{rcNewRecords, 156}}));
  double close;
  ASSERT_TRUE(rs->FieldValue(156, 3, close));
  EXPECT_EQ(close, 5040.5);
  EXPECT_EQ(quotes, 1);
  EXPECT_EQ(snap->Value(qfLast), 5040.5);

  // Pushes of the new connection reach the restored set; a second Connect restores nothing.
  service.Tick("ES,5", 5041.25);
  client->DispatchEvents();
  ASSERT_TRUE(rs->FieldValue(156, 3, close));
  EXPECT_EQ(close, 5041.25);
  auto fresh = client->CreateRecordSet();
  ASSERT_NE(fresh->Open("ES,5"), 0);
  service.Log.clear();
  ASSERT_TRUE(client->Connect());
  EXPECT_TRUE(service.Log.empty());
}

TEST_F(ScriptedService, ObjectsOutlivingTheirClientAnswerNothing) {
  auto rs = OpenEs(5);
  auto snap = client->CreateSnapshot();
  int notified = 0;
  // OpenEs has emptied the queue, so the first tick finds it empty and notifies; the second finds
  // an event waiting and does not.
  client->SetEventNotifier([&] { ++notified; });
  service.Tick("ES,5", 1, 0);
  service.Tick("ES,5", 2, 0);
  EXPECT_EQ(notified, 1) << "only an empty queue wakes the main thread";
  client.reset();
  EXPECT_EQ(rs->Open("ES,5"), 0);
  EXPECT_FALSE(snap->Subscribe("ES"));
  // The failed Open above leaves the set as it was: its five records stay readable without the
  // client.
  EXPECT_EQ(rs->RecordCount(), 5);
}

TEST(QuoteClientCore, PushedRecordsNeverLeaveGaps) {
  detail::TClientCore core;
  std::shared_ptr<detail::TRecordStore> store;
  // Registers an id with a null record set; the store handed back is what the checks below look
  // at.
  const int id = core.Register(static_cast<detail::TCoreRecordSet*>(nullptr), store);
  const TBookRecord r{45366.5, {1, 2}};
  core.ApplyPushed(id, {{5, r}, {6, r}});
  // The store ends at 6, so only 7 could follow. 9 would leave a gap, 0 and -3 are no record
  // numbers, and the two near the top of int test that finding the next number does not overflow.
  core.ApplyPushed(id, {{2147483646, r}, {9, r}, {0, r}, {-3, r}, {2147483647, r}});
  core.ApplyPushed(id, {{7, r}, {4, r}});
  EXPECT_EQ(store->First, 5);
  EXPECT_EQ(store->Records.size(), 3u) << "5, 6 and 7; the rest would leave gaps or do not fit";
  // The last of these would be number 2147483699, beyond the largest int, 2147483647. The three
  // records held before are dropped as well, and the next valid history fills the store again.
  core.CommitHistory(id, 2147483600, std::vector<TBookRecord>(100, r));
  EXPECT_TRUE(store->Records.empty()) << "numbers past the largest are no history";
  core.CommitHistory(id, 1, std::vector<TBookRecord>(3, r));
  EXPECT_EQ(store->Records.size(), 3u);
}

}  // namespace vx
