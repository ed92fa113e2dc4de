/*
 * Each dialog call builds its dialog on the stack over the active window, fills it from plain
 * strings, runs it through ExecModal and turns the outcome back into plain values. A cancelled
 * file choice gives an empty path, a cancelled input gives false. Opening a document shows no
 * dialog here and returns whether the desktop took the request.
 */
#include "core/ui/QtMessagePrompt.h"

#include "core/text/FileFilter.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/VxMessageBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QUrl>

namespace vx {

namespace {

// Qt keeps override cursors on a stack, so the one pushed here must be popped exactly once; the
// destructor does that on early returns and exceptions too.
struct ArrowCursor {
  ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
  ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void TQtMessagePrompt::MessageBox(const std::string& Text) {
  ArrowCursor arrow;
  TVxMessageBox box(QApplication::activeWindow());
  box.SetText(QString::fromStdString(Text));
  ExecModal(box);
}

int TQtMessagePrompt::MessageDialog(const std::string& Text, int Buttons) {
  ArrowCursor arrow;
  TVxMessageDialogForm form(QApplication::activeWindow());
  form.SetText(QString::fromStdString(Text));
  form.SetButtons(Buttons);
  ExecModal(form);
  return form.ModalResult();
}

std::string TQtMessagePrompt::ChooseFile(const TFileChoice& Choice) {
  ArrowCursor arrow;
  QFileDialog dlg(QApplication::activeWindow());
  // Qt's own dialog: the same on every desktop, and workable by a test's runner.
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setAcceptMode(Choice.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(Choice.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The option is a negative one, hence the inverted flag.
  if (Choice.Save) dlg.setOption(QFileDialog::DontConfirmOverwrite, !Choice.OverwritePrompt);
  if (!Choice.Title.empty()) dlg.setWindowTitle(QString::fromStdString(Choice.Title));
  QString dir = QString::fromStdString(Choice.InitialDir);
  // Qt's paths use forward slashes: "C:\data" becomes "C:/data".
  dir.replace(QChar('\\'), QChar('/'));
  if (!dir.isEmpty()) dlg.setDirectory(dir);
  if (!Choice.Filter.empty())
    dlg.setNameFilters(
        QString::fromStdString(ConvertFileFilter(Choice.Filter)).split(QStringLiteral(";;")));
  QString ext = QString::fromStdString(Choice.DefaultExt);
  // One leading dot goes: ".csv" gives "csv".
  if (ext.startsWith(QChar('.'))) ext.remove(0, 1);
  if (!ext.isEmpty()) dlg.setDefaultSuffix(ext);
  if (!Choice.FileName.empty()) dlg.selectFile(QString::fromStdString(Choice.FileName));
  if (ExecModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return dlg.selectedFiles().first().toStdString();
}

bool TQtMessagePrompt::InputQuery(const std::string& Caption, const std::string& Prompt,
                                  std::string& Value) {
  ArrowCursor arrow;
  QInputDialog dlg(QApplication::activeWindow());
  dlg.setInputMode(QInputDialog::TextInput);
  dlg.setWindowTitle(QString::fromStdString(Caption));
  dlg.setLabelText(QString::fromStdString(Prompt));
  dlg.setTextValue(QString::fromStdString(Value));
  // On cancel Value keeps what the caller passed in.
  if (ExecModal(dlg) != QDialog::Accepted) return false;
  Value = dlg.textValue().toStdString();
  return true;
}

bool TQtMessagePrompt::OpenDocument(const std::string& Path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(Path)));
}

}  // namespace vx
