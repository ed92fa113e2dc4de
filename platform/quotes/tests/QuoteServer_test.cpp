// The socket client against vxquoted, started by each test on a free port of 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <tuple>

#include "platform/fs/FileDescriptor.h"
#include "platform/quotes/ControlClient.h"
#include "platform/quotes/server/DataFile.h"
#include "platform/quotes/server/QuoteServer.h"
#include "platform/quotes/tests/QuoteFixtures.h"
#include "platform/quotes/QuoteService.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

using namespace vx::quotes;
using quotetest::WaitFor;

namespace {

struct Change {
  int Type, Record;
  bool operator==(const Change&) const = default;
};

class QuoteServer : public ::testing::Test {
 protected:
  void SetUp() override {
    server =
        std::make_unique<quotetest::TQuoteServerProcess>(quotetest::WriteEsDataFile(dir.Path()));
    client = CreateSocketQuoteClient(server->Address());
    IQuoteClient::Events events;
    events.StatusMessage = [this](const std::string& m) { messages.push_back(m); };
    events.Disconnected = [this] { messages.push_back("<disconnected>"); };
    events.Ready = [this] { messages.push_back("<ready>"); };
    client->SetEvents(events);
    ASSERT_TRUE(client->Connect());
  }

  std::unique_ptr<IRecordSet> OpenEs(int count) {
    auto rs = client->CreateRecordSet();
    EXPECT_NE(rs->Open("ES,5:255"), 0);
    EXPECT_EQ(rs->RequestRecords(count, 0), count);
    EXPECT_TRUE(WaitFor([&] { return !rs->StillLoading(); }, [] {}));
    rs->SetChangeHandler([this](IRecordSet&, int type, int record, int) {
      changes.push_back({type, record});
    });
    return rs;
  }

  bool DispatchUntil(std::size_t n) {
    return WaitFor([&] { return changes.size() >= n; }, [&] { client->DispatchEvents(); });
  }

  TempDir dir;
  std::unique_ptr<quotetest::TQuoteServerProcess> server;
  std::unique_ptr<IQuoteClient> client;
  std::vector<std::string> messages;
  std::vector<Change> changes;
};

}  // namespace

TEST_F(QuoteServer, HistoryArrivesWhileTheMainThreadSleeps) {
  auto rs = client->CreateRecordSet();
  ASSERT_NE(rs->Open("ES,5:255"), 0);
  EXPECT_EQ(rs->NameText(0), "CME");
  EXPECT_EQ(rs->NameText(-1), "ES");
  ASSERT_EQ(rs->RequestRecords(500, 0), 500);
  // No events are run here: the records come in on the client's own thread.
  ASSERT_TRUE(WaitUntil([&] { return !rs->StillLoading(); }));
  ASSERT_EQ(rs->RecordCount(), 155);
  EXPECT_FALSE(rs->StillLoading());
  int first, last;
  rs->RecordRange(first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 155);
  double close, volume;
  ASSERT_TRUE(rs->FieldValue(155, rs->FieldIndex("Close"), close));
  ASSERT_TRUE(rs->FieldValue(155, rs->FieldIndex("Volume"), volume));
  EXPECT_EQ(close, 5000 + 0.25 * 154);
  EXPECT_EQ(volume, 254);
  TRecordTime t;
  ASSERT_TRUE(rs->RecordTime(155, true, t));
  EXPECT_EQ(std::vector<int>({t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second}),
            std::vector<int>({2024, 3, 15, 15, 50, 0}));

  auto unknown = client->CreateRecordSet();
  EXPECT_EQ(unknown->Open("NQ,5"), 0);
  EXPECT_EQ(unknown->Open("ES,15"), 0);
  auto daily = client->CreateRecordSet();
  EXPECT_NE(daily->Open("ES,Daily"), 0);
  auto weekly = client->CreateRecordSet();
  EXPECT_NE(weekly->Open("ES,Weekly"), 0);
}

TEST_F(QuoteServer, ControlCommandsArriveAsChangeTypes) {
  auto rs = OpenEs(20);
  EXPECT_EQ(server->Control({"bar", "ES,5", "20240315", "1555", "1", "2", "0.5", "1.5", "10"}),
            "CTLOK ok");
  EXPECT_EQ(server->Control({"tick", "ES,5", "1.75", "3"}), "CTLOK ok");
  ASSERT_TRUE(DispatchUntil(2));
  EXPECT_EQ(server->Control({"revise", "ES,5", "150", "close=5036"}), "CTLOK ok");
  ASSERT_TRUE(DispatchUntil(3));
  EXPECT_EQ(server->Control({"revise", "ES,5", "last", "volume=999"}), "CTLOK ok");
  ASSERT_TRUE(DispatchUntil(4));
  EXPECT_EQ(changes, (std::vector<Change>{{0, 156}, {-1, 156}, {1, 150}, {-1, 156}}));
  double v;
  ASSERT_TRUE(rs->FieldValue(156, 3, v));
  EXPECT_EQ(v, 1.75);
  ASSERT_TRUE(rs->FieldValue(156, 1, v));
  EXPECT_EQ(v, 2.0) << "the high stayed";
  ASSERT_TRUE(rs->FieldValue(156, 4, v));
  EXPECT_EQ(v, 999);

  EXPECT_EQ(server->Control({"tick", "NQ,5", "1"}), "CTLERR no series NQ,5");
  EXPECT_EQ(server->Control({"bar", "ES,5", "20241315", "1555", "1"}),
            "CTLERR the date 20241315 is no day (yyyymmdd)");
  EXPECT_EQ(server->Control({"fly"}), "CTLERR unknown command fly");

  // A later request returns with its records held.
  EXPECT_EQ(rs->RequestRecords(60, -1), 60);
  EXPECT_EQ(rs->RecordCount(), 60);
}

// A symbol's loading delay holds its records back, and only its own: asked together, the records
// without a delay come, then those of SLOW once its 2 seconds are over, while those of a symbol of
// ten minutes are still held.
TEST(QuoteServerDelays, ALoadingDelayHoldsTheRecordsBack) {
  TempDir dir;
  const std::string data = quotetest::WriteEsDataFile(dir.Path());
  std::ofstream(data, std::ios::app) << "symbol LATE\n  name CME:ES\n  delay 600000\n"
                                        "  interval 5 ES5\n";
  quotetest::TQuoteServerProcess server(data);
  auto client = CreateSocketQuoteClient(server.Address());
  ASSERT_TRUE(client->Connect());
  auto late = client->CreateRecordSet();
  auto slow = client->CreateRecordSet();
  auto at_once = client->CreateRecordSet();
  ASSERT_NE(late->Open("LATE,5"), 0);
  ASSERT_NE(slow->Open("SLOW,5"), 0);
  ASSERT_NE(at_once->Open("ES,5"), 0);
  ASSERT_EQ(late->RequestRecords(100, 0), 100);
  ASSERT_EQ(slow->RequestRecords(100, 0), 100);
  ASSERT_EQ(at_once->RequestRecords(100, 0), 100);
  ASSERT_TRUE(WaitFor([&] { return at_once->RecordCount() == 100; }, [] {}));
  EXPECT_FALSE(at_once->StillLoading());
  ASSERT_TRUE(WaitFor([&] { return slow->RecordCount() == 100; }, [] {}));
  EXPECT_FALSE(slow->StillLoading());
  EXPECT_TRUE(late->StillLoading());
  EXPECT_EQ(late->RecordCount(), 0);
}

TEST_F(QuoteServer, StatusPushesAndDisconnects) {
  ASSERT_TRUE(WaitFor([&] { return messages.size() >= 2; }, [&] { client->DispatchEvents(); }));
  EXPECT_EQ(messages, (std::vector<std::string>{"Connected", "<ready>"}));
  EXPECT_EQ(client->Status(), qsConnected);
  EXPECT_EQ(client->ServerName(), "Test quotes");
  messages.clear();
  EXPECT_EQ(server->Control({"status", "4"}), "CTLOK status 4");
  ASSERT_TRUE(WaitFor([&] { return !messages.empty(); }, [&] { client->DispatchEvents(); }));
  EXPECT_EQ(messages[0], "Connection failed");
  EXPECT_EQ(client->Status(), qsConnectionFailed);

  messages.clear();
  EXPECT_EQ(server->Control({"disconnect"}), "CTLOK 1 clients dropped");
  ASSERT_TRUE(WaitFor([&] { return !messages.empty(); }, [&] { client->DispatchEvents(); }));
  EXPECT_EQ(messages[0], "<disconnected>");
  EXPECT_EQ(client->Status(), qsDisconnected);
  auto rs = client->CreateRecordSet();
  EXPECT_EQ(rs->Open("ES,5"), 0);

  ASSERT_TRUE(client->Connect());
  EXPECT_NE(rs->Open("ES,5"), 0);
  client->Disconnect();
  EXPECT_EQ(client->Status(), qsUserDisconnected);
}

