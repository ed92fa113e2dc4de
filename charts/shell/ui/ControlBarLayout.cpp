/*
 * Arranges a bar's widgets in rows and answers Qt's size questions about them. Measuring and
 * placing share one routine, Arrange, so the height reported for a width matches the rows later
 * placed at that width. The item list holds the order and owns the layout items, and items that
 * report themselves empty, such as hidden widgets, take no room.
 */
#include "charts/shell/ui/ControlBarLayout.h"

#include <QWidget>
#include <QWidgetItem>
#include <algorithm>

namespace vx {

TControlBarLayout::TControlBarLayout(QWidget* parent) : QLayout(parent) {}

// takeAt returns null once the list is empty, which ends the loop. Deleting a widget item leaves
// its widget alive, as that belongs to its parent widget.
TControlBarLayout::~TControlBarLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void TControlBarLayout::insertWidget(int index, QWidget* widget, bool stretch) {
  addChildWidget(widget);
  TItem item{new QWidgetItem(widget), stretch};
  if (index < 0 || index > items_.size())
    items_.append(item);
  else
    items_.insert(index, item);
  invalidate();
}

void TControlBarLayout::addItem(QLayoutItem* item) { items_.append({item, false}); }

QLayoutItem* TControlBarLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_[index].Item : nullptr;
}

QLayoutItem* TControlBarLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  return items_.takeAt(index).Item;
}

QSize TControlBarLayout::sizeHint() const {
  const QMargins m = contentsMargins();
  int width = 0, height = 0;
  for (const TItem& i : items_) {
    if (i.Item->isEmpty()) continue;
    const QSize s = i.Item->sizeHint();
    // The gap is added only after an earlier item has given width, so two items of 40 with spacing
    // 4 make 84.
    width += s.width() + (width > 0 ? spacing() : 0);
    height = std::max(height, s.height());
  }
  return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize TControlBarLayout::minimumSize() const {
  // The rows grow downwards; a panel wider than a narrow window is clipped rather than holding
  // the window wide.
  const QMargins m = contentsMargins();
  int height = 0;
  for (const TItem& i : items_)
    if (!i.Item->isEmpty()) height = std::max(height, i.Item->minimumSize().height());
  return QSize(1 + m.left() + m.right(), height + m.top() + m.bottom());
}

int TControlBarLayout::heightForWidth(int width) const {
  return Arrange(QRect(0, 0, width, 0), false);
}

void TControlBarLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  Arrange(rect, true);
}

// With no margins, spacing 4 and a width of 100, three items 40 wide and 20 high start at 0, 44
// and, as 88 + 39 passes 99, on a second row; the height is 44.
int TControlBarLayout::Arrange(const QRect& rect, bool apply) const {
  const QMargins m = contentsMargins();
  const int left = rect.left() + m.left(), right = rect.right() - m.right();
  int x = left, y = rect.top() + m.top(), rowHeight = 0;
  // The items of the row being filled, placed when the row is complete (their height is the
  // row's).
  QList<std::pair<const TItem*, QRect>> row;
  auto endRow = [&] {
    if (apply)
      for (auto& [item, r] : row) item->Item->setGeometry(QRect(r.x(), y, r.width(), rowHeight));
    row.clear();
    y += rowHeight + spacing();
    x = left;
    rowHeight = 0;
  };
  for (const TItem& i : items_) {
    if (i.Item->isEmpty()) continue;
    const QSize hint = i.Item->sizeHint().expandedTo(i.Item->minimumSize());
    // An item at the left edge stays even when too wide, so no empty row precedes it.
    if (x > left && x + hint.width() - 1 > right) endRow();
    int width = hint.width();
    // A stretching panel reaches the right margin.
    if (i.Stretch) width = std::max(width, right - x + 1);
    row.append({&i, QRect(x, y, width, hint.height())});
    rowHeight = std::max(rowHeight, hint.height());
    x += width + spacing();
    if (i.Stretch) endRow();
  }
  // A stretching last item has already ended its row; ending it again would add a spare gap.
  if (!row.isEmpty()) endRow();
  if (y == rect.top() + m.top()) return m.top() + m.bottom();  // nothing shown
  return y - spacing() - rect.top() + m.bottom();
}

}  // namespace vx
