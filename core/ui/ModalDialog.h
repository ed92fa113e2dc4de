#pragma once
// Every modal dialog of the programs is shown through ExecModal, so a test can fill and accept
// the real dialog without a nested event loop: it installs a runner that receives the dialog
// (already shown, so its show handlers ran), works its widgets and returns the result.
#include <functional>

class QDialog;

namespace vx {

// QDialog::Accepted, QDialog::Rejected or the value given to done(). The dialog opens over the
// middle of its owner's window (PlaceOverOwner).
int ExecModal(QDialog& Dialog);

// Moves a dialog that its own code has not placed over the middle of its owner's window (the
// active window when it has no owner), within the owner's screen. Desktops that leave the
// placing of dialogs to their window manager would otherwise open it anywhere, on some at the
// screen's corner.
void PlaceOverOwner(QDialog& Dialog);

// The runner in place of exec(); an empty function restores exec().
using TModalRunner = std::function<int(QDialog& Dialog)>;
void SetModalRunner(TModalRunner Runner);
bool HasModalRunner();

}  // namespace vx
