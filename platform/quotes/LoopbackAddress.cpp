/*
 * Turns "host:port" text into an IPv4 socket address and opens a TCP connection to one within a
 * time limit. No names are looked up apart from "localhost".
 */
#include "platform/quotes/LoopbackAddress.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/quotes/Wire.h"

namespace vx::quotes {

bool ParseAddress(const std::string& address, sockaddr_in& out) {
  const auto colon = address.rfind(':');
  if (colon == std::string::npos) return false;
  std::string host = address.substr(0, colon);
  long long port;
  if (!ParseIntToken(address.substr(colon + 1), port) || port < 1 || port > 65535) return false;
  if (host == "localhost" || host.empty()) host = "127.0.0.1";
  out = {};
  out.sin_family = AF_INET;
  out.sin_port = htons(uint16_t(port));
  return inet_pton(AF_INET, host.c_str(), &out.sin_addr) == 1;
}

int ConnectWithin(const sockaddr_in& address, int timeoutMs) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // Non-blocking, then wait for the socket to become writable.
  const int flags = fcntl(fd, F_GETFL);
  // A blocking connect would ignore timeoutMs; the old flags are put back once connected.
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  if (r < 0 && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    int error = ETIMEDOUT;
    if (ready == 1) {
      // A failed connect makes the socket writable too, so only SO_ERROR tells the outcome: 0
      // means connected.
      socklen_t len = sizeof error;
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len);
    }
    r = error == 0 ? 0 : -1;
    errno = error;
  }
  if (r != 0) {
    // close may change errno, which the caller reads for the reason.
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  fcntl(fd, F_SETFL, flags);
  return fd;
}

}  // namespace vx::quotes
