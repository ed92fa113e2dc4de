// The client of vxquoted: requests go out on the main thread and wait for their answers; a
// reader thread takes every line the server sends into the stores and queues the events.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "platform/datetime/VxDateTime.h"
#include "platform/quotes/ClientCore.h"
#include "platform/quotes/LoopbackAddress.h"
#include "platform/quotes/LoopbackPeer.h"
#include "platform/quotes/Wire.h"

namespace vx::quotes {

namespace {

using Clock = std::chrono::steady_clock;
using detail::TClientCore;
using Event = TClientCore::TEvent;

constexpr int kConnectTimeoutMs = 3000;
constexpr int kReplyTimeoutMs = 5000;
constexpr int kRecordsTimeoutMs = 15000;

// The comma added to the text closes the last item, which would otherwise be lost. Blanks around
// an item are cut and empty items skipped: "a:1; b:2,," gives "a:1" and "b:2".
std::vector<std::string> SplitAddresses(const std::string& text) {
  std::vector<std::string> out;
  std::string item;
  for (char c : text + ",") {
    if (c == ',' || c == ';') {
      const auto b = item.find_first_not_of(' ');
      if (b != std::string::npos) out.push_back(item.substr(b, item.find_last_not_of(' ') - b + 1));
      item.clear();
    } else {
      item += c;
    }
  }
  return out;
}

// Both tokens are plain decimal numbers taken apart by division: 20240315 gives 2024, 3, 15, and
// 93005 gives 9, 30, 5. NaN stands for a token that is no number or a date or time that does not
// exist.
double DecodeWireTime(const std::string& date, const std::string& time) {
  long long d, t;
  if (!ParseIntToken(date, d) || !ParseIntToken(time, t)) return std::nan("");
  const auto day = TryEncodeDate(int(d / 10000), int(d / 100 % 100), int(d % 100));
  const auto clock = TryEncodeTime(int(t / 10000), int(t / 100 % 100), int(t % 100));
  if (!day || !clock) return std::nan("");
  return *day + *clock;
}

// The caller's thread sends a question and sleeps in Wait; the reader thread of the connection
// parses each line and either files it as an answer under a text key or passes its data to the
// core. mutex_ guards the answers, the awaited keys, the requests, the server's name and the
// response time. The reader works on its own copy of the descriptor, and fd_ changes only in
// Connect and Close.
class TSocketTransport : public detail::TQuoteTransport {
 public:
  TSocketTransport(std::vector<std::string> addresses, std::shared_ptr<TClientCore> core)
      : addresses_(std::move(addresses)), core_(std::move(core)) {}
  // The reader uses the members of this object, so it has to be joined before they are destroyed.
  ~TSocketTransport() override { Close(false); }

  bool Connect() override;
  void Disconnect() override {
    if (fd_ < 0) return;
    Close(true);
  }
  // Closing comes first because Connect returns at once on a live connection. The index wraps, so
  // with two addresses it goes 0, 1, 0.
  void NextServer() override {
    Close(false);
    if (!addresses_.empty()) current_ = (current_ + 1) % addresses_.size();
    Connect();
  }
  std::string ServerName() const override {
    std::lock_guard lock(mutex_);
    if (connected_ && !serverName_.empty()) return serverName_;
    return addresses_.empty() ? std::string() : addresses_[current_];
  }
  // Does not wait for the answer to its own PING: it returns the last time measured, and the PONG
  // updates that later. The clock count travels in the message and comes back with it, so no list
  // of pings is kept.
  double ResponseTime() override {
    if (connected_) {
      const auto now = Clock::now().time_since_epoch().count();
      Send({"PING", std::to_string(now)});
    }
    std::lock_guard lock(mutex_);
    return responseTime_;
  }
  bool OpenRecordSet(int id, const std::string& name, detail::TOpenReply& reply) override;
  int RequestRecords(int id, int count, int flag) override;
  void CloseRecordSet(int id) override { Send({"CLOSE", std::to_string(id)}); }
  bool Subscribe(int id, int generation, const std::string& symbol) override;
  void StartSnapshot(int id) override { Send({"START", std::to_string(id)}); }
  void Unsubscribe(int id) override { Send({"UNSUB", std::to_string(id)}); }

