#include "platform/quotes/server/QuoteServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <malloc.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/datetime/VxDateTime.h"
#include "platform/quotes/LoopbackPeer.h"
#include "platform/quotes/SentPrice.h"
#include "platform/quotes/Wire.h"

namespace vx::quotes {

namespace {

std::atomic<bool> gStop{false};

// What one connection gets of a step of the loop: at most this many lines, and no further line
// once its answers this step passed this many bytes.
constexpr int kLinesPerStep = 64;
constexpr std::size_t kOutputPerStep = 256u << 10;
// Trades of a replay step, and records of an answer, sent per step of the loop.
constexpr long long kTradesPerStep = 256;
constexpr int kRecordsPerStep = 256;
// Connections accepted per step of the loop.
constexpr int kAcceptsPerStep = 64;
// Refusals logged a minute; the others are counted and told with the next one logged.
constexpr int kRefusalsLogged = 5;
// Refused connections kept open at once, and for how long at most.
constexpr std::size_t kRefusedKept = 64;
constexpr auto kRefusedLinger = std::chrono::seconds(2);
// A read buffer grown this large is given back once it is empty.
constexpr std::size_t kKeptBuffer = 1u << 20;
// Once this much less is held than at the most since, and less than half of that most, the memory
// let go goes back to the system (at most once a second): a flood's freed buffers would otherwise
// stay with the process. Not sooner: what is given back while a flood goes on is soon taken again.
constexpr std::size_t kGiveBackAfter = 8u << 20;
constexpr auto kGiveBackEvery = std::chrono::seconds(1);

// The memory of a record set or subscription of a name of Size characters: its node and, past
// the short texts a string keeps in itself, the name.
std::size_t SetCost(std::size_t size) { return 96 + (size > 15 ? size + 1 : 0); }

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool SameInterval(const std::string& a, const std::string& b) {
  char ka, kb;
  int ma, mb;
  return ParseInterval(a, ka, ma) && ParseInterval(b, kb, mb) && ka == kb && ma == mb;
}

std::string Bytes(std::size_t n) {
  return n >= (1u << 20) ? std::to_string(n >> 20) + " MiB" : std::to_string(n >> 10) + " KiB";
}

void AppendNumber(std::string& out, long long value) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

// A record's line ("HREC id request number date time value..." or "REC id number ..."), written
// straight into one text: every token is a number or "?", which the wire takes as it stands.
std::string RecordLine(const char* what, int id, const char* request, int number,
                       const TBookRecord& r) {
  std::string line = what;
  line += ' ';
  AppendNumber(line, id);
  if (request) (line += ' ') += request;
  line += ' ';
  AppendNumber(line, number);
  if (std::isfinite(r.Time)) {
    int y, m, d, h, mi, sec, ms;
    DecodeDate(r.Time, y, m, d);
    DecodeTime(r.Time, h, mi, sec, ms);
    line += ' ';
    AppendNumber(line, y * 10000LL + m * 100 + d);
    line += ' ';
    AppendNumber(line, h * 10000LL + mi * 100 + sec);
  } else {
    line += " 0 0";
  }
  for (double v : r.Values) {
    line += ' ';
    if (!std::isfinite(v)) {
      line += '?';
      continue;
    }
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    line.append(buf, res.ptr);
  }
  line += '\n';
  return line;
}

// A whole number of the token from Lo to Hi; a number past them is no such number, never one cut
// to fit.
bool IntTokenIn(const std::string& token, long long lo, long long hi, long long& value) {
  long long v;
  if (!ParseIntToken(token, v) || v < lo || v > hi) return false;
  value = v;
  return true;
}

constexpr long long kIntMax = std::numeric_limits<int>::max();
constexpr long long kIntMin = std::numeric_limits<int>::min();

// "20240315" and "0930" or "093000" as a date-time; empty when they are one, else why not.
std::string DateTimeFault(const std::string& date, const std::string& time, double& out) {
  long long d = 0, t = 0;
  std::optional<double> day;
  if (IntTokenIn(date, 1, 99991231, d))
    day = TryEncodeDate(int(d / 10000), int(d / 100 % 100), int(d % 100));
  if (!day) return "the date " + date + " is no day (yyyymmdd)";
  std::optional<double> clock;
  if (time.size() <= 6 && IntTokenIn(time, 0, 235959, t)) {
    const bool seconds = time.size() > 4;
    const long long hhmm = seconds ? t / 100 : t;
    clock = TryEncodeTime(int(hhmm / 100), int(hhmm % 100), seconds ? int(t % 100) : 0);
  }
  if (!clock) return "the time " + time + " is no time of the day (hhmm or hhmmss, 0000 to 235959)";
  out = *day + *clock;
  return {};
}

// The newest date-time of a symbol's records; NaN for a symbol not in the book.
double NewestOf(const TQuoteBook& book, const std::string& symbol) {
  const TBookSymbol* s = book.FindSymbol(symbol);
  return s ? s->NewestTime() : std::numeric_limits<double>::quiet_NaN();
}

// A quote's trade time in seconds since 1970-01-01: a date-time of the calendar, no more than a
// year after the symbol's last bar.
std::string TradeTimeFault(const std::string& what, const std::string& token,
                           const std::string& symbol, double newest, double& value) {
  if (std::string fault = SentNumberFault(what, token, value); !fault.empty()) return fault;
  if (value < double(StampOf(100, 1, 1, 0, 0, 0)) ||
      value > double(StampOf(9999, 12, 31, 23, 59, 59)))
    return what + " " + token +
           " is no time of the calendar (seconds since 1970-01-01 of the years 100 to 9999)";
  const double days = value / 86400.0 + EncodeDate(1970, 1, 1);
  return SentDateFault(std::to_string(ToYyyymmdd(days)), days, Upper(symbol), newest);
}

std::string PeerText(const sockaddr_in& a) {
  char host[INET_ADDRSTRLEN] = "?";
  inet_ntop(AF_INET, &a.sin_addr, host, sizeof host);
  return std::string(host) + ":" + std::to_string(ntohs(a.sin_port));
}

}  // namespace

std::string StatusMessageOf(int status) {
  static const char* const kTexts[] = {"Unknown",
                                       "Connection timed out",
                                       "Connecting",
                                       "Connected",
                                       "Connection failed",
                                       "Disconnected",
                                       "Logged on",
                                       "Log on Failed",
                                       "Logging on",
                                       "Shutting down",
                                       "Connection shut down",
                                       "OK",
                                       "Questionable",
                                       "Better server is available",
                                       "User disconected"};
  return status >= 0 && status <= 14 ? kTexts[status] : "Unknown";
}

TQuoteServer::TQuoteServer(TQuoteBook book, TServerSettings settings, TServerLimits limits)
    : book_(std::move(book)), settings_(std::move(settings)), limits_(limits) {
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  nextStep_ = Clock::now() + std::chrono::milliseconds(settings_.PaceMs);
  replaying_ = settings_.PaceMs > 0;
  log_ = [](const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
  };
}

TQuoteServer::~TQuoteServer() {
  for (auto& [fd, c] : connections_) ::close(fd);
  if (listen_ >= 0) ::close(listen_);
  if (wake_ >= 0) ::close(wake_);
}

void TQuoteServer::Quit() {
  quit_ = true;
  const uint64_t one = 1;
  if (wake_ >= 0) (void)!::write(wake_, &one, sizeof one);
}

void TQuoteServer::Stop() { gStop = true; }

void TQuoteServer::Log(const std::string& line) {
  if (log_) log_(line);
}

bool TQuoteServer::Listen(int port, std::string& error) {
  listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_ < 0) return error = std::strerror(errno), false;
  const int one = 1;
  setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // this machine only
  if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0 ||
      ::listen(listen_, SOMAXCONN) < 0)
    return error =
               "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno),
           false;
  socklen_t len = sizeof a;
  getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  fcntl(listen_, F_SETFL, fcntl(listen_, F_GETFL) | O_NONBLOCK);
  return true;
}

