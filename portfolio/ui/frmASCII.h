// "ASCII Data File Setup": where the text price files are (one file or a folder of them), how
// their lines split and which column holds which field; Save writes the descriptor the text
// reader reads. A thin window over the choices of AsciiSetup.h.
#pragma once

#include <QDialog>
#include <memory>

#include "portfolio/AsciiSetup.h"

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTreeView;

namespace vx {

class TVXMessage;

class TfrmASCII : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmASCII(QWidget* Parent = nullptr);
  // Remembers the choices when the dialog was not closed (a closing remembers them itself).
  ~TfrmASCII() override;

  // Closing remembers the choices; a failure to is shown, and the dialog closes all the same.
  void done(int Result) override;

  // What the controls show.
  TAsciiChoices Choices() const;
  void ShowChoices(const TAsciiChoices& Choices);
  // The folder the file list shows (as typing it into the path box and finishing does, or
  // picking it in the folder list), and the descriptor of its own shown.
  void ChooseFolder(const QString& Path);
  QString Folder() const { return folder_; }
  // The descriptor's path for the current choices.
  std::string DescriptorPathNow() const;
  void cmdSaveClick();
  // The "Saving ASCII Setup" note while it shows (it closes itself after three seconds).
  TVXMessage* SavingNote() const { return note_.get(); }
  // The descriptor the controls show and what it holds that they cannot show, kept for Save.
  const TAsciiKept& Kept() const { return kept_; }

  QRadioButton* optSingleFile = nullptr;
  QRadioButton* optGroupofFiles = nullptr;
  QLineEdit* txtPath = nullptr;
  QTreeView* dlbFolders = nullptr;
  QLineEdit* txtExtension = nullptr;
  QListWidget* lstFiles = nullptr;
  QListWidget* lstDateFormat = nullptr;
  QListWidget* lstTimeFormat = nullptr;
  QListWidget* lstPriceFormat = nullptr;
  QListWidget* lstDelimiter = nullptr;
  QSpinBox* spnSkip = nullptr;
  QSpinBox* spnDate = nullptr;
  QSpinBox* spnTime = nullptr;
  QSpinBox* spnOpen = nullptr;
  QSpinBox* spnHigh = nullptr;
  QSpinBox* spnLow = nullptr;
  QSpinBox* spnClose = nullptr;
  QSpinBox* spnVolume = nullptr;
  QSpinBox* spnOpenInt = nullptr;
  QPushButton* cmdSave = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdClose = nullptr;

 private:
  void Build();
  void ShowFolder();
  void FillFiles();
  void FilesChanged();
  void LoadExisting();
  // The place Save writes changed: its own descriptor is shown (ReadOnMove), the message about
  // it is the result.
  std::string FollowPlace();
  void Moved();
  std::string BaseName() const;
  // From now on a field the user sets writes its own value instead of the one kept.
  void WatchFields();

 protected:
  // The message about what the descriptor holds and the controls cannot show comes once the
  // dialog stands on the screen, over it.
  void showEvent(QShowEvent* Event) override;

 private:
  QFileSystemModel* folders_ = nullptr;
  QString folder_;
  std::string baseName_;
  bool showingFolder_ = false;
  bool remembered_ = false;
  bool settled_ = false;    // the opening read is done: a move reads from now on
  bool following_ = false;  // a descriptor read is being shown
  bool showing_ = false;    // the controls show choices: no field is set by the user
  std::unique_ptr<TVXMessage> note_;
  TAsciiKept kept_;
  std::string keptMessage_;  // until it is shown
};

}  // namespace vx
