#include "platform/quotes/LoopbackPeer.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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

long long PeerUser(int fd) {
  sockaddr_in own{}, peer{};
  socklen_t ownLength = sizeof own, peerLength = sizeof peer;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &ownLength) != 0 ||
      ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0 ||
      own.sin_family != AF_INET || peer.sin_family != AF_INET)
    return -1;
  std::ifstream in("/proc/net/tcp", std::ios::binary);
  const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The peer's socket: its own end is our other end.
  return SocketOwnerIn(table, peer.sin_addr.s_addr, ntohs(peer.sin_port), own.sin_addr.s_addr,
                       ntohs(own.sin_port));
}

bool PeerIsOwnUser(int fd) { return PeerUser(fd) == (long long)::geteuid(); }

}  // namespace vx::quotes
