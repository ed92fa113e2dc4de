/*
 * Paints two bevelled buttons and a pop-up palette by hand and carries the chosen colour from one
 * to the other. A click on the colour button creates a TPopUpColorBox, whose state_ turns mouse
 * positions into a selection or a chosen colour while the box itself only draws and forwards
 * events. A choice goes back through owner_.SetColor, and then the box closes, which also deletes
 * it. Colours stay integers with red in the low byte and become QColor only for drawing and for
 * the colour dialog.
 */
#include "core/ui/Win95ColorButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "core/ui/ModalDialog.h"

namespace vx {

// Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The bits above the third
// byte are ignored.
QColor QColorOfWinColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The reverse, without the alpha: red 255, green 128, blue 0 gives 0x000080FF.
int32_t WinColorOfQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

namespace {

// A two-pixel bevel: the outer ring's top-left and bottom-right colours, then the inner ring's.
void Bevel(QPainter& p, const QRect& r, const QColor& outerTL, const QColor& outerBR,
           const QColor& innerTL, const QColor& innerBR) {
  auto ring = [&](const QRect& q, const QColor& tl, const QColor& br) {
    p.setPen(tl);
    p.drawLine(q.left(), q.bottom(), q.left(), q.top());
    p.drawLine(q.left(), q.top(), q.right(), q.top());
    // Drawn second, so the top-right and bottom-left corner pixels take this colour.
    p.setPen(br);
    p.drawLine(q.right(), q.top(), q.right(), q.bottom());
    p.drawLine(q.left(), q.bottom(), q.right(), q.bottom());
  };
  ring(r, outerTL, outerBR);
  ring(r.adjusted(1, 1, -1, -1), innerTL, innerBR);
}

void ButtonFace(QPainter& p, const QWidget& w, bool pressed) {
  const QPalette& pal = w.palette();
  const QRect r = w.rect();
  p.fillRect(r, pal.button());
  // Mind the names: frame is the palette's Shadow role, and shadow is its Dark role.
  const QColor frame = pal.color(QPalette::Shadow), light = pal.color(QPalette::Light),
               shadow = pal.color(QPalette::Dark), midlight = pal.color(QPalette::Midlight);
  if (pressed)
    Bevel(p, r, shadow, light, frame, midlight);
  else
    Bevel(p, r, light, frame, midlight, shadow);
}

void FocusFrame(QPainter& p, const QWidget& w, bool pressed) {
  if (!w.hasFocus()) return;
  const int d = pressed ? 1 : 0;
  QPen pen(w.palette().color(QPalette::WindowText), 1, Qt::DotLine);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // drawRect covers one pixel more than the rectangle's size. At a width of 40 the frame runs from
  // pixel 2 to 37, just inside the two-pixel bevel; pressed, it moves with the face by one.
  p.drawRect(QRect(2 + d, 2 + d, w.width() - 5, w.height() - 5));
}

bool IsEnterKey(const QKeyEvent* e) {
  return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

}  // namespace

// ---- TWin95Button ----

TWin95Button::TWin95Button(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  resize(40, 20);
}

void TWin95Button::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool pressed = isDown();
  ButtonFace(p, *this, pressed);
  FocusFrame(p, *this, pressed);
  p.setPen(isEnabled() ? palette().color(QPalette::ButtonText)
                       : palette().color(QPalette::Disabled, QPalette::ButtonText));
  // The caption starts a fifth of the way down: at a height of 22 that is 4, or 5 while pressed.
  const int top = height() / 5 + (pressed ? 1 : 0);
  p.drawText(QRect(0, top, width(), height() - top), Qt::AlignHCenter | Qt::AlignTop |
                 Qt::TextSingleLine | Qt::TextShowMnemonic, text());
}

void TWin95Button::keyPressEvent(QKeyEvent* e) {
  // Handled here, Enter clicks the focused button and does not go on to the dialog's default
  // button.
  if (IsEnterKey(e) && isEnabled()) {
    click();
    return;
  }
  QAbstractButton::keyPressEvent(e);
}

// ---- TWin95ColorButton ----

TWin95ColorButton::TWin95ColorButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Qt does not clear the background first, so paintEvent has to cover the whole widget;
  // ButtonFace does so.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(46, 24);
  // Connected in the constructor, so the palette opens before slots connected to clicked later
  // run.
  connect(this, &QAbstractButton::clicked, this, &TWin95ColorButton::Click);
}

