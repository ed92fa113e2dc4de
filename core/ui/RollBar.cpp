/*
 * The bar is a child of the form it serves and watches that form through an event filter: a resize
 * stretches the bar again, the first show fills in defaults, and a change of activation repaints
 * it. Painting and mouse presses both take the button rectangles from Buttons(), so what is drawn
 * and what is hit agree. The size limits live in the bar and reach the form through ApplyLimits,
 * which rolling up uses to pin the height.
 */
#include "core/ui/RollBar.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace vx {

TRollBar::TRollBar(QWidget* owner) : QWidget(owner), owner_(owner) {
  setFixedHeight(kBarHeight);
  // Paint fills the whole rectangle, so Qt need not erase it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (owner) {
    // Changing the window flags hides a visible window, so its state is read first and the form
    // shown again afterwards.
    const bool shown = owner->isVisible();
    owner->setWindowFlags(owner->windowFlags() | Qt::Tool | Qt::FramelessWindowHint);
    QMargins m = owner->contentsMargins();
    // The bar's height is added to the margin the form already has, which keeps a layout's
    // contents below the bar.
    m.setTop(m.top() + kBarHeight);
    owner->setContentsMargins(m);
    owner->installEventFilter(this);
    if (shown) owner->show();
    PlaceOnOwner();
  }
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this] { update(); });
}

TRollBar::~TRollBar() {
  // owner_ is a QPointer and turns null when the form goes first.
  if (owner_) owner_->removeEventFilter(this);
}

void TRollBar::SetCaption(const QString& text) {
  caption_ = text;
  update();
}
void TRollBar::SetShowClose(bool v) {
  showClose_ = v;
  update();
}
void TRollBar::SetShowRollUp(bool v) {
  showRollUp_ = v;
  update();
}
void TRollBar::SetShowMinimize(bool v) {
  showMinimize_ = v;
  update();
}
void TRollBar::SetShowIcon(bool v) {
  showIcon_ = v;
  update();
}

void TRollBar::SetMinWidth(int v) {
  minWidth_ = v;
  ApplyLimits();
}
void TRollBar::SetMaxWidth(int v) {
  maxWidth_ = v;
  ApplyLimits();
}
void TRollBar::SetMinHeight(int v) {
  minHeight_ = v;
  ApplyLimits();
}
void TRollBar::SetMaxHeight(int v) {
  maxHeight_ = v;
  ApplyLimits();
}

// Passes all four limits on together; 0 or less means no limit. Qt resizes a form at once when its
// size falls outside the new limits, so the order of calls in ToggleRollUp matters.
void TRollBar::ApplyLimits() {
  if (!owner_) return;
  owner_->setMinimumSize(minWidth_ > 0 ? minWidth_ : 0, minHeight_ > 0 ? minHeight_ : 0);
  owner_->setMaximumSize(maxWidth_ > 0 ? maxWidth_ : QWIDGETSIZE_MAX,
                         maxHeight_ > 0 ? maxHeight_ : QWIDGETSIZE_MAX);
}

void TRollBar::PlaceOnOwner() {
  if (!owner_) return;
  setGeometry(0, 0, owner_->width(), kBarHeight);
  // Keeps the bar above sibling widgets that share the top of the form.
  raise();
}

void TRollBar::Loaded() {
  // The form is shown many times, but the defaults are taken once; values set before the first
  // show stay.
  if (loaded_ || !owner_) return;
  loaded_ = true;
  if (caption_.isEmpty()) caption_ = owner_->windowTitle();
  if (minWidth_ == 0) minWidth_ = 50;
  if (minHeight_ == 0) minHeight_ = kBarHeight + 1;  // the rolled-up height
  ApplyLimits();
  update();
}

int TRollBar::OwnerHeight() const { return owner_ ? owner_->height() : 0; }

