// The quote server: one thread, one poll loop over the listening socket (127.0.0.1 only, the
// processes of its own user), its connections, the requests waiting for a symbol's loading
// delay and the replay clock.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/quotes/server/DataFile.h"
#include "platform/quotes/QuoteBook.h"

namespace vx::quotes {

class TQuoteServer {
 public:
  TQuoteServer(TQuoteBook book, TServerSettings settings);
  ~TQuoteServer();

  // Listens on 127.0.0.1:Port (0: a free port the system picks).
  bool Listen(int port, std::string& error);
  int Port() const { return port_; }
  // Serves until "quit", Quit (from another thread) or Stop (from a signal handler).
  void Run();
  void Quit() { quit_ = true; }
  static void Stop();

 private:
  using Clock = std::chrono::steady_clock;
  struct TSubscription {
    int Generation = 0;
    std::string Symbol;
    bool Started = false;
  };
  struct TConnection {
    int Fd = -1;
    std::string In, Out;
    bool Client = false;  // said HELLO (a control connection does not)
    bool Closing = false;
    std::map<int, std::string> RecordSets;  // id -> record-set name
    std::map<int, TSubscription> Subscriptions;
  };
  struct TPending {
    int Fd, Id, Request, Count;
    Clock::time_point Due;
  };

  void Accept();
  void Receive(TConnection& c);
  void Handle(TConnection& c, const std::vector<std::string>& t);
  std::string Control(TConnection& c, const std::vector<std::string>& t, bool& ok);
  void Send(TConnection& c, const std::vector<std::string>& tokens);
  void SendHistory(TConnection& c, int id, int request, int count);
  void SendQuote(TConnection& c, int id, const TSubscription& s);
  void Deliver(const std::vector<TSeriesChange>& changes, const std::string& symbol);
  void ReplayStep();
  int Timeout() const;

  TQuoteBook book_;
  TServerSettings settings_;
  int listen_ = -1;
  int port_ = 0;
  int status_ = 3;
  std::string statusText_ = "Connected";
  std::atomic<bool> quit_{false};
  bool replaying_ = true;
  std::map<int, TConnection> connections_;
  std::vector<TPending> pending_;
  Clock::time_point nextStep_;
  std::size_t replayIndex_ = 0;  // which replay takes the next step
  std::map<std::size_t, std::pair<std::size_t, std::vector<TTrade>>> trades_;
};

// Standard message of a status code ("Connection failed" for 4).
std::string StatusMessageOf(int status);

}  // namespace vx::quotes
