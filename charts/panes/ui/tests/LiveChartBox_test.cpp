// A live chart on the price pane through its LiveLoader hook, over the scripted service.
#include <gtest/gtest.h>

#include <QApplication>

#include "charts/panes/ui/LiveChartBox.h"
#include "core/live/tests/LiveFixtures.h"
#include "platform/quotes/ScriptedQuoteService.h"

namespace vx {

using namespace vx::quotes;

namespace {
void RunPosted() { QCoreApplication::processEvents(); }
}  // namespace

TEST(LiveChartBox, OpensReloadsAndTicks) {
  TLiveEnvironment env;
  TScriptedQuoteService service;
  service.AddSymbol("ES", "CME:ES", {"Open", "High", "Low", "Close", "Volume"}, 12);
  service.AddSeries("ES", "5", quotetest::ToRecords(quotetest::EsIntradayBars()));
  auto client = service.CreateClient();
  ASSERT_TRUE(client->Connect());
  vx::TVxChartBox box;
  box.resize(600, 400);
  vx::ConnectLiveLoader(box, *client);

  ASSERT_EQ(box.OpenLiveChart("ES", "5", true, ' '), 0);
  EXPECT_TRUE(box.IsLive);
  EXPECT_EQ(service.Log.front(), "OPEN ES,5:255");
  ASSERT_TRUE(box.Chart);
  EXPECT_EQ(box.Chart->Name(), "ES-5 min");
  EXPECT_EQ(box.Periodicity(), 'I');
  // The pane asks for the live bar count of the settings.
  const int n = box.Services().Settings.LiveBarCount;
  EXPECT_EQ(service.Log.back(), "REQ ES,5:255 " + std::to_string(n) + " 0");
  ASSERT_EQ(box.Chart->RealBarCount(), n);
  box.View.SetRange(n - 49, n);

  // A new bar: the reload is a queued event; the newest bar stays in view.
  service.PushBar("ES,5", At(2024, 3, 15, 15, 55), {5041, 5043, 5040, 5042, 9});
  client->DispatchEvents();
  EXPECT_EQ(box.Chart->RealBarCount(), n) << "nothing runs inside the change event";
  RunPosted();
  EXPECT_EQ(box.Chart->RealBarCount(), n + 1);
  EXPECT_EQ(box.View.LastBar, n + 1);
  EXPECT_EQ(box.View.FirstBar, n - 48);

  // A tick takes the last bar anew.
  service.Tick("ES,5", 5044.5, 1);
  client->DispatchEvents();
  RunPosted();
  EXPECT_EQ(box.Chart->Bar(n + 1).Close, 5044.5f);
  EXPECT_EQ(box.Chart->Bar(n + 1).High, 5044.5f);
  EXPECT_EQ(box.Chart->RealBarCount(), n + 1);
  EXPECT_TRUE(env.Prompt.Messages.empty());

  // An unknown symbol: the pane's failure message.
  EXPECT_EQ(box.OpenLiveChart("NQ", "5", true, ' '), -1);
  ASSERT_EQ(env.Prompt.Messages.size(), 1u);
  EXPECT_EQ(env.Prompt.Messages[0].Text,
            "Cannot access data file.\n\rCheck that you entered the correct symbol and try again.");
}

// Messages that come faster than the window handles them wait as one of each kind: the handler
// reads whatever came meanwhile. One posted after its kind was handled waits again.
TEST(LiveChartBox, AMessageWaitsOnceWhateverComesMeanwhile) {
  TLiveChartEvents events;
  int reloads = 0, ticks = 0;
  events.OnReload = [&] { ++reloads; };
  events.OnTick = [&] { ++ticks; };
  for (int i = 0; i < 1000; ++i) {
    events.PostLiveMessage(WM_LIVERELOAD);
    events.PostLiveMessage(WM_LIVETICK);
  }
  RunPosted();
  EXPECT_EQ(std::pair(reloads, ticks), std::pair(1, 1));
  events.PostLiveMessage(WM_LIVERELOAD);
  RunPosted();
  EXPECT_EQ(std::pair(reloads, ticks), std::pair(2, 1));
}

}  // namespace vx
