// The owner of the other end of a connection on this machine, from the kernel's socket table.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/stat.h>

#include <sys/socket.h>
#include <unistd.h>

#include <bit>
#include <optional>
#include <tuple>

#include "platform/quotes/ControlClient.h"
#include "platform/quotes/LoopbackPeer.h"
#include "platform/quotes/QuoteService.h"
#include "platform/quotes/tests/QuoteFixtures.h"

namespace vx {

using vx::quotes::kPeerNotAccepted;
using vx::quotes::kPeerUnknown;
using vx::quotes::PeerOf;
using vx::quotes::SocketIn;
using vx::quotes::TPeer;
using vx::quotes::TSocketEntry;

TEST(LoopbackPeer, TheSocketWithBothEndsIsFoundInTheTable) {
  if constexpr (std::endian::native != std::endian::little) GTEST_SKIP() << "listed by byte order";
  // A server of user 1000 on port 7463 (0x1D27) with a client of user 1001 on port 57714
  // (0xE172); an earlier client on 57715 in TIME_WAIT and one on 57717 that closed its end
  // (FIN_WAIT2), both listed as root's without an inode.
  const char* table =
      "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
      "timeout inode\n"
      "   0: 0100007F:1D27 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        "
      "0 4156 1 0000000083758c71 100 0 0 10 0\n"
      "   1: 0100007F:1D27 0100007F:E172 01 00000000:00000000 00:00000000 00000000  1000        "
      "0 4161 1 0000000026ecf2f7 20 4 30 10 -1\n"
      "   2: 0100007F:E172 0100007F:1D27 01 00000000:00000000 00:00000000 00000000  1001        "
      "0 4160 1 00000000a1b2c3d4 20 4 30 10 -1\n"
      "   3: 0100007F:E173 0100007F:1D27 06 00000000:00000000 03:0000130A 00000000     0        "
      "0 0 3 0000000026ecf2f7\n"
      "   4: 0100007F:E175 0100007F:1D27 05 00000000:00000000 00:00000000 00000000     0        "
      "0 0 1 00000000a1b2c3d5 20 4 30 10 -1";
  const uint32_t loopback = htonl(INADDR_LOOPBACK);
  struct Case {
    uint16_t Local, Remote;
    std::optional<std::tuple<int, long long, uint64_t>> Entry;  // state, owner, inode
    long long PeerOwner;  // what the entry tells as a peer
  };
  const Case cases[] = {
      {57714, 7463, {{1, 1001, 4160}}, 1001},       // the client's socket
      {7463, 57714, {{1, 1000, 4161}}, 1000},       // the server's end of that connection
      {57715, 7463, {{6, 0, 0}}, kPeerUnknown},     // TIME_WAIT: no owner to tell
      {57717, 7463, {{5, 0, 0}}, kPeerUnknown},     // closed by its process: not root's
      {57716, 7463, std::nullopt, 0},               // not listed
      {7463, 0, {{10, 1000, 4156}}, kPeerUnknown},  // the listening socket is no peer
  };
  for (const Case& c : cases) {
    const auto e = SocketIn(table, loopback, c.Local, c.Remote ? loopback : 0, c.Remote);
    ASSERT_EQ(e.has_value(), c.Entry.has_value()) << c.Local << " -> " << c.Remote;
    if (!e) continue;
    EXPECT_EQ(std::make_tuple(e->State, e->Owner, e->Inode), *c.Entry)
        << c.Local << " -> " << c.Remote;
    EXPECT_EQ(PeerOf(*e).User, c.PeerOwner) << c.Local << " -> " << c.Remote;
  }
  EXPECT_FALSE(SocketIn(table, htonl(0x7F000002), 57714, loopback, 7463))
      << "another loopback address";
  EXPECT_FALSE(SocketIn("garbage\n  1: x:y z", loopback, 1, loopback, 2));
}

// Only a socket a process holds has an owner to believe, and only a live one is spoken with; one
// in a listener's queue is told apart, so that a client can wait for the server to take it.
TEST(LoopbackPeer, OnlyAHeldSocketOfALiveConnectionIsSpokenWith) {
  const long long me = ::geteuid(), other = me + 1;
  struct Case {
    const char* What;
    TSocketEntry Entry;
    long long Owner;
    bool Live;
    bool Spoken;  // by a process of user Me
  } cases[] = {
      {"established", {TCP_ESTABLISHED, me, 77}, me, true, true},
      {"its peer closed", {TCP_CLOSE_WAIT, me, 77}, me, true, true},
      {"another user's", {TCP_ESTABLISHED, other, 77}, other, true, false},
      {"waiting to be accepted", {TCP_ESTABLISHED, 0, 0}, kPeerNotAccepted, true, false},
      {"queued after its peer closed", {TCP_CLOSE_WAIT, 0, 0}, kPeerUnknown, true, false},
      {"closed by its process", {TCP_FIN_WAIT2, 0, 0}, kPeerUnknown, false, false},
      {"shut its sending, still held", {TCP_FIN_WAIT2, me, 77}, me, false, false},
      {"closing", {TCP_FIN_WAIT1, 0, 0}, kPeerUnknown, false, false},
      {"last ack", {TCP_LAST_ACK, me, 77}, me, false, false},
      {"time wait", {TCP_TIME_WAIT, 0, 0}, kPeerUnknown, false, false},
      {"listening", {TCP_LISTEN, me, 77}, kPeerUnknown, false, false},
  };
  for (const Case& c : cases) {
    const TPeer p = PeerOf(c.Entry);
    EXPECT_EQ(p.User, c.Owner) << c.What;
    EXPECT_EQ(p.Live, c.Live) << c.What;
    EXPECT_EQ(p.IsOwnUser(), c.Spoken) << c.What;
  }
}

// The kernel is asked for exactly one socket: both ends of a real connection are this user's,
// ends that are not connected to each other are not found; a connection no one accepted yet, or
// whose other end closed, has no owner.
TEST(LoopbackPeer, TheKernelTellsTheOwnerOfOneConnection) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  socklen_t len = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  const int client = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  sockaddr_in c{};
  len = sizeof c;
  getsockname(client, reinterpret_cast<sockaddr*>(&c), &len);
  const long long me = ::geteuid();
  TSocketEntry e;
  const auto ask = [&](const sockaddr_in& from, const sockaddr_in& to) {
    return vx::quotes::SocketByDiag(from.sin_addr.s_addr, ntohs(from.sin_port),
                                    to.sin_addr.s_addr, ntohs(to.sin_port), e);
  };
  if (ask(c, a) == vx::quotes::TDiagAnswer::Unavailable)
    GTEST_SKIP() << "the kernel has no socket diagnostics";
  // Not accepted yet: the server's end waits in the queue without an owner.
  EXPECT_EQ(PeerOf(client).User, kPeerNotAccepted);
  EXPECT_FALSE(vx::quotes::PeerIsOwnUser(client, 0));
  const int server = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(server, 0);
  ASSERT_EQ(ask(c, a), vx::quotes::TDiagAnswer::Found);
  EXPECT_EQ(e.State, TCP_ESTABLISHED);
  EXPECT_EQ(e.Owner, me);
  struct stat st;
  ASSERT_EQ(::fstat(client, &st), 0);
  EXPECT_EQ(e.Inode, uint64_t(st.st_ino));
  EXPECT_TRUE(PeerOf(server).IsOwnUser());
  EXPECT_TRUE(PeerOf(client).IsOwnUser());
  EXPECT_TRUE(vx::quotes::PeerIsOwnUser(client, 0));
  sockaddr_in next = c;
  next.sin_port = htons(uint16_t(ntohs(c.sin_port) + 1));
  EXPECT_EQ(ask(next, a), vx::quotes::TDiagAnswer::None) << "no such connection";
  sockaddr_in none{};
  ASSERT_EQ(ask(a, none), vx::quotes::TDiagAnswer::Found);
  EXPECT_EQ(e.State, TCP_LISTEN);
  EXPECT_EQ(PeerOf(e).User, kPeerUnknown) << "the listening socket is no peer";
  // The server shuts its sending side: still its user's, no longer spoken with.
  ::shutdown(server, SHUT_WR);
  EXPECT_EQ(PeerOf(client).User, me);
  EXPECT_FALSE(PeerOf(client).IsOwnUser());
  // The client closes its end: the server's peer is an orphan the kernel lists as root's.
  ::close(client);
  EXPECT_EQ(PeerOf(server).User, kPeerUnknown);
  EXPECT_FALSE(PeerOf(server).IsOwnUser());
  ::close(server);
  ::close(listener);
}

