// The program's single connection-status window of the quote service: made on first use with a
// client from its maker, kept until this object goes (after the main window, whose quote records
// use the client). The program hands it down with its services.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>

namespace vx {
namespace quotes {
class IQuoteClient;
}

class TConnectionStatusForm;
struct TServices;

class TQuoteStatusWindow {
 public:
  using TClientMaker = std::function<std::unique_ptr<quotes::IQuoteClient>()>;
  // MakeClient: the quote server of VX.INI when none is given.
  explicit TQuoteStatusWindow(TClientMaker makeClient = {});
  ~TQuoteStatusWindow();
  TQuoteStatusWindow(const TQuoteStatusWindow&) = delete;
  TQuoteStatusWindow& operator=(const TQuoteStatusWindow&) = delete;

  // The window, made when missing; nullptr when it cannot be made (a message box says so).
  TConnectionStatusForm* Ensure();
  // The window once made; nullptr before (and after it was deleted).
  TConnectionStatusForm* Form() const;
  // The start-up step of the main window: makes sure the window exists and connects unless the
  // client is up already. True when a connection was made now; nothing is shown when it fails.
  bool StartConnection();

 private:
  TClientMaker makeClient_;
  QPointer<TConnectionStatusForm> form_;
};

// The window of the services' quote status, made when missing; nullptr, after the message box,
// when the services have none or it cannot be made.
TConnectionStatusForm* EnsureQuoteStatus(const TServices& services);

}  // namespace vx