TEST_F(QuoteServer, SnapshotsFollowQuotesAndTrades) {
  auto snap = client->CreateSnapshot();
  int events = 0;
  snap->SetChangedFieldsHandler([&](IQuoteSnapshot&) { ++events; });
  EXPECT_FALSE(snap->Subscribe("NQ"));
  ASSERT_TRUE(snap->Subscribe("ES"));
  snap->Start();
  ASSERT_TRUE(WaitFor([&] { return events >= 1; }, [&] { client->DispatchEvents(); }));
  EXPECT_EQ(snap->Title(), "E-mini S&P 500");
  EXPECT_EQ(snap->Value(qfLast), 5000 + 0.25 * 154);
  EXPECT_EQ(snap->Text(qfLast), "5038.50");

  EXPECT_EQ(server->Control({"quote", "ES", "last=5100", "tick=+"}), "CTLOK ok");
  ASSERT_TRUE(WaitFor([&] { return events >= 2; }, [&] { client->DispatchEvents(); }));
  EXPECT_EQ(snap->Value(qfLast), 5100);
  EXPECT_EQ(snap->Text(qfTick), "+");

  EXPECT_EQ(server->Control({"trade", "ES", "20240315", "1551", "5030", "7"}), "CTLOK ok");
  ASSERT_TRUE(WaitFor([&] { return events >= 3; }, [&] { client->DispatchEvents(); }));
  EXPECT_EQ(snap->Value(qfLast), 5030);
  EXPECT_EQ(snap->Text(qfTick), "-");
  EXPECT_EQ(snap->Value(qfTradeSize), 7);
}

