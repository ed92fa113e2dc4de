#include "core/ui/Printing.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "core/ui/ModalDialog.h"

namespace vx {

QPrinter& ProgramPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

std::function<bool(QPrinter&)>& PrintDialogRunner() {
  static std::function<bool(QPrinter&)> run = [](QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return ExecModal(dialog) == QDialog::Accepted;
  };
  return run;
}

bool RunPrintDialog(QPrinter& printer) {
  return PrintDialogRunner() && PrintDialogRunner()(printer);
}

std::function<bool(QPrinter&)>& PrintSetupDialogRunner() {
  static std::function<bool(QPrinter&)> run = [](QPrinter& printer) {
    QPageSetupDialog dialog(&printer, QApplication::activeWindow());
    return ExecModal(dialog) == QDialog::Accepted;
  };
  return run;
}

bool RunPrintSetupDialog(QPrinter& printer) {
  return PrintSetupDialogRunner() && PrintSetupDialogRunner()(printer);
}

}  // namespace vx
