// "My Alerts": the saved alert conditions by group. The lists pick an entry to edit, move or
// delete; the edit panel saves a condition under a group and name. A thin dialog over
// TMyAlertsModel.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "analysis/alerts/MyAlerts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vx {

class TEditFormulaFrame;
class TFormulaList;

class TMyAlertsForm : public QDialog {
  Q_OBJECT
 public:
  // The list of "MyAlerts.xml" (not owned; the program's, so that its menus follow).
  explicit TMyAlertsForm(TFormulaList& list, QWidget* parent = nullptr);
  ~TMyAlertsForm() override;
  // A condition to save: the edit panel opens with it when the dialog shows.
  void SetCondition(const std::string& clauseTemplate, const std::string& comment);

  void UpdateActions();
  void GroupClicked();
  void EntryClicked();
  void EditClick();
  void SaveClick();
  void PanelCancelClick();
  void DeleteClick();
  void MoveClick(int delta);
  void DeleteGroupClick();
  bool PanelVisible() const;

  QLabel *GroupsLabel, *AlertsLabel, *CommentText;
  QListWidget *GroupsListBox, *AlertsListBox;
  QPushButton *MoveUpButton, *MoveDownButton, *DeleteButton, *EditButton, *DeleteGroupButton,
      *CloseButton, *HelpButton;
  QWidget* EditPanel;
  QComboBox* GroupsCombobox;
  QLineEdit *NameEdit, *CommentEdit;
  TEditFormulaFrame* EditFormulaFrame;
  QPushButton *SaveButton, *CancelButton, *PanelHelpButton;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillGroups();
  void FillEntries(const std::string& group, int selectRow = -1);
  void OpenPanel(const std::string& clauseTemplate);
  void ClosePanel();
  std::string SelectedGroup() const;
  int SelectedEntry() const;  // its position in the list; -1 without one
  TMyAlertsModel model_;
  std::string condition_, conditionComment_;
  bool shown_ = false;
};

}  // namespace vx
