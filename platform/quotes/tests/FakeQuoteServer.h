#pragma once
// A quote server of the test's own making on a free port of 127.0.0.1, for what vxquoted never
// sends: each line the client sends is answered with the lines the test gives for it. It serves
// one client, on a thread of its own, until the fixture goes or its deadline passes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/quotes/Wire.h"
#include "platform/testsupport/EventWait.h"

namespace vx::quotetest {

class TFakeQuoteServer {
 public:
  // The lines (without their line ends) that answer one line of the client.
  using TAnswer = std::function<std::vector<std::string>(const std::vector<std::string>& tokens)>;

  // Reads: false for a server that greets its client and then never reads again.
  explicit TFakeQuoteServer(TAnswer answer, bool reads = true,
                            std::chrono::seconds deadline = kEventCeiling)
      : answer_(std::move(answer)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 4);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this, reads, deadline] { Serve(reads, deadline); });
  }
  ~TFakeQuoteServer() {
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }
  TFakeQuoteServer(const TFakeQuoteServer&) = delete;
  TFakeQuoteServer& operator=(const TFakeQuoteServer&) = delete;

  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  // The deadline passed while the client was still there.
  bool GaveUp() const { return gaveUp_; }

  // The usual greeting: the answers to HELLO.
  static std::vector<std::string> Greeting() {
    return {"STATUS 3 Connected", "WELCOME fake", "READY"};
  }

 private:
  void Serve(bool reads, std::chrono::seconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    auto late = [&] { return std::chrono::steady_clock::now() > until; };
    int fd = -1;
    while (fd < 0 && !stop_ && !late()) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) == 1) fd = ::accept(listen_, nullptr, nullptr);
    }
    if (fd < 0) return;
    std::string buffer;
    bool greeted = false;
    while (!stop_) {
      if (late()) {
        gaveUp_ = true;
        break;
      }
      if (!reads && greeted) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        continue;
      }
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) != 1) continue;
      char chunk[65536];
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      buffer.append(chunk, std::size_t(n));
      std::vector<std::string> lines;
      vx::quotes::TakeLines(buffer, lines);
      for (const auto& line : lines) {
        const auto tokens = vx::quotes::SplitTokens(line);
        if (!tokens.empty() && tokens[0] == "HELLO") greeted = true;
        std::string out;
        for (const auto& answer : answer_(tokens)) out += answer + "\n";
        for (std::size_t sent = 0; sent < out.size();) {
          const ssize_t w = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
          if (w <= 0) break;
          sent += std::size_t(w);
        }
      }
    }
    ::close(fd);
  }

  TAnswer answer_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false}, gaveUp_{false};
  std::thread thread_;
};

}  // namespace quotetest
