#include "core/ui/ChildWidgets.h"

#include <QPointer>
#include <QWidget>
#include <vector>

namespace vx {

void DeleteChildWidgets(QWidget& Parent) {
  // Guarded: a child may take a sibling with it.
  std::vector<QPointer<QWidget>> children;
  for (QWidget* w : Parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    children.emplace_back(w);
  for (const QPointer<QWidget>& w : children) delete w.data();
}

}  // namespace vx
