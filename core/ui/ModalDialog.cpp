/*
 * Runs modal dialogs through one entry point, which centres the dialog and then calls either its
 * own exec() or the installed runner. The runner is a single setting shared by the whole program.
 */
#include "core/ui/ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <algorithm>

namespace vx {

namespace {

TModalRunner& Runner() {
  static TModalRunner runner;
  return runner;
}

}  // namespace

void PlaceOverOwner(QDialog& Dialog) {
  // A dialog its own code placed keeps its place.
  if (Dialog.testAttribute(Qt::WA_Moved)) return;
  QWidget* owner = Dialog.parentWidget() ? Dialog.parentWidget()->window()
                                         : QApplication::activeWindow();
  if (!owner || owner == &Dialog || !owner->isVisible()) return;
  // Centring needs the final size, which a dialog not yet shown or sized does not have.
  if (!Dialog.testAttribute(Qt::WA_Resized)) Dialog.adjustSize();
  const QRect over = owner->frameGeometry();
  QPoint at = over.center() - QPoint(Dialog.width() / 2, Dialog.height() / 2);
  if (const QScreen* screen = owner->screen()) {
    const QRect room = screen->availableGeometry();
    // The inner max keeps clamp's bounds in order: a dialog 2000 wide in a room from 0 to 1919
    // would give an upper bound of -81, so it is placed at 0.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - Dialog.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - Dialog.height())));
  }
  Dialog.move(at);
}

int ExecModal(QDialog& Dialog) {
  PlaceOverOwner(Dialog);
  if (!Runner()) return Dialog.exec();
  // A copy: the runner may replace or remove itself while it runs.
  TModalRunner runner = Runner();
  return runner(Dialog);
}

void SetModalRunner(TModalRunner Runner_) { Runner() = std::move(Runner_); }

bool HasModalRunner() { return static_cast<bool>(Runner()); }

}  // namespace vx
