// The socket client against servers that send what vxquoted never would: counts that do not fit
// their lines, answers to nothing asked, more records than asked, a server that stops reading.
#include <gtest/gtest.h>

#include "FakeQuoteServer.h"
#include "QuoteFixtures.h"
#include "QuoteService.h"

using namespace vx::quotes;
using quotetest::TFakeQuoteServer;
using quotetest::WaitFor;
using Tokens = std::vector<std::string>;

TEST(SocketClientDefence, FieldCountsBeyondTheLineAreNotRead) {
  // 4 x (2^62 + 1) wraps round to 4 in 64 bits: the line would seem to hold one field.
  std::string generation;
  TFakeQuoteServer server([&](const Tokens& t) -> Tokens {
    if (t[0] == "HELLO") return TFakeQuoteServer::Greeting();
    if (t[0] == "SUB") {
      generation = t[2];
      return {"SUBOK " + t[1] + " " + t[2]};
    }
    if (t[0] == "START")
      return {"SNAP " + t[1] + " " + generation + " T 4611686018427387905 3 12 1 x",
              "SNAP " + t[1] + " " + generation + " T 1 3 12 5 5.00"};
    return {};
  });
  auto client = CreateSocketQuoteClient(server.Address());
  ASSERT_TRUE(client->Connect());
  auto snap = client->CreateSnapshot();
  ASSERT_TRUE(snap->Subscribe("ES"));
  snap->Start();
  ASSERT_TRUE(WaitFor([&] { return snap->Value(qfLast) == 5; }, [] {}));
  EXPECT_EQ(snap->Text(qfLast), "5.00");
}
