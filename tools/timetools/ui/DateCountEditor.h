// "Date Count Editor": a plain text editor of one date file of the Dates folder (new files get a
// name and one of the three extensions in the folder, never a path elsewhere).
#pragma once

#include <QDialog>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vx {

class TDateCountEditor : public QDialog {
  Q_OBJECT
 public:
  explicit TDateCountEditor(QWidget* parent = nullptr);

  // A new file with the extension of the index (0 text, 1 geo, 2 helio), or the file of the path;
  // the modal result.
  int Execute(bool newFile, int extensionIndex, const std::string& path);
  const std::string& Path() const { return path_; }

  QPlainTextEdit* Memo;
  QLabel* lblPath;
  QPushButton *cmdSave, *cmdSaveAs, *cmdClose, *cmdHelp;
  static constexpr int kHelpContext = 6036;
  QWidget* NamePanel;
  QLineEdit* txtFileName;
  QComboBox* cboExtension;
  QPushButton *cmdNameOK, *cmdNameCancel;

  // "Save": the text to the path.
  bool Save();
  // The name panel's "OK": the text under the typed name; false for a name refused.
  bool SaveUnderName();

 protected:
  void reject() override;

 private:
  void ShowPath();
  void ShowButtons();
  std::string path_;
};

}  // namespace vx
