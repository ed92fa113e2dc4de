// "Date Counts": the date file and the line options of the date-file tool, chosen before it
// starts; date files are made, edited and deleted from here with the date count editor.
#pragma once

#include <QDialog>

#include "core/settings/Vxdesk.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace vx {

class TToolDialogs;

class TWin95ColorButton;

class TDateFileCountsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TDateFileCountsForm(QWidget* parent = nullptr);

  TDateFileOptions Options;
  QComboBox* FilterComboBox;
  QListWidget* FileListBox1;
  QCheckBox *chkLabelsOn, *chkLongLines;
  TWin95ColorButton* ColorButton;
  QPushButton *cmdOK, *cmdEdit, *cmdNew, *cmdDelete, *cmdCancel, *cmdHelp;
  static constexpr int kHelpContext = 6035;

  void RefreshList();

 private:
  void ShowButtons();
  void Accept();
  void Edit(bool newFile);
  void Delete();
};

// The date tool button's dialog: the form, modal; Accepted after OK.
void RegisterDateCountsDialog(TToolDialogs& dialogs);

}  // namespace vx
