#include "core/ui/DockColumnLayout.h"

#include <QWidget>
#include <algorithm>

namespace vx {

TDockColumnLayout::TDockColumnLayout(QWidget* parent) : QLayout(parent) {}

TDockColumnLayout::~TDockColumnLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void TDockColumnLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* TDockColumnLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* TDockColumnLayout::takeAt(int index) {
  return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

QList<QLayoutItem*> TDockColumnLayout::Visible() const {
  QList<QLayoutItem*> shown;
  for (QLayoutItem* item : items_)
    if (item->widget() && !item->isEmpty()) shown.append(item);
  return shown;
}

QSize TDockColumnLayout::Cell() const {
  QSize cell(0, 0);
  for (QLayoutItem* item : Visible()) cell = cell.expandedTo(item->minimumSize());
  return cell;
}

int TDockColumnLayout::ColumnsFor(int height) const {
  const int n = static_cast<int>(Visible().size());
  if (n == 0) return 1;
  const QMargins m = contentsMargins();
  const int step = Cell().height() + spacing();
  const int fit = std::max(1, (height - m.top() - m.bottom() + spacing()) / std::max(1, step));
  return (n + fit - 1) / fit;
}

QSize TDockColumnLayout::minimumSize() const {
  const QMargins m = contentsMargins();
  const QSize cell = Cell();
  return {m.left() + m.right() + columns_ * cell.width() + (columns_ - 1) * spacing(),
          m.top() + m.bottom() + cell.height()};
}

void TDockColumnLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  // A window still being laid out (a few buttons high, or none) keeps the columns it had: it
  // would otherwise widen the dock, and with it the window, before its height is known.
  const QSize cell = Cell();
  const int step = cell.height() + spacing();
  const int columns = rect.height() >= kLowestColumn * step
                          ? std::min(ColumnsFor(rect.height()), kMostColumns)
                          : columns_;
  if (columns != columns_) {
    // The dock widens or narrows: the window lays it out again at its new width.
    columns_ = columns;
    invalidate();
    if (QWidget* dock = parentWidget()) dock->updateGeometry();
  }
  const QMargins m = contentsMargins();
  const int n = static_cast<int>(Visible().size());
  const int fit = std::max(1, (n + columns_ - 1) / columns_);  // buttons a column
  int i = 0;
  for (QLayoutItem* item : Visible()) {
    const int column = i / fit, row = i % fit;
    const QSize size = item->minimumSize();
    // Each button centred in its cell.
    const int x = rect.x() + m.left() + column * (cell.width() + spacing()) +
                  (cell.width() - size.width()) / 2;
    const int y = rect.y() + m.top() + row * step;
    item->setGeometry(QRect(QPoint(x, y), size));
    ++i;
  }
}

}  // namespace vx
