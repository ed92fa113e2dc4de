#include "platform/quotes/LoopbackPeer.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vx::quotes {

namespace {

constexpr std::string_view kTimeWait = "06";  // listed without its owner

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
  const auto colon = text.find(':');
  if (colon != 8 || text.size() != 13) return false;
  auto a = std::from_chars(text.data(), text.data() + 8, address, 16);
  auto p = std::from_chars(text.data() + 9, text.data() + 13, port, 16);
  return a.ec == std::errc() && a.ptr == text.data() + 8 && p.ec == std::errc() &&
         p.ptr == text.data() + 13;
}

}  // namespace

long long SocketOwnerIn(std::string_view table, uint32_t localAddress, uint16_t localPort,
                        uint32_t remoteAddress, uint16_t remotePort) {
  // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
  while (!table.empty()) {
    const auto end = table.find('\n');
    const std::string_view line = table.substr(0, end);
    table = end == std::string_view::npos ? std::string_view() : table.substr(end + 1);
    const auto f = Fields(line);
    uint32_t la, ra;
    uint16_t lp, rp;
    if (f.size() < 8 || !Endpoint(f[1], la, lp) || !Endpoint(f[2], ra, rp) || f[3] == kTimeWait)
      continue;
    if (la != localAddress || lp != localPort || ra != remoteAddress || rp != remotePort) continue;
    long long uid;
    auto r = std::from_chars(f[7].data(), f[7].data() + f[7].size(), uid);
    if (r.ec == std::errc() && r.ptr == f[7].data() + f[7].size()) return uid;
  }
  return -1;
}

long long SocketOwnerByDiag(uint32_t localAddress, uint16_t localPort, uint32_t remoteAddress,
                            uint16_t remotePort) {
  const int nl = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (nl < 0) return -2;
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
  message.Request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  message.Request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  long long owner = -2;
  if (::sendto(nl, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel),
               sizeof kernel) == ssize_t(sizeof message)) {
    alignas(nlmsghdr) char buffer[8192];
    const ssize_t n = ::recv(nl, buffer, sizeof buffer, 0);
    auto* h = reinterpret_cast<nlmsghdr*>(buffer);
    int left = int(n);
    if (n > 0 && NLMSG_OK(h, left)) {
      if (h->nlmsg_type == NLMSG_ERROR) {
        const auto* e = static_cast<const nlmsgerr*>(NLMSG_DATA(h));
        // No such socket; any other refusal means the kernel cannot be asked this way.
        owner = e->error == -ENOENT ? -1 : -2;
      } else if (h->nlmsg_type == SOCK_DIAG_BY_FAMILY &&
                 h->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
        const auto* m = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
        // Only that very socket counts: a listening one on the same port is not the peer, and
        // a closing one is listed without its owner.
        const bool same = m->id.idiag_sport == htons(localPort) &&
                          m->id.idiag_dport == htons(remotePort) &&
                          m->id.idiag_src[0] == localAddress && m->id.idiag_dst[0] == remoteAddress;
        owner = same && m->idiag_state != TCP_TIME_WAIT && m->idiag_state != TCP_LISTEN
                    ? (long long)m->idiag_uid
                    : -1;
      }
    }
  }
  ::close(nl);
  return owner;
}

long long PeerUser(int fd) {
  sockaddr_in own{}, peer{};
  socklen_t ownLength = sizeof own, peerLength = sizeof peer;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &ownLength) != 0 ||
      ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
      own.sin_family != AF_INET || peer.sin_family != AF_INET)
    return -1;
  // The peer's socket: its own end is our other end.
  const long long owner = SocketOwnerByDiag(peer.sin_addr.s_addr, ntohs(peer.sin_port),
                                            own.sin_addr.s_addr, ntohs(own.sin_port));
  if (owner != -2) return owner;
  std::ifstream in("/proc/net/tcp", std::ios::binary);
  const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return SocketOwnerIn(table, peer.sin_addr.s_addr, ntohs(peer.sin_port), own.sin_addr.s_addr,
                       ntohs(own.sin_port));
}

bool PeerIsOwnUser(int fd) { return PeerUser(fd) == (long long)::geteuid(); }

}  // namespace vx::quotes
