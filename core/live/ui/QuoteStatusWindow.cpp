/*
 * Makes the connection-status form on demand and holds it in a QPointer, which turns null when the
 * form is deleted elsewhere, so that the next Ensure makes a new one. StartConnection and
 * EnsureQuoteStatus both go through Ensure, which reports a failure in a message box.
 */
#include "core/live/ui/QuoteStatusWindow.h"

#include "core/live/ui/ConnectionStatusForm.h"
#include "core/services/MessagePrompt.h"
#include "core/services/Services.h"
#include "platform/quotes/QuoteService.h"

namespace vx {

namespace {

void SayNoQuoteService() {
  ShowMessageBox(
      "The connection to the quote service failed." + MessageLineBreak +
      "Please run the VX Installer to make sure that the quote service utility is installed.");
}

}  // namespace

TQuoteStatusWindow::TQuoteStatusWindow(TClientMaker makeClient)
    : makeClient_(makeClient ? std::move(makeClient) : TClientMaker(CreateQuoteServiceClient)) {}

// The pointer is null when no form was made or it has already gone; deleting null does nothing.
TQuoteStatusWindow::~TQuoteStatusWindow() { delete form_.data(); }

TConnectionStatusForm* TQuoteStatusWindow::Form() const { return form_; }

TConnectionStatusForm* TQuoteStatusWindow::Ensure() {
  if (form_) return form_;
  try {
    // An exception from the maker or from the form's constructor ends here, and the caller gets
    // nullptr instead.
    form_ = new TConnectionStatusForm(makeClient_());
  } catch (...) {
    form_ = nullptr;
  }
  if (!form_) SayNoQuoteService();
  return form_;
}

bool TQuoteStatusWindow::StartConnection() {
  TConnectionStatusForm* form = Ensure();
  if (!form) return false;
  TConnectionStatus& status = form->Status();
  if (status.IsConnected()) return false;
  return status.Connect();
}

TConnectionStatusForm* EnsureQuoteStatus(const TServices& services) {
  if (!services.QuoteStatus) {
    SayNoQuoteService();
    return nullptr;
  }
  return services.QuoteStatus->Ensure();
}

}  // namespace vx
