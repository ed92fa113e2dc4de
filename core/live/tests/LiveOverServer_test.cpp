// Live charts from vxquoted, started by the test on a free port with the fixture data.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/live/tests/LiveFixtures.h"
#include "platform/quotes/QuoteService.h"

namespace vx {

using namespace vx::quotes;
using quotetest::WaitFor;

namespace {

class LiveOverServer : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<quotetest::TQuoteServerProcess>(
        quotetest::WriteEsDataFile(env.Root.Path()));
    client = CreateSocketQuoteClient(server->Address());
    ASSERT_TRUE(client->Connect());
  }

  std::unique_ptr<TChartLiveQuoteCom> Open(const std::string& symbol, const std::string& interval,
                                           int32_t& status) {
    return std::make_unique<TChartLiveQuoteCom>(*client, symbol, interval, true, 500,
                                                LivePeriodicityOf(interval), &form, status, 500);
  }

  // Runs the client's events until the chart window has been posted something (or 10 s).
  bool WaitForPost() {
    return WaitFor([&] { return !form.Posted.empty(); }, [&] { client->DispatchEvents(); });
  }

  TLiveEnvironment env;
  std::unique_ptr<quotetest::TQuoteServerProcess> server;
  std::unique_ptr<IQuoteClient> client;
  TRecordingForm form;
};

}  // namespace

