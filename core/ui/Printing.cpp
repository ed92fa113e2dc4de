#include "core/ui/Printing.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <system_error>

#include "core/services/MessagePrompt.h"
#include "core/ui/ModalDialog.h"
#include "platform/fs/ReadOnlyTarget.h"

namespace vx {

namespace {

// Why File may not be printed to (ReadOnlyTarget.h); empty when it may.
std::string ReadOnlyReason(const std::string& File) {
  if (File.empty()) return {};
  try {
    RefuseReadOnlyTarget(File);
  } catch (const std::system_error& e) {
    return e.what();
  }
  return {};
}

// The dialog's "Print" asks about a read-only file to print to before the dialog's own check,
// which would only ask whether to replace a file that is there (the system lets root write any
// file). Where the dialog is not laid out as known, the check after it still refuses the file.
void AskAboutReadOnlyFiles(QPrintDialog& dialog) {
  auto* buttons = dialog.findChild<QDialogButtonBox*>();
  auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  if (!buttons || !file ||
      !QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, SLOT(_q_checkFields())))
    return;
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, file] {
    if (file->isEnabled()) {
      const std::string why = ReadOnlyReason(file->text().toStdString());
      if (!why.empty()) {
        ShowMessageBox(why + MessageLineBreak + "Please choose a different file name.");
        return;
      }
    }
    QMetaObject::invokeMethod(&dialog, "_q_checkFields");
  });
}

}  // namespace

QPrinter& ProgramPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

std::string PrintFileOf(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName().toStdString()
                                                       : std::string();
}

bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent ? parent : QApplication::activeWindow());
  AskAboutReadOnlyFiles(dialog);
  if (ExecModal(dialog) != QDialog::Accepted) return false;
  const std::string why = ReadOnlyReason(PrintFileOf(printer));
  if (why.empty()) return true;
  ShowMessageBox(why);
  return false;
}

bool RunPrintSetupDialog(QPrinter& printer) {
  QPageSetupDialog dialog(&printer, QApplication::activeWindow());
  return ExecModal(dialog) == QDialog::Accepted;
}

}  // namespace vx
