// The chart window's popup menus made from their table (charts/window/ChartMenuTable.h): the
// chart's own menu, the menu of a drawn object, the cross-hair's alert menu, the menus of the two
// study columns and the indicator pane's menu; each command run by its id.
#pragma once

#include <QKeyCombination>
#include <array>

#include "charts/window/ChartMenuTable.h"

class QAction;
class QMenu;

namespace vx {

class TChartChildWindow;

class TChartMenus {
 public:
  explicit TChartMenus(TChartChildWindow& w) : w_(w) {}

  // The items of the window's menus, made once with the window.
  void BuildMenus();
  // The item of a command.
  QAction* Item(TChartCmd command) const { return items_[static_cast<size_t>(command)]; }
  void Run(TChartCmd command);
  // The chart menu made ready before it opens.
  void PicManagementMenuPopup();

 private:
  void AddItem(QMenu& menu, TChartCmd command);
  void AddSizeChoices(QMenu& menu, QAction* (&items)[5]);
  QAction* WindowShortcut(QKeyCombination key);
  void PRZManagementMenuPopup();
  void CPPManagementMenuPopup();

  TChartChildWindow& w_;
  std::array<QAction*, kChartCommandCount> items_{};
};

}  // namespace vx