TEST_F(LiveOverServer, LiveChartFollowsTheServer) {
  int32_t status = 99;
  auto chart = Open("ES", "5", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(chart->GetName(), "ES-5 min");
  EXPECT_EQ(chart->GetPeriodicity(), 'I');
  EXPECT_DOUBLE_EQ(chart->LiveBars()->BarInterval, 5.0 / 1440);
  ASSERT_EQ(chart->GetRealBarCount(), 155);
  EXPECT_NEAR(chart->GetBar(156).Date, At(2024, 3, 15, 15, 55), 1e-9);
  EXPECT_NEAR(chart->GetBar(157).Date, At(2024, 3, 18, 9, 30), 1e-9);

  // A tick: only the last bar changes.
  const TBar before154 = chart->GetBar(154), before155 = chart->GetBar(155);
  ASSERT_EQ(server->Control({"tick", "ES,5", "5050", "4"}), "CTLOK ok");
  ASSERT_TRUE(WaitForPost());
  EXPECT_EQ(form.Posted, std::vector<int>{WM_LIVETICK});
  chart->ReloadWithCount(1);
  EXPECT_EQ(chart->GetBar(155).Close, 5050.0f);
  EXPECT_EQ(chart->GetBar(155).High, 5050.0f);
  EXPECT_EQ(chart->GetBar(155).Volume, before155.Volume + 4);
  EXPECT_EQ(chart->GetBar(155).Date, before155.Date);
  EXPECT_EQ(chart->GetBar(154).Close, before154.Close);
  EXPECT_EQ(chart->GetRealBarCount(), 155);

  // A change of the volume alone posts nothing; the next bar posts a reload and is appended.
  form.Posted.clear();
  ASSERT_EQ(server->Control({"revise", "ES,5", "last", "volume=1"}), "CTLOK ok");
  ASSERT_EQ(
      server->Control({"bar", "ES,5", "20240315", "1555", "5050", "5052", "5049", "5051", "20"}),
      "CTLOK ok");
  ASSERT_TRUE(WaitForPost());
  EXPECT_EQ(form.Posted, std::vector<int>{WM_LIVERELOAD});
  ASSERT_TRUE(chart->Reload());
  ASSERT_EQ(chart->GetRealBarCount(), 156);
  EXPECT_EQ(chart->GetBar(155).Volume, 1.0f);
  EXPECT_EQ(chart->GetBar(156).Close, 5051.0f);
  EXPECT_NEAR(chart->GetBar(156).Date, At(2024, 3, 15, 15, 55), 1e-9);
  EXPECT_NEAR(chart->GetBar(157).Date, At(2024, 3, 18, 9, 30), 1e-9);
}

TEST_F(LiveOverServer, DailyPriceTypesUnknownAndSlowSymbols) {
  int32_t status;
  auto daily = Open("ES", "Daily", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(daily->GetName(), "ES-D");
  EXPECT_EQ(daily->GetRealBarCount(), 30);

  auto cents = Open("CENTS", "Daily", status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(cents->GetPriceFormat(), 3);
  EXPECT_EQ(cents->GetBar(1).Close, 1234.0f);
  EXPECT_EQ(cents->GetBar(1).High, 1234.0f) << "no High field: the close";

  Open("NOPE", "5", status);
  EXPECT_EQ(status, -1);

  // The real pause: the records of the 2-second symbol arrive while this thread sleeps.
  const auto started = std::chrono::steady_clock::now();
  auto slow = Open("SLOW", "5", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(slow->GetRealBarCount(), 155);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1900));
  EXPECT_TRUE(env.Prompt.Messages.empty());
}

// Series of closes alone open as charts of closes from a file do, each bar at its close: a file
// of dates and closes served with the symbol's usual fields (its opens, highs and lows
// unreadable), series whose fields are "Close Volume" or "Close" alone (daily and 5-minute, of
// price types 12 and 15), and one of highs, lows and closes (its opens at the close). Their
// ticks and new bars stand at their closes too.
TEST_F(LiveOverServer, ALiveChartOfClosesStandsAtItsCloses) {
  const std::string folder = env.Root.Path() + "/closes";
  std::filesystem::create_directories(folder);
  const auto days = quotetest::EsDailyBars();
  const auto minutes = quotetest::EsIntradayBars();
  // Columns of the fixture bars: 'D' the date, 'T' its time, 'H', 'L', 'C', 'V' the prices and
  // the volume; the descriptor names them in that order.
  auto write = [&](const std::string& name, const std::vector<quotetest::TFixtureBar>& bars,
                   const std::string& columns) {
    std::ostringstream data, inf;
    data.precision(10);
    for (const auto& b : bars) {
      for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i) data << ',';
        const char c = columns[i];
        if (c == 'T')
          data << (b.Time < 1000 ? "0" : "") << b.Time;
        else
          data << (c == 'D'   ? double(b.Date)
                   : c == 'H' ? b.High
                   : c == 'L' ? b.Low
                   : c == 'C' ? b.Close
                              : b.Volume);
      }
      data << "\n";
    }
    auto column = [&](char c) {
      const std::size_t at = columns.find(c);
      return std::to_string(at == std::string::npos ? 0 : at + 1);
    };
    inf << "delimit = ,\nskip = 0\ndt = 1\nti = " << column('T') << "\nop = 0\nhi = " << column('H')
        << "\nlo = " << column('L') << "\ncl = " << column('C') << "\nvol = " << column('V')
        << "\noi = 0\ndtformat = CCYYMMDD\ntiformat = "
        << (columns.find('T') != std::string::npos ? "HHMM" : "N/A") << "\next = txt\ncf = 2\n";
    quotetest::WriteText(folder + "/" + name + ".txt", data.str());
    quotetest::WriteText(folder + "/" + name + ".inf", inf.str());
  };
  write("DC", days, "DC");
  write("DCV", days, "DCV");
  write("DHLC", days, "DHLC");
  write("DTCV", minutes, "DTCV");
  quotetest::WriteText(folder + "/quotes.dat",
                       "server Closes\npace 0\n"
                       "symbol CLOSES\n  name TST:CLOSES\n  interval Daily DC\n"
                       "symbol CLOSEVOL\n  name TST:CLOSEVOL\n  fields Close Volume\n"
                       "  interval Daily DCV\n  interval 5 DTCV\n"
                       "symbol CENTS\n  name TST:CENTS\n  fields Close\n  pricetype 15\n"
                       "  interval Daily DC\n"
                       "symbol HLC\n  name TST:HLC\n  fields High Low Close\n"
                       "  interval Daily DHLC\n");
  quotetest::TQuoteServerProcess closes(folder + "/quotes.dat");
  client = CreateSocketQuoteClient(closes.Address());
  ASSERT_TRUE(client->Connect());

  struct Case {
    const char* Symbol;
    const char* Interval;
    const std::vector<quotetest::TFixtureBar>& Bars;
    bool Volume, HighLow;
    float Factor;
    int Format;
  } cases[] = {
      {"CLOSES", "Daily", days, false, false, 1, 2}, {"CLOSEVOL", "Daily", days, true, false, 1, 2},
      {"CLOSEVOL", "5", minutes, true, false, 1, 2}, {"CENTS", "Daily", days, false, false, 100, 3},
      {"HLC", "Daily", days, false, true, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Symbol) + "," + c.Interval);
    int32_t status = 99;
    form.Posted.clear();
    auto chart = Open(c.Symbol, c.Interval, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(chart->GetRealBarCount(), int(c.Bars.size()));
    EXPECT_EQ(chart->GetPriceFormat(), c.Format);
    for (int i = 1; i <= chart->GetRealBarCount(); ++i) {
      const auto& want = c.Bars[std::size_t(i - 1)];
      const TBar& bar = chart->GetBar(i);
      const float close = float(want.Close * c.Factor);
      EXPECT_NEAR(bar.Date, want.When(), 1e-9) << i;
      EXPECT_EQ(bar.Close, close) << i;
      EXPECT_EQ(bar.Open, close) << i;
      EXPECT_EQ(bar.High, c.HighLow ? float(want.High) : close) << i;
      EXPECT_EQ(bar.Low, c.HighLow ? float(want.Low) : close) << i;
      EXPECT_EQ(bar.Volume, c.Volume ? float(want.Volume) : 0.0f) << i;
    }
    if (!c.Volume || c.HighLow) continue;
    // A trade of the newest record, then a record of its own: each a bar at its close.
    const std::string series = std::string(c.Symbol) + "," + c.Interval;
    const int last = chart->GetRealBarCount();
    ASSERT_EQ(closes.Control({"tick", series, "5100", "4"}), "CTLOK ok");
    ASSERT_TRUE(WaitForPost());
    EXPECT_EQ(form.Posted, std::vector<int>{WM_LIVETICK});
    chart->ReloadWithCount(1);
    const TBar ticked = chart->GetBar(last);
    EXPECT_EQ(std::vector<float>({ticked.Open, ticked.High, ticked.Low, ticked.Close}),
              std::vector<float>(4, 5100.0f));
    form.Posted.clear();
    const bool daily = std::string(c.Interval) == "Daily";
    ASSERT_EQ(closes.Control({"bar", series, "20240318", daily ? "0000" : "0930", "5110", "9"}),
              "CTLOK ok");
    ASSERT_TRUE(WaitForPost());
    ASSERT_TRUE(chart->Reload());
    ASSERT_EQ(chart->GetRealBarCount(), last + 1);
    const TBar added = chart->GetBar(last + 1);
    EXPECT_NEAR(added.Date, At(2024, 3, 18, daily ? 0 : 9, daily ? 0 : 30), 1e-9);
    EXPECT_EQ(std::vector<float>({added.Open, added.High, added.Low, added.Close, added.Volume}),
              std::vector<float>({5110, 5110, 5110, 5110, 9}));
  }
  EXPECT_TRUE(env.Prompt.Messages.empty());
}

