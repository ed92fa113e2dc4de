#include "FileDialogs.h"

#include "FileFilter.h"

#include <QFileDialog>

namespace {

std::string Run(QWidget* Owner, const std::string& InitialDir, const std::string& Filter,
                const std::string& DefaultExt, const std::string& FileName, bool Save) {
  QFileDialog dlg(Owner);
  dlg.setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (Save) dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
  QString dir = QString::fromStdString(InitialDir);
  dir.replace(QChar('\\'), QChar('/'));
  if (!dir.isEmpty()) dlg.setDirectory(dir);
  if (!Filter.empty())
    dlg.setNameFilters(
        QString::fromStdString(ConvertFileFilter(Filter)).split(QStringLiteral(";;")));
  QString ext = QString::fromStdString(DefaultExt);
  if (ext.startsWith(QChar('.'))) ext.remove(0, 1);
  if (!ext.isEmpty()) dlg.setDefaultSuffix(ext);
  if (!FileName.empty()) dlg.selectFile(QString::fromStdString(FileName));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return dlg.selectedFiles().first().toStdString();
}

}  // namespace

std::string ExecuteOpenFileDialog(QWidget* Owner, const std::string& InitialDir,
                                  const std::string& Filter, const std::string& DefaultExt,
                                  const std::string& FileName) {
  return Run(Owner, InitialDir, Filter, DefaultExt, FileName, false);
}

std::string ExecuteSaveFileDialog(QWidget* Owner, const std::string& InitialDir,
                                  const std::string& Filter, const std::string& DefaultExt,
                                  const std::string& FileName) {
  return Run(Owner, InitialDir, Filter, DefaultExt, FileName, true);
}
