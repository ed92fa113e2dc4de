#pragma once
// Every modal dialog of the programs is shown through ExecModal, so a test can fill and accept
// the real dialog without a nested event loop: it installs a runner that receives the dialog
// (already shown, so its show handlers ran), works its widgets and returns the result.
#include <functional>

class QDialog;

namespace vx {

// QDialog::Accepted, QDialog::Rejected or the value given to done().
int ExecModal(QDialog& Dialog);

// The runner in place of exec(); an empty function restores exec().
using TModalRunner = std::function<int(QDialog& Dialog)>;
void SetModalRunner(TModalRunner Runner);
bool HasModalRunner();

}  // namespace vx