// While animating, each step is painted at once. User input is held back during the event
// processing, so a click cannot start another roll in the middle of this one.
void TRollBar::SetOwnerHeight(int h) {
  if (!owner_) return;
  owner_->resize(owner_->width(), h);
  if (AnimateRollup && owner_->isVisible()) {
    owner_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}

// Rolls in AnimateSteps equal steps, then sets the exact height, which takes up the remainder of
// the integer division. With a height of 200 and 4 steps, each step is (200 - 14) / 4 = 46: the
// form shrinks to 16 and is then set to 14. Down again it grows to 198 and is then set to 200.
void TRollBar::ToggleRollUp() {
  if (!AllowRollUp || !owner_) return;
  const int rolled = kBarHeight + 1;  // the bar and one pixel (a frameless form has no frame)
  const bool animate = AnimateRollup && AnimateSteps > 0;
  if (!rolledUp_) {
    savedHeight_ = OwnerHeight();
    savedMin_ = minHeight_ > 0;
    if (savedMin_) savedMinHeight_ = minHeight_;
    savedMaxHeight_ = maxHeight_;
    // The minimum must drop first, or the form could not shrink below the old one.
    minHeight_ = rolled;
    ApplyLimits();
    if (animate) {
      const int step = (OwnerHeight() - kBarHeight - 1) / AnimateSteps;
      for (int i = 0; i < AnimateSteps; ++i) SetOwnerHeight(OwnerHeight() - step);
    }
    // Maximum equal to minimum keeps the user from stretching the rolled-up form.
    maxHeight_ = minHeight_;
    ApplyLimits();
    SetOwnerHeight(rolled);
    rolledUp_ = true;
  } else {
    // The maximum is lifted before growing, since the form is still pinned to the rolled-up
    // height; the old minimum comes back after the steps, as it would force the form up in one
    // jump.
    maxHeight_ = savedMaxHeight_;
    ApplyLimits();
    if (animate) {
      const int step = (savedHeight_ - kBarHeight - 1) / AnimateSteps;
      for (int i = 0; i < AnimateSteps; ++i) SetOwnerHeight(OwnerHeight() + step);
    }
    if (savedMin_) minHeight_ = savedMinHeight_;
    ApplyLimits();
    SetOwnerHeight(savedHeight_);
    rolledUp_ = false;
  }
  update();
}

TRollBarLayout TRollBar::Buttons() const {
  return RollBarButtons(width(), height(), showClose_, showRollUp_, showMinimize_, showIcon_);
}

QImage TRollBar::Picture(bool active) {
  QImage image(size(), QImage::Format_RGB32);
  QPainter p(&image);
  Paint(p, active);
  return image;
}

// The inner block ends the painter on the image before the image is drawn on the widget.
void TRollBar::paintEvent(QPaintEvent*) {
  QImage image(size(), QImage::Format_RGB32);  // off screen, then in one step
  {
    QPainter p(&image);
    Paint(p, window()->isActiveWindow());
  }
  QPainter(this).drawImage(0, 0, image);
}

void TRollBar::Paint(QPainter& p, bool active) {
  const QPalette::ColorGroup group = active ? QPalette::Active : QPalette::Inactive;
  const QPalette pal = palette();
  // The caption colours: the highlight of the active group; a neutral grey with the window's
  // text when inactive.
  const QColor back =
      active ? pal.color(group, QPalette::Highlight) : pal.color(group, QPalette::Mid);
  const QColor text =
      active ? pal.color(group, QPalette::HighlightedText) : pal.color(group, QPalette::WindowText);
  p.fillRect(rect(), back);
  const TRollBarLayout l = Buttons();
  int textLeft = 1;
  if (showIcon_) {
    QIcon icon = owner_ ? owner_->windowIcon() : QIcon();
    // A form without an icon of its own shows the application's.
    if (icon.isNull()) icon = QApplication::windowIcon();
    if (!icon.isNull()) {
      const QPixmap big = icon.pixmap(32, 32);
      p.drawPixmap(
          QRect(l.Icon.Left, l.Icon.Top, l.Icon.Right - l.Icon.Left, l.Icon.Bottom - l.Icon.Top),
          big);
    }
    textLeft = height() + 1;
  }
  QFont font(QStringLiteral("Arial"));
  font.setPointSize(8);
  font.setBold(false);
  p.setFont(font);
  p.setPen(text);
  int right = width();
  // The caption ends before the leftmost button shown. At 200 wide with all buttons and the icon,
  // minimise starts at 153 and the text at 14, which leaves 153 - 14 - 2 = 137 pixels.
  for (const TBarRect* r : {&l.Minimize, &l.RollUp, &l.Close})
    if (!r->Empty()) right = std::min(right, r->Left);
  p.drawText(QRect(textLeft, 0, std::max(0, right - textLeft - 2), height()),
             Qt::AlignLeft | Qt::AlignVCenter, caption_);
  DrawButton(p, l.Minimize, TButton::Minimize, pressed_ == TButton::Minimize);
  DrawButton(p, l.RollUp, TButton::RollUp, pressed_ == TButton::RollUp);
  DrawButton(p, l.Close, TButton::Close, pressed_ == TButton::Close);
}

// A raised (or, pressed, sunken) cell of 15 x 13 with its glyph.
void TRollBar::DrawButton(QPainter& p, const TBarRect& r, TButton which, bool pressed) {
  if (r.Empty()) return;
  const QPalette pal = palette();
  const QColor face = pal.color(QPalette::Button), light = pal.color(QPalette::Light),
               shadow = pal.color(QPalette::Dark), black(Qt::black);
  // Right and Bottom are exclusive, while lines are drawn to their last pixel, hence the minus
  // one.
  const int x0 = r.Left, y0 = r.Top, x1 = r.Right - 1, y1 = r.Bottom - 1;
  p.fillRect(QRect(x0, y0, r.Right - r.Left, r.Bottom - r.Top), face);
  auto line = [&](QColor c, int ax, int ay, int bx, int by) {
    p.setPen(c);
    p.drawLine(ax, ay, bx, by);
  };
  if (!pressed) {
    line(black, x0, y1, x1, y1);
    line(black, x1, y0, x1, y1);
    line(light, x0, y0, x1 - 1, y0);
    line(light, x0, y0, x0, y1 - 1);
    line(shadow, x0 + 1, y1 - 1, x1 - 1, y1 - 1);
    line(shadow, x1 - 1, y0 + 1, x1 - 1, y1 - 1);
  } else {
    line(shadow, x0, y0, x1, y0);
    line(shadow, x0, y0, x0, y1);
    line(light, x0, y1, x1, y1);
    line(light, x1, y0, x1, y1);
    p.setPen(black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(x0 + 1, y0 + 1, x1 - x0 - 2, y1 - y0 - 2);
  }
  // A pressed glyph moves one pixel right and down with its cell.
  const int d = pressed ? 1 : 0;
  const int cx = x0 + 7 + d, cy = y0 + 6 + d;
  p.setPen(black);
  p.setBrush(black);
  switch (which) {
    case TButton::Minimize:
      p.fillRect(QRect(cx - 3, cy + 2, 6, 2), black);
      break;
    case TButton::RollUp: {
      // Up while the form is down, down while it is rolled up.
      const int s = rolledUp_ ? 1 : -1;
      // y grows downwards: with s = -1 the base lies at cy + 2 and the tip at cy - 1, so the
      // triangle points up.
      const QPoint tri[] = {{cx - 3, cy - s * 2}, {cx + 3, cy - s * 2}, {cx, cy + s * 1}};
      p.drawPolygon(tri, 3);
      break;
    }
    case TButton::Close:
      // Each diagonal is drawn twice, one pixel apart, to thicken the cross.
      p.drawLine(cx - 3, cy - 3, cx + 2, cy + 2);
      p.drawLine(cx - 2, cy - 3, cx + 3, cy + 2);
      p.drawLine(cx + 2, cy - 3, cx - 3, cy + 2);
      p.drawLine(cx + 3, cy - 3, cx - 2, cy + 2);
      break;
    case TButton::None:
      break;
  }
  p.setBrush(Qt::NoBrush);
}

// Buttons act on the press, not on the release. The handlers called here may delete the bar, so
// self is tested before members are used after them.
void TRollBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
  const TRollBarLayout l = Buttons();
  QPointer<TRollBar> self(this);
  auto press = [&](TButton b) {
    pressed_ = b;
    // Painted at once, not queued, so the sunken button shows before its action runs.
    repaint();
  };
  if (l.Minimize.Contains(x, y)) {
    press(TButton::Minimize);
    if (owner_) owner_->showMinimized();
  } else if (l.RollUp.Contains(x, y)) {
    press(TButton::RollUp);
    if (OnBeforeRollup) OnBeforeRollup();
    if (self) ToggleRollUp();
    if (self && OnAfterRollup) OnAfterRollup();
  } else if (l.Close.Contains(x, y)) {
    press(TButton::Close);
    if (owner_) owner_->close();  // may free the form and this bar
  } else if (l.Icon.Contains(x, y)) {
    if (PopupMenu) PopupMenu->popup(mapToGlobal(QPoint(0, height())));
  } else if (owner_ && owner_->windowHandle()) {
    // Dragged by the bar: the window system moves the form (X11 and Wayland alike).
    owner_->windowHandle()->startSystemMove();
  }
}

void TRollBar::mouseReleaseEvent(QMouseEvent*) {
  pressed_ = TButton::None;
  update();
}

bool TRollBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == owner_) {
    switch (event->type()) {
      case QEvent::Resize:
        PlaceOnOwner();
        break;
      case QEvent::Show:
        Loaded();
        break;
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate:
      case QEvent::ActivationChange:
        update();
        break;
      default:
        break;
    }
  }
  // The events are only observed; the form still gets them.
  return QWidget::eventFilter(watched, event);
}

TVxRollBar::TVxRollBar(QWidget* owner) : TRollBar(owner) {
  AllowRollUp = true;
  AnimateRollup = false;
  SetShowClose(true);
  SetShowIcon(false);
  SetShowMinimize(false);
  SetShowRollUp(true);
  // Left empty, the caption becomes the form's window title at the first show.
  SetCaption(QString());
  show();
}

}  // namespace vx