void TWin95ColorButton::SetColor(int32_t color) {
  if (color == color_) return;
  // Stored before the signal, so a slot that reads Color() gets the new value, and one that sets
  // the same colour again returns at the test above.
  color_ = color;
  emit OnColorChange(this);
  update();
}

void TWin95ColorButton::Click() {
  // Not deleted here: the box frees itself on closing, and as a child of the button it cannot
  // outlive it.
  auto* box = new TPopUpColorBox(*this);
  box->setObjectName("PopUpColorBox");
  box->PlaceFor(*this);
  box->show();
}

void TWin95ColorButton::keyPressEvent(QKeyEvent* e) {
  if (IsEnterKey(e) && isEnabled()) {
    click();
    return;
  }
  QAbstractButton::keyPressEvent(e);
}

void TWin95ColorButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool pressed = isDown();
  ButtonFace(p, *this, pressed);
  FocusFrame(p, *this, pressed);
  const int d = pressed ? 1 : 0;
  // The arrow: lines 2k wide, widest on top, centred in the 12-pixel strip at the right.
  const int h = 6;
  const QRect r(width() - 12 + d, height() / 2 - 3 + d, 12, 6);
  const int cx = r.left() + r.width() / 2;
  p.setPen(isEnabled() ? Qt::black : palette().color(QPalette::Dark));
  // Three lines, 6, 4 and 2 pixels wide, going down. On a 46 x 24 button cx is 40 and they lie at
  // y = 11, 12 and 13.
  for (int k = h / 2; k >= 1; --k) {
    const int y = r.top() + r.height() - (h - 1) / 4 - k;
    p.drawLine(cx - k, y, cx + k - 1, y);
  }
  // The swatch in a black outline, and a groove after it.
  const QRect swatch(5 + d, 5 + d, width() - 20, height() - 12);
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  // One less each way, since drawRect draws one pixel past the size; the outline then lies on the
  // swatch's edge pixels and the fill below goes inside it.
  p.drawRect(swatch.adjusted(0, 0, -1, -1));
  const int gx = swatch.right() + 3;
  p.setPen(palette().color(QPalette::Dark));
  p.drawLine(gx, swatch.top(), gx, swatch.bottom());
  p.setPen(palette().color(QPalette::Light));
  p.drawLine(gx + 1, swatch.top(), gx + 1, swatch.bottom());
  p.fillRect(swatch.adjusted(1, 1, -1, -1),
             isEnabled() ? QColorOfWinColor(color_) : palette().color(QPalette::Button));
}

// ---- TPopUpColorBox ----

TPopUpColorBox::TPopUpColorBox(TWin95ColorButton& owner)
    : QWidget(&owner, Qt::Popup | Qt::FramelessWindowHint), owner_(owner), state_(owner.Color()) {
  setAttribute(Qt::WA_DeleteOnClose);
  // Move events are needed without a pressed button, so that the selection can follow the pointer.
  setMouseTracking(true);
  setFixedSize(kPaletteWidth, kPaletteHeight);
  more_ = new TWin95Button(this);
  more_->setText(owner.ButtonCaption());
  more_->setGeometry(3, 101, 53, 22);
  connect(more_, &QAbstractButton::clicked, this, &TPopUpColorBox::MoreColors);
  // With the focus here Enter opens the colour dialog, while Escape, which the button ignores,
  // goes up to the box's keyPressEvent.
  more_->setFocus();
}

void TPopUpColorBox::PlaceFor(const TWin95ColorButton& button) {
  const QPoint p = button.mapToGlobal(QPoint(1, button.height() - 2));
  const QPoint topLeft = button.mapToGlobal(QPoint(0, 0));
  const QScreen* screen = button.screen();
  // A button without a screen is placed as if on one of 1024 x 768.
  const QRect s = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  const TScreenPoint at =
      PalettePosition({p.x(), p.y()}, s.width(), s.height(), {topLeft.x(), topLeft.y()});
  move(at.X, at.Y);
}