 private:
  bool Send(const std::vector<std::string>& tokens);
  // An answer is kept only while it is awaited: Expect before the question is sent, Wait for it
  // (which ends the waiting, answered or not).
  void Expect(const std::string& key) {
    std::lock_guard lock(mutex_);
    awaited_.insert(key);
  }
  void Forget(const std::string& key) {
    std::lock_guard lock(mutex_);
    awaited_.erase(key);
    replies_.erase(key);
  }
  std::optional<std::vector<std::string>> Wait(const std::string& key, int timeoutMs);
  void Close(bool byUser);
  void ReadLoop(int fd);
  void Handle(const std::vector<std::string>& t);
  // An answer that comes after its Wait has given up is dropped here, so it neither piles up nor
  // is mistaken for the answer to a later question with the same key.
  void Reply(const std::string& key, std::vector<std::string> tokens) {
    std::lock_guard lock(mutex_);
    if (!awaited_.count(key)) return;
    replies_[key] = std::move(tokens);
    cv_.notify_all();
  }
  static bool ParseRecord(const std::vector<std::string>& t, std::size_t from, int& number,
                          TBookRecord& record);

  std::vector<std::string> addresses_;
  std::size_t current_ = 0;
  std::shared_ptr<TClientCore> core_;

  // Stays set when the reader has ended by itself, until Close gives it back; connected_ tells
  // whether the connection can still be used.
  int fd_ = -1;
  std::thread reader_;
  // Keeps lines whole when more than one thread sends. It is separate from mutex_, so the reader
  // can file answers while a send is held up.
  std::mutex writeMutex_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::map<std::string, std::vector<std::string>> replies_;
  std::set<std::string> awaited_;
  // The requests whose records are on their way: (record set, request) -> the count asked.
  std::map<std::pair<int, int>, int> requests_;
  std::atomic<bool> connected_{false};
  std::atomic<bool> byUser_{false};
  std::atomic<bool> welcomed_{false};  // a connection that never opened ends without an event
  std::string serverName_;
  double responseTime_ = 0;
  // Not reset by Close, so a new connection does not start again with numbers used on the one
  // before.
  int nextRequest_ = 1;
  // Reader thread only: records of requests and of pushed batches until their end line.
  std::map<std::pair<int, int>, std::vector<std::pair<int, TBookRecord>>> history_;
  std::map<int, std::vector<std::pair<int, TBookRecord>>> pushed_;
};

// Sends one whole line or returns false. On failure it only shuts the socket down, which wakes the
// reader out of recv; the descriptor is closed later, in Close, once the reader has been joined.
bool TSocketTransport::Send(const std::vector<std::string>& tokens) {
  if (fd_ < 0 || !connected_) return false;
  const std::string line = JoinTokens(tokens) + "\n";
  std::lock_guard lock(writeMutex_);
  const auto until = Clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
  std::size_t sent = 0;
  while (sent < line.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE, which
    // would end the process. A send may take part of the line, so the next one goes on from there.
    // When the send timeout set in Connect runs out, this returns -1 as well.
    const ssize_t n = ::send(fd_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) sent += std::size_t(n);
    if (n <= 0 || (sent < line.size() && Clock::now() >= until)) {
      // A server that takes the line no faster than this is gone: the connection ends (the
      // reader tells of it), and a line half sent would spoil the next one anyway.
      ::shutdown(fd_, SHUT_RDWR);
      return false;
    }
  }
  return true;
}

// Looks for the answer before it sleeps, so one that came between Send and this call is not
// missed. It gives up at the deadline or as soon as the reader has marked the connection as ended,
// but an answer already filed is still returned then.
std::optional<std::vector<std::string>> TSocketTransport::Wait(const std::string& key,
                                                               int timeoutMs) {
  std::unique_lock lock(mutex_);
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!replies_.count(key)) {
    if (!connected_ ||
        (cv_.wait_until(lock, until) == std::cv_status::timeout && !replies_.count(key))) {
      awaited_.erase(key);
      return std::nullopt;
    }
  }
  awaited_.erase(key);
  auto node = replies_.extract(key);
  return std::move(node.mapped());
}

bool TSocketTransport::Connect() {
  if (fd_ >= 0 && connected_) return true;
  // The reader may have ended on its own and left its descriptor and a thread to be joined;
  // assigning a new thread to reader_ while the old one is joinable would terminate the program.
  Close(false);
  core_->SetStatus(qsConnecting);
  sockaddr_in address{};
  const bool known = !addresses_.empty() && ParseAddress(addresses_[current_], address);
  const auto started = Clock::now();
  int fd = known ? ConnectWithin(address, kConnectTimeoutMs) : -1;
  bool ok = false;
  if (fd >= 0) {
    // Only a server of this machine run by this user is spoken to; a busy one may take as long
    // to take the connection as to answer a line.
    const int r = PeerIsOwnUser(fd, kReplyTimeoutMs) ? 0 : -1;
    if (r == 0) {
      const int one = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      // A server that stops reading holds a send no longer than it may take to answer.
      const timeval limit{kReplyTimeoutMs / 1000, 0};
      setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
      // All of this is set before the reader starts: it clears connected_ when it ends, and
      // setting the flag afterwards could mark a dead connection as live. WELCOME is expected
      // before HELLO goes out because Reply drops answers nobody awaits.
      fd_ = fd;
      connected_ = true;
      byUser_ = false;
      welcomed_ = false;
      Expect("WELCOME");
      reader_ = std::thread(&TSocketTransport::ReadLoop, this, fd);
      ok = Send({"HELLO", "1"}) && Wait("WELCOME", kReplyTimeoutMs).has_value();
    } else {
      ::close(fd);
    }
  }
  // Also reached when the server took the connection but did not greet in time. As welcomed_ is
  // still false then, the reader queues no Disconnected event, and the failure below is what gets
  // reported.
  if (!ok) {
    Close(false);
    core_->SetStatus(qsConnectionFailed);
    core_->Queue({Event::StatusMessage, 0, 0, 0, 0, "Connection failed"});
    return false;
  }
  std::lock_guard lock(mutex_);
  responseTime_ = std::chrono::duration<double, std::micro>(Clock::now() - started).count() / 500.0;
  return true;
}

// The order matters: shutdown wakes the reader from recv, join waits for its last steps, and only
// then is the descriptor closed, since its number could be given to another file while the reader
// still used it. Must not be called with mutex_ held, which the reader takes on its way out, nor
// from the reader itself, which cannot join itself.
void TSocketTransport::Close(bool byUser) {
  if (fd_ < 0) return;
  // Set before the shutdown, because the reader chooses its last event and status by it.
  byUser_ = byUser;
  if (byUser) core_->SetStatus(qsUserDisconnected);
  ::shutdown(fd_, SHUT_RDWR);
  if (reader_.joinable()) reader_.join();
  ::close(fd_);
  fd_ = -1;
  std::lock_guard lock(mutex_);
  replies_.clear();
  awaited_.clear();
  requests_.clear();
  serverName_.clear();
}

bool TSocketTransport::OpenRecordSet(int id, const std::string& name, detail::TOpenReply& reply) {
  const std::string key = "OPEN " + std::to_string(id);
  Expect(key);
  if (!Send({"OPEN", std::to_string(id), name})) {
    Forget(key);
    return false;
  }
  // NOSUCH is filed under the same key, so an unknown name fails here at once and not after the
  // timeout.
  auto answer = Wait(key, kReplyTimeoutMs);
  // OPENED id nametext count (name type)...
  if (!answer || answer->size() < 4 || (*answer)[0] != "OPENED") return false;
  const auto& t = *answer;
  long long count;
  // The division comes first so that a huge count cannot overflow the product. Eight tokens hold
  // (8 - 4) / 2 = 2 fields, and a count of 1 is refused as well because tokens would be left over.
  if (!ParseIntToken(t[3], count) || count < 0 || std::size_t(count) > (t.size() - 4) / 2 ||
      t.size() != 4 + 2 * std::size_t(count))
    return false;
  reply.NameText = t[2];
  for (long long i = 0; i < count; ++i) {
    // A type token that does not start with a number leaves this 0, and the field is still added
    // so that the later ones keep their places.
    long long type = 0;
    ParseIntToken(t[5 + 2 * std::size_t(i)], type);
    reply.Fields.push_back({t[4 + 2 * std::size_t(i)], int(type)});
  }
  return true;
}

// Asks in two stages: REQOK brings the number returned here, then the reader gathers the HREC
// lines until DONE. With flag 0 the call returns after the first stage and the records reach the
// core later; otherwise it waits for DONE too. Zero or less means that no records are to be
// expected.
int TSocketTransport::RequestRecords(int id, int count, int flag) {
  const int number = nextRequest_++;
  const std::string request = std::to_string(number);
  const std::string ids = std::to_string(id);
  const std::string answered = "REQOK " + ids + " " + request, done = "DONE " + ids + " " + request;
  {
    std::lock_guard lock(mutex_);
    // Entered before the request is sent, because the reader drops records of a request it does
    // not find here. The count also limits how many it keeps.
    requests_[{id, number}] = std::max(count, 0);
  }
  Expect(answered);
  // DONE may arrive while the call still waits for REQOK, so it has to be awaited from the start.
  if (flag != 0) Expect(done);
  long long result = 0;
  const bool sent = Send({"REQ", ids, std::to_string(count), std::to_string(flag), request});
  if (sent) {
    auto answer = Wait(answered, kReplyTimeoutMs);
    if (!answer || answer->size() < 4 || !ParseIntToken((*answer)[3], result)) result = 0;
  } else {
    Forget(answered);
  }
  if (result <= 0) {
    // No records follow.
    Forget(done);
    std::lock_guard lock(mutex_);
    // After a timeout this makes the reader drop the records that still come for the request.
    requests_.erase({id, number});
    return int(result);
  }
  // A later request returns once its records are held (an extension reloads right after).
  if (flag != 0) Wait(done, kRecordsTimeoutMs);
  return int(result);
}

// The generation is part of the key, so a late answer to an earlier subscription of the same id is
// not taken for this one.
bool TSocketTransport::Subscribe(int id, int generation, const std::string& symbol) {
  const std::string ids = std::to_string(id), gen = std::to_string(generation);
  const std::string key = "SUB " + ids + " " + gen;
  Expect(key);
  if (!Send({"SUB", ids, gen, symbol})) {
    Forget(key);
    return false;
  }
  auto answer = Wait(key, kReplyTimeoutMs);
  return answer && !answer->empty() && (*answer)[0] == "SUBOK";
}

// Runs until the connection ends. Bytes after the last line end stay in the buffer and are
// completed by the next recv; when a line is too long, the lines before it are still handled.
void TSocketTransport::ReadLoop(int fd) {
  std::string buffer;
  std::vector<std::string> lines;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    buffer.append(chunk, std::size_t(n));
    lines.clear();
    const bool fits = TakeLines(buffer, lines);
    for (const auto& line : lines) Handle(SplitTokens(line));
    if (!fits) break;
  }
  {
    // The flag changes under the mutex so that a Wait which has just read it as true cannot miss
    // the wake-up and sleep on to its deadline.
    std::lock_guard lock(mutex_);
    connected_ = false;
    cv_.notify_all();
  }
  // Records whose DONE or END did not arrive are given up, so the core gets no part of a batch.
  history_.clear();
  pushed_.clear();
  core_->ConnectionLost();
  if (!welcomed_) return;
  // A user's own disconnect has set its status already.
  const Event ended{Event::Disconnected, 0, 0, 0, 0, {}};
  if (byUser_)
    core_->Queue(ended);
  else
    core_->SetStatusAndQueue(qsDisconnected, ended);
}

