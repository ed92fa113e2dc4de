/*
 * Builds the connection-status dialog and wires it to a TConnectionStatus, which takes over the
 * quote client. Buttons and timers call into that object; it calls back through function members
 * that show its texts, announce a status change and start or stop the retry timer. The client's
 * events arrive through the event pump attached at the end of the constructor. As the callbacks
 * and the pump hold plain pointers, the destructor takes all of them down again before the members
 * go.
 */
#include "core/live/ui/ConnectionStatusForm.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "core/live/ui/QuoteEventPump.h"
#include "platform/quotes/QuoteService.h"

namespace vx {

namespace {
QLineEdit* ReadOnlyText(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setReadOnly(true);
  edit->setFrame(false);
  return edit;
}

// A status text shown whole from its first letter: the field widens to hold it (a read-only
// field that only scrolled would show "nection failed").
void ShowWhole(QLineEdit* edit, const std::string& text) {
  const QString t = QString::fromStdString(text);
  edit->setText(t);
  edit->setCursorPosition(0);
  const int needed = edit->fontMetrics().horizontalAdvance(t) + 8;
  // The minimum width only grows: after a long text the field keeps its width when a shorter one
  // follows.
  if (edit->minimumWidth() < needed) edit->setMinimumWidth(needed);
}
}  // namespace

TConnectionStatusForm::TConnectionStatusForm(std::unique_ptr<vx::quotes::IQuoteClient> client,
                                             QWidget* parent)
    : QDialog(parent, Qt::Tool), status_(std::make_unique<TConnectionStatus>(std::move(client))) {
  setWindowTitle(QString::fromStdString(status_->Caption()));
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(1);
  const char* const captions[] = {"Status Message", "Better Server", "Ready",
                                  "Server",         "Status",        "Server Response Time"};
  // In the order of captions: entry i receives the field made for caption i.
  QLineEdit** texts[] = {&StatusMessageText, &BetterServerText, &ReadyMessageText,
                         &ServerText,        &StatusText_,      &PingTimeText};
  // Two caption and field pairs to a row: for i = 3, "Server", the row is 1, the label's column 2
  // and the field's column 3.
  for (int i = 0; i < 6; ++i) {
    grid->addWidget(new QLabel(captions[i], this), i / 2, (i % 2) * 2);
    *texts[i] = ReadOnlyText(this);
    grid->addWidget(*texts[i], i / 2, (i % 2) * 2 + 1);
  }
  // In no layout and hidden, so the member points to a real field though nothing of it shows.
  OnLineText = ReadOnlyText(this);
  OnLineText->hide();
  ConnectButton = new QPushButton("Connect", this);
  nextServerButton = new QPushButton("Next Server", this);
  cmdCancel = new QPushButton("&Close", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ConnectButton);
  buttons->addWidget(nextServerButton);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addLayout(grid);
  layout->addStretch();
  layout->addLayout(buttons);
  resize(436, 125);
  // Done after the resize, because rect() must already have the final size to be centred.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  statusTimer = new QTimer(this);
  // Only the interval is set here: showEvent starts the timer and hideEvent stops it, so the
  // once-a-second refresh runs just while the window shows.
  statusTimer->setInterval(1000);
  connect(statusTimer, &QTimer::timeout, this, [this] { status_->RefreshStatus(); });
  retryTimer = new QTimer(this);
  retryTimer->setSingleShot(true);
  connect(retryTimer, &QTimer::timeout, this, [this] { status_->RetryNow(); });
  // Starting a timer that is already running begins its delay anew, so a later request replaces
  // the one before it.
  status_->ScheduleRetry = [this](int delayMs) { retryTimer->start(delayMs); };
  status_->CancelRetry = [this] { retryTimer->stop(); };
  connect(ConnectButton, &QPushButton::clicked, this, [this] { status_->Connect(); });
  connect(nextServerButton, &QPushButton::clicked, this, [this] { status_->NextServer(); });
  // Rejecting hides the dialog without deleting it; the client, the pump and a pending retry go
  // on.
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

  status_->OnTextsChanged = [this] { ShowTexts(); };
  // Queued, so the signal goes out from the event loop after the status call in progress has
  // returned. With this form as the context, an emission still waiting when the form is destroyed
  // is dropped.
  status_->PostConnectionStatus = [this] {
    QMetaObject::invokeMethod(
        this, [this] { emit connectionStatusChanged(); }, Qt::QueuedConnection);
  };
  AttachQuoteEventPump(Client());
}

// The body runs while status_, the timers and the fields still exist. With the callbacks cleared,
// nothing status_ does during its own destruction can reach the form, and the client leaves the
// pump before its owner lets it go.
TConnectionStatusForm::~TConnectionStatusForm() {
  statusTimer->stop();
  retryTimer->stop();
  status_->ScheduleRetry = nullptr;
  status_->CancelRetry = nullptr;
  DetachQuoteEventPump(Client());
  status_->OnTextsChanged = nullptr;
  status_->PostConnectionStatus = nullptr;
}

QString TConnectionStatusForm::StatusText() const {
  // The stored text wins; while it is empty the current one is asked for.
  return QString::fromStdString(status_->StatusText.empty() ? status_->CurrentStatusText()
                                                            : status_->StatusText);
}

void TConnectionStatusForm::ShowTexts() {
  const TConnectionStatus& s = *status_;
  ShowWhole(StatusMessageText, s.StatusMessageText);
  ShowWhole(BetterServerText, s.BetterServerText);
  ShowWhole(ReadyMessageText, s.ReadyMessageText);
  ShowWhole(ServerText, s.ServerText);
  ShowWhole(StatusText_, s.StatusText);
  ShowWhole(PingTimeText, s.PingTimeText);
}

void TConnectionStatusForm::showEvent(QShowEvent* event) {
  statusTimer->start();
  QDialog::showEvent(event);
}

void TConnectionStatusForm::hideEvent(QHideEvent* event) {
  statusTimer->stop();
  QDialog::hideEvent(event);
}

}  // namespace vx
