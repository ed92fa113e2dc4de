// The control program's side: every way a command can fail is told in words, and nothing waits
// longer than the time it is given.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/fs/FileDescriptor.h"
#include "platform/quotes/ControlClient.h"
#include "platform/quotes/tests/QuoteFixtures.h"

namespace vx {

using namespace vx::quotes;

namespace {

// A listening socket on a free port of 127.0.0.1; Serve, when given, takes the one connection.
struct TListener {
  int Fd = -1;
  int Port = 0;
  std::thread Server;
  explicit TListener(std::function<void(int)> serve = {}) {
    Fd = quotetest::ListenLoopback(4, Port);
    if (serve)
      Server = std::thread([this, serve] {
        const int c = ::accept(Fd, nullptr, nullptr);
        if (c >= 0) serve(c);
        if (c >= 0) ::close(c);
      });
  }
  ~TListener() {
    ::shutdown(Fd, SHUT_RDWR);
    if (Server.joinable()) Server.join();
    ::close(Fd);
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(Port); }
};

}  // namespace

TEST(ControlClient, EveryFailureIsToldInWords) {
  // A port nobody listens on: bound and never listening, so a connection to it is refused and
  // no listener made after it can be given the same port.
  int closedPort = 0;
  const FileDescriptor bound(quotetest::BindLoopback(closedPort));
  ASSERT_TRUE(bound.Valid());
  const std::string closed = "127.0.0.1:" + std::to_string(closedPort);
  TListener silent;  // connections wait in its backlog, never answered
  TListener hangsUp([](int c) { quotetest::ReadLine(c); });
  // As the server refuses: the reason, its sending side shut, the socket held until the peer
  // has closed.
  TListener refuses([](int c) {
    const char line[] = "STATUS 4 Refused:%20a%20process%20of%20another%20user\n";
    ::send(c, line, sizeof line - 1, MSG_NOSIGNAL);
    ::shutdown(c, SHUT_WR);
    char sink[256];
    while (::recv(c, sink, sizeof sink, 0) > 0) {}
  });
  TListener answers([](int c) {
    const std::string asked = quotetest::ReadLine(c);
    const std::string line = asked == "CTL list" ? "CTLOK ES%20CME:ES\n" : "CTLERR what?\n";
    ::send(c, line.data(), line.size(), MSG_NOSIGNAL);
  });
  // A peer that answers, refuses or hangs up has as long as any event in a test; the silent one's
  // wait ends when its 0.3 s are over.
  struct Case {
    std::string Address;
    int WaitMs;
    bool Answered, Accepted;
    std::string Text;
  } cases[] = {
      {"nowhere", kEventCeilingMs, false, false, "\"nowhere\" is not an address (HOST:PORT)"},
      {closed, kEventCeilingMs, false, false, "cannot reach " + closed + ": Connection refused"},
      {silent.Address(), 300, false, false,
       "no answer from " + silent.Address() + " within 0.3 s"},
      {hangsUp.Address(), kEventCeilingMs, false, false,
       hangsUp.Address() + " closed the connection without an answer"},
      {refuses.Address(), kEventCeilingMs, false, false,
       refuses.Address() + " ended the connection: Refused: a process of another user"},
      {answers.Address(), kEventCeilingMs, true, true, "ES CME:ES"},
  };
  for (const Case& c : cases) {
    const TControlAnswer a = SendControl(c.Address, {"list"}, c.WaitMs);
    EXPECT_EQ(a.Answered, c.Answered) << c.Address;
    EXPECT_EQ(a.Accepted, c.Accepted) << c.Address;
    EXPECT_EQ(a.Text, c.Text) << c.Address;
  }
}

}  // namespace vx