bool TQuoteServer::HasWork(const TConnection& c) const {
  if (c.Closing || c.Dropped) return false;
  return c.StepsLeft > 0 || !c.Histories.empty() ||
         c.In.find('\n', c.InAt) != std::string::npos;
}

int TQuoteServer::Timeout() const {
  auto next = Clock::now() + std::chrono::seconds(1);
  if (replaying_ && !settings_.Replays.empty()) next = std::min(next, nextStep_);
  for (const auto& p : pending_) next = std::min(next, p.Due);
  for (const auto& [fd, c] : connections_) {
    // Lines waiting go on at once, unless all output is at its bound (then a flush frees room).
    if (HasWork(c)) {
      if (queued_ < limits_.TotalQueue) return 0;
      next = std::min(next, Clock::now() + std::chrono::milliseconds(50));
    }
    if (c.Queued() > 0) next = std::min(next, c.Waiting + limits_.StallTime);
  }
  if (heldSinceGiven_ > held_ + kGiveBackAfter && held_ <= heldSinceGiven_ / 2)
    next = std::min(next, givenBack_ + kGiveBackEvery);
  if (!refused_.empty()) next = std::min(next, refused_.front().second);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
  return int(std::clamp<long long>(ms, 0, 1000));
}

void TQuoteServer::Run() {
  std::vector<pollfd> fds;  // of every step, keeping its room from one step to the next
  while (!quit_ && !gStop) {
    fds.clear();
    const bool accepting = Clock::now() >= acceptAgain_;
    fds.push_back({accepting ? listen_ : -1, POLLIN, 0});
    fds.push_back({wake_, POLLIN, 0});
    for (auto& [fd, c] : connections_) {
      short events = 0;
      // Input waits in the kernel while lines of the connection wait here.
      if (!c.Closing && !c.Dropped && !c.Ended && !HasWork(c)) events |= POLLIN;
      if (c.Queued() > 0) events |= POLLOUT;
      fds.push_back({fd, events, 0});
    }
    const std::size_t refusedFrom = fds.size();
    for (const auto& [fd, until] : refused_) fds.push_back({fd, POLLIN, 0});
    const int n = ::poll(fds.data(), fds.size(), Timeout());
    if (n < 0 && errno != EINTR) break;
    TendRefused(fds, refusedFrom);
    if (n > 0) {
      if (fds[0].revents & POLLIN) Accept();
      for (std::size_t i = 2; i < refusedFrom; ++i) {
        auto it = connections_.find(fds[i].fd);
        if (it == connections_.end()) continue;
        TConnection& c = it->second;
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) Receive(c);
        if (fds[i].revents & POLLOUT) Flush(c);
      }
    }
    // Each connection in turn: a slice of its replay step or of its answers, or a bounded share
    // of its lines; none while all output is at its bound.
    for (auto& [fd, c] : connections_) {
      if (queued_ >= limits_.TotalQueue) break;
      if (c.StepsLeft > 0)
        RunSteps(c);
      else if (!c.Histories.empty())
        RunHistory(c);
      else
        HandleLines(c);
    }
    // Requests whose loading delay has passed.
    const auto now = Clock::now();
    std::vector<TPending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->Due <= now) {
        due.push_back(*it);
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
    for (const auto& p : due) {
      auto it = connections_.find(p.Fd);
      if (it == connections_.end()) continue;
      --it->second.Waits;
      if (it->second.RecordSets.count(p.Id)) StartHistory(it->second, p.Id, p.Request, p.Count);
      Recount(it->second);
    }
    if (replaying_ && !settings_.Replays.empty() && Clock::now() >= nextStep_) {
      std::string passedBy;
      ReplayStep(passedBy);
      nextStep_ = Clock::now() + std::chrono::milliseconds(settings_.PaceMs);
    }
    // Flush what is waiting, drop who takes nothing, close what ended.
    for (auto it = connections_.begin(); it != connections_.end();) {
      TConnection& c = it->second;
      if (!c.Closing && c.Queued() > 0) Flush(c);
      if (!c.Closing && !c.Dropped && c.Queued() > 0 &&
          Clock::now() - c.Waiting > limits_.StallTime)
        Drop(c, "it took nothing of its data for " +
                    std::to_string(limits_.StallTime.count() / 1000) + " seconds");
      if (c.Dropped && !c.Closing) {
        Flush(c);  // its last line, when the peer has room for it
        c.Closing = true;
      }
      if (c.Ended && !HasWork(c) && c.Waits == 0 && c.Queued() == 0) c.Closing = true;
      if (c.Closing)
        Close(it++);
      else
        ++it;
    }
    GiveBackMemory();
  }
  for (const auto& [fd, until] : refused_) ::close(fd);
  refused_.clear();
  // The clients see the end at once (what was waiting for them is sent first).
  for (auto& [fd, c] : connections_) {
    if (c.Queued() > 0) c.Out.SendTo(fd);
    ::close(fd);
  }
  connections_.clear();
  queued_ = 0;
  held_ = replayHeld_;
}

