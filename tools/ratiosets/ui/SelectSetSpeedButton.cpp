/*
 * A tool button whose corner opens a menu of sets, taken from a model that the button owns. A
 * press refreshes the current set; in the corner, a mouse button other than the left one also
 * fills and shows the menu. Choosing an entry updates the model, then the tooltip, and only then
 * emits OnSelectionChange, so listeners find the new set in place.
 */
#include "tools/ratiosets/ui/SelectSetSpeedButton.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace vx {

TSelectSetSpeedButton::TSelectSetSpeedButton(QWidget* parent)
    : TSelectSetSpeedButton(std::make_unique<TSelectSetModel>(), parent) {}

TSelectSetSpeedButton::TSelectSetSpeedButton(std::unique_ptr<TSelectSetModel> model,
                                             QWidget* parent)
    : QToolButton(parent), model_(std::move(model)), menu_(new QMenu(this)) {
  menu_->setObjectName("SetsMenu");
  // Move events must arrive with no button held, or the corner cursor would not show on hover.
  setMouseTracking(true);
}

TSelectSetSpeedButton::~TSelectSetSpeedButton() = default;

void TSelectSetSpeedButton::SetIniSection(const std::string& section) {
  model_->SetIniSection(section);
  ShowHint();
}

void TSelectSetSpeedButton::RefreshCurrentSet() {
  model_->RefreshCurrentSet();
  ShowHint();
}

void TSelectSetSpeedButton::ShowHint() {
  if (!model_->IniSection().empty()) setToolTip(QString::fromStdString(model_->CurrentSet()));
}

void TSelectSetSpeedButton::FillMenu() {
  menu_->clear();
  for (const TSetChoice& choice : model_->Choices()) {
    // A name's '&' stays a character: the menu gets no accelerators of its own.
    QAction* a = menu_->addAction(QString::fromStdString(choice.Name).replace("&", "&&"));
    a->setCheckable(true);
    a->setChecked(choice.Current);
    // choice is captured by copy because the loop variable is gone when the user picks.
    connect(a, &QAction::triggered, this, [this, choice] {
      model_->Choose(choice);
      ShowHint();
      emit OnSelectionChange(this);
    });
  }
}

void TSelectSetSpeedButton::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  if (!isEnabled()) return;
  QPainter p(this);
  p.setPen(Qt::blue);
  const int right = width() - 1, bottom = height() - 1;
  // Seven diagonals fill a triangle: in a 24 by 24 button the last runs from (17, 23) to (23, 17).
  for (int i = 0; i <= 6; ++i) p.drawLine(right - i, bottom, right, bottom - i);
}

void TSelectSetSpeedButton::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (InCorner(at.x(), at.y()))
    setCursor(Qt::DragCopyCursor);
  else
    unsetCursor();
  QToolButton::mouseMoveEvent(event);
}

void TSelectSetSpeedButton::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() != Qt::LeftButton && InCorner(at.x(), at.y())) {
    // The refresh comes before the filling so that the tick matches the current set.
    RefreshCurrentSet();
    FillMenu();
    menu_->popup(event->globalPosition().toPoint());
    event->accept();
    return;
  }
  QToolButton::mousePressEvent(event);
  RefreshCurrentSet();
}

TSelectFibTimeSpeedButton::TSelectFibTimeSpeedButton(QWidget* parent)
    : TSelectSetSpeedButton(std::make_unique<TSelectFibTimeSetModel>(), parent) {}

}  // namespace vx
