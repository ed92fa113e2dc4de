#pragma once
// A peer in the quote server's place on the loopback, for what vxquoted never sends: it opens
// ES,5 (all sessions) with ten 5-minute records (09:30 to 10:15 on 15 March 2024, closes 5000 to
// 5009, each high 2 above and low 2 below its close, volume 10) and sends, at the client's next
// ping, the records the test gives it as pushed batches of at most a thousand.
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/quotes/tests/FakeQuoteServer.h"

namespace vx::quotetest {

class TEsPeer {
 public:
  using Tokens = std::vector<std::string>;

  std::string Address() const { return server_.Address(); }

  // Records ("number yyyymmdd hhmmss open high low close volume") for the chart's record set, to
  // go at the client's next ping.
  void PushAtNextPing(const Tokens& records) {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < records.size(); ++i) {
      next_.push_back("REC " + id_ + " " + records[i]);
      if (i % 1000 == 999 || i + 1 == records.size()) next_.push_back("END " + id_);
    }
  }

 private:
  Tokens Answer(const Tokens& t) {
    std::lock_guard lock(mutex_);
    if (t[0] == "HELLO") return TFakeQuoteServer::Greeting();
    if (t[0] == "OPEN") {
      if (t[2] != "ES,5:255") return {"NOSUCH " + t[1]};
      id_ = t[1];
      return {"OPENED " + id_ + " CME:ES 5 Open 12 High 12 Low 12 Close 12 Volume 0"};
    }
    if (t[0] == "REQ") {
      Tokens out{"REQOK " + t[1] + " " + t[4] + " 10"};
      for (int i = 0; i < 10; ++i) {
        const int minutes = 9 * 60 + 30 + 5 * i, close = 5000 + i;
        char values[64];
        std::snprintf(values, sizeof values, " 20240315 %02d%02d00 %d %d %d %d 10", minutes / 60,
                      minutes % 60, close, close + 2, close - 2, close);
        out.push_back("HREC " + t[1] + " " + t[4] + " " + std::to_string(i + 1) + values);
      }
      out.push_back("DONE " + t[1] + " " + t[4] + " 1");
      return out;
    }
    if (t[0] == "PING") return std::exchange(next_, {});
    return {};
  }

  std::mutex mutex_;
  std::string id_;  // the chart's record set
  Tokens next_;     // sent at the next ping
  TFakeQuoteServer server_{[this](const Tokens& t) { return Answer(t); }};
};

}  // namespace vx::quotetest