// A quote or trade sent to the control is held to what a chart shows, as the bar feed holds its
// bars: "last=1e999" was answered "ok" and shown as Last "1e999".
TEST_F(QuoteServer, ControlRefusesPricesNoChartShows) {
  const std::string outside = "is outside what a chart shows (from 1e-06 to 1e+09)";
  struct Row {
    std::vector<std::string> command;
    std::string answer;
  };
  const Row rows[] = {
      {{"quote", "ES", "last=1e999"}, "CTLERR the last 1e999 is not a finite number"},
      {{"quote", "ES", "last=nan"}, "CTLERR the last nan is not a finite number"},
      {{"quote", "ES", "bid=inf"}, "CTLERR the bid inf is not a finite number"},
      {{"quote", "ES", "ask=-1"}, "CTLERR the ask -1 is negative"},
      {{"quote", "ES", "last=0"}, "CTLERR the last 0 " + outside},
      {{"quote", "ES", "settle=1e10"}, "CTLERR the settle 1e10 " + outside},
      {{"quote", "ES", "open=1e-999"}, "CTLERR the open 1e-999 " + outside},
      {{"quote", "ES", "last=abc"}, "CTLERR the last \"abc\" is not a number"},
      {{"quote", "ES", "tick=+", "3=1e999"}, "CTLERR the field 3 1e999 is not a finite number"},
      {{"trade", "ES", "20240315", "1551", "1e999", "7"},
       "CTLERR the price 1e999 is not a finite number"},
      {{"trade", "ES", "20240315", "1551", "?"}, "CTLERR the price \"?\" is not a number"},
      {{"trade", "ES", "20240315", "1551", "-1"}, "CTLERR the price -1 is negative"},
      {{"trade", "ES", "20240315", "1551", "0"}, "CTLERR the price 0 " + outside},
      {{"tick", "ES,5", "1e10", "2"}, "CTLERR the price 1e10 " + outside},
      // ordinary prices, the bounds themselves and what is no price (a net change below 0)
      {{"quote", "ES", "last=5100", "net=-2.25", "tick=-"}, "CTLOK ok"},
      {{"quote", "ES", "bid=0.000001", "ask=1e9"}, "CTLOK ok"},
      {{"trade", "ES", "20240315", "1551", "5030", "7"}, "CTLOK ok"},
      {{"tick", "ES,5", "5031.25"}, "CTLOK ok"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(server->Control(r.command), r.answer) << r.command[0] << ' ' << r.command.back();
}

// Dates and sizes sent to the control are held to what the charts take, as the bar feed holds its
// bars: "trade SPX 99991231 2359 2900" was answered "ok" and left the daily chart ending in the
// year 9999, "quote SPX volume=nan" showed Volume "nan", a negative tick volume was taken. What a
// refused command would have changed stays as it was; the bounds themselves are taken.
TEST_F(QuoteServer, ControlRefusesDatesAndSizesNoChartTakes) {
  const std::string before = server->Control({"list"});
  const std::string outside = "is outside what a chart shows (0, or from 1e-06 to 1e+15)";
  const std::string noTime = "is no time of the day (hhmm or hhmmss, 0000 to 235959)";
  // ES's newest record is of 15 March 2024 15:50: a year on is 16 March 2025 15:50.
  const std::string late = "is more than a year after the last bar of ES (20240315)";
  const auto stamp = [](int y, int m, int d, int hh, int mm) {
    return std::to_string(StampOf(y, m, d, hh, mm, 0));
  };
  struct Row {
    std::vector<std::string> command;
    std::string answer;
  };
  const Row refused[] = {
      // dates and times
      {{"trade", "ES", "99991231", "2359", "5000"}, "the date 99991231 " + late},
      {{"trade", "es", "20250316", "1551", "5000"}, "the date 20250316 " + late},
      {{"bar", "ES,5", "20250317", "0930", "1", "2", "0.5", "1.5", "10"},
       "the date 20250317 " + late},
      {{"bar", "ES,Daily", "99991231", "0000", "1", "2", "0.5", "1.5", "10"},
       "the date 99991231 " + late},
      {{"trade", "ES", "20240230", "0930", "5000"}, "the date 20240230 is no day (yyyymmdd)"},
      {{"trade", "ES", "0", "0930", "5000"}, "the date 0 is no day (yyyymmdd)"},
      {{"trade", "ES", "20240315", "2400", "5000"}, "the time 2400 " + noTime},
      {{"trade", "ES", "20240315", "0960", "5000"}, "the time 0960 " + noTime},
      {{"trade", "ES", "20240315", "155960", "5000"}, "the time 155960 " + noTime},
      {{"trade", "ES", "20240315", "-100", "5000"}, "the time -100 " + noTime},
      {{"trade", "ES", "20240315", "9:30", "5000"}, "the time 9:30 " + noTime},
      // volumes, sizes and open interest
      {{"trade", "ES", "20240315", "1551", "5000", "-7"}, "the volume -7 is negative"},
      {{"trade", "ES", "20240315", "1551", "5000", "nan"}, "the volume nan is not a finite number"},
      {{"trade", "ES", "20240315", "1551", "5000", "1e999"},
       "the volume 1e999 is not a finite number"},
      {{"tick", "ES,Daily", "5001", "-7"}, "the volume -7 is negative"},
      {{"tick", "ES,5", "5001", "inf"}, "the volume inf is not a finite number"},
      {{"tick", "ES,5", "5001", "1e300"}, "the volume 1e300 " + outside},
      {{"tick", "ES,5", "5001", "0.0000001"}, "the volume 0.0000001 " + outside},
      {{"tick", "ES,5", "5001", "?"}, "the volume \"?\" is not a number"},
      {{"bar", "ES,5", "20240315", "1555", "1", "2", "0.5", "1.5", "-3"},
       "the volume -3 is negative"},
      {{"bar", "ES,5", "20240315", "1555", "1", "2", "0.5", "1.5", "?"},
       "the volume \"?\" is not a number"},
      {{"revise", "ES,5", "last", "volume=-1"}, "the volume -1 is negative"},
      {{"revise", "ES,5", "150", "Volume=nan"}, "the volume nan is not a finite number"},
      {{"quote", "ES", "volume=nan"}, "the volume nan is not a finite number"},
      {{"quote", "ES", "oi=-5"}, "the oi -5 is negative"},
      {{"quote", "ES", "tradesize=1e300"}, "the tradesize 1e300 " + outside},
      {{"quote", "ES", "bidsize=inf"}, "the bidsize inf is not a finite number"},
      {{"quote", "ES", "asksize=many"}, "the asksize \"many\" is not a number"},
      {{"quote", "ES", "last=5100", "10=-1"}, "the field 10 -1 is negative"},
      // the net change and its percent, of either sign, and the trade time
      {{"quote", "ES", "net=1e999"}, "the net 1e999 is not a finite number"},
      {{"quote", "ES", "netpct=nan"}, "the netpct nan is not a finite number"},
      {{"quote", "ES", "36=-inf"}, "the field 36 -inf is not a finite number"},
      {{"quote", "ES", "net=abc"}, "the net \"abc\" is not a number"},
      {{"quote", "ES", "time=nan"}, "the time nan is not a finite number"},
      {{"quote", "ES", "time=1e300"},
       "the time 1e300 is no time of the calendar (seconds since 1970-01-01 of the years 100 to "
       "9999)"},
      {{"quote", "ES", "time=" + stamp(2025, 3, 17, 9, 30)}, "the date 20250317 " + late},
  };
  for (const Row& r : refused)
    EXPECT_EQ(server->Control(r.command), "CTLERR " + r.answer)
        << r.command[0] << ' ' << r.command.back();
  EXPECT_EQ(server->Control({"list"}), before) << "a refused command changes no series";

  const Row taken[] = {
      {{"quote", "ES", "volume=0", "oi=0", "tradesize=1e15", "bidsize=0.000001", "asksize=12",
        "net=-1e9", "netpct=-2.5", "time=" + stamp(2024, 3, 15, 15, 51)},
       "ok"},
      {{"quote", "ES", "tradesize=1e-999"}, "ok"},
      {{"tick", "ES,5", "5001", "0"}, "ok"},
      {{"bar", "ES,5", "20240315", "1555", "1", "2", "0.5", "1.5", "10"}, "ok"},
      {{"revise", "ES,5", "last", "volume=1e15"}, "ok"},
      // a year after the newest record (now 15:55), to the minute
      {{"trade", "ES", "20250316", "1555", "5000", "7"}, "ok"},
      {{"trade", "ES", "20250316", "155500", "5000"}, "ok"},
  };
  for (const Row& r : taken)
    EXPECT_EQ(server->Control(r.command), "CTLOK " + r.answer)
        << r.command[0] << ' ' << r.command.back();
}

// A bar or revision sent to the control is held to what a chart shows, and a trade no series takes
// in full is refused: "bar SPX,Daily ... 1e300 ..." was answered "ok" and left the live chart blank
// for good, "revise ... Close=5e9" showed Last 5000000000, and a trade dated before the last record
// was answered "ok" and changed nothing. A refusal changes nothing; every "ok" changed what it
// says, the bounds themselves taken.
TEST_F(QuoteServer, ControlAnswersOkOnlyForWhatItDid) {
  using SetChange = std::tuple<std::string, int, int>;  // record set, change type, record
  std::vector<SetChange> seen;
  std::vector<std::unique_ptr<IRecordSet>> sets;
  for (const char* name : {"ES,5", "ES,Daily"}) {
    auto& rs = sets.emplace_back(client->CreateRecordSet());
    ASSERT_NE(rs->Open(name), 0);
    rs->RequestRecords(1000, -1);
    ASSERT_EQ(rs->RecordCount(), name == std::string("ES,5") ? 155 : 30);
    rs->SetChangeHandler([&seen, name](IRecordSet&, int type, int record, int) {
      seen.emplace_back(name, type, record);
    });
  }
  // The changes the next command makes, once it is answered "ok"; a change a refused command made
  // would come before them.
  const auto changesOf = [&](const std::vector<std::string>& command, std::size_t count) {
    seen.clear();
    EXPECT_EQ(server->Control(command), "CTLOK ok") << command[0] << ' ' << command.back();
    EXPECT_TRUE(WaitFor([&] { return seen.size() >= count; }, [&] { client->DispatchEvents(); }));
    std::sort(seen.begin(), seen.end());
    return seen;
  };
  const std::string outside = "is outside what a chart shows (from 1e-06 to 1e+09)";
  // ES's newest 5-minute record: 15 March 2024 15:50, low 5037; its first one's high is 5001.
  const std::string early = "is before the last record of ES,5 (20240315 1550)";
  struct Row {
    std::vector<std::string> command;
    std::string answer;
  };
  const std::string before = server->Control({"list"});
  const Row refused[] = {
      {{"bar", "ES,Daily", "20240318", "0000", "5000", "1e300", "4990", "5010", "1000"},
       "the high 1e300 " + outside},
      {{"bar", "ES,5", "20240315", "1555", "-5", "5001", "4999", "5000", "10"},
       "the open -5 is negative"},
      {{"bar", "ES,5", "20240315", "1555", "5000", "5001", "0", "5000", "10"},
       "the low 0 " + outside},
      {{"bar", "ES,5", "20240315", "1555", "5000", "5001", "4999", "1e-300", "10"},
       "the close 1e-300 " + outside},
      {{"bar", "ES,5", "20240315", "1555", "5000", "-1e308", "4999", "5000", "10"},
       "the high -1e308 is negative"},
      {{"bar", "ES,5", "20240315", "1555", "5000", "5001", "4999", "1e999", "10"},
       "the close 1e999 is not a finite number"},
      {{"bar", "ES,5", "20240315", "1555", "?", "5001", "4999", "5000", "10"},
       "the open \"?\" is not a number"},
      {{"bar", "ES,5", "20240315", "1555", "5000", "4990", "5010", "5000", "10"},
       "the high 4990 is below the low 5010"},
      {{"bar", "CENTS,Daily", "20240318", "0000", "12.3", "1e10", "10"},
       "the close 1e10 " + outside},
      {{"revise", "ES,Daily", "last", "Close=5e9"}, "the close 5e9 " + outside},
      {{"revise", "ES,5", "last", "High=-5"}, "the high -5 is negative"},
      {{"revise", "ES,5", "150", "low=0"}, "the low 0 " + outside},
      {{"revise", "ES,5", "last", "Open=1e-300"}, "the open 1e-300 " + outside},
      {{"revise", "ES,5", "last", "high=-1e308"}, "the high -1e308 is negative"},
      {{"revise", "ES,5", "last", "close=?"}, "the close \"?\" is not a number"},
      {{"revise", "CENTS,Daily", "last", "Open=0"}, "the open 0 " + outside},
      // a revision that would leave the high below the low, by either or both
      {{"revise", "ES,5", "last", "High=4000"}, "the high 4000 is below the low 5037"},
      {{"revise", "ES,5", "1", "Low=6000"}, "the high 5001 is below the low 6000"},
      {{"revise", "ES,5", "last", "High=5000", "Low=5001"}, "the high 5000 is below the low 5001"},
      // a bar or revision whose open or close would lie outside its high and low
      {{"bar", "ES,5", "20240315", "1555", "5062", "5065", "5060", "5100", "10"},
       "the close 5100 is above the high 5065"},
      {{"bar", "ES,5", "20240315", "1555", "5062", "5065", "5060", "5059.75", "10"},
       "the close 5059.75 is below the low 5060"},
      {{"bar", "ES,5", "20240315", "1555", "5059", "5065", "5060", "5062", "10"},
       "the open 5059 is below the low 5060"},
      {{"bar", "ES,Daily", "20240318", "0000", "5070", "5065", "5060", "5062", "1"},
       "the open 5070 is above the high 5065"},
      // ES's newest 5-minute record: open 5038, high 5039.5, low 5037, close 5038.5
      {{"revise", "ES,5", "last", "Close=5040"}, "the close 5040 is above the high 5039.5"},
      {{"revise", "ES,5", "last", "High=5038.25"}, "the close 5038.5 is above the high 5038.25"},
      {{"revise", "ES,5", "last", "Low=5038.25"}, "the open 5038 is below the low 5038.25"},
      {{"revise", "ES,5", "last", "Open=5036", "Close=5040"},
       "the open 5036 is below the low 5037"},
      // a quote whose high would be below its low (the day's are 5039.5 and 5018)
      {{"quote", "ES", "high=1000", "low=2000"}, "the high 1000 is below the low 2000"},
      {{"quote", "ES", "high=5000"}, "the high 5000 is below the low 5018"},
      {{"quote", "ES", "2=6000"}, "the high 5039.5 is below the low 6000"},
      // trades no series takes
      {{"trade", "ES", "19900102", "1000", "2950"}, "the trade at 19900102 1000 " + early},
      {{"trade", "ES", "20240315", "0946", "5079.50", "7"}, "the trade at 20240315 0946 " + early},
      {{"trade", "ES", "20240314", "1555", "5000"}, "the trade at 20240314 1555 " + early},
      {{"trade", "ES", "20240315", "154959", "5000"}, "the trade at 20240315 154959 " + early},
  };
  for (const Row& r : refused)
    EXPECT_EQ(server->Control(r.command), "CTLERR " + r.answer)
        << r.command[0] << ' ' << r.command.back();
  EXPECT_EQ(server->Control({"list"}), before) << "a refused command adds no record";
  EXPECT_EQ(changesOf({"revise", "ES,5", "1", "Volume=100"}, 1),
            (std::vector<SetChange>{{"ES,5", 1, 1}}))
      << "a refused command revises no record";

  const struct {
    std::vector<std::string> command;
    std::vector<SetChange> changes;
  } taken[] = {
      {{"revise", "ES,5", "last", "High=1e9", "Low=0.000001"}, {{"ES,5", -1, 155}}},
      {{"revise", "ES,5", "last", "Open=5038", "High=5038", "Low=5038", "Close=5038"},
       {{"ES,5", -1, 155}}},
      {{"revise", "ES,Daily", "last", "High=1e9", "Close=1e9"}, {{"ES,Daily", -1, 30}}},
      {{"bar", "ES,5", "20240315", "1555", "0.000001", "1e9", "0.000001", "1e9", "0"},
       {{"ES,5", 0, 156}}},
      // into the newest records, then into new ones
      {{"trade", "ES", "20240315", "155959", "5040", "2"},
       {{"ES,5", -1, 156}, {"ES,Daily", -1, 30}}},
      {{"trade", "ES", "20240318", "0930", "5041"}, {{"ES,5", 0, 157}, {"ES,Daily", 0, 31}}},
      {{"bar", "ES,Daily", "20240319", "0000", "5041", "5042", "5040", "5041", "10"},
       {{"ES,Daily", 0, 32}}},
  };
  for (const auto& r : taken) {
    SCOPED_TRACE(r.command[0] + " " + r.command.back());
    EXPECT_EQ(changesOf(r.command, r.changes.size()), r.changes);
  }
  // A quote's high may equal its low.
  EXPECT_EQ(server->Control({"quote", "ES", "high=6000", "low=1"}), "CTLOK ok");
  EXPECT_EQ(server->Control({"quote", "ES", "low=6000"}), "CTLOK ok");
  // The 5-minute series would take this trade, the daily one, now of the 19th, would not.
  EXPECT_EQ(server->Control({"trade", "ES", "20240318", "0931", "5042"}),
            "CTLERR the trade at 20240318 0931 is before the last record of ES,Daily (20240319)");
  EXPECT_EQ(changesOf({"revise", "ES,5", "1", "Volume=101"}, 1),
            (std::vector<SetChange>{{"ES,5", 1, 1}}));
}

// The control takes a bar only as a series' next record: after its newest one, at one of its steps
// (a series of minutes: a time of day its records have, or a whole number of its minutes from the
// time of day most of them are at; days, weeks and months: a later period). "bar SPX,Daily
// 20200102 ..." was appended after 17 April 2020, three bars of 20 April were three records, and
// "bar ES,5 20240315 0932 ..." swallowed the 09:30 bar.
TEST(QuoteServerBars, TheControlTakesABarOnlyAsTheSeriesNextRecord) {
  TempDir dir;
  const std::string data = quotetest::WriteEsDataFile(dir.Path());
  // Hours at half past, each day closing with a 16:00 record.
  std::vector<quotetest::TFixtureBar> hours;
  for (int date : {20240314, 20240315})
    for (int time : {930, 1030, 1130, 1230, 1330, 1430, 1530, 1600})
      hours.push_back(quotetest::MakeBar(date, time, int(hours.size())));
  quotetest::WriteTxt(dir.Path(), "HR60", hours, true);
  // Weeks and months of a file of their own, ending on Friday 15 March as the days do.
  std::vector<quotetest::TFixtureBar> weeks, months;
  const auto days = quotetest::EsDailyBars();
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (i + 1 == days.size() || vx::DayOfWeek(days[i].When()) == 6) weeks.push_back(days[i]);
    if (i + 1 == days.size() || days[i + 1].Date / 100 != days[i].Date / 100)
      months.push_back(days[i]);
  }
  quotetest::WriteTxt(dir.Path(), "CALW", weeks, false);
  quotetest::WriteTxt(dir.Path(), "CALM", months, false);
  std::ofstream(data, std::ios::app) << "symbol HR\n  name CME:HR\n  interval 60 HR60\n"
                                     << "symbol CAL\n  name CME:ES\n  interval Weekly CALW\n"
                                     << "  interval Monthly CALM\n";
  quotetest::TQuoteServerProcess server(data);
  const auto bar = [](const char* series, const char* date, const char* time) {
    return std::vector<std::string>{"bar", series, date, time, "5050", "5052", "5049", "5051", "9"};
  };
  // ES,5 ends at 15 March 15:50; ES,Daily, CAL,Weekly and CAL,Monthly at Friday 15 March; HR,60
  // at 15 March 16:00.
  const std::string es5 = " the last record of ES,5 (20240315 1550)";
  const struct {
    std::vector<std::string> Command;
    std::string Answer;
  } refused[] = {
      {bar("ES,5", "20240314", "1000"), "the bar at 20240314 1000 is before" + es5},
      {bar("ES,5", "20240315", "1545"), "the bar at 20240315 1545 is before" + es5},
      {bar("ES,5", "20240315", "1550"), "the bar at 20240315 1550 is at" + es5},
      {bar("ES,5", "20240315", "155000"), "the bar at 20240315 155000 is at" + es5},
      {bar("ES,5", "20240315", "1552"),
       "the bar at 20240315 1552 falls between the 5-minute bars of ES,5 (1550 and 1555)"},
      {bar("ES,5", "20240315", "155530"),
       "the bar at 20240315 155530 falls between the 5-minute bars of ES,5 (1555 and 1600)"},
      {bar("ES,5", "20240318", "0932"),
       "the bar at 20240318 0932 falls between the 5-minute bars of ES,5 (0930 and 0935)"},
      {bar("ES,5", "20240318", "2359"),
       "the bar at 20240318 2359 falls between the 5-minute bars of ES,5 (2355 and 0000)"},
      {bar("HR,60", "20240318", "1000"),
       "the bar at 20240318 1000 falls between the 60-minute bars of HR,60 (0930 and 1030)"},
      {bar("HR,60", "20240318", "0010"),
       "the bar at 20240318 0010 falls between the 60-minute bars of HR,60 (2330 and 0030)"},
      {bar("HR,60", "20240315", "1530"),
       "the bar at 20240315 1530 is before the last record of HR,60 (20240315 1600)"},
      {bar("ES,Daily", "20200102", "0000"),
       "the bar at 20200102 0000 is before the last record of ES,Daily (20240315)"},
      {bar("ES,Daily", "20240315", "0000"),
       "the bar at 20240315 0000 is of the day of the last record of ES,Daily (20240315)"},
      {bar("ES,Daily", "20240315", "1600"),
       "the bar at 20240315 1600 is of the day of the last record of ES,Daily (20240315)"},
      {bar("CAL,Weekly", "20240308", "0000"),
       "the bar at 20240308 0000 is before the last record of CAL,Weekly (20240315)"},
      {bar("CAL,Weekly", "20240311", "0000"),
       "the bar at 20240311 0000 is of the week of the last record of CAL,Weekly (20240315)"},
      {bar("CAL,Weekly", "20240316", "0000"),
       "the bar at 20240316 0000 is of the week of the last record of CAL,Weekly (20240315)"},
      {bar("CAL,Monthly", "20240229", "0000"),
       "the bar at 20240229 0000 is before the last record of CAL,Monthly (20240315)"},
      {bar("CAL,Monthly", "20240301", "0000"),
       "the bar at 20240301 0000 is of the month of the last record of CAL,Monthly (20240315)"},
      {bar("CAL,Monthly", "20240331", "0000"),
       "the bar at 20240331 0000 is of the month of the last record of CAL,Monthly (20240315)"},
      // The weeks and months made from the days take no bar of their own.
      {bar("ES,Weekly", "20240318", "0000"),
       "the records of ES,Weekly are made from those of ES,Daily: a bar goes into ES,Daily"},
      {bar("ES,Monthly", "20240401", "0000"),
       "the records of ES,Monthly are made from those of ES,Daily: a bar goes into ES,Daily"},
  };
  const std::string before = server.Control({"list"});
  for (const auto& r : refused)
    EXPECT_EQ(server.Control(r.Command), "CTLERR " + r.Answer) << r.Command[1] << ' '
                                                                << r.Command[2] << ' '
                                                                << r.Command[3];
  EXPECT_EQ(server.Control({"list"}), before) << "a refused bar adds no record";

  // Each taken, in turn, then the same bar again refused: a series gets one record a period.
  const struct {
    std::vector<std::string> Command;
    std::string Again;
  } taken[] = {
      {bar("ES,5", "20240315", "1555"), "is at the last record of ES,5 (20240315 1555)"},
      {bar("ES,5", "20240315", "2355"), "is at the last record of ES,5 (20240315 2355)"},
      {bar("ES,5", "20240318", "0000"), "is at the last record of ES,5 (20240318 0000)"},
      {bar("ES,5", "20240318", "0930"), "is at the last record of ES,5 (20240318 0930)"},
      {bar("ES,5", "20240319", "1005"), "is at the last record of ES,5 (20240319 1005)"},
      {bar("HR,60", "20240318", "0030"), "is at the last record of HR,60 (20240318 0030)"},
      {bar("HR,60", "20240318", "1530"), "is at the last record of HR,60 (20240318 1530)"},
      {bar("HR,60", "20240318", "1600"), "is at the last record of HR,60 (20240318 1600)"},
      {bar("ES,Daily", "20240318", "0000"),
       "is of the day of the last record of ES,Daily (20240318)"},
      {bar("CAL,Weekly", "20240317", "0000"),
       "is of the week of the last record of CAL,Weekly (20240317)"},
      {bar("CAL,Monthly", "20240401", "0000"),
       "is of the month of the last record of CAL,Monthly (20240401)"},
  };
  for (const auto& r : taken) {
    const std::string at = r.Command[2] + " " + r.Command[3];
    SCOPED_TRACE(r.Command[1] + " " + at);
    EXPECT_EQ(server.Control(r.Command), "CTLOK ok");
    EXPECT_EQ(server.Control(r.Command), "CTLERR the bar at " + at + " " + r.Again);
  }
  // Prices at the ends of the bar are within it.
  for (const char* time : {"1010", "1015"}) {
    const bool rising = time == std::string("1010");
    const std::string open = rising ? "5049" : "5052", close = rising ? "5052" : "5049";
    EXPECT_EQ(server.Control({"bar", "ES,5", "20240319", time, open, "5052", "5049", close, "1"}),
              "CTLOK ok")
        << time;
  }
}

// A replay step says whether it replayed its trades: a trade that a series of its symbol would
// pass by, as a stray trade or bar moved the series past it, goes into none, and the step says how
// many it replayed and why it passed the others by. After a bar a month ahead "replay step 40"
// answered "replay STEP" with all 40 trades dropped.
TEST(QuoteServerReplay, AReplayStepSaysWhatItPassedBy) {
  TempDir dir;
  quotetest::WriteTxt(dir.Path(), "ES5", quotetest::EsIntradayBars(), true);
  quotetest::WriteText(dir.File("replay.dat"),
                       "pace 0\nsymbol ES\nname CME:ES\ninterval 5 ES5\nreplay 5 3 4\n");
  quotetest::TQuoteServerProcess server(dir.File("replay.dat"));
  // The history ends at 15 March 15:35; the bars of 15:40, 15:45 and 15:50 are replayed, four
  // trades each.
  const struct {
    std::vector<std::string> Command;
    std::string Answer;
  } steps[] = {
      {{"list"}, "CTLOK ES CME:ES 5:152; "},
      {{"trade", "ES", "20240315", "1546", "5000", "1"}, "CTLOK ok"},
      {{"replay", "step", "8"},
       "CTLERR replay step 8: 4 of 8 trades replayed; 4 passed by, as the trade at 20240315 1540 "
       "is before the last record of ES,5 (20240315 1545)"},
      {{"list"}, "CTLOK ES CME:ES 5:153; "},
      {{"bar", "ES,5", "20240415", "0930", "5000", "5001", "4999", "5000", "10"}, "CTLOK ok"},
      {{"replay", "step", "3"},
       "CTLERR replay step 3: 0 of 3 trades replayed; 3 passed by, as the trade at 20240315 1550 "
       "is before the last record of ES,5 (20240415 0930)"},
      {{"replay", "step", "1"},
       "CTLERR replay step 1: 0 of 1 trades replayed; 1 passed by, as the trade at 20240315 1550 "
       "is before the last record of ES,5 (20240415 0930)"},
      {{"list"}, "CTLOK ES CME:ES 5:154; "},
      {{"replay", "step", "1"}, "CTLERR replay step 1: 0 trades left to replay"},
  };
  for (const auto& step : steps)
    EXPECT_EQ(server.Control(step.Command), step.Answer)
        << step.Command[0] << ' ' << step.Command.back();
}

// The quote's trade time is the time of the trade, not the start of the record the trade went
// into ("trade ES 20240315 0946 ..." showed Trade Time 09:45:00).
TEST_F(QuoteServer, AQuoteTradesAtTheTimeOfItsTrade) {
  auto snap = client->CreateSnapshot();
  int events = 0;
  snap->SetChangedFieldsHandler([&](IQuoteSnapshot&) { ++events; });
  ASSERT_TRUE(snap->Subscribe("ES"));
  snap->Start();
  ASSERT_TRUE(WaitFor([&] { return events >= 1; }, [&] { client->DispatchEvents(); }));
  EXPECT_EQ(snap->Text(qfTradeTime), "15:50:00");
  const struct {
    std::vector<std::string> Command;
    int64_t Stamp;
    const char* Text;
  } steps[] = {
      {{"trade", "ES", "20240315", "1551", "5030", "7"}, StampOf(2024, 3, 15, 15, 51, 0),
       "15:51:00"},
      {{"trade", "ES", "20240315", "155342", "5031"}, StampOf(2024, 3, 15, 15, 53, 42),
       "15:53:42"},
      {{"tick", "ES,5", "5032", "1"}, StampOf(2024, 3, 15, 15, 53, 42), "15:53:42"},
      {{"bar", "ES,5", "20240315", "1600", "1", "2", "0.5", "1.5", "10"},
       StampOf(2024, 3, 15, 16, 0, 0), "16:00:00"},
      {{"trade", "ES", "20240318", "0931", "5040"}, StampOf(2024, 3, 18, 9, 31, 0), "09:31:00"},
      {{"quote", "ES", "time=" + std::to_string(StampOf(2024, 3, 18, 9, 32, 5))},
       StampOf(2024, 3, 18, 9, 32, 5), "09:32:05"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Command[0] + " " + step.Command.back());
    const int seen = events;
    ASSERT_EQ(server->Control(step.Command), "CTLOK ok");
    ASSERT_TRUE(WaitFor([&] { return events > seen; }, [&] { client->DispatchEvents(); }));
    EXPECT_EQ(snap->IntValue(qfTradeTime), step.Stamp);
    EXPECT_EQ(snap->Text(qfTradeTime), step.Text);
  }
}

TEST_F(QuoteServer, ReplayedBarsComeAsANewRecordThenTicks) {
  TempDir other;
  quotetest::WriteTxt(other.Path(), "ES5", quotetest::EsIntradayBars(), true);
  quotetest::WriteText(other.File("replay.dat"),
                       "pace 0\nsymbol ES\nname CME:ES\ninterval 5 ES5\nreplay 5 3 4\n");
  quotetest::TQuoteServerProcess replay(other.File("replay.dat"));
  auto c = CreateSocketQuoteClient(replay.Address());
  ASSERT_TRUE(c->Connect());
  auto rs = c->CreateRecordSet();
  ASSERT_NE(rs->Open("ES,5"), 0);
  rs->RequestRecords(1000, 0);
  ASSERT_TRUE(WaitFor([&] { return rs->RecordCount() == 152; }, [] {}));
  rs->SetChangeHandler([&](IRecordSet&, int type, int record, int) {
    changes.push_back({type, record});
  });
  const auto held = quotetest::EsIntradayBars()[152];
  // One step at a time: ticks waiting together would be one event.
  for (std::size_t step = 1; step <= 4; ++step) {
    ASSERT_EQ(replay.Control({"replay", "step", "1"}), "CTLOK replay STEP");
    ASSERT_TRUE(WaitFor([&] { return changes.size() >= step; }, [&] { c->DispatchEvents(); }));
  }
  EXPECT_EQ(changes, (std::vector<Change>{{0, 153}, {-1, 153}, {-1, 153}, {-1, 153}}));
  double v[5];
  for (int f = 0; f < 5; ++f) ASSERT_TRUE(rs->FieldValue(153, f, v[f]));
  EXPECT_EQ(std::vector<double>(v, v + 5),
            (std::vector<double>{held.Open, held.High, held.Low, held.Close, held.Volume}));
}

TEST(QuoteServerAbsent, ConnectingFailsQuietly) {
  // A port nobody listens on: bound and never listening, held to the end so that no other
  // listener is given it meanwhile.
  int port = 0;
  const FileDescriptor bound(quotetest::BindLoopback(port));
  ASSERT_TRUE(bound.Valid());
  auto client = CreateSocketQuoteClient("127.0.0.1:" + std::to_string(port));
  std::vector<std::string> messages;
  IQuoteClient::Events events;
  events.StatusMessage = [&](const std::string& m) { messages.push_back(m); };
  events.Disconnected = [&] { messages.push_back("<disconnected>"); };
  client->SetEvents(events);
  EXPECT_FALSE(client->Connect());
  EXPECT_EQ(client->Status(), qsConnectionFailed);
  client->DispatchEvents();
  EXPECT_EQ(messages, (std::vector<std::string>{"Connection failed"}));
  auto rs = client->CreateRecordSet();
  EXPECT_EQ(rs->Open("ES,5"), 0);
  EXPECT_FALSE(CreateSocketQuoteClient("nowhere")->Connect());
}

TEST_F(QuoteServer, ServesOnlyItsOwnUser) {
  // "nobody" asks for the list of symbols: the server says why it ends the connection, and says
  // so in its log, a few times a minute at most.
  quotetest::TOtherUserProcess other([port = server->Port()] {
    for (int attempt = 0; attempt < 8; ++attempt) {
      const int fd = quotetest::ConnectLoopback(port);
      if (fd < 0) return 2;
      const char line[] = "CTL list\n";
      ::send(fd, line, sizeof line - 1, MSG_NOSIGNAL);
      std::string got;
      char buffer[256];
      for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kEventCeilingMs) != 1) return 3;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        got.append(buffer, std::size_t(n));
      }
      ::close(fd);
      if (got != "STATUS 4 Refused:%20a%20process%20of%20another%20user\n") return 1;
    }
    return 0;
  });
  if (!other.Started()) GTEST_SKIP() << "only root can be a client of another user";
  EXPECT_EQ(other.Wait(), 0);
  EXPECT_EQ(server->Control({"list"}).substr(0, 8), "CTLOK ES") << "its own user is served";
  const std::string log = server->Log();
  std::size_t lines = 0;
  for (std::size_t at = log.find("vxquoted: refused 127.0.0.1:"); at != std::string::npos;
       at = log.find("vxquoted: refused 127.0.0.1:", at + 1))
    ++lines;
  EXPECT_EQ(lines, 5u) << log;
  EXPECT_NE(log.find(": a process of another user (user 65534)\n"), std::string::npos) << log;

  // The control program of another user does not speak with this user's server, and says so.
  std::string out;
  const char* root = std::getenv("VX_ROOT_DIR");
  const std::string command = "setpriv --reuid=65534 --regid=65534 --clear-groups '" +
                              std::string(root ? root : "build/root") + "/bin/vxquoted' ctl " +
                              server->Address() + " list 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  ASSERT_TRUE(p);
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, p)) out += chunk;
  EXPECT_EQ(WEXITSTATUS(::pclose(p)), 1);
  EXPECT_EQ(out, "vxquoted: " + server->Address() + " is served by a process of another user\n");
}