// The control command the README shows leaves every client as it was: run against a server, the
// connected client stays connected and hears no new status.
TEST_F(LiveOverServer, TheReadmesControlExampleChangesNothing) {
  const char* source = std::getenv("VX_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream in(std::string(source) + "/README.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  const std::string marker = "`vxquoted ctl ";
  const std::size_t at = readme.find(marker);
  ASSERT_NE(at, std::string::npos);
  const std::size_t end = readme.find('`', at + 1);
  std::istringstream words(readme.substr(at + marker.size(), end - at - marker.size()));
  std::string address;
  words >> address;
  EXPECT_EQ(address, "127.0.0.1:7495");
  std::vector<std::string> command;
  for (std::string w; words >> w;) command.push_back(w);
  ASSERT_FALSE(command.empty());

  client->DispatchEvents();
  ASSERT_EQ(client->Status(), qsConnected);
  std::vector<std::string> messages;
  IQuoteClient::Events events;
  events.StatusMessage = [&](const std::string& m) { messages.push_back(m); };
  client->SetEvents(events);
  EXPECT_EQ(server->Control(command).rfind("CTLOK", 0), 0u) << command[0];
  // A question answered after the command: whatever the command sent the client came before.
  int32_t status;
  ASSERT_NE(Open("ES", "5", status), nullptr);
  ASSERT_EQ(status, 0);
  client->DispatchEvents();
  EXPECT_EQ(client->Status(), qsConnected);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace vx
