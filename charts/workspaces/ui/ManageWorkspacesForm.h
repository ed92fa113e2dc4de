#pragma once
// The workspace dialog: a tree of group folders under "Groups" and the workspaces of the chosen
// group, for opening, saving and deleting workspaces and for managing groups. Renames, moves by
// drag and drop and deletions (to the trash) happen at once on disk.
#include <QDialog>
#include <functional>
#include <string>

#include "charts/workspaces/WorkspaceDialogRules.h"

class QAction;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QSortFilterProxyModel;
class QTreeView;

namespace vx {

class TManageWorkspacesForm : public QDialog {
  Q_OBJECT
 public:
  // GroupsFolder: the top of the tree; empty = the root's "Groups" folder.
  explicit TManageWorkspacesForm(QWidget* parent = nullptr, const std::string& GroupsFolder = {});

  void SetOpenMode();
  void SetSaveMode();
  void SetDeleteMode();
  void SetGroupsMode();

  // Selects Folder in the tree; the list follows.
  void SetFolder(const std::string& Folder);
  // Selects the first workspace whose name begins with the file's name (in save mode also puts
  // the name in the name edit); nothing when none does.
  void SelectWorkspace(const std::string& FileName);
  // The selected workspace file, or empty when nothing or a folder is selected (open mode).
  std::string GetChosenWorkspace() const;
  // The tree's folder + '/' + the typed name with the extension ".vxw" (save mode).
  std::string GetSaveFileName() const;
  // The folder the list shows (groups mode).
  std::string GetShownFolder() const;
  // The tree's current folder.
  std::string CurrentFolder() const;
  const std::string& GroupsFolder() const { return Groups; }

  // How a new group's name is asked: the new-group dialog unless replaced. False on Cancel.
  std::function<bool(const std::string& Parent, std::string& Name)> AskNewGroupName;

  // Enables the actions by their rules; runs after every change of selection, folder or name.
  void UpdateActions();

  QLabel* GroupsLabel = nullptr;
  QLabel* WorkspacesLabel = nullptr;
  QTreeView* StShellTreeView = nullptr;
  QListView* StShellListView = nullptr;
  QLabel* SaveAsLabel = nullptr;
  QLineEdit* WorkspaceNameEdit = nullptr;
  QPushButton* SaveOrOpenButton = nullptr;
  QPushButton* NewGroupButton = nullptr;
  QPushButton* DeleteGroupButton = nullptr;
  QPushButton* DeleteWorkspaceButton = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdClose = nullptr;
  QAction* OpenAction = nullptr;
  QAction* SaveAction = nullptr;
  QAction* NewGroupAction = nullptr;
  QAction* DeleteGroupAction = nullptr;
  QAction* DeleteWorkspaceAction = nullptr;

 signals:
  // The list shows the whole contents of Folder.
  void listFolderLoaded(const QString& Folder);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ApplyMode(TWorkspaceDialogMode Mode);
  void BindButton(QPushButton* Button, QAction* Action);
  void ShowListFolder(const QString& Folder);
  void ApplyPendingSelection();
  QModelIndex TreeIndexOf(const QString& Folder) const;
  QModelIndex SelectedListIndex() const;  // source index of the selected list item
  bool SelectedIsFile() const;

  void OpenActionExecute();
  void SaveActionExecute();
  void NewGroupActionExecute();
  void DeleteGroupActionExecute();
  void DeleteWorkspaceActionExecute();
  void ListCurrentChanged();
  void ListDoubleClicked(const QModelIndex& Index);
  void CloseClicked();

  std::string Groups;
  TWorkspaceDialogLook Look;
  QFileSystemModel* FolderModel = nullptr;
  QSortFilterProxyModel* FolderView = nullptr;
  QFileSystemModel* FileModel = nullptr;
  QSortFilterProxyModel* FileView = nullptr;
  QString ListFolder;
  QString PendingSelection;
};

// The small dialog that asks for the name of a new group inside a parent group.
class TnewGroupForm : public QDialog {
  Q_OBJECT
 public:
  explicit TnewGroupForm(QWidget* parent = nullptr);

  void SetParentFolder(const std::string& Folder);
  std::string GetGroupName() const;
  bool IsNameFree(const std::string& Name) const;

  QLabel* currentGroupText = nullptr;
  QLineEdit* groupNameEdit = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

 private:
  void OkActionExecute();
  std::string Parent;
};

}  // namespace vx