// Clients of another user that send their lines and close at once, many in parallel: a closed
// socket is listed as root's, so the server must not take that for its owner. Every one is
// refused and the server is unchanged: still running, its quote as it was.
TEST_F(QuoteServer, ClientsOfAnotherUserThatCloseAtOnceChangeNothing) {
  std::vector<std::unique_ptr<quotetest::TOtherUserProcess>> others;
  for (int k = 0; k < 8; ++k) {
    others.push_back(std::make_unique<quotetest::TOtherUserProcess>([port = server->Port()] {
      const char lines[] = "CTL quote ES last=1.5\nCTL quit\n";
      for (int attempt = 0; attempt < 250; ++attempt) {
        const int fd = quotetest::ConnectLoopback(port);
        if (fd < 0) return 2;
        ::send(fd, lines, sizeof lines - 1, MSG_NOSIGNAL);
        ::close(fd);
      }
      return 0;
    }));
    if (!others.back()->Started())
      GTEST_SKIP() << "only a test run by root can start clients of another user";
  }
  for (auto& other : others) EXPECT_EQ(other->Wait(), 0);
  // This user's own connection comes after all of theirs and is served.
  EXPECT_EQ(server->Control({"list"}).substr(0, 8), "CTLOK ES") << server->Log();
  int status;
  EXPECT_EQ(::waitpid(server->Pid(), &status, WNOHANG), 0) << "the server ended";
  auto snap = client->CreateSnapshot();
  int events = 0;
  snap->SetChangedFieldsHandler([&](IQuoteSnapshot&) { ++events; });
  ASSERT_TRUE(snap->Subscribe("ES"));
  snap->Start();
  ASSERT_TRUE(WaitFor([&] { return events >= 1; }, [&] { client->DispatchEvents(); }));
  EXPECT_EQ(snap->Value(qfLast), 5000 + 0.25 * 154) << "the quote was changed";
  const std::string log = server->Log();
  EXPECT_EQ(log.find("vxquoted: refused"), 0u) << log;
  EXPECT_EQ(log.find("dropped"), std::string::npos) << log;
}