std::size_t TQuoteServer::Holds(const TConnection& c) const {
  // A dropped connection keeps only its last line: its record sets and the rest go with it at
  // the end of this step of the loop.
  if (c.Dropped) return sizeof(TConnection) + c.Out.Held();
  return sizeof(TConnection) + c.In.capacity() + c.Out.Held() + c.SetBytes +
         c.Histories.size() * sizeof(THistory) + c.Waits * sizeof(TPending);
}

bool TQuoteServer::MakeRoom(TConnection& c, std::size_t bytes) {
  while (!HasRoom(bytes)) {
    TConnection* most = nullptr;
    for (auto& [fd, other] : connections_)
      if (&other != &c && !other.Dropped && !other.Closing &&
          (!most || other.Counted > most->Counted))
        most = &other;
    if (!most || most->Counted <= c.Counted + bytes) return false;
    Drop(*most, "the server holds " + Bytes(limits_.TotalQueue));
  }
  return true;
}

void TQuoteServer::Recount(TConnection& c) {
  const std::size_t now = Holds(c);
  held_ = held_ - c.Counted + now;
  c.Counted = now;
}

void TQuoteServer::RecountReplay() {
  std::size_t now = 0;
  for (const auto& [k, t] : trades_) now += 64 + t.second.capacity() * sizeof(TTrade);
  held_ = held_ - replayHeld_ + now;
  replayHeld_ = now;
}

void TQuoteServer::GiveBackMemory() {
  heldSinceGiven_ = std::max(heldSinceGiven_, held_);
  const auto now = Clock::now();
  if (heldSinceGiven_ <= held_ + kGiveBackAfter || held_ > heldSinceGiven_ / 2 ||
      now - givenBack_ < kGiveBackEvery)
    return;
#ifdef __GLIBC__
  ::malloc_trim(0);
#endif
  heldSinceGiven_ = held_;
  givenBack_ = now;
}

void TQuoteServer::Close(std::map<int, TConnection>::iterator it) {
  const int fd = it->first;
  queued_ -= it->second.Queued();
  held_ -= it->second.Counted;
  ::close(fd);
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                [fd](const TPending& p) { return p.Fd == fd; }),
                 pending_.end());
  connections_.erase(it);
}

void TQuoteServer::Accept() {
  for (int k = 0; k < kAcceptsPerStep; ++k) {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int fd = ::accept4(listen_, reinterpret_cast<sockaddr*>(&peer), &length,
                             SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      // Out of descriptors: the waiting connections stay queued in the kernel a while, instead
      // of waking the loop for nothing.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
        acceptAgain_ = Clock::now() + std::chrono::milliseconds(100);
      return;
    }
    const std::string text = PeerText(peer);
    // The processes of other users of this machine are not served. The owner is asked before
    // anything the peer sent is read: a peer whose owner cannot be told (one that closed its end
    // already, whose socket the kernel lists as root's) is refused with all it sent.
    const TPeer owner = PeerOf(fd);
    if (!owner.IsOwnUser()) {
      const bool other = owner.User >= 0 && owner.User != (long long)::geteuid();
      Refuse(fd, text, other ? "a process of another user" : "the peer's owner cannot be told",
             owner.User);
      continue;
    }
    if (connections_.size() >= limits_.Connections) {
      Refuse(fd, text, "too many connections", owner.User);
      continue;
    }
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    TConnection& c = connections_[fd];
    c.Fd = fd;
    c.Peer = text;
    c.Out = TOutQueue(limits_.OutputBlock);
    Recount(c);
  }
}

