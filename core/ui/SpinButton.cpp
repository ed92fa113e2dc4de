/*
 * Two tool buttons share the widget's height, and their clicks are passed on as the Up and Down
 * signals.
 */
#include "core/ui/SpinButton.h"

#include <QToolButton>

namespace vx {

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent) {
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    // Holding a button down repeats its click, and so the signal; without focus, the buttons leave
    // it where it was.
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIconSize(QSize(6, 6));
  }
  connect(up_, &QToolButton::clicked, this, &TSpinButton::Up);
  connect(down_, &QToolButton::clicked, this, &TSpinButton::Down);
}

void TSpinButton::resizeEvent(QResizeEvent*) {
  // An odd pixel goes to the lower button: 21 splits into 10 and 11.
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace vx
