/*
 * Builds the menus from the menu tables and keeps one QAction and one handler slot for a command,
 * both indexed by the command's number. The constructor makes the menus first, then fills them
 * entry by entry, and last makes the actions that stand in no menu. Afterwards callers register
 * handlers and set states. An action is enabled when its handler and its wanted state are both
 * there, and a trigger, Run and RunHandler all end in the same stored handler.
 */
#include "charts/shell/ui/MainMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <map>
#include <utility>
#include <vector>

namespace vx {

TMainMenus::TMainMenus(QMenuBar& bar, QWidget& window) : QObject(&window) {
  for (TMenuId id : MenuBarOrder()) {
    QMenu* m = bar.addMenu(QString::fromLatin1(MenuCaption(id).c_str()));
    menus_[static_cast<int>(id)] = m;
  }
  menus_[static_cast<int>(TMenuId::SwingsPopup)] =
      new QMenu(QString::fromLatin1(MenuCaption(TMenuId::SwingsPopup).c_str()), &window);
  // An entry that makes a submenu must come before the entries that go into it: menus_ holds null
  // for the submenu until then.
  for (const TMenuEntry& e : MenuEntries()) {
    QMenu* menu = menus_[static_cast<int>(e.Menu)];
    switch (e.Kind) {
      case TMenuEntryKind::Command: {
        QAction* a = actions_[Index(e.Command)];
        // The first entry naming a command makes its action, and later entries add that same
        // action, so a state change shows in all its menus.
        if (!a) a = MakeAction(e.Command, window);
        menu->addAction(a);
        break;
      }
      case TMenuEntryKind::Separator:
        menu->addSeparator();
        break;
      case TMenuEntryKind::Submenu: {
        QMenu* sub = menu->addMenu(QString::fromLatin1(MenuCaption(e.Submenu).c_str()));
        menus_[static_cast<int>(e.Submenu)] = sub;
        break;
      }
      case TMenuEntryKind::TutorialsPlace:
        // An empty separator marks the place; the tutorial submenus go before it.
        tutorialsPlace_ = menu->addSeparator();
        tutorialsPlace_->setVisible(false);
        break;
    }
  }
  // MakeAction does not look for an earlier action here. A command that also stood in a menu would
  // get a second one, and actions_ would lose the first.
  for (TCmd c : ActionListCommands()) window.addAction(MakeAction(c, window));
  for (int i = 0; i < kMenuCount; ++i) {
    const TMenuId id = static_cast<TMenuId>(i);
    connect(menus_[i], &QMenu::aboutToShow, this, [this, id] { emit menuOpening(id); });
  }
}

TMainMenus::~TMainMenus() = default;

QAction* TMainMenus::MakeAction(TCmd command, QWidget& window) {
  const TCommandSpec& spec = CommandSpec(command);
  auto* a = new QAction(&window);
  QString text = QString::fromLatin1(spec.Caption);
  if (*spec.Shortcut) {
    const QKeySequence key(QString::fromLatin1(spec.Shortcut));
    if (spec.Flags & mfShownShortcut)
      text += QLatin1Char('\t') + key.toString(QKeySequence::NativeText);  // shown, not bound
    else
      a->setShortcut(key);
  }
  // The window carries the key too, so it acts while full screen hides the item's menu.
  if (!a->shortcut().isEmpty()) window.addAction(a);
  // The menus' keys act from every window of the program, its tool windows too (a modal
  // dialog still keeps them).
  a->setShortcutContext(Qt::ApplicationShortcut);
  a->setText(text);
  a->setCheckable(spec.Flags & mfCheckable);
  a->setVisible(!(spec.Flags & (mfHidden | mfShownLater)));
  a->setEnabled(false);  // until a handler comes
  const int index = Index(command);
  // The handler is looked up when the action triggers, so one registered or replaced later still
  // runs.
  connect(a, &QAction::triggered, this, [this, index] {
    if (handlers_[index]) handlers_[index]();
  });
  actions_[index] = a;
  return a;
}

// The handler and the wanted state may come in either order. SetEnabled(true) without a handler is
// remembered in wanted_ and takes effect here; a handler alone leaves the action disabled, as
// wanted_ starts false. An empty handler disables the action again.
void TMainMenus::SetHandler(TCmd command, std::function<void()> handler) {
  const int i = Index(command);
  handlers_[i] = std::move(handler);
  actions_[i]->setEnabled(handlers_[i] && wanted_[i]);
}

bool TMainMenus::Run(TCmd command) {
  const int i = Index(command);
  if (!handlers_[i] || !actions_[i]->isEnabled()) return false;
  handlers_[i]();
  return true;
}

void TMainMenus::SetEnabled(TCmd command, bool enabled) {
  const int i = Index(command);
  wanted_[i] = enabled;
  actions_[i]->setEnabled(enabled && handlers_[i]);
}

void TMainMenus::SetChecked(TCmd command, bool checked) {
  actions_[Index(command)]->setChecked(checked);
}

void TMainMenus::SetVisible(TCmd command, bool visible) {
  actions_[Index(command)]->setVisible(visible);
}

}  // namespace vx
