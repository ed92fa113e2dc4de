#pragma once
// The main window's menu bar, the swings pop-up menu and the action list, built from the menu
// tables: one QAction per command, shown in every menu that names it. A command runs its
// handler; a command without one keeps its caption and shortcut but stays disabled, whatever
// the command states say, until its subsystem registers the handler.
#include <QObject>
#include <array>
#include <functional>

#include "charts/shell/MenuTable.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace vx {

class TVexorMainForm;

class TMainMenus : public QObject {
  Q_OBJECT
 public:
  // Fills the menu bar; the actions no menu shows are added to the window (their shortcuts act
  // there).
  TMainMenus(QMenuBar& bar, QWidget& window);
  ~TMainMenus() override;

  QAction* Action(TCmd command) const { return actions_[Index(command)]; }
  QMenu* Menu(TMenuId menu) const { return menus_[static_cast<int>(menu)]; }
  // The place of the tutorial submenus in the Help menu: insert before this action.
  QAction* TutorialsPlace() const { return tutorialsPlace_; }

  void SetHandler(TCmd command, std::function<void()> handler);
  bool HasHandler(TCmd command) const { return static_cast<bool>(handlers_[Index(command)]); }
  // Runs the command's handler when it has one and its action is enabled; true when it ran.
  bool Run(TCmd command);
  // Runs the command's handler whatever its action's state (the keys test what they need).
  void RunHandler(TCmd command) {
    if (const auto& handler = handlers_[Index(command)]) handler();
  }

  // Enabled only with a handler.
  void SetEnabled(TCmd command, bool enabled);
  void SetChecked(TCmd command, bool checked);
  void SetFlag(TCmd command, bool enabled, bool checked) {
    SetEnabled(command, enabled);
    SetChecked(command, checked);
  }
  void SetVisible(TCmd command, bool visible);

 signals:
  // A menu of the table is about to open.
  void menuOpening(vx::TMenuId menu);

 private:
  static int Index(TCmd c) { return static_cast<int>(c); }
  QAction* MakeAction(TCmd command, QWidget& window);

  std::array<QAction*, kCommandCount> actions_{};
  std::array<std::function<void()>, kCommandCount> handlers_;
  std::array<bool, kCommandCount> wanted_{};  // enabled by the command states
  std::array<QMenu*, kMenuCount> menus_{};
  QAction* tutorialsPlace_ = nullptr;
};

}  // namespace vx
