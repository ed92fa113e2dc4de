// The socket client against servers that send what vxquoted never would: counts that do not fit
// their lines, answers to nothing asked, more records than asked, a server that stops reading.
#include <gtest/gtest.h>

#include "platform/quotes/tests/FakeQuoteServer.h"
#include "platform/quotes/tests/QuoteFixtures.h"
#include "platform/quotes/QuoteService.h"

namespace vx {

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

namespace {

// ES,5 opens as record set "id" with Open and Close; "NQ" is unknown. Request "id count flag
// request" is answered with Records records (numbered from 1), the asked count when 0.
Tokens OpenAndAnswer(const Tokens& t, int records = 0) {
  if (t[0] == "OPEN")
    return {t[2] == "ES,5" ? "OPENED " + t[1] + " CME:ES 2 Open 12 Close 12" : "NOSUCH " + t[1]};
  if (t[0] == "REQ") {
    const int n = records > 0 ? records : std::stoi(t[2]);
    Tokens out{"REQOK " + t[1] + " " + t[4] + " " + t[2]};
    for (int i = 1; i <= n; ++i)
      out.push_back("HREC " + t[1] + " " + t[4] + " " + std::to_string(i) + " 20240315 0930" +
                    std::to_string(10 + i) + " 1 1.5");
    out.push_back("DONE " + t[1] + " " + t[4] + " 1");
    return out;
  }
  return {};
}

// Records 1..N of record set Id, as a server pushes them.
Tokens Pushed(int id, int from, int to) {
  Tokens out;
  for (int n = from; n <= to; ++n)
    out.push_back("REC " + std::to_string(id) + " " + std::to_string(n) + " 20240315 100000 2 2.5");
  out.push_back("END " + std::to_string(id));
  return out;
}

}  // namespace

TEST(SocketClientDefence, AnswersToNothingAskedChangeNothing) {
  int pings = 0;
  TFakeQuoteServer server([&](const Tokens& t) -> Tokens {
    if (t[0] == "HELLO") {
      // An answer ahead of any question: record set 1 would seem open.
      Tokens out{"OPENED 1 X:Y 0"};
      for (const auto& line : TFakeQuoteServer::Greeting()) out.push_back(line);
      return out;
    }
    if (t[0] == "PING" && pings++ == 0) {
      // The history of a request never made, then records for a set that does not exist.
      Tokens out;
      for (int n = 1; n <= 5; ++n)
        out.push_back("HREC 2 99 " + std::to_string(n) + " 20240315 093000 7 7");
      out.push_back("DONE 2 99 1");
      for (const auto& line : Pushed(77, 1, 3)) out.push_back(line);
      return out;
    }
    return OpenAndAnswer(t);
  });
  auto client = CreateSocketQuoteClient(server.Address());
  ASSERT_TRUE(client->Connect());
  auto unknown = client->CreateRecordSet();
  EXPECT_EQ(unknown->Open("NQ,5"), 0) << "the answer before the question is not the answer";

  auto rs = client->CreateRecordSet();
  ASSERT_NE(rs->Open("ES,5"), 0);
  ASSERT_EQ(rs->RequestRecords(2, 0), 2);
  ASSERT_TRUE(WaitFor([&] { return !rs->StillLoading(); }, [] {}));
  ASSERT_EQ(rs->RecordCount(), 2);
  client->ResponseTime();
  // A later question's answer comes after what the server sent before it.
  auto later = client->CreateRecordSet();
  EXPECT_EQ(later->Open("NQ,5"), 0);
  EXPECT_EQ(rs->RecordCount(), 2);
  double close;
  ASSERT_TRUE(rs->FieldValue(1, 1, close));
  EXPECT_EQ(close, 1.5);
}

TEST(SocketClientDefence, RecordsPastWhatWasAskedAreNotKept) {
  TFakeQuoteServer server([&](const Tokens& t) -> Tokens {
    if (t[0] == "HELLO") return TFakeQuoteServer::Greeting();
    // Five thousand records for a request of two; then one batch of five thousand pushed ones.
    if (t[0] == "PING") return Pushed(1, 3, 5002);
    return OpenAndAnswer(t, 5000);
  });
  auto client = CreateSocketQuoteClient(server.Address());
  ASSERT_TRUE(client->Connect());
  auto rs = client->CreateRecordSet();
  ASSERT_NE(rs->Open("ES,5"), 0);
  ASSERT_EQ(rs->RequestRecords(2, 0), 2);
  ASSERT_TRUE(WaitFor([&] { return !rs->StillLoading(); }, [] {}));
  EXPECT_EQ(rs->RecordCount(), 2);
  int first, last;
  rs->RecordRange(first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 2);

  client->ResponseTime();
  auto later = client->CreateRecordSet();
  EXPECT_EQ(later->Open("NQ,5"), 0);
  EXPECT_EQ(rs->RecordCount(), 1002) << "one batch brings at most a thousand records";
}

TEST(SocketClientDefence, AServerThatStopsReadingDoesNotHoldTheProgram) {
  // The server greets and then reads nothing; the client's pings fill the connection.
  TFakeQuoteServer server(
      [](const Tokens& t) -> Tokens {
        return t[0] == "HELLO" ? TFakeQuoteServer::Greeting() : Tokens{};
      },
      false);
  auto client = CreateSocketQuoteClient(server.Address());
  ASSERT_TRUE(client->Connect());
  std::vector<std::string> messages;
  IQuoteClient::Events events;
  events.Disconnected = [&] { messages.push_back("<disconnected>"); };
  client->SetEvents(events);
  for (int i = 0; i < 10000000 && client->Status() != qsDisconnected; ++i) client->ResponseTime();
  EXPECT_FALSE(server.GaveUp()) << "the client waited until the server went";
  EXPECT_EQ(client->Status(), qsDisconnected);
  client->DispatchEvents();
  EXPECT_EQ(messages, std::vector<std::string>{"<disconnected>"});
  auto rs = client->CreateRecordSet();
  EXPECT_EQ(rs->Open("ES,5"), 0);
}

TEST(SocketClientDefence, AServerOfAnotherUserIsNotSpokenTo) {
  // A server of "nobody" on a free port, greeting whoever comes.
  int ports[2];
  ASSERT_EQ(::pipe(ports), 0);
  quotetest::TOtherUserProcess other([&] {
    const int listening = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listening, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listening, 1) != 0 ||
        ::getsockname(listening, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return 1;
    const int port = ntohs(a.sin_port);
    if (::write(ports[1], &port, sizeof port) != sizeof port) return 1;
    pollfd p{listening, POLLIN, 0};
    if (::poll(&p, 1, kEventCeilingMs) != 1) return 2;
    const int fd = ::accept(listening, nullptr, nullptr);
    const char greeting[] = "STATUS 3 Connected\nWELCOME other\nREADY\n";
    ::send(fd, greeting, sizeof greeting - 1, MSG_NOSIGNAL);
    char buffer[256];
    pollfd r{fd, POLLIN, 0};
    while (::poll(&r, 1, kEventCeilingMs) == 1 && ::recv(fd, buffer, sizeof buffer, 0) > 0) {}
    return 0;
  });
  if (!other.Started()) GTEST_SKIP() << "only root can run a server as another user";
  int port = 0;
  ASSERT_EQ(::read(ports[0], &port, sizeof port), ssize_t(sizeof port));
  auto client = CreateSocketQuoteClient("127.0.0.1:" + std::to_string(port));
  EXPECT_FALSE(client->Connect());
  EXPECT_EQ(client->Status(), qsConnectionFailed);
  client.reset();
  EXPECT_EQ(other.Wait(), 0);
  ::close(ports[0]);
  ::close(ports[1]);
}

}  // namespace vx