void TQuoteServer::Refuse(int fd, const std::string& peer, const std::string& why,
                          long long user) {
  // The peer learns why before the end; what it sent is never handled.
  const std::string line = JoinTokens({"STATUS", "4", "Refused: " + why}) + "\n";
  ::send(fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  ::shutdown(fd, SHUT_WR);
  KeepRefused(fd);
  const auto now = Clock::now();
  if (now - refusalWindow_ > std::chrono::minutes(1)) {
    refusalWindow_ = now;
    refusalsLogged_ = 0;
  }
  if (refusalsLogged_ >= kRefusalsLogged) {
    ++refusalsQuiet_;
    return;
  }
  ++refusalsLogged_;
  std::string text = "vxquoted: refused " + peer + ": " + why;
  if (user >= 0) text += " (user " + std::to_string(user) + ")";
  if (refusalsQuiet_ > 0)
    text += "; " + std::to_string(refusalsQuiet_) + " more refused before, not logged";
  refusalsQuiet_ = 0;
  Log(text);
}

void TQuoteServer::KeepRefused(int fd) {
  // What the peer sent is read and let go, so the end is a close and not a reset that could
  // throw the refusal away.
  char sink[4096];
  for (int k = 0; k < 16 && ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++k) {}
  if (refused_.size() >= kRefusedKept) {
    ::close(refused_.front().first);
    refused_.pop_front();
  }
  refused_.emplace_back(fd, Clock::now() + kRefusedLinger);
}

void TQuoteServer::TendRefused(const std::vector<pollfd>& fds, std::size_t from) {
  // Each goes when its peer has closed, or its time is over.
  if (refused_.empty()) return;  // the common case: no queue is made for nothing every step
  const auto now = Clock::now();
  std::deque<std::pair<int, Clock::time_point>> kept;
  for (std::size_t k = 0; k < refused_.size(); ++k) {
    const auto [fd, until] = refused_[k];
    bool ended = now >= until;
    if (!ended && from + k < fds.size() && fds[from + k].fd == fd &&
        (fds[from + k].revents & (POLLIN | POLLHUP | POLLERR))) {
      char sink[4096];
      ssize_t got = 0;
      for (int n = 0; n < 16 && (got = ::recv(fd, sink, sizeof sink, MSG_DONTWAIT)) > 0; ++n) {}
      ended = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    }
    if (ended)
      ::close(fd);
    else
      kept.emplace_back(fd, until);
  }
  refused_.swap(kept);
}

void TQuoteServer::Receive(TConnection& c) {
  // Input waits in the kernel while lines of the connection wait here (a hang-up included).
  if (c.Closing || c.Dropped || HasWork(c)) return;
  // What was handled goes first, so the buffer holds one line in the making at most.
  if (c.InAt > 0) {
    c.In.erase(0, c.InAt);
    c.InAt = 0;
  }
  if (c.In.empty() && c.In.capacity() > kKeptBuffer) std::string().swap(c.In);
  char buf[65536];
  const ssize_t n = ::recv(c.Fd, buf, sizeof buf, MSG_DONTWAIT);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
    c.Ended = true;
    return;
  }
  if (n < 0) return;
  c.In.append(buf, std::size_t(n));
  Recount(c);
  if (!MakeRoom(c, 0)) {
    Drop(c, "the server holds " + Bytes(limits_.TotalQueue));
    return;
  }
  // A line that grows past the limit ends the connection, complete or not.
  std::size_t at = c.InAt;
  std::string_view line;
  TLineResult r;
  while ((r = NextLine(c.In, at, line)) == TLineResult::Taken) {}
  if (r == TLineResult::TooLong)
    Drop(c, "a line longer than " + std::to_string(kMaxLineLength) + " bytes");
}

void TQuoteServer::HandleLines(TConnection& c) {
  const std::size_t start = c.Queued();
  std::size_t added = 0;
  for (int k = 0; k < kLinesPerStep && added < kOutputPerStep; ++k) {
    if (c.Closing || c.Dropped || c.StepsLeft > 0 || !c.Histories.empty() ||
        queued_ >= limits_.TotalQueue)
      break;
    std::string_view line;
    const TLineResult r = NextLine(c.In, c.InAt, line);
    if (r == TLineResult::TooLong) {
      Drop(c, "a line longer than " + std::to_string(kMaxLineLength) + " bytes");
      break;
    }
    if (r != TLineResult::Taken) break;
    Handle(c, SplitTokens(line));
    Recount(c);
    added = c.Queued() > start ? c.Queued() - start : 0;
  }
  if (c.InAt == c.In.size()) {
    c.In.clear();
    c.InAt = 0;
  }
}

bool TQuoteServer::Send(TConnection& c, const std::vector<std::string>& tokens) {
  std::string line = JoinTokens(tokens);
  line += '\n';
  return SendLine(c, line);
}

bool TQuoteServer::SendLine(TConnection& c, std::string_view line) {
  if (c.Closing || c.Dropped) return false;
  if (c.Queued() + line.size() > limits_.ConnectionQueue) {
    Drop(c, "its data would pass " + Bytes(limits_.ConnectionQueue) + " waiting to be sent");
    return false;
  }
  if (!MakeRoom(c, c.Out.GrowthFor(line.size()))) {
    Drop(c, "the server holds " + Bytes(limits_.TotalQueue));
    return false;
  }
  if (c.Queued() == 0) c.Waiting = Clock::now();
  c.Out.Append(line);
  queued_ += line.size();
  Recount(c);
  return true;
}

void TQuoteServer::Flush(TConnection& c) {
  const ssize_t sent = c.Out.SendTo(c.Fd);
  if (sent < 0) {
    c.Closing = true;
    return;
  }
  if (sent == 0) return;
  queued_ -= std::size_t(sent);
  c.Waiting = Clock::now();
  Recount(c);
}