namespace {

// A replay long enough to step through in many slices: 150 held bars of 1000 trades each.
std::string WriteLongReplay(const TempDir& dir) {
  quotetest::WriteTxt(dir.Path(), "ES5", quotetest::EsIntradayBars(), true);
  quotetest::WriteText(dir.File("replay.dat"),
                       "pace 0\nsymbol ES\nname CME:ES\ninterval 5 ES5\nreplay 5 150 1000\n");
  return dir.File("replay.dat");
}

// One line read byte by byte (without its end), and when the kernel took in its last byte
// (zero seconds while the kernel does not stamp what it takes in).
std::string ReadStampedLine(int fd, timespec& at) {
  at = {};
  std::string line;
  for (;;) {
    char c;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    iovec io{&c, 1};
    msghdr m{};
    m.msg_iov = &io;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    if (::recvmsg(fd, &m, 0) != 1) break;
    for (cmsghdr* h = CMSG_FIRSTHDR(&m); h; h = CMSG_NXTHDR(&m, h))
      if (h->cmsg_level == SOL_SOCKET && h->cmsg_type == SCM_TIMESTAMPNS)
        std::memcpy(&at, CMSG_DATA(h), sizeof at);
    if (c == '\n') break;
    line += c;
  }
  return line;
}

}  // namespace

