#include "platform/quotes/server/QuoteServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>

#include "platform/quotes/LoopbackPeer.h"
#include "platform/datetime/VxDateTime.h"
#include "platform/quotes/Wire.h"

namespace vx::quotes {

namespace {

std::atomic<bool> gStop{false};

// A client that does not read keeps at most this much waiting for it.
constexpr std::size_t kMaxPendingOutput = 64u << 20;

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool SameInterval(const std::string& a, const std::string& b) {
  char ka, kb;
  int ma, mb;
  return ParseInterval(a, ka, ma) && ParseInterval(b, kb, mb) && ka == kb && ma == mb;
}

std::string DateToken(double time) {
  int y, m, d;
  DecodeDate(time, y, m, d);
  return std::to_string(y * 10000 + m * 100 + d);
}

std::string TimeToken(double time) {
  int h, mi, s, ms;
  DecodeTime(time, h, mi, s, ms);
  return std::to_string(h * 10000 + mi * 100 + s);
}

std::vector<std::string> RecordTokens(const char* what, int id, const char* request, int number,
                                      const TBookRecord& r) {
  std::vector<std::string> t{what, std::to_string(id)};
  if (request) t.emplace_back(request);
  t.push_back(std::to_string(number));
  if (std::isfinite(r.Time)) {
    t.push_back(DateToken(r.Time));
    t.push_back(TimeToken(r.Time));
  } else {
    t.insert(t.end(), {"0", "0"});
  }
  for (double v : r.Values) t.push_back(NumberToken(v));
  return t;
}

// "20240315" and "0930" or "093000" as a date-time.
bool ParseDateTime(const std::string& date, const std::string& time, double& out) {
  long long d, t;
  if (!ParseIntToken(date, d) || !ParseIntToken(time, t)) return false;
  int h, mi, s = 0;
  if (time.size() <= 4) {
    h = int(t / 100);
    mi = int(t % 100);
  } else {
    h = int(t / 10000);
    mi = int(t / 100 % 100);
    s = int(t % 100);
  }
  const auto day = TryEncodeDate(int(d / 10000), int(d / 100 % 100), int(d % 100));
  const auto clock = TryEncodeTime(h, mi, s);
  if (!day || !clock) return false;
  out = *day + *clock;
  return true;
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

TQuoteServer::TQuoteServer(TQuoteBook book, TServerSettings settings)
    : book_(std::move(book)), settings_(std::move(settings)) {
  nextStep_ = Clock::now() + std::chrono::milliseconds(settings_.PaceMs);
  replaying_ = settings_.PaceMs > 0;
}

TQuoteServer::~TQuoteServer() {
  for (auto& [fd, c] : connections_) ::close(fd);
  if (listen_ >= 0) ::close(listen_);
}

void TQuoteServer::Stop() { gStop = true; }

bool TQuoteServer::Listen(int port, std::string& error) {
  listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_ < 0) return error = std::strerror(errno), false;
  const int one = 1;
  setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // this machine only
  if (::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0 || ::listen(listen_, 16) < 0)
    return error =
               "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + std::strerror(errno),
           false;
  socklen_t len = sizeof a;
  getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  fcntl(listen_, F_SETFL, fcntl(listen_, F_GETFL) | O_NONBLOCK);
  return true;
}

int TQuoteServer::Timeout() const {
  auto next = Clock::now() + std::chrono::seconds(1);
  if (replaying_ && !settings_.Replays.empty()) next = std::min(next, nextStep_);
  for (const auto& p : pending_) next = std::min(next, p.Due);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
  return int(std::clamp<long long>(ms, 0, 1000));
}

void TQuoteServer::Run() {
  while (!quit_ && !gStop) {
    std::vector<pollfd> fds{{listen_, POLLIN, 0}};
    for (auto& [fd, c] : connections_)
      fds.push_back({fd, short(POLLIN | (c.Out.empty() ? 0 : POLLOUT)), 0});
    const int n = ::poll(fds.data(), fds.size(), Timeout());
    if (n < 0 && errno != EINTR) break;
    if (n > 0) {
      if (fds[0].revents & POLLIN) Accept();
      for (std::size_t i = 1; i < fds.size(); ++i) {
        auto it = connections_.find(fds[i].fd);
        if (it == connections_.end()) continue;
        TConnection& c = it->second;
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) Receive(c);
        if (!c.Closing && (fds[i].revents & POLLOUT) && !c.Out.empty()) {
          const ssize_t w = ::send(c.Fd, c.Out.data(), c.Out.size(), MSG_NOSIGNAL);
          if (w > 0)
            c.Out.erase(0, std::size_t(w));
          else if (w < 0 && errno != EAGAIN && errno != EINTR)
            c.Closing = true;
        }
      }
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
      if (it != connections_.end() && it->second.RecordSets.count(p.Id))
        SendHistory(it->second, p.Id, p.Request, p.Count);
    }
    if (replaying_ && !settings_.Replays.empty() && Clock::now() >= nextStep_) {
      ReplayStep();
      nextStep_ = Clock::now() + std::chrono::milliseconds(settings_.PaceMs);
    }
    // Flush what is waiting and close what ended.
    for (auto it = connections_.begin(); it != connections_.end();) {
      TConnection& c = it->second;
      if (!c.Closing && !c.Out.empty()) {
        const ssize_t w = ::send(c.Fd, c.Out.data(), c.Out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (w > 0)
          c.Out.erase(0, std::size_t(w));
        else if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
          c.Closing = true;
      }
      if (c.Out.size() > kMaxPendingOutput) c.Closing = true;
      if (c.Closing) {
        ::close(c.Fd);
        const int fd = c.Fd;
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                      [fd](const TPending& p) { return p.Fd == fd; }),
                       pending_.end());
        it = connections_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // The clients see the end at once (what was waiting for them is sent first).
  for (auto& [fd, c] : connections_) {
    if (!c.Out.empty()) ::send(fd, c.Out.data(), c.Out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::close(fd);
  }
  connections_.clear();
}

void TQuoteServer::Accept() {
  for (;;) {
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    // The processes of other users of this machine are not served.
    if (!PeerIsOwnUser(fd)) {
      ::close(fd);
      continue;
    }
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    connections_[fd].Fd = fd;
  }
}

void TQuoteServer::Receive(TConnection& c) {
  char buf[65536];
  const ssize_t n = ::recv(c.Fd, buf, sizeof buf, MSG_DONTWAIT);
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
    c.Closing = true;
    return;
  }
  if (n < 0) return;
  c.In.append(buf, std::size_t(n));
  std::vector<std::string> lines;
  if (!TakeLines(c.In, lines)) {
    c.Closing = true;
    return;
  }
  for (const auto& line : lines) {
    if (c.Closing) return;
    Handle(c, SplitTokens(line));
  }
}

void TQuoteServer::Send(TConnection& c, const std::vector<std::string>& tokens) {
  c.Out += JoinTokens(tokens);
  c.Out += '\n';
}

void TQuoteServer::Handle(TConnection& c, const std::vector<std::string>& t) {
  if (t.empty()) return;
  const std::string& what = t[0];
  long long id = 0;
  const bool hasId = t.size() >= 2 && ParseIntToken(t[1], id);
  if (what == "HELLO") {
    c.Client = true;
    Send(c, {"STATUS", std::to_string(status_), statusText_});
    Send(c, {"WELCOME", settings_.Name});
    Send(c, {"READY"});
  } else if (what == "OPEN" && hasId && t.size() >= 3) {
    TBookSymbol* symbol = nullptr;
    if (!book_.FindSeries(t[2], &symbol)) {
      Send(c, {"NOSUCH", t[1]});
      return;
    }
    c.RecordSets[int(id)] = t[2];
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
    ParseIntToken(t[4], request);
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
    Send(c, {"REQOK", t[1], t[4], std::to_string(count)});
    TBookSymbol* symbol = nullptr;
    book_.FindSeries(it->second, &symbol);
    if (flag == 0 && symbol && symbol->LoadDelayMs > 0)
      pending_.push_back({c.Fd, int(id), int(request), int(count),
                          Clock::now() + std::chrono::milliseconds(symbol->LoadDelayMs)});
    else
      SendHistory(c, int(id), int(request), int(count));
  } else if (what == "CLOSE" && hasId) {
    c.RecordSets.erase(int(id));
  } else if (what == "SUB" && hasId && t.size() >= 4) {
    long long generation = 0;
    ParseIntToken(t[2], generation);
    if (!book_.FindSymbol(t[3])) {
      Send(c, {"SUBNO", t[1], t[2]});
      return;
    }
    c.Subscriptions[int(id)] = {int(generation), Upper(t[3]), false};
    Send(c, {"SUBOK", t[1], t[2]});
  } else if (what == "START" && hasId) {
    auto it = c.Subscriptions.find(int(id));
    if (it == c.Subscriptions.end()) return;
    it->second.Started = true;
    SendQuote(c, int(id), it->second);
  } else if (what == "UNSUB" && hasId) {
    c.Subscriptions.erase(int(id));
  } else if (what == "PING" && t.size() >= 2) {
    Send(c, {"PONG", t[1]});
  } else if (what == "CTL") {
    bool ok = true;
    const std::string text = Control(c, t, ok);
    Send(c, {ok ? "CTLOK" : "CTLERR", text});
  }
}

void TQuoteServer::SendHistory(TConnection& c, int id, int request, int count) {
  auto it = c.RecordSets.find(id);
  const TBookSeries* series = it == c.RecordSets.end() ? nullptr : book_.FindSeries(it->second);
  const int newest = series ? series->Newest() : 0;
  const int k = std::min(count, newest);
  const std::string req = std::to_string(request);
  for (int n = newest - k + 1; n <= newest; ++n)
    Send(c, RecordTokens("HREC", id, req.c_str(), n, series->Records[std::size_t(n - 1)]));
  Send(c, {"DONE", std::to_string(id), req, std::to_string(newest - k + 1)});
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
    if (!c.Client) continue;
    for (const auto& [id, name] : c.RecordSets) {
      std::string s, interval;
      SplitRecordSetName(name, s, interval);
      const TBookSeries* series = book_.FindSeries(name);
      if (!series) continue;
      bool any = false;
      for (const auto& ch : changes) {
        if (ch.Symbol != Upper(s) || !SameInterval(ch.Interval, interval)) continue;
        Send(c, RecordTokens("REC", id, nullptr, ch.Record,
                             series->Records[std::size_t(ch.Record - 1)]));
        any = true;
      }
      if (any) Send(c, {"END", std::to_string(id)});
    }
    for (const auto& [id, sub] : c.Subscriptions)
      if (sub.Started && sub.Symbol == sym) SendQuote(c, id, sub);
  }
}

void TQuoteServer::ReplayStep() {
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
    std::vector<TSeriesChange> changes;
    std::string error;
    if (book_.Trade(r.Symbol, trade.Time, trade.Price, trade.Volume, changes, error))
      Deliver(changes, r.Symbol);
    return;
  }
}

std::string TQuoteServer::Control(TConnection& self, const std::vector<std::string>& t, bool& ok) {
  auto fail = [&](const std::string& what) {
    ok = false;
    return what;
  };
  if (t.size() < 2) return fail("no command");
  const std::string cmd = Upper(t[1]);
  std::vector<TSeriesChange> changes;
  std::string error, symbol, interval;
  auto fieldValues = [&](const TBookSymbol& s, std::size_t from, std::map<int, double>& out) {
    for (std::size_t i = from; i < t.size(); ++i) {
      const auto eq = t[i].find('=');
      double v;
      if (eq == std::string::npos) return false;
      const int f = s.FieldIndex(t[i].substr(0, eq));
      if (f < 0 || !ParseNumberToken(t[i].substr(eq + 1), v)) return false;
      out[f] = v;
    }
    return true;
  };
  if (cmd == "BAR") {
    // bar SERIES yyyymmdd hhmm[ss] value... (one value a field)
    TBookSymbol* s = nullptr;
    if (t.size() < 5 || !book_.FindSeries(t[2], &s)) return fail("bar SERIES DATE TIME VALUES");
    TBookRecord r;
    if (!ParseDateTime(t[3], t[4], r.Time)) return fail("bad date or time");
    for (std::size_t i = 5; i < t.size(); ++i) {
      double v;
      if (!ParseNumberToken(t[i], v)) return fail("bad value " + t[i]);
      r.Values.push_back(v);
    }
    if (!book_.PushBar(t[2], r, changes, error)) return fail(error);
    SplitRecordSetName(t[2], symbol, interval);
  } else if (cmd == "TICK") {
    // tick SERIES PRICE [VOLUME]
    double price, volume = 0;
    if (t.size() < 4 || !ParseNumberToken(t[3], price) ||
        (t.size() >= 5 && !ParseNumberToken(t[4], volume)))
      return fail("tick SERIES PRICE [VOLUME]");
    if (!book_.Tick(t[2], price, volume, changes, error)) return fail(error);
    SplitRecordSetName(t[2], symbol, interval);
  } else if (cmd == "REVISE") {
    // revise SERIES RECORD|last FIELD=VALUE...
    TBookSymbol* s = nullptr;
    long long record = 0;
    std::map<int, double> values;
    if (t.size() < 5 || !book_.FindSeries(t[2], &s) ||
        (Upper(t[3]) != "LAST" && !ParseIntToken(t[3], record)) || !fieldValues(*s, 4, values))
      return fail("revise SERIES RECORD|last FIELD=VALUE...");
    if (!book_.Revise(t[2], int(record), values, changes, error)) return fail(error);
    SplitRecordSetName(t[2], symbol, interval);
  } else if (cmd == "TRADE") {
    // trade SYMBOL yyyymmdd hhmm[ss] PRICE [VOLUME]
    double time, price, volume = 0;
    if (t.size() < 6 || !ParseDateTime(t[3], t[4], time) || !ParseNumberToken(t[5], price) ||
        (t.size() >= 7 && !ParseNumberToken(t[6], volume)))
      return fail("trade SYMBOL DATE TIME PRICE [VOLUME]");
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
    }
    if (!book_.SetQuote(t[2], fields, error)) return fail(error);
    symbol = t[2];
  } else if (cmd == "STATUS") {
    long long code;
    if (t.size() < 3 || !ParseIntToken(t[2], code)) return fail("status CODE [MESSAGE]");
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
      if (t.size() >= 4 && !ParseIntToken(t[3], n)) return fail("replay step N");
      for (long long i = 0; i < n; ++i) ReplayStep();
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