void TPopUpColorBox::DrawCell(QPainter& p, int cell) {
  const TPaletteRect c = PaletteCellRect(cell);
  const QRect r(c.Left, c.Top, 16, 16);
  const QPalette& pal = palette();
  // The background reaches one pixel beyond the cell, where the outermost selection frame is
  // drawn.
  p.fillRect(r.adjusted(-1, -1, 1, 1), pal.button());
  Bevel(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light), pal.color(QPalette::Shadow),
        pal.color(QPalette::Button));
  p.fillRect(r.adjusted(2, 2, -2, -2), QColorOfWinColor(state_.CellColor(cell)));
}

void TPopUpColorBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.button());
  Bevel(p, rect(), pal.color(QPalette::Light), pal.color(QPalette::Shadow),
        pal.color(QPalette::Light), pal.color(QPalette::Dark));
  for (int i = 0; i < kPaletteCells; ++i) DrawCell(p, i);
  if (state_.ExtraShown()) DrawCell(p, kExtraCell);
  // The selected cell in three square frames around its centre.
  const TPaletteRect c = PaletteCellRect(state_.Selected());
  const QPoint centre(c.Left + 8, c.Top + 8);
  p.setBrush(Qt::NoBrush);
  // Around a 16-pixel cell the 18-pixel frame lies one pixel outside, the next on its edge and the
  // last one pixel inside. They come after all the cells, so that no neighbour's margin covers
  // them.
  const std::pair<int, QColor> frames[] = {{18, Qt::black}, {16, Qt::white}, {14, Qt::black}};
  for (const auto& [size, color] : frames) {
    p.setPen(color);
    p.drawRect(centre.x() - size / 2, centre.y() - size / 2, size - 1, size - 1);
  }
  p.setPen(pal.color(QPalette::Dark));
  p.drawLine(4, 96, 74, 96);
  p.setPen(pal.color(QPalette::Light));
  p.drawLine(4, 97, 74, 97);
}

void TPopUpColorBox::mouseMoveEvent(QMouseEvent* e) {
  if (state_.MouseMove(e->position().toPoint().x(), e->position().toPoint().y())) update();
}

void TPopUpColorBox::mousePressEvent(QMouseEvent* e) {
  // A press outside a popup closes it.
  if (!rect().contains(e->position().toPoint())) {
    QWidget::mousePressEvent(e);
    return;
  }
  state_.MouseDown();
}

void TPopUpColorBox::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  // A release that yields no colour leaves the palette open.
  if (const auto color = state_.MouseUp(at.x(), at.y())) {
    owner_.SetColor(*color);
    close();
  }
}

void TPopUpColorBox::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TPopUpColorBox::MoreColors() {
  // Hidden, the palette no longer closes when the dialog takes the focus.
  hide();
  // The dialog's parent is the button, not the hidden palette. hide() does not delete the box as
  // close() would, so its members can still be used after the dialog returns.
  QColorDialog dialog(QColorOfWinColor(owner_.Color()), &owner_);
  dialog.setOptions(owner_.ColorDlgOptions());
  int index = 0;
  // "ColorA=0000FF" is read from after the "=" as hexadecimal and gives red; an entry without "="
  // is read whole. One that does not parse is skipped and uses up no slot. The custom colours
  // belong to QColorDialog as a class, so they are shared by all its dialogs.
  for (const std::string& entry : owner_.ColorDlgCustomColors()) {
    const size_t eq = entry.find('=');
    bool ok = false;
    const uint value =
        QString::fromStdString(entry.substr(eq == std::string::npos ? 0 : eq + 1)).toUInt(&ok, 16);
    if (ok && index < QColorDialog::customCount())
      QColorDialog::setCustomColor(index++, QColorOfWinColor(static_cast<int32_t>(value)));
  }
  if (ExecModal(dialog) == QDialog::Accepted)
    owner_.SetColor(WinColorOfQColor(dialog.currentColor()));
  // Needed whether the dialog was accepted or not: this is what frees the hidden palette.
  close();
}

}  // namespace vx