void TQuoteServer::Drop(TConnection& c, const std::string& why) {
  if (c.Closing || c.Dropped) return;
  // What waits goes, except the end of a line already on its way, and so does what it sent;
  // then one last line says why.
  const std::size_t keep = c.Out.SentWholeLines() ? 0 : c.Out.ThroughFirstLineEnd();
  queued_ -= c.Queued() - keep;
  c.Out.KeepFirst(keep);
  std::string().swap(c.In);
  c.InAt = 0;
  const std::string last = JoinTokens({"STATUS", "5", "Dropped: " + why}) + "\n";
  c.Out.Append(last);
  queued_ += last.size();
  c.Dropped = true;
  Recount(c);
  Log("vxquoted: dropped " + c.Peer + ": " + why);
}

void TQuoteServer::Handle(TConnection& c, const std::vector<std::string>& t) {
  if (t.empty()) return;
  const std::string& what = t[0];
  long long id = 0;
  // Ids and request numbers are those of an int; a line with a number past them is no message.
  const bool hasId = t.size() >= 2 && IntTokenIn(t[1], kIntMin, kIntMax, id);
  if (what == "HELLO") {
    c.Client = true;
    Send(c, {"STATUS", std::to_string(status_), statusText_});
    Send(c, {"WELCOME", settings_.Name});
    Send(c, {"READY"});
  } else if (what == "OPEN" && hasId && t.size() >= 3) {
    TBookSymbol* symbol = nullptr;
    const auto held = c.RecordSets.find(int(id));
    // Room for the record set and for the answers it brings.
    const bool room = (c.RecordSets.size() < limits_.RecordSets || held != c.RecordSets.end()) &&
                      HasRoom(SetCost(t[2].size()) + limits_.OutputBlock);
    if (!room || !book_.FindSeries(t[2], &symbol)) {
      Send(c, {"NOSUCH", t[1]});
      return;
    }
    if (held != c.RecordSets.end()) c.SetBytes -= SetCost(held->second.size());
    c.RecordSets[int(id)] = t[2];
    c.SetBytes += SetCost(t[2].size());
    std::vector<std::string> reply{"OPENED", t[1], symbol->NameText,
                                   std::to_string(symbol->Fields.size())};
    for (std::size_t i = 0; i < symbol->Fields.size(); ++i) {
      reply.push_back(symbol->Fields[i]);
      reply.push_back(std::to_string(symbol->PriceTypes[i]));
    }
    Send(c, reply);
  } else if (what == "REQ" && hasId && t.size() >= 5) {
    long long count = 0, flag = 0, request = 0;
    ParseIntToken(t[2], count);
    ParseIntToken(t[3], flag);
    if (!IntTokenIn(t[4], kIntMin, kIntMax, request)) return;
    auto it = c.RecordSets.find(int(id));
    if (it == c.RecordSets.end()) {
      Send(c, {"REQOK", t[1], t[4], "0"});
      return;
    }
    if (count <= 0) {
      Send(c, {"REQOK", t[1], t[4], "-1"});
      return;
    }
    count = std::min<long long>(count, 100000000);
    TBookSymbol* symbol = nullptr;
    book_.FindSeries(it->second, &symbol);
    const bool later = flag == 0 && symbol && symbol->LoadDelayMs > 0;
    if (later && c.Waits >= limits_.Waiting) {
      Drop(c, "more than " + std::to_string(limits_.Waiting) + " requests waiting");
      return;
    }
    if (!Send(c, {"REQOK", t[1], t[4], std::to_string(count)})) return;
    if (later) {
      ++c.Waits;
      pending_.push_back({c.Fd, int(id), int(request), int(count),
                          Clock::now() + std::chrono::milliseconds(symbol->LoadDelayMs)});
    } else {
      StartHistory(c, int(id), int(request), int(count));
    }
  } else if (what == "CLOSE" && hasId) {
    if (const auto it = c.RecordSets.find(int(id)); it != c.RecordSets.end()) {
      c.SetBytes -= SetCost(it->second.size());
      c.RecordSets.erase(it);
    }
  } else if (what == "SUB" && hasId && t.size() >= 4) {
    long long generation = 0;
    if (!IntTokenIn(t[2], kIntMin, kIntMax, generation)) return;
    const auto held = c.Subscriptions.find(int(id));
    const bool room =
        (c.Subscriptions.size() < limits_.RecordSets || held != c.Subscriptions.end()) &&
        HasRoom(SetCost(t[3].size()) + limits_.OutputBlock);
    if (!room || !book_.FindSymbol(t[3])) {
      Send(c, {"SUBNO", t[1], t[2]});
      return;
    }
    if (held != c.Subscriptions.end()) c.SetBytes -= SetCost(held->second.Symbol.size());
    c.Subscriptions[int(id)] = {int(generation), Upper(t[3]), false};
    c.SetBytes += SetCost(t[3].size());
    Send(c, {"SUBOK", t[1], t[2]});
  } else if (what == "START" && hasId) {
    auto it = c.Subscriptions.find(int(id));
    if (it == c.Subscriptions.end()) return;
    it->second.Started = true;
    SendQuote(c, int(id), it->second);
  } else if (what == "UNSUB" && hasId) {
    if (const auto it = c.Subscriptions.find(int(id)); it != c.Subscriptions.end()) {
      c.SetBytes -= SetCost(it->second.Symbol.size());
      c.Subscriptions.erase(it);
    }
  } else if (what == "PING" && t.size() >= 2) {
    Send(c, {"PONG", t[1]});
  } else if (what == "CTL") {
    bool ok = true, later = false;
    const std::string text = Control(c, t, ok, later);
    if (!later) Send(c, {ok ? "CTLOK" : "CTLERR", text});
  }
}

