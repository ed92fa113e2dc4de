#include "core/ui/ActiveForm.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace vx {

namespace {

QPointer<QWidget>& Last() {
  static QPointer<QWidget> last;
  return last;
}

void Note(QWindow* window) {
  if (!window) return;  // the program went to the background: the last one stays
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == window) {
      Last() = w;
      return;
    }
}

}  // namespace

void TrackActiveForm() {
  static bool tracking = false;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (tracking || !app) return;
  tracking = true;
  QObject::connect(app, &QGuiApplication::focusWindowChanged, app, &Note);
  if (QWidget* w = QApplication::activeWindow()) Last() = w;
}

QWidget* ActiveForm() {
  TrackActiveForm();
  if (QWidget* w = QApplication::activeWindow()) Last() = w;
  // A window closed or hidden since is no longer the active form.
  if (Last() && !Last()->isVisible()) Last() = nullptr;
  return Last();
}

}  // namespace vx
