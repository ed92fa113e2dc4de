// The quote service's connection-status window: a tool window over TConnectionStatus, made once
// by the program's TQuoteStatusWindow and kept until the program ends.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "core/live/ConnectionStatus.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vx {

class TConnectionStatusForm : public QDialog {
  Q_OBJECT
 public:
  explicit TConnectionStatusForm(std::unique_ptr<vx::quotes::IQuoteClient> client,
                                 QWidget* parent = nullptr);
  ~TConnectionStatusForm() override;

  TConnectionStatus& Status() { return *status_; }
  vx::quotes::IQuoteClient& Client() { return status_->Client(); }
  // The texts of the status (as the main window's button shows them).
  QString StatusText() const;
  uint32_t StatusColor() const { return status_->CurrentStatusColor(); }

  QLineEdit *StatusMessageText, *BetterServerText, *ReadyMessageText, *ServerText, *StatusText_,
      *PingTimeText, *OnLineText;
  QPushButton *ConnectButton, *nextServerButton, *cmdCancel;
  QTimer* statusTimer;
  // One shot: the next try of a lost connection (it runs whether the window is shown or not).
  QTimer* retryTimer;

 signals:
  // WM_CONNECTIONSTATUS: posted on every status change.
  void connectionStatusChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ShowTexts();
  std::unique_ptr<TConnectionStatus> status_;
};

}  // namespace vx