// A step of a million replayed trades is refused at once; one the replay holds runs in slices
// while other connections are served, and answers at its end.
TEST(QuoteServerHardened, ReplayStepsAreCappedAndRunInSlices) {
  TempDir dir;
  quotetest::TQuoteServerProcess replay(WriteLongReplay(dir));
  const TControlAnswer huge =
      SendControl(replay.Address(), {"replay", "step", "1000000000000"}, kEventCeilingMs);
  EXPECT_TRUE(huge.Answered);
  EXPECT_FALSE(huge.Accepted);
  EXPECT_EQ(huge.Text, "replay step 1000000000000: 150000 trades left to replay");

  // Another connection pings while the whole replay is stepped: its answer is sent first. Both
  // lines wait in the kernel while the server is stopped, so it takes them in together; the
  // kernel's stamps of when each answer came in tell the order the server sent them in.
  const int stepper = quotetest::ConnectLoopback(replay.Port());
  const int pinger = quotetest::ConnectLoopback(replay.Port());
  ASSERT_GE(stepper, 0);
  ASSERT_GE(pinger, 0);
  const int one = 1;
  for (const int fd : {stepper, pinger})
    ASSERT_EQ(::setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &one, sizeof one), 0);
  timespec pong{}, stepped{};
  int probe = 0;
  ASSERT_TRUE(WaitUntil([&] {  // the kernel stamps once the wish reached it
    const std::string ping = "PING " + std::to_string(++probe) + "\n";
    ::send(pinger, ping.data(), ping.size(), MSG_NOSIGNAL);
    return ReadStampedLine(pinger, pong) == "PONG " + std::to_string(probe) && pong.tv_sec > 0;
  }));
  int status = 0;
  ASSERT_EQ(::kill(replay.Pid(), SIGSTOP), 0);
  ASSERT_EQ(::waitpid(replay.Pid(), &status, WUNTRACED), replay.Pid());
  ASSERT_TRUE(WIFSTOPPED(status));
  const std::string step = "CTL replay step 150000\n", ping = "PING 7\n";
  ASSERT_EQ(::send(stepper, step.data(), step.size(), MSG_NOSIGNAL), ssize_t(step.size()));
  ASSERT_EQ(::send(pinger, ping.data(), ping.size(), MSG_NOSIGNAL), ssize_t(ping.size()));
  ASSERT_EQ(::kill(replay.Pid(), SIGCONT), 0);
  EXPECT_EQ(ReadStampedLine(pinger, pong), "PONG 7");
  EXPECT_EQ(ReadStampedLine(stepper, stepped), "CTLOK replay%20STEP");
  EXPECT_LT(std::pair(pong.tv_sec, pong.tv_nsec), std::pair(stepped.tv_sec, stepped.tv_nsec))
      << "the step ended before the ping was answered";
  ::close(stepper);
  ::close(pinger);
  EXPECT_EQ(replay.Control({"list"}), "CTLOK ES CME:ES 5:155; ");
  EXPECT_EQ(replay.Control({"replay", "step", "1"}),
            "CTLERR replay step 1: 0 trades left to replay");
}

