// The addresses the quote service is reached at ("host:port", IPv4 numbers or "localhost") and a
// connect that gives up after a time.
#pragma once

#include <netinet/in.h>

#include <string>

namespace vx::quotes {

// "host:port" as a socket address: a numeric IPv4 host, "localhost" or nothing (127.0.0.1), and
// a port from 1 to 65535.
bool ParseAddress(const std::string& address, sockaddr_in& out);

// A connected TCP socket (blocking, close-on-exec) to Address, or -1 with errno set (ETIMEDOUT
// when no connection was made within TimeoutMs).
int ConnectWithin(const sockaddr_in& address, int timeoutMs);

}  // namespace vx::quotes
