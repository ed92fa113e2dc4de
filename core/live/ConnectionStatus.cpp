/*
 * Turns client events and connection tries into the display texts of a status window, and keeps
 * one retry pending while the connection is down. Client events and failed tries lead to
 * KeepTrying, which arms the timer through a hook; RetryNow then runs Connect again, and a success
 * ends the cycle in StopTrying. The last message and the retry state are stored apart, and
 * ShowMessage joins them into the text shown.
 */
#include "core/live/ConnectionStatus.h"

#include <algorithm>
#include <charconv>

#include "platform/quotes/QuoteService.h"
#include "core/settings/Vxini.h"

namespace vx {

const char* const kQuoteServiceName = "QuoteCom";

namespace {
struct TStatusRow {
  const char* Text;
  uint32_t Color;
};
constexpr uint32_t kYellow = 0x00FFFF, kRed = 0x0000FF, kLime = 0x00FF00, kMaroon = 0x000080,
                   kWhite = 0xFFFFFF;
// Indexed by status code, so the order of the rows matters; the bound 14 in the two lookups below
// is the last row and has to move with the table.
const TStatusRow kStatusRows[] = {
    {"Unknown", kYellow},           {"Connection timed out", kRed},
    {"Connecting", kYellow},        {"Connected", kLime},
    {"Connection failed", kRed},    {"Disconnected", kRed},
    {"Logged on", kMaroon},         {"Log on Failed", kRed},
    {"Logging on", kYellow},        {"Shutting down", kRed},
    {"Connection shut down", kRed}, {"OK", kLime},
    {"Questionable", kWhite},       {"Better server is available", kLime},
    {"User disconected", kRed},
};
}  // namespace

std::string StatusToText(int status) {
  return status >= 0 && status <= 14 ? kStatusRows[status].Text : "Unknown";
}

// A code outside the table gives red, although its text is the "Unknown" of row 0, which is
// yellow.
uint32_t GetStatusColor(int status) {
  return status >= 0 && status <= 14 ? kStatusRows[status].Color : kRed;
}

bool IsConnectedStatus(int status) { return status == 3 || status == 12; }

std::string QuoteServiceAddress() {
  return ReadIniString("VX.INI", "QuoteService", "Address", "127.0.0.1:7495");
}

std::unique_ptr<vx::quotes::IQuoteClient> CreateQuoteServiceClient() {
  return vx::quotes::CreateSocketQuoteClient(QuoteServiceAddress());
}

TConnectionStatus::TConnectionStatus(std::unique_ptr<vx::quotes::IQuoteClient> client)
    : client_(std::move(client)) {
  vx::quotes::IQuoteClient::Events events;
  events.Ready = [this] {
    ReadyMessageText = "ready";
    Changed();
  };
  events.StatusMessage = [this](const std::string& message) {
    message_ = message;
    ShowMessage();
    // The status label follows the message, so the main window's hint that reads it is
    // current even while this window is hidden and its timer stopped.
    StatusText = CurrentStatusText();
    Changed();
    Post();
  };
  events.BetterServer = [this] {
    BetterServerText = "better server";
    Changed();
  };
  events.Disconnected = [this] {
    // The message said the connection was up: it says what happened now.
    message_ = StatusToText(Status());
    // KeepTrying builds its text from message_, which is why that is set first. A disconnect by
    // the user starts no retry.
    if (Status() != vx::quotes::qsUserDisconnected && !IsConnected()) KeepTrying();
    ShowMessage();
    RefreshStatus();
  };
  client_->SetEvents(events);
}

TConnectionStatus::~TConnectionStatus() {
  // The timer is cancelled and the events emptied before Disconnect, so that no handler holding
  // this object can start a new retry while it is being destroyed.
  StopTrying();
  vx::quotes::IQuoteClient::Events events;
  client_->SetEvents(events);
  client_->Disconnect();
}

std::string TConnectionStatus::Caption() const {
  return std::string(kQuoteServiceName) + " status";
}

int TConnectionStatus::Status() const { return client_->Status(); }

void TConnectionStatus::RefreshStatus() {
  ServerText = client_->ServerName();
  StatusText = StatusToText(client_->Status());
  BetterServerText.clear();
  char ping[64];
  // A ResponseTime of 50 becomes 0.0250 and shows as "0.0250 sec."
  const auto r = std::to_chars(ping, ping + sizeof ping, client_->ResponseTime() / 2000.0,
                               std::chars_format::fixed, 4);
  PingTimeText = std::string(ping, r.ptr) + " sec.";
  Changed();
  Post();
}

bool TConnectionStatus::Connect() {
  if (client_->Connect()) {
    StopTrying();
    message_ = StatusToText(Status());
    ShowMessage();
    return true;
  }
  // Counted before KeepTrying, whose message includes the number.
  ++failedTries_;
  KeepTrying();
  return false;
}

void TConnectionStatus::NextServer() {
  client_->NextServer();
  if (IsConnected()) {
    StopTrying();
  } else {
    ++failedTries_;
    KeepTrying();
  }
  RefreshStatus();
}

int TConnectionStatus::RetryDelayMs() const { return std::max(RetrySeconds, 1) * 1000; }

void TConnectionStatus::RetryNow() {
  // A timer call that comes after StopTrying does nothing.
  if (!retrying_) return;
  if (!Connect()) {
    Changed();
    Post();
    return;
  }
  RefreshStatus();
}

void TConnectionStatus::KeepTrying() {
  retrying_ = true;
  // Also reached while a try is already waiting, with no CancelRetry in between, so the hook has
  // to rearm its one timer.
  if (ScheduleRetry) ScheduleRetry(RetryDelayMs());
  ShowMessage();
}

void TConnectionStatus::StopTrying() {
  if (retrying_ && CancelRetry) CancelRetry();
  retrying_ = false;
  failedTries_ = 0;
}

void TConnectionStatus::ShowMessage() {
  if (!retrying_) {
    StatusMessageText = message_;
    return;
  }
  const std::string base = message_.empty() ? StatusToText(Status()) : message_;
  StatusMessageText = base + "; trying again every " + std::to_string(RetryDelayMs() / 1000) +
                      " sec.";
  // After a lost connection the count is 0 and nothing is added; two failures give "Connection
  // failed; trying again every 3 sec. (2 tries failed)".
  if (failedTries_ > 0)
    StatusMessageText += " (" + std::to_string(failedTries_) +
                         (failedTries_ == 1 ? " try failed)" : " tries failed)");
}

void TConnectionStatus::Changed() {
  if (OnTextsChanged) OnTextsChanged();
}

void TConnectionStatus::Post() {
  if (PostConnectionStatus) PostConnectionStatus();
}

}  // namespace vx
