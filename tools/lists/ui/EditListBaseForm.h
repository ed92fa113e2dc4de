// The "Edit List" dialog over TEditListModel: the list, "Delete", "Move Up", "Move Down", "Sorted",
// "OK" and "Cancel". Three virtual operations make a list of its own out of it: loading the list,
// saving it and setting the caption; as it stands it edits the symbol history ("Edit Symbol
// History", VX.INI [Symbols]).
#pragma once

#include <QDialog>

#include "tools/lists/EditList.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace vx {

class TEditListBaseForm : public QDialog, public IEditListDialog {
  Q_OBJECT
 public:
  explicit TEditListBaseForm(QWidget* parent = nullptr);
  bool Execute() override;

  // ---- Virtual operations, in slot order ----
  // Fills the model (and so the list box): VX.INI [Symbols].
  virtual void LoadList();
  // Writes the model's list and its sorted flag: VX.INI [Symbols].
  virtual void SaveList();
  virtual void SetCaption();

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
