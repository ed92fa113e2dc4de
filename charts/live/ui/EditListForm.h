// The "Edit List" dialog over TEditListModel ("Edit Symbol History"), in its least form: the list,
// "Delete", "Move Up", "Move Down", "Sorted", "OK" and "Cancel".
#pragma once

#include <QDialog>

#include "charts/live/SymbolHistoryEdit.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace vx {

class TEditListBaseForm : public QDialog, public IEditListDialog {
  Q_OBJECT
 public:
  explicit TEditListBaseForm(QWidget* parent = nullptr);
  bool Execute() override;

  TEditListModel Model;
  QListWidget* ListBox1;
  QPushButton *DeleteButton, *MoveUpButton, *MoveDownButton, *OKButton, *CancelButton;
  QCheckBox* SortedCheckBox;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowList();
  bool showing_ = false;
};

}  // namespace vx
