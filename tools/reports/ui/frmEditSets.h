// "Create and Edit Sets": a page per kind of set with the kind's set in an editable grid, the
// kind's set files, and load, save, save as, delete and print. Opens on the remembered kind with
// its remembered set; the callers read the remembered sets again after it closes.
#pragma once

#include <QDialog>

#include "tools/reports/SetEditor.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;
class QTableWidget;
class QWidget;

namespace vx {

class TfrmEditSets : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmEditSets(QWidget* parent = nullptr);

  TSetEditor Editor;
  QTabBar* OvcNotebook1;
  QTableWidget* Grid;
  QLabel *lblSetName, *lblExtension;
  QListWidget* SetsFileListBox;
  QPushButton *cmdLoadSet, *cmdSave, *cmdSaveAs, *cmdDelete, *cmdPrint, *cmdClose, *cmdHelp;
  static constexpr int kHelpContext = 8005;
  QWidget* SaveAsRow;
  QLineEdit* SaveAsEdit;
  QPushButton *DoSaveButton, *DoCancelButton;
  QCheckBox* UseInternalRatiosCheckBox;
  QLabel* lblInternalHint;

 protected:
  void reject() override;

 private:
  void ShowKind();
  void ShowGrid();
  void ShowList();
  void ShowSaveAsRow(bool on);
  void ReadGrid();
  void PrintGrid();
  bool filling_ = false;
};

}  // namespace vx