// Numbers run from 1 to one below the largest int, so the number after a record's own still fits.
// A value that cannot be read becomes NaN and keeps its place, since values are matched to fields
// by position.
bool TSocketTransport::ParseRecord(const std::vector<std::string>& t, std::size_t from, int& number,
                                   TBookRecord& record) {
  // number yyyymmdd hhmmss values...
  long long n;
  if (t.size() < from + 3 || !ParseIntToken(t[from], n) || n < 1 ||
      n >= std::numeric_limits<int>::max())
    return false;
  number = int(n);
  record.Time = DecodeWireTime(t[from + 1], t[from + 2]);
  record.Values.clear();
  for (std::size_t i = from + 3; i < t.size(); ++i) {
    double v;
    if (!ParseNumberToken(t[i], v)) v = std::nan("");
    record.Values.push_back(v);
  }
  return true;
}

// Runs on the reader thread and skips lines it does not know or that are too short. Answers are
// keyed by the tokens as the server wrote them, so ids must come back spelled as they were sent:
// "07" would not match "7".
void TSocketTransport::Handle(const std::vector<std::string>& t) {
  if (t.empty()) return;
  const std::string& what = t[0];
  long long a = 0, b = 0;
  if (what == "STATUS" && t.size() >= 2 && ParseIntToken(t[1], a)) {
    core_->SetStatusAndQueue(
        int(a), {Event::StatusMessage, 0, 0, 0, 0, t.size() >= 3 ? t[2] : std::string()});
  } else if (what == "WELCOME") {
    {
      std::lock_guard lock(mutex_);
      serverName_ = t.size() >= 2 ? t[1] : std::string();
    }
    // Set before the reply wakes Connect, so a connection lost right after the greeting already
    // counts as one that had opened.
    welcomed_ = true;
    Reply("WELCOME", t);
  } else if (what == "READY") {
    core_->Queue({Event::Ready, 0, 0, 0, 0, {}});
  } else if (what == "BETTER") {
    core_->Queue({Event::BetterServer, 0, 0, 0, 0, {}});
  } else if ((what == "OPENED" || what == "NOSUCH") && t.size() >= 2) {
    Reply("OPEN " + t[1], t);
  } else if (what == "REQOK" && t.size() >= 4) {
    Reply("REQOK " + t[1] + " " + t[2], t);
  } else if (what == "HREC" && t.size() >= 3 && ParseIntToken(t[1], a) && ParseIntToken(t[2], b)) {
    // Only the records of a request on its way, and no more than it asked for.
    int asked;
    {
      std::lock_guard lock(mutex_);
      auto it = requests_.find({int(a), int(b)});
      if (it == requests_.end()) return;
      asked = it->second;
    }
    // Gathered by record set and request, so the lines of two requests may arrive mixed.
    auto& records = history_[{int(a), int(b)}];
    int number;
    TBookRecord record;
    if (int(records.size()) < asked && ParseRecord(t, 3, number, record))
      records.emplace_back(number, std::move(record));
  } else if (what == "DONE" && t.size() >= 4 && ParseIntToken(t[1], a) && ParseIntToken(t[2], b)) {
    // DONE id request first: the records of the request, oldest first.
    {
      std::lock_guard lock(mutex_);
      if (!requests_.erase({int(a), int(b)})) return;  // a request never made
    }
    long long first = 0;
    if (!ParseIntToken(t[3], first) || first < 1 || first >= std::numeric_limits<int>::max())
      first = 0;  // no history
    auto node = history_.extract({int(a), int(b)});
    std::vector<TBookRecord> records;
    if (!node.empty()) {
      records.reserve(node.mapped().size());
      for (auto& [number, record] : node.mapped()) records.push_back(std::move(record));
    }
    // The core gets the records before the reply goes out, so a RequestRecords woken by DONE finds
    // them there. The mutex is no longer held at this point.
    core_->CommitHistory(int(a), int(first), std::move(records));
    Reply("DONE " + t[1] + " " + t[2], t);
  } else if (what == "REC" && t.size() >= 2 && ParseIntToken(t[1], a)) {
    // Only for an open record set, and a batch of at most its limit.
    if (!core_->HasRecordSet(int(a))) return;
    auto& batch = pushed_[int(a)];
    int number;
    TBookRecord record;
    if (batch.size() < kMaxPushedBatch && ParseRecord(t, 2, number, record))
      batch.emplace_back(number, std::move(record));
  } else if (what == "END" && t.size() >= 2 && ParseIntToken(t[1], a)) {
    // Taking the batch out leaves nothing behind, so the next REC starts a new one; an END without
    // records does nothing.
    auto node = pushed_.extract(int(a));
    if (!node.empty()) core_->ApplyPushed(int(a), node.mapped());
  } else if ((what == "SUBOK" || what == "SUBNO") && t.size() >= 3) {
    Reply("SUB " + t[1] + " " + t[2], t);
  } else if (what == "SNAP" && t.size() >= 5 && ParseIntToken(t[1], a) && ParseIntToken(t[2], b)) {
    // SNAP id generation title count (field type value text)...
    // The count is checked against the line before it is multiplied: a huge one would wrap.
    long long count;
    // A line of 13 tokens has room for (13 - 5) / 4 = 2 fields, and the count must say exactly
    // that.
    if (!ParseIntToken(t[4], count) || count < 0 || std::size_t(count) > (t.size() - 5) / 4 ||
        t.size() != 5 + 4 * std::size_t(count))
      return;
    std::map<int, TQuoteValue> fields;
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
      long long field, type;
      double value;
      const std::size_t k = 5 + 4 * i;
      // A field that cannot be read is left out without losing the rest. When a field number comes
      // twice, the later one stands.
      if (!ParseIntToken(t[k], field) || !ParseIntToken(t[k + 1], type) ||
          !ParseNumberToken(t[k + 2], value))
        continue;
      fields[int(field)] = {int(type), std::isnan(value) ? 0.0 : value, t[k + 3]};
    }
    core_->ApplySnapshot(int(a), int(b), t[3], fields);
  } else if (what == "PONG" && t.size() >= 2 && ParseIntToken(t[1], a)) {
    // The number is the one ResponseTime took from this same clock; a steady clock's count means
    // nothing to another machine, so the server has to return it unchanged.
    const auto sent = Clock::time_point(Clock::duration(a));
    std::lock_guard lock(mutex_);
    responseTime_ = std::chrono::duration<double, std::micro>(Clock::now() - sent).count() / 500.0;
  }
}

}  // namespace

// Client and transport share the core, which the reader thread writes to; shared ownership keeps
// it alive until both have let go of it.
std::unique_ptr<IQuoteClient> CreateSocketQuoteClient(const std::string& addresses) {
  auto core = std::make_shared<TClientCore>();
  auto transport = std::make_unique<TSocketTransport>(SplitAddresses(addresses), core);
  return std::make_unique<detail::TCoreClient>(std::move(transport), core);
}

}  // namespace vx::quotes
