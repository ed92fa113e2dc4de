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

// The connection comes back by itself while the server is away: after a connection is lost (not
// by the user) or a try fails, the next try is made RetrySeconds later (3; never more often than
// once a second), until one succeeds. The status message says so beside the server's own, so it
// never contradicts the status. A connection made again opens the record sets and quotes anew
// (the client does that), and the windows that hold them read them again.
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
  // A try now (the "Connect" button); while it fails the tries go on by themselves.
  bool Connect();
  void NextServer();

  // ---- Trying again ----
  int RetrySeconds = 3;
  // The delay of the next try in milliseconds: RetrySeconds, at least one second.
  int RetryDelayMs() const;
  // A try is waiting; how many tries failed since the connection was lost.
  bool Retrying() const { return retrying_; }
  int FailedTries() const { return failedTries_; }
  // The window's timer: the waiting try is due.
  void RetryNow();
  // The window arms its one-shot timer for the next try (milliseconds) and stops it.
  std::function<void(int delayMs)> ScheduleRetry;
  std::function<void()> CancelRetry;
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
  // After a lost connection or a failed try: the next try is scheduled and said.
  void KeepTrying();
  void StopTrying();
  // The server's (or the client's) last message with what the retry is doing.
  void ShowMessage();
  std::unique_ptr<vx::quotes::IQuoteClient> client_;
  std::string message_;
  bool retrying_ = false;
  int failedTries_ = 0;
};

}  // namespace vx
