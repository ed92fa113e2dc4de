// The owner of the other end of a connection on this machine, from the kernel's socket table.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <sys/socket.h>
#include <unistd.h>

#include <bit>

#include "platform/quotes/LoopbackPeer.h"

namespace vx {

using vx::quotes::SocketOwnerIn;

TEST(LoopbackPeer, OwnerOfTheSocketWithBothEnds) {
  if constexpr (std::endian::native != std::endian::little) GTEST_SKIP() << "listed by byte order";
  // A server of user 1000 on port 7463 (0x1D27) with a client of user 1001 on port 57714
  // (0xE172); an earlier client on 57715 in TIME_WAIT, listed as root's.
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
      "0 0 3 0000000026ecf2f7";
  const uint32_t loopback = htonl(INADDR_LOOPBACK);
  struct Case {
    uint16_t Local, Remote;
    long long Owner;
  };
  const Case cases[] = {
      {57714, 7463, 1001},  // the client's socket
      {7463, 57714, 1000},  // the server's end of that connection
      {57715, 7463, -1},    // TIME_WAIT: no owner to tell
      {57716, 7463, -1},    // not listed
      {7463, 0, 1000},      // the listening socket
  };
  for (const Case& c : cases)
    EXPECT_EQ(SocketOwnerIn(table, loopback, c.Local, c.Remote ? loopback : 0, c.Remote), c.Owner)
        << c.Local << " -> " << c.Remote;
  EXPECT_EQ(SocketOwnerIn(table, htonl(0x7F000002), 57714, loopback, 7463), -1)
      << "another loopback address";
  EXPECT_EQ(SocketOwnerIn("garbage\n  1: x:y z", loopback, 1, loopback, 2), -1);
}

// The kernel is asked for exactly one socket: both ends of a real connection are this user's,
// ends that are not connected to each other have no owner.
TEST(LoopbackPeer, TheKernelTellsTheOwnerOfOneConnection) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  socklen_t len = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  const int client = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  const int server = ::accept(listener, nullptr, nullptr);
  ASSERT_GE(server, 0);
  sockaddr_in c{};
  len = sizeof c;
  getsockname(client, reinterpret_cast<sockaddr*>(&c), &len);
  const long long me = ::geteuid();
  if (vx::quotes::SocketOwnerByDiag(c.sin_addr.s_addr, ntohs(c.sin_port), a.sin_addr.s_addr,
                                    ntohs(a.sin_port)) == -2)
    GTEST_SKIP() << "the kernel has no socket diagnostics";
  EXPECT_EQ(vx::quotes::SocketOwnerByDiag(c.sin_addr.s_addr, ntohs(c.sin_port),
                                          a.sin_addr.s_addr, ntohs(a.sin_port)),
            me);
  EXPECT_EQ(vx::quotes::PeerUser(server), me);
  EXPECT_EQ(vx::quotes::PeerUser(client), me);
  EXPECT_EQ(vx::quotes::SocketOwnerByDiag(c.sin_addr.s_addr, uint16_t(ntohs(c.sin_port) + 1),
                                          a.sin_addr.s_addr, ntohs(a.sin_port)),
            -1)
      << "no such connection";
  EXPECT_EQ(vx::quotes::SocketOwnerByDiag(a.sin_addr.s_addr, ntohs(a.sin_port), 0, 0), -1)
      << "the listening socket is no peer";
  ::close(server);
  ::close(client);
  ::close(listener);
}

}  // namespace vx