// Numbers past what a command takes are refused, never cut to fit: a status code outside 0 to 14,
// a record number or an id past an int. What they would have changed stays as it was.
TEST(QuoteServerHardened, NumbersPastTheirRangeAreRefused) {
  TempDir dir;
  quotetest::TQuoteServerProcess server(quotetest::WriteEsDataFile(dir.Path()));
  struct Case {
    std::vector<std::string> Command;
    std::string Answer;
  } cases[] = {
      {{"status", "99999999999999"}, "CTLERR status 99999999999999: the codes are 0 to 14"},
      {{"status", "-1"}, "CTLERR status -1: the codes are 0 to 14"},
      {{"status", "15"}, "CTLERR status 15: the codes are 0 to 14"},
      {{"revise", "ES,5", "4294967297", "close=7"},
       "CTLERR revise SERIES RECORD|last FIELD=VALUE..."},
      {{"revise", "ES,5", "0", "close=7"}, "CTLERR revise SERIES RECORD|last FIELD=VALUE..."},
      {{"bar", "ES,5", "4294987297", "1555", "1", "2", "0.5", "1.5", "10"},
       "CTLERR the date 4294987297 is no day (yyyymmdd)"},
      {{"bar", "ES,5", "20240315", "4294967295", "1", "2", "0.5", "1.5", "10"},
       "CTLERR the time 4294967295 is no time of the day (hhmm or hhmmss, 0000 to 235959)"},
      {{"trade", "ES", "20240315", "1555000000", "5000"},
       "CTLERR the time 1555000000 is no time of the day (hhmm or hhmmss, 0000 to 235959)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(server.Control(c.Command), c.Answer) << c.Command[0] << " " << c.Command[1];
  // The status and the first record are as they were; an id past an int opens nothing.
  const int fd = quotetest::ConnectLoopback(server.Port());
  ASSERT_GE(fd, 0);
  const std::string lines =
      "OPEN 4294967297 ES,5\nSUB 1 4294967297 ES\nOPEN 1 ES,5\nREQ 1 1 1 4294967297\n"
      "REQ 1 155 1 7\nHELLO 1\n";
  ASSERT_EQ(::send(fd, lines.data(), lines.size(), MSG_NOSIGNAL), ssize_t(lines.size()));
  EXPECT_EQ(quotetest::ReadLine(fd).substr(0, 9), "OPENED 1 ");
  EXPECT_EQ(quotetest::ReadLine(fd), "REQOK 1 7 155");
  EXPECT_EQ(quotetest::ReadLine(fd), "HREC 1 7 1 20240314 93000 4999.5 5001 4998.5 5000 100");
  std::string line;
  while ((line = quotetest::ReadLine(fd)).rfind("HREC ", 0) == 0) {}
  EXPECT_EQ(line, "DONE 1 7 1");
  EXPECT_EQ(quotetest::ReadLine(fd), "STATUS 3 Connected");
  ::close(fd);
}

namespace {

// A server of this process with small bounds, over one daily series "ES,Daily" of three records.
// ES,Daily of Days records from 13 March 2024, every value Value.
struct TSmallServer {
  std::unique_ptr<TQuoteServer> Server;
  std::thread Serving;
  explicit TSmallServer(const TServerLimits& limits, int days = 3, double value = 5) {
    TQuoteBook book;
    TServerSettings settings;
    TempDir dir;
    dir.Write("q.dat", "pace 0\nsymbol ES\ninterval Daily ESD\n");
    std::string error;
    const auto history = [days, value](const std::string&, const std::string&,
                                       const std::vector<std::string>& fields,
                                       std::vector<TBookRecord>& records, std::string&) {
      for (int i = 0; i < days; ++i)
        records.push_back(
            {vx::EncodeDate(2024, 3, 13) + i, std::vector<double>(fields.size(), value)});
      return true;
    };
    if (!LoadDataFile(dir.File("q.dat"), history, book, settings, error))
      throw std::runtime_error(error);
    Server = std::make_unique<TQuoteServer>(std::move(book), std::move(settings), limits);
    Server->SetLog({});
    if (!Server->Listen(0, error)) throw std::runtime_error(error);
    Serving = std::thread([this] { Server->Run(); });
  }
  // A connection whose reads fail, rather than wait for ever, when a fault keeps the answer away.
  int Connect() const {
    const int fd = quotetest::ConnectLoopback(Server->Port());
    const timeval limit{30, 0};
    if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return fd;
  }
  ~TSmallServer() {
    Server->Quit();
    Serving.join();
  }
};

}  // namespace

// What the server holds for a connection besides its output counts against the bound too: a
// line still coming in, and its record sets. Past the bound the line's connection is dropped and
// a record set is refused; the connection that holds less is served.
TEST(QuoteServerHardened, InputAndRecordSetsCountAgainstTheBound) {
  TServerLimits limits;
  limits.TotalQueue = 512u << 10;
  limits.OutputBlock = 1u << 10;
  TSmallServer small(limits);

  // 600 KiB of a line, its end not come yet: within the line's length, past what is held.
  const int sender = small.Connect();
  ASSERT_GE(sender, 0);
  const std::string part = "PING " + std::string(600u << 10, 'x');
  std::thread feeding([&] { ::send(sender, part.data(), part.size(), MSG_NOSIGNAL); });
  EXPECT_EQ(quotetest::ReadLine(sender), "STATUS 5 Dropped:%20the%20server%20holds%20512%20KiB");
  ::shutdown(sender, SHUT_RDWR);
  feeding.join();
  ::close(sender);

  // Record sets: the ones that pass what may be held are refused, and come again once others
  // are closed.
  const int opener = small.Connect();
  ASSERT_GE(opener, 0);
  std::string opens;
  for (int id = 1; id <= 8000; ++id) opens += "OPEN " + std::to_string(id) + " ES,Daily\n";
  std::thread sending([&] { ::send(opener, opens.data(), opens.size(), MSG_NOSIGNAL); });
  int opened = 0, refused = 0;
  for (int k = 0; k < 8000; ++k) {
    const std::string line = quotetest::ReadLine(opener);
    if (line.rfind("OPENED ", 0) == 0) ++opened;
    if (line.rfind("NOSUCH ", 0) == 0) ++refused;
  }
  sending.join();
  EXPECT_GT(opened, 2000);
  EXPECT_GT(refused, 0) << "every one of 8,000 record sets was opened";
  EXPECT_EQ(opened + refused, 8000);
  const std::string again = "CLOSE 1\nCLOSE 2\nOPEN 8001 ES,Daily\nPING done\n";
  ASSERT_EQ(::send(opener, again.data(), again.size(), MSG_NOSIGNAL), ssize_t(again.size()));
  EXPECT_EQ(quotetest::ReadLine(opener).substr(0, 12), "OPENED 8001 ");
  EXPECT_EQ(quotetest::ReadLine(opener), "PONG done");
  ::close(opener);
}

// Past the bound of all the server holds, the connection that holds the most is let go, not the
// one whose next line passed it: a client holding record sets near the bound is dropped, and a
// client that reads is answered whole. The answer passed the bound and dropped the reader, so a
// client that hogged the server's memory kept it from everyone else.
TEST(QuoteServerHardened, PastTheBoundTheConnectionHoldingTheMostIsDropped) {
  TServerLimits limits;
  limits.TotalQueue = 64u << 10;
  limits.OutputBlock = 1u << 10;
  // Answer lines of about 125 bytes: 256 records, one step's slice, are about 32 KiB.
  TSmallServer small(limits, 2000, 1234.5678901234567);
  // 40 record sets of 1,209-character names (the sessions part is any text): about 52 KiB, asked
  // one at a time so that no line waits in the server.
  const int holder = small.Connect();
  ASSERT_GE(holder, 0);
  const std::string open = " ES,Daily:" + std::string(1200, 'x') + "\n";
  for (int id = 1; id <= 40; ++id) {
    const std::string line = "OPEN " + std::to_string(id) + open;
    ASSERT_EQ(::send(holder, line.data(), line.size(), MSG_NOSIGNAL), ssize_t(line.size()));
    ASSERT_EQ(quotetest::ReadLine(holder).substr(0, 7 + std::to_string(id).size()),
              "OPENED " + std::to_string(id));
  }
  const int reader = small.Connect();
  ASSERT_GE(reader, 0);
  const std::string ask = "OPEN 1 ES,Daily\nREQ 1 2000 1 7\n";
  ASSERT_EQ(::send(reader, ask.data(), ask.size(), MSG_NOSIGNAL), ssize_t(ask.size()));
  EXPECT_EQ(quotetest::ReadLine(reader).substr(0, 9), "OPENED 1 ");
  EXPECT_EQ(quotetest::ReadLine(reader), "REQOK 1 7 2000");
  int records = 0;
  std::string line;
  while ((line = quotetest::ReadLine(reader)).rfind("HREC 1 7 ", 0) == 0) ++records;
  EXPECT_EQ(records, 2000);
  EXPECT_EQ(line, "DONE 1 7 1");
  EXPECT_EQ(quotetest::ReadLine(holder), "STATUS 5 Dropped:%20the%20server%20holds%2064%20KiB");
  ::close(holder);
  ::close(reader);
}

// Lines are cut at exactly 1 MiB, however they arrive: a line of 1 MiB is answered, one byte more
// ends the connection.
TEST(QuoteServerHardened, LinesAreCutAtOneMebibyte) {
  TempDir dir;
  quotetest::TQuoteServerProcess server(quotetest::WriteEsDataFile(dir.Path()));
  struct Case {
    std::size_t Length;  // of the line without its end
    std::size_t Piece;   // sent in pieces of this size
    bool Answered;
  };
  const Case cases[] = {{kMaxLineLength, 1 << 20, true},
                        {kMaxLineLength + 1, 1 << 20, false},
                        {kMaxLineLength, 4000, true},
                        {kMaxLineLength + 1, 4000, false},
                        {kMaxLineLength + 1, (1 << 20) + 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Length) + " in pieces of " + std::to_string(c.Piece));
    const int fd = quotetest::ConnectLoopback(server.Port());
    ASSERT_GE(fd, 0);
    const std::string line = "PING " + std::string(c.Length - 5, 'x') + "\nPING after\n";
    std::thread sender([&] {
      for (std::size_t at = 0; at < line.size(); at += c.Piece)
        if (::send(fd, line.data() + at, std::min(c.Piece, line.size() - at), MSG_NOSIGNAL) < 0)
          break;
    });
    std::string got;
    char chunk[65536];
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, kEventCeilingMs) != 1) break;
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      got.append(chunk, std::size_t(n));
      if (got.ends_with("PONG after\n")) break;
    }
    ::shutdown(fd, SHUT_RDWR);
    sender.join();
    ::close(fd);
    if (c.Answered) {
      EXPECT_EQ(got.size(), c.Length + 1 + 11);
      EXPECT_TRUE(got.ends_with("PONG after\n"));
    } else {
      EXPECT_EQ(got, "STATUS 5 Dropped:%20a%20line%20longer%20than%201048576%20bytes\n");
    }
  }
}