// A server of another user that greets and closes at once, before or after the client looks:
// neither the control program nor the live client speaks with it.
TEST(LoopbackPeer, ClientsSpeakOnlyWithAServerOfTheirOwnUser) {
  constexpr int kConnections = 16;
  int ports[2];
  ASSERT_EQ(::pipe(ports), 0);
  quotetest::TOtherUserProcess other([&ports] {
    int port = 0;
    const int listener = quotetest::ListenLoopback(kConnections, port);
    if (::write(ports[1], &port, sizeof port) != ssize_t(sizeof port) || listener < 0) return 1;
    const char greeting[] = "STATUS 3 Connected\nWELCOME Other\nREADY\nCTLOK fake\n";
    for (int k = 0; k < 2 * kConnections; ++k) {
      const int c = ::accept(listener, nullptr, nullptr);
      if (c < 0) return 2;
      ::send(c, greeting, sizeof greeting - 1, MSG_NOSIGNAL);
      ::close(c);
    }
    return 0;
  });
  ::close(ports[1]);
  if (!other.Started()) {
    ::close(ports[0]);
    GTEST_SKIP() << "only a test run by root can start a server of another user";
  }
  int port = 0;
  ASSERT_EQ(::read(ports[0], &port, sizeof port), ssize_t(sizeof port));
  ::close(ports[0]);
  ASSERT_GT(port, 0);
  const std::string address = "127.0.0.1:" + std::to_string(port);
  for (int k = 0; k < kConnections; ++k) {
    const vx::quotes::TControlAnswer a = vx::quotes::SendControl(address, {"list"}, 10000);
    EXPECT_FALSE(a.Accepted) << k;
    EXPECT_TRUE(a.Text == address + " is served by a process of another user" ||
                a.Text == address + " is served by a process whose owner cannot be told")
        << a.Text;
    EXPECT_FALSE(vx::quotes::CreateSocketQuoteClient(address)->Connect()) << k;
  }
  EXPECT_EQ(other.Wait(), 0);
}

}  // namespace vx
