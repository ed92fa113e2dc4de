// A live alert over the quote server of this build: a trade that crosses the condition fires the
// alert once, saved with the quote's time (the trade's), and asks for its sound once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "analysis/alerts/tests/AlertFixtures.h"
#include "platform/fs/AtomicFile.h"
#include "platform/quotes/tests/QuoteFixtures.h"
#include "platform/testsupport/EventWait.h"

namespace vx {
namespace {

// The recording host over a real client.
struct ServerHost : alerttest::RecordingHost {
  quotes::IQuoteClient* real = nullptr;
  quotes::IQuoteClient* QuoteClient() override { return real; }
};

// Runs the client's events until Done holds (false only past the event ceiling).
template <typename F>
bool PumpUntil(quotes::IQuoteClient& client, F done) {
  return WaitUntil(done, [&] { client.DispatchEvents(); });
}

TEST(AlertsServer, TradeAcrossTheConditionFiresTheLiveAlertOnce) {
  TScriptedPrompt prompt;
  TempDir dir;
  quotetest::TQuoteServerProcess server(quotetest::WriteEsDataFile(dir.Path()));
  auto client = quotes::CreateSocketQuoteClient(server.Address());
  ASSERT_TRUE(client->Connect());
  ServerHost host;
  host.real = client.get();
  TAlertShared shared(formulatest::NoDayStudies(), "", 45366);
  TAlertList list(host, shared, dir / "alerts.vx", dir.Str() + "bin/SOUNDS/", true);
  TAlertValues v;
  v.Symbol = "ES";
  v.Interval = "5";
  v.Live = true;
  v.Formula = "cl > 5100.50";
  TAlert* a = list.AddAlert(akLastBar, v, true, false);
  ASSERT_NE(a, nullptr);
  a->Sound = "ding.wav";
  ASSERT_TRUE(a->Connected);

  EXPECT_EQ(server.Control({"trade", "ES", "20240315", "155500", "5100.25"}).rfind("CTLOK", 0), 0u);
  ASSERT_TRUE(PumpUntil(*client, [&] { return a->LastQuotePrice == 5100.25f; }));
  EXPECT_TRUE(host.posted.empty());
  server.Control({"trade", "ES", "20240315", "155530", "5101"});
  ASSERT_TRUE(PumpUntil(*client, [&] { return !host.posted.empty(); }));
  host.RunPosted();
  EXPECT_TRUE(a->Triggered);
  const std::string saved = ReadWholeFile(dir / "alerts.vx");
  EXPECT_NE(saved.find("status=\"1\""), std::string::npos);
  // The quote's time as the server gives it: that of the trade, not of the bar it went into.
  EXPECT_NE(saved.find("triggerTime=\"3/15/2024 3:55:30 PM\""), std::string::npos) << saved;
  EXPECT_EQ(host.sounds, std::vector<std::string>{dir.Str() + "bin/SOUNDS/ding.wav"});
  EXPECT_EQ(host.flashes, 1);
  // The next trade fires nothing.
  server.Control({"trade", "ES", "20240315", "155545", "5102"});
  ASSERT_TRUE(PumpUntil(*client, [&] { return a->LastQuotePrice == 5102.0f; }));
  EXPECT_TRUE(host.posted.empty());
  EXPECT_EQ(host.sounds.size(), 1u);
}

}  // namespace
}  // namespace vx