void TQuoteServer::StartHistory(TConnection& c, int id, int request, int count) {
  auto it = c.RecordSets.find(id);
  const TBookSeries* series = it == c.RecordSets.end() ? nullptr : book_.FindSeries(it->second);
  const int newest = series ? series->Newest() : 0;
  const int first = newest - std::min(count, newest) + 1;
  c.Histories.push_back({id, request, first, first, newest});
}

void TQuoteServer::RunHistory(TConnection& c) {
  THistory& h = c.Histories.front();
  auto it = c.RecordSets.find(h.Id);
  const TBookSeries* series = it == c.RecordSets.end() ? nullptr : book_.FindSeries(it->second);
  const std::string req = std::to_string(h.Request);
  // A record set closed meanwhile gets the end of its answer without the rest.
  const int last = series ? std::min(h.Last, series->Newest()) : h.Next - 1;
  for (int k = 0; k < kRecordsPerStep && h.Next <= last; ++k, ++h.Next)
    // An answer that cannot wait whole drops the connection (Send lets go of what it queued).
    if (!SendLine(c, RecordLine("HREC", h.Id, req.c_str(), h.Next,
                                series->Records[std::size_t(h.Next - 1)])))
      return c.Histories.clear();
  if (h.Next <= last) return;
  Send(c, {"DONE", std::to_string(h.Id), req, std::to_string(h.First)});
  c.Histories.pop_front();
}

void TQuoteServer::SendQuote(TConnection& c, int id, const TSubscription& s) {
  const TBookSymbol* symbol = book_.FindSymbol(s.Symbol);
  if (!symbol) return;
  std::vector<std::string> t{"SNAP", std::to_string(id), std::to_string(s.Generation),
                             symbol->Title, std::to_string(symbol->Quote.size())};
  for (const auto& [field, q] : symbol->Quote) {
    t.push_back(std::to_string(field));
    t.push_back(std::to_string(q.Type));
    t.push_back(NumberToken(q.Value));
    t.push_back(q.Text);
  }
  Send(c, t);
}

void TQuoteServer::Deliver(const std::vector<TSeriesChange>& changes, const std::string& symbol) {
  const std::string sym = Upper(symbol);
  for (auto& [fd, c] : connections_) {
    if (!c.Client || c.Closing || c.Dropped) continue;
    for (const auto& [id, name] : c.RecordSets) {
      std::string s, interval;
      SplitRecordSetName(name, s, interval);
      const TBookSeries* series = book_.FindSeries(name);
      if (!series) continue;
      bool any = false;
      for (const auto& ch : changes) {
        if (ch.Symbol != Upper(s) || !SameInterval(ch.Interval, interval)) continue;
        SendLine(c, RecordLine("REC", id, nullptr, ch.Record,
                               series->Records[std::size_t(ch.Record - 1)]));
        any = true;
      }
      if (any) Send(c, {"END", std::to_string(id)});
    }
    for (const auto& [id, sub] : c.Subscriptions)
      if (sub.Started && sub.Symbol == sym) SendQuote(c, id, sub);
  }
}

TQuoteServer::TReplayed TQuoteServer::ReplayStep(std::string& passedBy) {
  // The replays take turns; each gives one trade of its current bar.
  for (std::size_t tries = 0; tries < settings_.Replays.size(); ++tries) {
    const std::size_t k = replayIndex_++ % settings_.Replays.size();
    TReplay& r = settings_.Replays[k];
    auto& [bar, trades] = trades_[k];
    if (trades.empty()) {
      if (bar >= r.Held.size()) continue;
      const TBookSymbol* symbol = book_.FindSymbol(r.Symbol);
      trades = TradesOfBar(*symbol, r.Held[bar], r.Ticks);
      std::reverse(trades.begin(), trades.end());
    }
    const TTrade trade = trades.back();
    trades.pop_back();
    if (trades.empty()) ++bar;
    RecountReplay();
    // A trade some series would pass by (a stray bar or trade moved it past the replay) goes into
    // none: the symbol's series stay of one time line, as a trade of the control keeps them.
    if (const std::string fault = book_.TradeOrderFault(r.Symbol, trade.Time); !fault.empty()) {
      passedBy = "the trade at " + ControlDateTimeText(trade.Time) + " " + fault;
      return TReplayed::PassedBy;
    }
    std::vector<TSeriesChange> changes;
    std::string error;
    if (!book_.Trade(r.Symbol, trade.Time, trade.Price, trade.Volume, changes, error)) {
      passedBy = error;
      return TReplayed::PassedBy;
    }
    Deliver(changes, r.Symbol);
    return TReplayed::Taken;
  }
  return TReplayed::NoneLeft;
}

long long TQuoteServer::TradesLeft() const {
  long long left = 0;
  for (std::size_t k = 0; k < settings_.Replays.size(); ++k) {
    const TReplay& r = settings_.Replays[k];
    std::size_t bar = 0, current = 0;
    if (auto it = trades_.find(k); it != trades_.end()) {
      bar = it->second.first;
      current = it->second.second.size();
    }
    const std::size_t bars = r.Held.size() - std::min(bar + (current ? 1 : 0), r.Held.size());
    left += (long long)current + (long long)bars * std::max(r.Ticks, 1);
  }
  return left;
}

