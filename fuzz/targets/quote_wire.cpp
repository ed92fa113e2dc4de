// What a quote server sends, as the client reads it on its own thread: every line is taken into
// the stores or queued as an event, and whatever the stores then hold reads back without fault.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "QuoteService.h"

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
      char hello[64];
      ::recv(c, hello, sizeof hello, 0);
      const std::string welcome = "STATUS 3 Connected\nWELCOME fuzz\n";
      ::send(c, welcome.data(), welcome.size(), MSG_NOSIGNAL);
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
  if (client->Connect()) {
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
