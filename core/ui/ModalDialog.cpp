#include "core/ui/ModalDialog.h"

#include <QDialog>

namespace vx {

namespace {

TModalRunner& Runner() {
  static TModalRunner runner;
  return runner;
}

}  // namespace

int ExecModal(QDialog& Dialog) {
  if (!Runner()) return Dialog.exec();
  // A copy: the runner may replace or remove itself while it runs.
  TModalRunner runner = Runner();
  return runner(Dialog);
}

void SetModalRunner(TModalRunner Runner_) { Runner() = std::move(Runner_); }

bool HasModalRunner() { return static_cast<bool>(Runner()); }

}  // namespace vx
