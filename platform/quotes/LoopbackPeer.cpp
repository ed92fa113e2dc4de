/*
 * Tells which user owns the other end of a TCP connection within this machine, by looking up both
 * ends among the kernel's sockets. PeerOf(fd) takes the connection's two addresses, finds this end
 * first as a check, then finds the same pair reversed, which is the peer's socket. Each lookup
 * asks the kernel over netlink and falls back on the text of /proc/net/tcp when that way is
 * unavailable. WaitForPeer repeats the whole lookup while the connection is still waiting to be
 * accepted.
 */
#include "platform/quotes/LoopbackPeer.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace vx::quotes {

namespace {

// A run of blanks counts as one separator, so padded columns give no empty fields. The views point
// into the line's own text and must not outlive it.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// "0100007F:1F4B" as an address and a port.
bool Endpoint(std::string_view text, uint32_t& address, uint16_t& port) {
  // The shape is fixed: 8 digits, a colon and 4 digits, 13 characters in all. The address digits
  // print the 32-bit value as this machine holds it, so it compares directly with s_addr; the port
  // is in host order, 1F4B being 8011.
  const auto colon = text.find(':');
  if (colon != 8 || text.size() != 13) return false;
  auto a = std::from_chars(text.data(), text.data() + 8, address, 16);
  auto p = std::from_chars(text.data() + 9, text.data() + 13, port, 16);
  return a.ec == std::errc() && a.ptr == text.data() + 8 && p.ec == std::errc() &&
         p.ptr == text.data() + 13;
}

// The whole text must be the number: "12a", an empty text or a value too large for T fails.
template <class T>
bool Number(std::string_view text, T& value, int base = 10) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// The table's text, read whole.
std::string TcpTable() {
  std::ifstream in("/proc/net/tcp", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The entry of one socket, asked of the kernel, else read from the table.
std::optional<TSocketEntry> FindSocket(uint32_t localAddress, uint16_t localPort,
                                       uint32_t remoteAddress, uint16_t remotePort,
                                       std::optional<std::string>& table) {
  TSocketEntry entry;
  switch (SocketByDiag(localAddress, localPort, remoteAddress, remotePort, entry)) {
    case TDiagAnswer::Found:
      return entry;
    case TDiagAnswer::None:
      return std::nullopt;
    case TDiagAnswer::Unavailable:
      break;
  }
  // Read at most once for each table the caller passes, so both lookups of one PeerOf(fd) see the
  // same text. A None from the kernel is final and does not come here.
  if (!table) table = TcpTable();
  return SocketIn(*table, localAddress, localPort, remoteAddress, remotePort);
}

}  // namespace

// Returns the first line whose two endpoints both match. The heading and malformed lines fail the
// field count or Endpoint and are passed over.
std::optional<TSocketEntry> SocketIn(std::string_view table, uint32_t localAddress,
                                     uint16_t localPort, uint32_t remoteAddress,
                                     uint16_t remotePort) {
  // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode ...
  while (!table.empty()) {
    const auto end = table.find('\n');
    const std::string_view line = table.substr(0, end);
    // A last line without a newline leaves the table empty, which ends the loop.
    table = end == std::string_view::npos ? std::string_view() : table.substr(end + 1);
    const auto f = Fields(line);
    uint32_t la, ra;
    uint16_t lp, rp;
    if (f.size() < 10 || !Endpoint(f[1], la, lp) || !Endpoint(f[2], ra, rp)) continue;
    if (la != localAddress || lp != localPort || ra != remoteAddress || rp != remotePort) continue;
    TSocketEntry e;
    // The state is in hexadecimal, so "0A" is 10; the owner and the inode are decimal.
    if (Number(f[3], e.State, 16) && Number(f[7], e.Owner) && Number(f[9], e.Inode)) return e;
  }
  return std::nullopt;
}

// Asks for one socket by its exact address pair. Addresses come in network order as in s_addr,
// ports in host order, and out is written only when the answer is Found.
TDiagAnswer SocketByDiag(uint32_t localAddress, uint16_t localPort, uint32_t remoteAddress,
                         uint16_t remotePort, TSocketEntry& out) {
  const int nl = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (nl < 0) return TDiagAnswer::Unavailable;
  // The kernel answers at once; the limit only guards against a kernel that never does.
  const timeval limit{1, 0};
  setsockopt(nl, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  struct {
    nlmsghdr Header;
    inet_diag_req_v2 Request;
  } message{};
  message.Header.nlmsg_len = sizeof message;
  message.Header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  message.Header.nlmsg_flags = NLM_F_REQUEST;  // one socket, not a dump of the table
  message.Header.nlmsg_seq = 1;
  message.Request.sdiag_family = AF_INET;
  message.Request.sdiag_protocol = IPPROTO_TCP;
  message.Request.idiag_states = ~0u;
  message.Request.id.idiag_sport = htons(localPort);
  message.Request.id.idiag_dport = htons(remotePort);
  message.Request.id.idiag_src[0] = localAddress;
  message.Request.id.idiag_dst[0] = remoteAddress;
  // Without a cookie the kernel matches by addresses and ports alone.
  message.Request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  message.Request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  // Stays so when the send fails, the receive times out or the reply has another form; FindSocket
  // then reads the table instead.
  TDiagAnswer answer = TDiagAnswer::Unavailable;
  if (::sendto(nl, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel),
               sizeof kernel) == ssize_t(sizeof message)) {
    // Aligned because the bytes are read in place through nlmsghdr pointers.
    alignas(nlmsghdr) char buffer[8192];
    const ssize_t n = ::recv(nl, buffer, sizeof buffer, 0);
    auto* h = reinterpret_cast<nlmsghdr*>(buffer);
    int left = int(n);
    if (n > 0 && NLMSG_OK(h, left)) {
      if (h->nlmsg_type == NLMSG_ERROR) {
        const auto* e = static_cast<const nlmsgerr*>(NLMSG_DATA(h));
        // No such socket; any other refusal means the kernel cannot be asked this way.
        answer = e->error == -ENOENT ? TDiagAnswer::None : TDiagAnswer::Unavailable;
      } else if (h->nlmsg_type == SOCK_DIAG_BY_FAMILY &&
                 h->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
        const auto* m = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
        // Only that very socket counts: a listening one on the same port is another.
        const bool same = m->id.idiag_sport == htons(localPort) &&
                          m->id.idiag_dport == htons(remotePort) &&
                          m->id.idiag_src[0] == localAddress && m->id.idiag_dst[0] == remoteAddress;
        answer = same ? TDiagAnswer::Found : TDiagAnswer::None;
        if (same) out = {int(m->idiag_state), (long long)m->idiag_uid, m->idiag_inode};
      }
    }
  }
  ::close(nl);
  return answer;
}

// An inode of 0 means no process holds the socket. In the established state that is a connection
// waiting for accept; in other states, such as an end already closed, User keeps its default.
TPeer PeerOf(const TSocketEntry& socket) {
  TPeer peer;
  // In CLOSE_WAIT the peer has seen this side finish sending but can still send itself, so it
  // counts as live.
  peer.Live = socket.State == TCP_ESTABLISHED || socket.State == TCP_CLOSE_WAIT;
  if (socket.Inode != 0 && socket.State != TCP_LISTEN)
    peer.User = socket.Owner;
  else if (socket.Inode == 0 && socket.State == TCP_ESTABLISHED)
    peer.User = kPeerNotAccepted;  // a live connection's end no process holds: still queued
  return peer;
}

TPeer PeerOf(int fd) {
  sockaddr_in own{}, peer{};
  socklen_t ownLength = sizeof own, peerLength = sizeof peer;
  struct stat self {};
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &ownLength) != 0 ||
      ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
      own.sin_family != AF_INET || peer.sin_family != AF_INET || ::fstat(fd, &self) != 0)
    return {};
  std::optional<std::string> table;
  // This end first: the pair looked up is this very connection.
  const auto mine = FindSocket(own.sin_addr.s_addr, ntohs(own.sin_port), peer.sin_addr.s_addr,
                               ntohs(peer.sin_port), table);
  // fstat on a socket gives the same inode number that the kernel lists. Another number means the
  // entry is not this descriptor's socket, and nothing is told of the peer.
  if (!mine || mine->Inode != uint64_t(self.st_ino)) return {};
  // The peer's socket: its own end is our other end.
  const auto theirs = FindSocket(peer.sin_addr.s_addr, ntohs(peer.sin_port), own.sin_addr.s_addr,
                                 ntohs(own.sin_port), table);
  return theirs ? PeerOf(*theirs) : TPeer{};
}

// Looks at least once, even with waitMs 0. It can still return kPeerNotAccepted, when another
// pause would go past the deadline, so callers must handle that value.
TPeer WaitForPeer(int fd, int waitMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  auto pause = std::chrono::microseconds(200);
  for (;;) {
    const TPeer peer = PeerOf(fd);
    // Nothing tells this end when the server takes the connection: it is asked again a little
    // later, less often the longer it takes.
    if (peer.User != kPeerNotAccepted || std::chrono::steady_clock::now() + pause > until)
      return peer;
    std::this_thread::sleep_for(pause);
    // The pauses run 200, 400, 800 microseconds and so on to 12800, then stay at 20 milliseconds.
    pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(20));
  }
}

// The user alone is not enough: an end that is closing can still show its owner while Live is
// false.
bool TPeer::IsOwnUser() const { return Live && User == (long long)::geteuid(); }

bool PeerIsOwnUser(int fd, int waitMs) { return WaitForPeer(fd, waitMs).IsOwnUser(); }

}  // namespace vx::quotes
