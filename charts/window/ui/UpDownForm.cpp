/*
 * Shows a small tool window with arrow buttons and passes button presses and arrow keys to Repeat.
 * A button reports both its press and its release, while a key makes a single Key call; after a
 * press or a key, the buttons are enabled or disabled by what Repeat answers for each direction.
 * Repeat is driven by a Qt timer behind IRepeatTimer, which UseTimer can replace. Hiding a pair of
 * arrows shrinks the window around the others.
 */
#include "charts/window/ui/UpDownForm.h"

#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>

namespace vx {

namespace {

constexpr int kButtonSize = 26;

QToolButton* ArrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow, int x, int y) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setArrowType(arrow);
  b->setAutoRaise(true);  // flat
  b->setFocusPolicy(Qt::NoFocus);  // the arrow keys go to the window
  b->setGeometry(x, y, kButtonSize, kButtonSize);
  return b;
}

}  // namespace

TQtRepeatTimer::TQtRepeatTimer(int intervalMs) : timer_(std::make_unique<QTimer>()) {
  timer_->setInterval(intervalMs);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] {
    if (OnTimer) OnTimer();
  });
}

TQtRepeatTimer::~TQtRepeatTimer() = default;

void TQtRepeatTimer::SetInterval(int ms) {
  // Setting the interval of a running QTimer restarts its countdown, so an unchanged value is left
  // alone.
  if (ms != timer_->interval()) timer_->setInterval(ms);
}

int TQtRepeatTimer::Interval() const { return timer_->interval(); }

void TQtRepeatTimer::SetEnabled(bool on) {
  // Starting an active QTimer would begin its interval anew, so a repeated call must do nothing.
  if (on == timer_->isActive()) return;
  on ? timer_->start() : timer_->stop();
}

bool TQtRepeatTimer::Enabled() const { return timer_->isActive(); }

TUpDownForm::TUpDownForm(QWidget* parent)
    : QDialog(parent), timer_(std::make_unique<TQtRepeatTimer>(100)), Repeat(*timer_) {
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFocusPolicy(Qt::StrongFocus);
  UpButton = ArrowButton(this, "UpButton", Qt::UpArrow, 27, 0);
  DownButton = ArrowButton(this, "DownButton", Qt::DownArrow, 27, 26);
  LeftButton = ArrowButton(this, "LeftButton", Qt::LeftArrow, 0, 11);
  RightButton = ArrowButton(this, "RightButton", Qt::RightArrow, 54, 11);
  const std::pair<QToolButton*, TArrowDirection> arrows[] = {
      {UpButton, adUp}, {DownButton, adDown}, {LeftButton, adLeft}, {RightButton, adRight}};
  for (const auto& [button, direction] : arrows) {
    connect(button, &QToolButton::pressed, this, [this, d = direction] {
      Repeat.Press(d);
      UpdateActions();
    });
    connect(button, &QToolButton::released, this, [this] { Repeat.Release(); });
  }
  FitToButtons();
}

// Ends a repeat that is still running, for a form destroyed while a button is held down.
TUpDownForm::~TUpDownForm() { Repeat.Release(); }

void TUpDownForm::SetShowUpDown(bool show) {
  showUpDown_ = show;
  UpButton->setVisible(show);
  DownButton->setVisible(show);
  FitToButtons();
}

void TUpDownForm::SetShowLeftRight(bool show) {
  showLeftRight_ = show;
  LeftButton->setVisible(show);
  RightButton->setVisible(show);
  FitToButtons();
}

// The window takes the size of the buttons it shows, the empty space left and above them gone.
void TUpDownForm::FitToButtons() {
  // These are the same places the constructor uses, with all four arrows shown. Moves always start
  // from them and not from the current positions, so repeated calls do not add up.
  const std::pair<QToolButton*, QPoint> homes[] = {{UpButton, {27, 0}},
                                                   {DownButton, {27, 26}},
                                                   {LeftButton, {0, 11}},
                                                   {RightButton, {54, 11}}};
  QRect r;
  // isHidden is true only for buttons hidden themselves, whereas isVisible would be false for all
  // of them until the form is shown. With left and right hidden, the union starts at (27, 0) and
  // measures 26 by 52; up then moves to (0, 0) and down to (0, 26).
  for (const auto& [b, home] : homes)
    if (!b->isHidden()) r = r.united(QRect(home, QSize(kButtonSize, kButtonSize)));
  // With all buttons hidden the window keeps the size of one button instead of shrinking to
  // nothing.
  if (r.isEmpty()) r = QRect(0, 0, kButtonSize, kButtonSize);
  for (const auto& [b, home] : homes) b->move(home - r.topLeft());
  setFixedSize(r.size());
}

void TUpDownForm::UpdateActions() {
  UpButton->setEnabled(Repeat.Enabled(adUp));
  DownButton->setEnabled(Repeat.Enabled(adDown));
  LeftButton->setEnabled(Repeat.Enabled(adLeft));
  RightButton->setEnabled(Repeat.Enabled(adRight));
}

void TUpDownForm::UseTimer(IRepeatTimer& timer) { Repeat.SetTimer(timer); }

// Keys other than the arrows go to QDialog, so that Escape still closes the window.
void TUpDownForm::keyPressEvent(QKeyEvent* event) {
  TArrowDirection d = adNone;
  switch (event->key()) {
    case Qt::Key_Left:
      d = adLeft;
      break;
    case Qt::Key_Up:
      d = adUp;
      break;
    case Qt::Key_Right:
      d = adRight;
      break;
    case Qt::Key_Down:
      d = adDown;
      break;
    default:
      QDialog::keyPressEvent(event);
      return;
  }
  Repeat.Key(d);
  UpdateActions();
}

void TUpDownForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  UpdateActions();
  // The buttons take no focus, so the form itself must have it for arrow keys to reach
  // keyPressEvent.
  setFocus();
}

}  // namespace vx
