#pragma once
// A quote server on 127.0.0.1 for the targets that read what a server sends: made once for the
// whole run, its worker takes one connection an input, answers the client's greeting, its opening
// of a record set and its request (so that the input's history lines belong to a request), then
// sends it the input and closes. A thread and a listener an input would cost more than the
// client's reading of the input.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "fuzz/RunWorker.h"
#include "platform/quotes/Wire.h"

namespace vx::vxfuzz {

using Clock = std::chrono::steady_clock;

class QuoteInputServer {
 public:
  QuoteInputServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 1);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

  // The next connection is sent Input.
  void Begin(std::string input) {
    worker_.Start([this, input = std::move(input)] { Serve(input); });
  }
  // Returns once that connection is served and closed.
  void End() { worker_.Wait(); }

 private:
  void Serve(const std::string& input) {
    // A client that never comes (it could not connect) leaves the input unsent.
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, 5000) != 1) return;
    const int c = ::accept(fd_, nullptr, nullptr);
    if (c < 0) return;
    std::string buffer;
    std::vector<std::string> lines;
    for (int answered = 0; answered < 3;) {
      char chunk[256];
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 2000) != 1) break;
      const ssize_t n = ::recv(c, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      buffer.append(chunk, std::size_t(n));
      lines.clear();
      vx::quotes::TakeLines(buffer, lines);
      for (const auto& line : lines) {
        const auto t = vx::quotes::SplitTokens(line);
        std::string answer;
        if (!t.empty() && t[0] == "HELLO") answer = "STATUS 3 Connected\nWELCOME fuzz\n";
        if (t.size() >= 2 && t[0] == "OPEN")
          answer = "OPENED " + t[1] + " CME:ES 5 Open 12 High 12 Low 12 Close 12 Volume 0\n";
        if (t.size() >= 5 && t[0] == "REQ") answer = "REQOK " + t[1] + " " + t[4] + " 1000\n";
        if (answer.empty()) continue;
        ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
        ++answered;
      }
    }
    ::send(c, input.data(), input.size(), MSG_NOSIGNAL);
    ::shutdown(c, SHUT_RDWR);
    ::close(c);
  }

  int fd_ = -1, port_ = 0;
  RunWorker worker_;
};

// Wakes the main thread when the client queues an event, so it dispatches them as they come.
struct EventWaiter {
  std::mutex mutex;
  std::condition_variable queued;
  bool any = false;
  void Notify() {
    {
      std::lock_guard lock(mutex);
      any = true;
    }
    queued.notify_one();
  }
  // False when nothing was queued before Until.
  bool Wait(Clock::time_point until) {
    std::unique_lock lock(mutex);
    if (!queued.wait_until(lock, until, [this] { return any; })) return false;
    any = false;
    return true;
  }
};

}  // namespace vx::vxfuzz
