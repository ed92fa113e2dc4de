#include "charts/shell/ui/AppMessage.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>

#include "charts/shell/ui/KeyCodes.h"
#include "charts/shell/KeyDispatch.h"

namespace vx {

TKeyboardDispatcher::TKeyboardDispatcher(IKeyCommands& commands, QObject* parent)
    : QObject(parent), commands_(commands) {}

TKeyboardDispatcher::~TKeyboardDispatcher() {
  if (installed_ && qApp) qApp->removeEventFilter(this);
}

void TKeyboardDispatcher::Install() {
  if (installed_) return;
  qApp->installEventFilter(this);
  installed_ = true;
}

bool TKeyboardDispatcher::KeysGoToPopupOrModal() {
  return QApplication::activePopupWidget() || QApplication::activeModalWidget();
}

bool TKeyboardDispatcher::TextFieldKeepsKey(const QKeyEvent& key) {
  QWidget* focus = QApplication::focusWidget();
  // A field hidden with its panel (full screen) edits nothing: the key is a command's.
  if (!focus || !focus->isVisible()) return false;
  const auto* combo = qobject_cast<QComboBox*>(focus);
  const bool text = qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
                    qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) ||
                    (combo && combo->isEditable());
  if (!text) return false;
  // The editing keys every text field answers: select all, copy, cut, paste, undo, redo.
  for (const QKeySequence::StandardKey edit :
       {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
        QKeySequence::Undo, QKeySequence::Redo})
    if (key.matches(edit)) return true;
  return false;
}

bool TKeyboardDispatcher::IsPassedOn(QObject* watched, QEvent* event) const {
  if (event != lastEvent_ || event->type() != lastType_ || !lastReceiver_) return false;
  const auto* k = static_cast<const QKeyEvent*>(event);
  if (k->key() != lastKey_ || static_cast<int>(k->modifiers()) != lastModifiers_) return false;
  // The window hands the event to its focus widget, a widget to its parents.
  if (lastReceiver_->isWindowType()) return watched->isWidgetType();
  if (!watched->isWidgetType() || !lastReceiver_->isWidgetType()) return false;
  return static_cast<QWidget*>(watched)->isAncestorOf(static_cast<QWidget*>(lastReceiver_));
}

void TKeyboardDispatcher::Remember(QObject* watched, QEvent* event) {
  const auto* k = static_cast<const QKeyEvent*>(event);
  lastEvent_ = event;
  lastType_ = event->type();
  lastKey_ = k->key();
  lastModifiers_ = static_cast<int>(k->modifiers());
  lastReceiver_ = watched;
}

bool TKeyboardDispatcher::Dispatch(QEvent* event) {
  auto* k = static_cast<QKeyEvent*>(event);
  // Alt without Ctrl makes a system key (the menus' access keys): no command key.
  const Qt::KeyboardModifiers mods = k->modifiers();
  if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) return false;
  // Keys typed into a text field are the field's own where it edits with them (Ctrl+A selects
  // the text; it does not open the alert list).
  if (TextFieldKeepsKey(*k)) return false;
  const int vk = VirtualKeyOf(k->key(), k->modifiers());
  if (vk == 0) return false;
  const bool letter = k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z && !k->isAutoRepeat();
  const bool handled =
      vx::Dispatch(vk, k->modifiers() & Qt::ShiftModifier, k->modifiers() & Qt::ControlModifier,
                   letter, commands_);
  if (AfterDispatch) AfterDispatch();
  return handled;
}

bool TKeyboardDispatcher::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyRelease) {
    lastReceiver_ = nullptr;
    pending_.Valid = false;
    return false;
  }
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
  if (IsPassedOn(watched, event)) {
    if (lastResult_) event->accept();
    return lastResult_;
  }
  auto* k = static_cast<QKeyEvent*>(event);
  bool handled = false;
  if (type == QEvent::ShortcutOverride) {
    pending_.Valid = false;
    if (!KeysGoToPopupOrModal()) {
      handled = Dispatch(event);
      pending_ = {true, k->key(), static_cast<int>(k->modifiers()), handled};
    }
  } else if (pending_.Valid && pending_.Key == k->key() &&
             pending_.Modifiers == static_cast<int>(k->modifiers())) {
    // The key press of a key dispatched at its override: swallowed when it was handled.
    pending_.Valid = false;
    handled = pending_.Handled;
  } else if (!KeysGoToPopupOrModal()) {
    handled = Dispatch(event);
  }
  // Remembered after the command: a dialog it opened saw keys of its own meanwhile.
  Remember(watched, event);
  lastResult_ = handled;
  if (handled) event->accept();
  return handled;
}

}  // namespace vx
