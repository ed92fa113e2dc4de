// The quote server: one thread, one poll loop over the listening socket (127.0.0.1 only, the
// processes of its own user), its connections, the requests waiting for a symbol's loading
// delay and the replay clock. No step of the loop does work without a bound, whatever a peer
// sends or fails to read: each connection gets a few lines a step, long answers and a long
// replay step run in slices, and what waits to be sent is bounded per connection and in all.
#pragma once

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/quotes/server/DataFile.h"
#include "platform/quotes/server/OutQueue.h"
#include "platform/quotes/QuoteBook.h"

namespace vx::quotes {

// The bounds of the server (the defaults are the program's; tests make them smaller).
struct TServerLimits {
  std::size_t ConnectionQueue = 8u << 20;  // bytes waiting for one connection
  // Memory held for all connections together: what waits to be sent and what was received, their
  // record sets, subscriptions and waiting requests, and the replay's trades.
  std::size_t TotalQueue = 256u << 20;
  std::chrono::milliseconds StallTime{10000};  // a queue the peer takes nothing of for this long
  std::size_t Connections = 1000;          // connections served at once
  std::size_t RecordSets = 10000;          // open record sets and subscriptions of a connection
  std::size_t Waiting = 1000;              // requests of a connection waiting for a loading delay
  std::size_t OutputBlock = 32u << 10;     // what waits to be sent is held in blocks of this size
};

class TQuoteServer {
 public:
  TQuoteServer(TQuoteBook book, TServerSettings settings, TServerLimits limits = {});
  ~TQuoteServer();

  // Listens on 127.0.0.1:Port (0: a free port the system picks).
  bool Listen(int port, std::string& error);
  int Port() const { return port_; }
  // Serves until "quit", Quit (from another thread) or Stop (from a signal handler).
  void Run();
  void Quit();
  static void Stop();
  // Where the server's log lines go (refused peers, dropped clients); standard error by default.
  void SetLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

 private:
  using Clock = std::chrono::steady_clock;
  struct TSubscription {
    int Generation = 0;
    std::string Symbol;
    bool Started = false;
  };
  // The answer to a request for records, sent a slice a step: records Next to Last, then DONE.
  struct THistory {
    int Id, Request, First, Next, Last;
  };
  // What a replay step asked for by a connection did with its trades so far.
  struct TStepCount {
    long long Asked = 0, Replayed = 0, Passed = 0, NoneLeft = 0;
    std::string Why;  // why the first trade passed by was
  };
  struct TConnection {
    int Fd = -1;
    std::string Peer;  // "127.0.0.1:PORT"
    std::string In;
    std::size_t InAt = 0;  // the lines before this are handled
    TOutQueue Out;
    Clock::time_point Waiting;  // since when Out holds bytes the peer did not take
    bool Client = false;        // said HELLO (a control connection does not)
    bool Closing = false;
    bool Dropped = false;          // ends after its last STATUS line
    bool Ended = false;             // the peer sends no more
    long long StepsLeft = 0;       // of a replay step it asked for
    TStepCount Step;
    std::deque<THistory> Histories;  // answers on their way, in the order asked
    std::size_t Waits = 0;         // its requests waiting for a loading delay
    std::map<int, std::string> RecordSets;  // id -> record-set name
    std::map<int, TSubscription> Subscriptions;
    std::size_t SetBytes = 0;  // memory of its record sets and subscriptions
    std::size_t Counted = 0;   // what held_ counts for it
    std::size_t Queued() const { return Out.Size(); }
  };
  struct TPending {
    int Fd, Id, Request, Count;
    Clock::time_point Due;
  };

  void Accept();
  void Refuse(int fd, const std::string& peer, const std::string& why, long long user);
  void Receive(TConnection& c);
  void HandleLines(TConnection& c);
  bool HasWork(const TConnection& c) const;
  void Handle(TConnection& c, const std::vector<std::string>& t);
  std::string Control(TConnection& c, const std::vector<std::string>& t, bool& ok, bool& later);
  bool Send(TConnection& c, const std::vector<std::string>& tokens);
  bool SendLine(TConnection& c, std::string_view line);  // a whole line with its end
  void StartHistory(TConnection& c, int id, int request, int count);
  void RunHistory(TConnection& c);
  void SendQuote(TConnection& c, int id, const TSubscription& s);
  void Flush(TConnection& c);
  void Drop(TConnection& c, const std::string& why);
  void Deliver(const std::vector<TSeriesChange>& changes, const std::string& symbol);
  // One trade of the replay into its symbol's series, or passed by (with why) when one of them
  // would pass it by; none when the replay has no trade left.
  enum class TReplayed { Taken, PassedBy, NoneLeft };
  TReplayed ReplayStep(std::string& passedBy);
  long long TradesLeft() const;
  void RunSteps(TConnection& c);
  void Close(std::map<int, TConnection>::iterator it);
  void Log(const std::string& line);
  int Timeout() const;
  // The memory a connection holds, and held_ brought up to date with it.
  std::size_t Holds(const TConnection& c) const;
  void Recount(TConnection& c);
  // Room for Bytes more held memory within the bound.
  bool HasRoom(std::size_t bytes) const { return held_ + bytes <= limits_.TotalQueue; }
  // Room for Bytes more for C within the bound, made by dropping the connections that hold more
  // than C would: the one piling up what it does not read goes, the client that reads what it
  // asked for is served. False when C itself holds the most.
  bool MakeRoom(TConnection& c, std::size_t bytes);
  void RecountReplay();
  // What was let go after a flood goes back to the system.
  void GiveBackMemory();

  TQuoteBook book_;
  TServerSettings settings_;
  TServerLimits limits_;
  std::function<void(const std::string&)> log_;
  int listen_ = -1;
  int wake_ = -1;  // an eventfd that Quit writes to, so the loop's wait ends at once
  int port_ = 0;
  int status_ = 3;
  std::string statusText_ = "Connected";
  std::atomic<bool> quit_{false};
  bool replaying_ = true;
  std::map<int, TConnection> connections_;
  std::size_t queued_ = 0;  // bytes waiting in all connections
  std::size_t held_ = 0;    // memory held for all connections and the replay
  std::size_t replayHeld_ = 0;
  std::size_t heldSinceGiven_ = 0;  // the most held since memory was last given back
  Clock::time_point givenBack_;
  std::vector<TPending> pending_;
  Clock::time_point nextStep_;
  Clock::time_point acceptAgain_;  // after running out of descriptors
  std::size_t replayIndex_ = 0;    // which replay takes the next step
  std::map<std::size_t, std::pair<std::size_t, std::vector<TTrade>>> trades_;
  // Refused connections kept open a little after their last line (their sending side shut), so
  // the peer can read why and can tell who refused it: the oldest first, the time each goes.
  std::deque<std::pair<int, Clock::time_point>> refused_;
  void KeepRefused(int fd);
  void TendRefused(const std::vector<pollfd>& fds, std::size_t from);
  // Refusals logged: at most a few a minute, the others counted.
  Clock::time_point refusalWindow_;
  int refusalsLogged_ = 0;
  long long refusalsQuiet_ = 0;
};

// Standard message of a status code ("Connection failed" for 4).
std::string StatusMessageOf(int status);

}  // namespace vx::quotes
