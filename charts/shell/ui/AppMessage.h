#pragma once
// The application's keyboard hook: an event filter on the application that hands every key-down
// to the dispatcher before the focused control and before the menu shortcuts. It acts on the
// shortcut-override event, which Qt sends ahead of any shortcut: a handled key is accepted there
// (no shortcut fires) and its key press is swallowed; a key not handled goes on as usual and is
// not dispatched again at its key press. A key press without an override (sent straight to a
// widget) is dispatched once when it arrives. Keys with Alt and without Ctrl are the system's
// (the menus' access keys) and pass unseen, and so do the editing keys of a text field that has
// the focus.
#include <QObject>
#include <functional>

class QKeyEvent;

namespace vx {

class IKeyCommands;

class TKeyboardDispatcher : public QObject {
 public:
  explicit TKeyboardDispatcher(IKeyCommands& commands, QObject* parent = nullptr);
  ~TKeyboardDispatcher() override;

  // Installs the filter on the application (removed again when the dispatcher goes).
  void Install();
  // Keys go to open menus and modal dialogs unseen (their own loops take them).
  static bool KeysGoToPopupOrModal();
  // The focus is in a text field (line edit, spin box, editable combo box, text editor) and the
  // key is one of its editing keys (select all, copy, cut, paste, undo, redo): the field's.
  static bool TextFieldKeepsKey(const QKeyEvent& key);
  // Runs after every key the dispatcher saw (the command states follow what it changed).
  std::function<void()> AfterDispatch;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Dispatch(QEvent* event);
  // The same event passed on from a widget to its parent, or from the window to its widget.
  bool IsPassedOn(QObject* watched, QEvent* event) const;
  void Remember(QObject* watched, QEvent* event);

  IKeyCommands& commands_;
  bool installed_ = false;
  // The key dispatched at its override, waiting for its key press.
  struct TPending {
    bool Valid = false;
    int Key = 0;
    int Modifiers = 0;
    bool Handled = false;
  } pending_;
  // The event last seen, to pass over its propagation to the parents.
  const QEvent* lastEvent_ = nullptr;
  int lastType_ = 0, lastKey_ = 0, lastModifiers_ = 0;
  QObject* lastReceiver_ = nullptr;
  bool lastResult_ = false;
};

}  // namespace vx