void TQuoteServer::RunSteps(TConnection& c) {
  if (c.Closing || c.Dropped) {
    c.StepsLeft = 0;
    c.Histories.clear();
    return;
  }
  const long long slice = std::min(c.StepsLeft, kTradesPerStep);
  for (long long i = 0; i < slice; ++i) {
    std::string passedBy;
    switch (ReplayStep(passedBy)) {
      case TReplayed::Taken:
        ++c.Step.Replayed;
        break;
      case TReplayed::PassedBy:
        if (c.Step.Passed++ == 0) c.Step.Why = passedBy;
        break;
      case TReplayed::NoneLeft:
        ++c.Step.NoneLeft;
        break;
    }
  }
  c.StepsLeft -= slice;
  if (c.StepsLeft > 0) return;
  const TStepCount& n = c.Step;
  if (n.Replayed == n.Asked) {
    Send(c, {"CTLOK", "replay STEP"});
    return;
  }
  std::string text = "replay step " + std::to_string(n.Asked) + ": " +
                     std::to_string(n.Replayed) + " of " + std::to_string(n.Asked) +
                     " trades replayed";
  if (n.Passed) text += "; " + std::to_string(n.Passed) + " passed by, as " + n.Why;
  // Another step or the paced replay took the others meanwhile.
  if (n.NoneLeft) text += "; " + std::to_string(n.NoneLeft) + " found no trade left to replay";
  Send(c, {"CTLERR", text});
}

