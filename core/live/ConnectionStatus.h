// The connection to the quote service as its status window shows it: the client (owned), the
// window's texts, the status codes' texts and colours, connecting and switching servers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vx::quotes {
class IQuoteClient;
}

namespace vx {

// Message the status window posts to the main window on every status change.
constexpr int WM_CONNECTIONSTATUS = 1031;

// The service's name, in the status window's caption.
extern const char* const kQuoteServiceName;

std::string StatusToText(int status);
// A Windows colour (0x00BBGGRR).
uint32_t GetStatusColor(int status);
// Connected (3) and questionable (12) count as up.
bool IsConnectedStatus(int status);

// VX.INI [QuoteService] Address: "host:port", several separated by commas (the next server takes
// the next one); "127.0.0.1:7495" when not set.
std::string QuoteServiceAddress();
// A client of the quote server at that address (not yet connected).
std::unique_ptr<vx::quotes::IQuoteClient> CreateQuoteServiceClient();

class TConnectionStatus {
 public:
  // Takes the client and hooks its four events.
  explicit TConnectionStatus(std::unique_ptr<vx::quotes::IQuoteClient> client);
  // Unhooks the better-server and ready events, disconnects and frees the client.
  ~TConnectionStatus();
  TConnectionStatus(const TConnectionStatus&) = delete;
  TConnectionStatus& operator=(const TConnectionStatus&) = delete;

  vx::quotes::IQuoteClient& Client() { return *client_; }
  std::string Caption() const;

  // Server name, status text, response time; then WM_CONNECTIONSTATUS.
  void RefreshStatus();
  bool Connect();
  void NextServer();
  int Status() const;
  bool IsConnected() const { return IsConnectedStatus(Status()); }
  // The text and colour of the client's status now.
  std::string CurrentStatusText() const { return StatusToText(Status()); }
  uint32_t CurrentStatusColor() const { return GetStatusColor(Status()); }

  std::string StatusMessageText, BetterServerText, ReadyMessageText, ServerText, StatusText,
      PingTimeText, OnLineText;

  // The texts changed (the window shows them again).
  std::function<void()> OnTextsChanged;
  // Posts WM_CONNECTIONSTATUS to the main window (the window layer queues it).
  std::function<void()> PostConnectionStatus;

 private:
  void Changed();
  void Post();
  std::unique_ptr<vx::quotes::IQuoteClient> client_;
};

}  // namespace vx
