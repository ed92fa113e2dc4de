/*
 * Builds menu items from a formula list, finding or making each group's submenu as it goes, and
 * hands clicks back as list indexes.
 */
#include "core/ui/FormulaMenu.h"

#include <QAction>
#include <QMenu>

#include "core/services/FormulaListService.h"

namespace vx {

void FillFormulaMenu(QMenu* menu, const IFormulaList& list, std::function<void(int)> onClick) {
  for (int i = 0; i < list.Count(); ++i) {
    TFormulaItem item;
    // An unreadable item is skipped while i counts on: if item 1 fails, the others still carry 0
    // and 2.
    if (!list.GetItem(i, item)) continue;
    QMenu* target = menu;
    const QString group = QString::fromStdString(item.MenuGroup);
    if (!group.isEmpty()) {
      target = nullptr;
      for (QAction* a : menu->actions())
        if (a->menu() && a->menu()->title().compare(group, Qt::CaseInsensitive) == 0) {
          target = a->menu();
          break;
        }
      if (!target) target = menu->addMenu(group);
    }
    QAction* a = target->addAction(QString::fromStdString(item.Caption));
    a->setToolTip(QString::fromStdString(item.Hint));
    a->setStatusTip(QString::fromStdString(item.Hint));
    a->setData(i);
    a->setVisible(true);
    // The handler keeps its own copy of onClick, since the parameter is gone by the time of a
    // click.
    QObject::connect(a, &QAction::triggered, menu, [onClick, i] { onClick(i); });
  }
}

}  // namespace vx