std::string TQuoteServer::Control(TConnection& self, const std::vector<std::string>& t, bool& ok,
                                  bool& later) {
  auto fail = [&](const std::string& what) {
    ok = false;
    return what;
  };
  if (t.size() < 2) return fail("no command");
  const std::string cmd = Upper(t[1]);
  std::vector<TSeriesChange> changes;
  std::string error, symbol, interval;
  if (cmd == "BAR") {
    // bar SERIES yyyymmdd hhmm[ss] value... (one value a field)
    TBookSymbol* s = nullptr;
    const TBookSeries* series = t.size() < 5 ? nullptr : book_.FindSeries(t[2], &s);
    if (!series) return fail("bar SERIES DATE TIME VALUES");
    if (const std::string fault = FromDailyFault(*s, *series, "a bar"); !fault.empty())
      return fail(fault);
    TBookRecord r;
    if (const std::string fault = DateTimeFault(t[3], t[4], r.Time); !fault.empty())
      return fail(fault);
    if (const std::string fault = SentDateFault(t[3], r.Time, s->Symbol, s->NewestTime());
        !fault.empty())
      return fail(fault);
    // A bar is the series' next record: one before its newest, of its newest one's period or
    // between its steps would stand out of order on every chart, or swallow the bar of its step.
    if (const std::string fault = book_.BarOrderFault(t[2], r.Time); !fault.empty())
      return fail("the bar at " + t[3] + " " + t[4] + " " + fault);
    // Every price is one a chart shows, and the bar one it draws: a bar beyond them would leave
    // the chart blank, whatever came after it.
    for (std::size_t i = 5; i < t.size(); ++i) {
      double v = 0;
      // A value past the symbol's fields is left to the book, which refuses their count.
      if (i - 5 < s->Fields.size())
        if (const std::string fault = SentFieldFault(*s, int(i - 5), t[i], v); !fault.empty())
          return fail(fault);
      r.Values.push_back(v);
    }
    if (const std::string fault = RecordRangeFault(*s, r); !fault.empty()) return fail(fault);
    if (!book_.PushBar(t[2], r, changes, error)) return fail(error);
    SplitRecordSetName(t[2], symbol, interval);
  } else if (cmd == "TICK") {
    // tick SERIES PRICE [VOLUME]
    double price, volume = 0;
    if (t.size() < 4) return fail("tick SERIES PRICE [VOLUME]");
    if (const std::string fault = SentPriceFault("the price", t[3], price); !fault.empty())
      return fail(fault);
    if (t.size() >= 5)
      if (const std::string fault = SentCountFault("the volume", t[4], volume); !fault.empty())
        return fail(fault);
    if (!book_.Tick(t[2], price, volume, changes, error)) return fail(error);
    SplitRecordSetName(t[2], symbol, interval);
  } else if (cmd == "REVISE") {
    // revise SERIES RECORD|last FIELD=VALUE...
    const std::string usage = "revise SERIES RECORD|last FIELD=VALUE...";
    TBookSymbol* s = nullptr;
    const TBookSeries* series = t.size() < 5 ? nullptr : book_.FindSeries(t[2], &s);
    long long record = 0;
    if (!series || (Upper(t[3]) != "LAST" && !IntTokenIn(t[3], 1, kIntMax, record)))
      return fail(usage);
    if (const std::string fault = FromDailyFault(*s, *series, "a revision"); !fault.empty())
      return fail(fault);
    std::map<int, double> values;
    for (std::size_t i = 4; i < t.size(); ++i) {
      const auto eq = t[i].find('=');
      const int field = eq == std::string::npos ? -1 : s->FieldIndex(t[i].substr(0, eq));
      if (field < 0) return fail(usage);
      if (const std::string fault = SentFieldFault(*s, field, t[i].substr(eq + 1), values[field]);
          !fault.empty())
        return fail(fault);
    }
    // The record as the revision would leave it is one a chart draws.
    const long long number = record ? record : series->Newest();
    if (number >= 1 && number <= series->Newest()) {
      TBookRecord revised = series->Records[std::size_t(number - 1)];
      for (const auto& [field, value] : values)
        if (std::size_t(field) < revised.Values.size()) revised.Values[std::size_t(field)] = value;
      if (const std::string fault = RecordRangeFault(*s, revised); !fault.empty())
        return fail(fault);
    }
    if (!book_.Revise(t[2], int(record), values, changes, error)) return fail(error);
    SplitRecordSetName(t[2], symbol, interval);
  } else if (cmd == "TRADE") {
    // trade SYMBOL yyyymmdd hhmm[ss] PRICE [VOLUME]
    double time, price, volume = 0;
    if (t.size() < 6) return fail("trade SYMBOL DATE TIME PRICE [VOLUME]");
    if (const std::string fault = DateTimeFault(t[3], t[4], time); !fault.empty())
      return fail(fault);
    if (const std::string fault = SentDateFault(t[3], time, Upper(t[2]), NewestOf(book_, t[2]));
        !fault.empty())
      return fail(fault);
    // A trade that some series would pass by is no trade of the symbol's time line: "ok" would
    // say it was taken.
    if (const std::string fault = book_.TradeOrderFault(t[2], time); !fault.empty())
      return fail("the trade at " + t[3] + " " + t[4] + " " + fault);
    if (const std::string fault = SentPriceFault("the price", t[5], price); !fault.empty())
      return fail(fault);
    if (t.size() >= 7)
      if (const std::string fault = SentCountFault("the volume", t[6], volume); !fault.empty())
        return fail(fault);
    if (!book_.Trade(t[2], time, price, volume, changes, error)) return fail(error);
    symbol = t[2];
  } else if (cmd == "QUOTE") {
    // quote SYMBOL FIELD=VALUE...
    std::map<int, std::string> fields;
    if (t.size() < 4) return fail("quote SYMBOL FIELD=VALUE...");
    for (std::size_t i = 3; i < t.size(); ++i) {
      const auto eq = t[i].find('=');
      const int f = eq == std::string::npos ? -1 : QuoteFieldIndex(t[i].substr(0, eq));
      if (f < 0) return fail("unknown quote field in " + t[i]);
      fields[f] = t[i].substr(eq + 1);
      const std::string name = t[i].substr(0, eq);
      const bool number = std::isdigit(static_cast<unsigned char>(name[0]));
      const std::string what = (number ? "the field " : "the ") + name;
      double value;
      std::string fault;
      if (IsQuotePriceField(f))
        fault = SentPriceFault(what, fields[f], value);
      else if (IsQuoteCountField(f))
        fault = SentCountFault(what, fields[f], value);
      else if (f == qfNet || f == qfNetPercent)
        fault = SentNumberFault(what, fields[f], value);
      else if (f == qfTradeTime)
        fault = TradeTimeFault(what, fields[f], t[2], NewestOf(book_, t[2]), value);
      else
        continue;
      if (!fault.empty()) return fail(fault);
      fields[f] = NumberToken(value);  // as read: a number too small for a double is 0
    }
    // The day's range as the command leaves it, of the fields it sets and those it keeps.
    const TBookSymbol* quoted = book_.FindSymbol(t[2]);
    const auto dayPrice = [&](int f) {
      double value = std::numeric_limits<double>::quiet_NaN();
      if (const auto it = fields.find(f); it != fields.end()) {
        ParseNumberToken(it->second, value);
      } else if (quoted) {
        if (const auto q = quoted->Quote.find(f); q != quoted->Quote.end()) value = q->second.Value;
      }
      return value;
    };
    if (const std::string fault = HighLowFault(dayPrice(qfHigh), dayPrice(qfLow)); !fault.empty())
      return fail(fault);
    if (!book_.SetQuote(t[2], fields, error)) return fail(error);
    symbol = t[2];
  } else if (cmd == "STATUS") {
    long long code;
    if (t.size() < 3 || !ParseIntToken(t[2], code)) return fail("status CODE [MESSAGE]");
    if (code < 0 || code > 14) return fail("status " + t[2] + ": the codes are 0 to 14");
    status_ = int(code);
    statusText_ = t.size() >= 4 ? t[3] : StatusMessageOf(status_);
    for (std::size_t i = 4; i < t.size(); ++i) statusText_ += " " + t[i];
    for (auto& [fd, c] : connections_)
      if (c.Client) Send(c, {"STATUS", std::to_string(status_), statusText_});
    return "status " + std::to_string(status_);
  } else if (cmd == "BETTER" || cmd == "READY") {
    for (auto& [fd, c] : connections_)
      if (c.Client) Send(c, {cmd});
    return cmd;
  } else if (cmd == "DISCONNECT") {
    int n = 0;
    for (auto& [fd, c] : connections_)
      if (c.Client && &c != &self) c.Closing = true, ++n;
    return std::to_string(n) + " clients dropped";
  } else if (cmd == "REPLAY") {
    // replay on|off|step [N]
    const std::string how = t.size() >= 3 ? Upper(t[2]) : std::string();
    if (how == "ON")
      replaying_ = settings_.PaceMs > 0;
    else if (how == "OFF")
      replaying_ = false;
    else if (how == "STEP") {
      long long n = 1;
      if (t.size() >= 4 && (!ParseIntToken(t[3], n) || n < 1)) return fail("replay step N");
      // A step runs in slices between the other connections' turns; its answer comes at its end.
      const long long left = TradesLeft();
      if (n > left)
        return fail("replay step " + std::to_string(n) + ": " + std::to_string(left) +
                    " trades left to replay");
      self.StepsLeft = n;
      self.Step = TStepCount{};
      self.Step.Asked = n;
      later = true;
    } else {
      return fail("replay on|off|step [N]");
    }
    return "replay " + how;
  } else if (cmd == "LIST") {
    std::string out;
    for (const auto& s : book_.Symbols()) {
      out += s.Symbol + " " + s.NameText;
      for (const auto& series : s.Series)
        out += " " + series.Interval + ":" + std::to_string(series.Records.size());
      out += "; ";
    }
    return out;
  } else if (cmd == "QUIT") {
    quit_ = true;
    return "bye";
  } else {
    return fail("unknown command " + t[1]);
  }
  Deliver(changes, symbol);
  return "ok";
}

}  // namespace vx::quotes
