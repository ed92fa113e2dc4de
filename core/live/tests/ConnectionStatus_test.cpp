// The connection status: texts and colours of the codes, and the status window's texts.
#include <gtest/gtest.h>

#include "core/live/ConnectionStatus.h"
#include "core/live/tests/LiveFixtures.h"
#include "platform/quotes/ScriptedQuoteService.h"
#include "core/settings/Vxini.h"

namespace vx {

using namespace vx::quotes;

// Codes 15 and -1 lie just outside 0 to 14 and pin the fallback: it has the text of code 0,
// "Unknown", but the colour 0x0000FF where code 0 has 0x00FFFF.
TEST(ConnectionStatusCodes, TextsColoursAndUp) {
  struct Case {
    int code;
    const char* text;
    uint32_t color;
  } cases[] = {{0, "Unknown", 0x00FFFF},
               {1, "Connection timed out", 0x0000FF},
               {2, "Connecting", 0x00FFFF},
               {3, "Connected", 0x00FF00},
               {4, "Connection failed", 0x0000FF},
               {5, "Disconnected", 0x0000FF},
               {6, "Logged on", 0x000080},
               {7, "Log on Failed", 0x0000FF},
               {8, "Logging on", 0x00FFFF},
               {9, "Shutting down", 0x0000FF},
               {10, "Connection shut down", 0x0000FF},
               {11, "OK", 0x00FF00},
               {12, "Questionable", 0xFFFFFF},
               {13, "Better server is available", 0x00FF00},
               {14, "User disconected", 0x0000FF},
               {15, "Unknown", 0x0000FF},
               {-1, "Unknown", 0x0000FF}};
  for (const auto& c : cases) {
    EXPECT_EQ(StatusToText(c.code), c.text) << c.code;
    EXPECT_EQ(GetStatusColor(c.code), c.color) << c.code;
    // The colour does not tell whether a status counts as connected: 11 and 13 share 0x00FF00 with
    // 3 and are not connected, while 12 is connected and has a colour of its own.
    EXPECT_EQ(IsConnectedStatus(c.code), c.code == 3 || c.code == 12) << c.code;
  }
}

TEST(ConnectionStatusModel, EventsFillTheTexts) {
  TLiveEnvironment env;
  TScriptedQuoteService service;
  int posted = 0, changed = 0;
  {
    // The inner block ends the status while the service and the counters, which its callbacks hold
    // by reference, are still alive.
    TConnectionStatus status(service.CreateClient());
    status.PostConnectionStatus = [&] { ++posted; };
    status.OnTextsChanged = [&] { ++changed; };
    EXPECT_EQ(status.Caption(), "QuoteCom status");
    ASSERT_TRUE(status.Connect());
    // The state is there as soon as Connect returns; the texts are checked after DispatchEvents,
    // which delivers the events that fill them.
    EXPECT_TRUE(status.IsConnected());
    status.Client().DispatchEvents();
    EXPECT_EQ(status.StatusMessageText, "Connected");
    EXPECT_EQ(status.ReadyMessageText, "ready");
    EXPECT_EQ(status.StatusText, "Connected");
    EXPECT_EQ(posted, 1);

    // Both changes wait for one dispatch, and posted then rises by one, from 1 to 2, although two
    // events came.
    service.SetStatus(qsQuestionable, "Slow link");
    service.SendBetterServer();
    status.Client().DispatchEvents();
    // StatusMessageText carries the service's own words, StatusText the fixed text of the code, so
    // the two may differ.
    EXPECT_EQ(status.StatusMessageText, "Slow link");
    EXPECT_EQ(status.StatusText, "Questionable");
    EXPECT_EQ(status.BetterServerText, "better server");
    EXPECT_TRUE(status.IsConnected());
    EXPECT_EQ(status.CurrentStatusColor(), 0xFFFFFFu);
    EXPECT_EQ(posted, 2);

    // No dispatch is needed here: RefreshStatus fills the server and ping texts itself, empties
    // the better server text and posts once more.
    status.RefreshStatus();
    EXPECT_EQ(status.ServerText, "Scripted quotes");
    EXPECT_EQ(status.BetterServerText, "");
    EXPECT_EQ(status.PingTimeText, "0.0010 sec.");
    EXPECT_EQ(posted, 3);

    // A lost connection refreshes the texts.
    service.DropConnections();
    status.Client().DispatchEvents();
    EXPECT_EQ(status.StatusText, "Disconnected");
    EXPECT_EQ(posted, 4);
    // NextServer also brings back a dropped connection, and the new status can be read without a
    // dispatch.
    status.NextServer();
    EXPECT_EQ(status.Status(), qsConnected);
    EXPECT_GT(changed, 0);
  }
  // Checked after the block, so that a message shown while the status is destroyed would count
  // too.
  EXPECT_TRUE(env.Prompt.Messages.empty());
}

// A lost connection is tried again by itself, no faster than once a second, until the server
// takes it; the status message says so and never contradicts the status; a user's disconnect is
// not undone.
TEST(ConnectionStatusModel, ALostConnectionIsTriedAgainUntilItComesBack) {
  TLiveEnvironment env;
  TScriptedQuoteService service;
  TConnectionStatus status(service.CreateClient());
  std::vector<int> scheduled;
  int cancelled = 0;
  // The wait is recorded and no timer runs; the test stands in for the timer by calling RetryNow.
  status.ScheduleRetry = [&](int ms) { scheduled.push_back(ms); };
  status.CancelRetry = [&] { ++cancelled; };
  ASSERT_TRUE(status.Connect());
  status.Client().DispatchEvents();
  EXPECT_EQ(status.StatusMessageText, "Connected");
  EXPECT_FALSE(status.Retrying());

  // Refusing comes before the drop, so that the first retry is sure to fail.
  service.Accepting = false;
  service.DropConnections();
  status.Client().DispatchEvents();
  EXPECT_TRUE(status.Retrying());
  EXPECT_EQ(scheduled, std::vector<int>{3000});
  EXPECT_EQ(status.StatusText, "Disconnected");
  EXPECT_EQ(status.StatusMessageText, "Disconnected; trying again every 3 sec.");

  status.RetryNow();  // the server is still away
  status.Client().DispatchEvents();
  // A failed try schedules the next wait itself, hence the second 3000.
  EXPECT_EQ(scheduled, (std::vector<int>{3000, 3000}));
  EXPECT_EQ(status.FailedTries(), 1);
  EXPECT_EQ(status.StatusText, "Connection failed");
  EXPECT_EQ(status.StatusMessageText,
            "Connection failed; trying again every 3 sec. (1 try failed)");

  service.Accepting = true;
  // The new value shows at the next wait that is scheduled: the drop further down records 1000,
  // not 0.
  status.RetrySeconds = 0;  // never faster than once a second
  status.RetryNow();
  status.Client().DispatchEvents();
  EXPECT_TRUE(status.IsConnected());
  EXPECT_FALSE(status.Retrying());
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(status.StatusText, "Connected");
  EXPECT_EQ(status.StatusMessageText, "Connected");
  status.RetryNow();  // nothing waits: nothing happens
  EXPECT_EQ(scheduled.size(), 2u);

  service.DropConnections();
  status.Client().DispatchEvents();
  EXPECT_EQ(scheduled, (std::vector<int>{3000, 3000, 1000}));
  // The server still accepts, so this one try is enough.
  status.RetryNow();
  EXPECT_TRUE(status.IsConnected());

  // The user's own disconnect stays.
  status.Client().Disconnect();
  status.Client().DispatchEvents();
  EXPECT_FALSE(status.Retrying());
  // Still the three waits from before: the disconnect scheduled none.
  EXPECT_EQ(scheduled.size(), 3u);
  EXPECT_TRUE(env.Prompt.Messages.empty());
}

TEST(ConnectionStatusModel, AddressFromTheSettings) {
  // Needed before the first read: the settings written below belong to the test's own root folder.
  TLiveEnvironment env;
  EXPECT_EQ(QuoteServiceAddress(), "127.0.0.1:7495");
  WriteIniString("VX.INI", "QuoteService", "Address", "127.0.0.1:7001,127.0.0.1:7002");
  // A list of addresses comes back as one string, commas included.
  EXPECT_EQ(QuoteServiceAddress(), "127.0.0.1:7001,127.0.0.1:7002");
}

}  // namespace vx
