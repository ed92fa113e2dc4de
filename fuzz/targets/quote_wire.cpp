// What a quote server sends, as the client reads it on its own thread: every line is taken into
// the stores or queued as an event, and whatever the stores then hold reads back without fault.
// The server first answers the client's greeting, its opening of record set 1 and its request 1
// (so that the input's history lines belong to a request), then sends the input.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/quotes/QuoteService.h"
#include "platform/quotes/Wire.h"

namespace vx {

namespace {

// A server of one connection on 127.0.0.1 that welcomes the client, then sends the input.
class OneShotServer {
 public:
  OneShotServer() {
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
  ~OneShotServer() { ::close(fd_); }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  void Serve(std::string input) {
    thread_ = std::thread([this, input = std::move(input)] {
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
    });
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  int fd_ = -1, port_ = 0;
  std::thread thread_;
};

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  OneShotServer server;
  server.Serve(std::string(reinterpret_cast<const char*>(data), size));
  auto client = vx::quotes::CreateSocketQuoteClient(server.Address());
  bool ended = false;
  vx::quotes::IQuoteClient::Events events;
  events.Disconnected = [&] { ended = true; };
  client->SetEvents(events);
  // Ids 1 and 2: the record set and the snapshot the input's lines may name.
  auto set = client->CreateRecordSet();
  auto snapshot = client->CreateSnapshot();
  set->SetChangeHandler([](vx::quotes::IRecordSet&, int, int, int) {});
  snapshot->SetChangedFieldsHandler([](vx::quotes::IQuoteSnapshot&) {});
  if (client->Connect() && set->Open("ES,5") && set->RequestRecords(1000, 0) > 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ended && std::chrono::steady_clock::now() < until) {
      client->DispatchEvents();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    int first, last;
    set->RecordRange(first, last);
    for (int r = first; r <= last && r - first < 1000; ++r) {
      double v;
      vx::quotes::TRecordTime t;
      for (int f = -1; f < 8; ++f) set->FieldValue(r, f, v);
      set->RecordTime(r, true, t);
    }
    set->NameText(0);
    set->NameText(-1);
    for (int f = -1; f <= vx::quotes::kQuoteFieldCount; ++f) {
      snapshot->Value(f);
      snapshot->IntValue(f);
      snapshot->Text(f);
      snapshot->FieldType(f);
    }
    snapshot->Title();
    client->ServerName();
  }
  server.Join();
  return 0;
}
