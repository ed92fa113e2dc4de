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

bool RunPrintDialog(QPrinter& printer) {
  QPrintDialog dialog(&printer, QApplication::activeWindow());
  return ExecModal(dialog) == QDialog::Accepted;
}

bool RunPrintSetupDialog(QPrinter& printer) {
  QPageSetupDialog dialog(&printer, QApplication::activeWindow());
  return ExecModal(dialog) == QDialog::Accepted;
}

}  // namespace vx
