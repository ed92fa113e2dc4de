// Live charts from vxquoted, started by the test on a free port with the fixture data.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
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