// Sixteen clients ask for the whole history thousands of times and read nothing: each is
// dropped once its answers would pass what may wait for it, and a client that reads is answered
// all along. The server runs here with a queue bound of 1 MiB and a stall time no machine
// reaches, so each drop is the bound's, however long the machine takes to get there.
TEST(QuoteServerHardened, FloodingClientsAreDroppedAndOthersServed) {
  TempDir dir;
  dir.Write("q.dat",
            "pace 0\nsymbol ES\nname CME:ES\nfields Open High Low Close Volume\n"
            "interval 5 ES5\n");
  TQuoteBook book;
  TServerSettings settings;
  std::string error;
  const auto history = [](const std::string&, const std::string&,
                          const std::vector<std::string>&, std::vector<TBookRecord>& records,
                          std::string&) {
    records = quotetest::ToRecords(quotetest::EsIntradayBars());
    return true;
  };
  ASSERT_TRUE(LoadDataFile(dir.File("q.dat"), history, book, settings, error)) << error;
  TServerLimits limits;
  limits.ConnectionQueue = 1u << 20;
  limits.StallTime = std::chrono::hours(24);
  TQuoteServer server(std::move(book), std::move(settings), limits);
  std::mutex logged;
  std::string log;
  server.SetLog([&](const std::string& line) {
    const std::lock_guard lock(logged);
    log += line + "\n";
  });
  auto Log = [&] {
    const std::lock_guard lock(logged);
    return log;
  };
  ASSERT_TRUE(server.Listen(0, error)) << error;
  std::thread serving([&] { server.Run(); });
  struct Stop {
    TQuoteServer& server;
    std::thread& serving;
    ~Stop() {
      server.Quit();
      serving.join();
    }
  } stop{server, serving};

  std::string flood = "OPEN 1 ES,5\n";
  while (flood.size() < (64u << 10)) flood += "REQ 1 99999 1 1\n";
  std::vector<int> flooders;
  for (int i = 0; i < 16; ++i) {
    // A small window: what the server sends a flooder waits on its side, not in the kernel.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int window = 4096;
    ASSERT_EQ(::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window), 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(server.Port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::send(fd, flood.data(), flood.size(), MSG_NOSIGNAL), ssize_t(flood.size()));
    flooders.push_back(fd);
  }
  auto good = CreateSocketQuoteClient("127.0.0.1:" + std::to_string(server.Port()));
  ASSERT_TRUE(good->Connect());
  auto rs = good->CreateRecordSet();
  ASSERT_NE(rs->Open("ES,5"), 0);
  EXPECT_EQ(rs->RequestRecords(10, -1), 10);
  EXPECT_EQ(rs->RecordCount(), 10);
  // Every flooder is dropped, and says so in the log.
  const std::string why = ": its data would pass 1 MiB waiting to be sent\n";
  auto dropped = [&] {
    const std::string text = Log();
    std::size_t n = 0;
    for (auto at = text.find(why); at != std::string::npos; at = text.find(why, at + 1)) ++n;
    return n;
  };
  EXPECT_TRUE(WaitUntil([&] { return dropped() == 16; })) << Log();
  EXPECT_EQ(rs->RequestRecords(20, -1), 20) << "still served";
  // What the kernel held for a flooder can still be read; then its connection ends.
  for (const int fd : flooders) {
    char chunk[65536];
    ssize_t n = 0;
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, kEventCeilingMs) != 1 || (n = ::recv(fd, chunk, sizeof chunk, 0)) <= 0)
        break;
    }
    EXPECT_LE(n, 0) << "still open";
    ::close(fd);
  }
  EXPECT_EQ(dropped(), 16u) << Log();
}

}  // namespace vx
