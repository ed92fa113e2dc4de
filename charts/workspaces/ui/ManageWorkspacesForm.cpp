/*
 * Runs the dialog in which workspace files are opened, saved and deleted and their group folders
 * managed, plus a small one that names a new group. Two file system models read the disk, one
 * behind the tree and one behind the list, with a proxy between model and view. Choosing a folder
 * in the tree passes through ShowListFolder to the list, and changes of selection, folder or name
 * end in UpdateActions. ApplyMode sets Look, which steers the differences between modes. The
 * models fill in the background, so a wanted selection waits in PendingSelection. Views use proxy
 * indexes, models source indexes: map when crossing.
 */
#include "charts/workspaces/ui/ManageWorkspacesForm.h"

#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFileIconProvider>
#include <QDirIterator>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/HelpService.h"
#include "core/services/Prompts.h"
#include "core/ui/QtText.h"

namespace vx {

namespace {

constexpr int HelpContext = 2054;

// The folder tree shows the groups folder alone among its parent's folders. Groups are renamed
// in place to valid names only; the groups folder itself is neither renamed nor moved.
class GroupsTreeFilter : public QSortFilterProxyModel {
 public:
  // Top is compared as plain text with QFileSystemModel::filePath, so it must come in that form:
  // forward slashes and no slash at the end.
  GroupsTreeFilter(const QString& Top, QObject* Parent)
      : QSortFilterProxyModel(Parent), Top(Top), Above(QFileInfo(Top).absolutePath()) {}

  // Only the edit and drag flags are taken from the top folder. Its drop flag stays as the file
  // model gives it, so a group can still be dropped there to move it to the first level.
  Qt::ItemFlags flags(const QModelIndex& Index) const override {
    Qt::ItemFlags f = QSortFilterProxyModel::flags(Index);
    if (static_cast<QFileSystemModel*>(sourceModel())->filePath(mapToSource(Index)) == Top)
      f &= ~(Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    return f;
  }
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override {
    // Refusing here, before the base call, keeps a bad name from reaching the file model, which
    // would rename the folder on disk.
    if (Role == Qt::EditRole && !IsValidItemName(S(Value.toString()))) return false;
    return QSortFilterProxyModel::setData(Index, Value, Role);
  }
  // Only a group holding groups gets an expand mark: the file model marks every folder it has not
  // read yet.
  bool hasChildren(const QModelIndex& Parent) const override {
    if (!Parent.isValid()) return QSortFilterProxyModel::hasChildren(Parent);
    const QString path =
        static_cast<QFileSystemModel*>(sourceModel())->filePath(mapToSource(Parent));
    // Asks the disk on every call and stops at the first subfolder found, so the answer does not
    // depend on what the model has loaded.
    return QDirIterator(path, QDir::Dirs | QDir::NoDotAndDotDot).hasNext();
  }

 protected:
  // With Top "/data/Groups", Above is "/data": of the rows under "/data" only "Groups" passes.
  // Rows under other parents are all accepted, including the ancestors of Above, because a proxy
  // drops everything below a rejected row and TreeIndexOf would then find nothing.
  bool filterAcceptsRow(int Row, const QModelIndex& SourceParent) const override {
    auto* m = static_cast<QFileSystemModel*>(sourceModel());
    if (m->filePath(SourceParent) != Above) return true;
    return m->filePath(m->index(Row, 0, SourceParent)) == Top;
  }

 private:
  QString Top, Above;
};

// The list shows groups first, then workspaces by name without their ".vxw", in name order.
class WorkspaceNames : public QSortFilterProxyModel {
 public:
  // Numeric mode puts "Week 2" before "Week 10"; plain text order would do the reverse.
  explicit WorkspaceNames(QObject* Parent) : QSortFilterProxyModel(Parent) {
    Order.setNumericMode(true);
    Order.setCaseSensitivity(Qt::CaseInsensitive);
  }
  QVariant data(const QModelIndex& Index, int Role) const override {
    QVariant v = QSortFilterProxyModel::data(Index, Role);
    // The edit role is changed along with the display role, so the in-place editor also starts
    // with "Week 1" and not "Week 1.vxw". Other roles, such as the icon, pass through.
    if ((Role != Qt::DisplayRole && Role != Qt::EditRole) || Index.column() != 0) return v;
    return Shown(mapToSource(Index));
  }
  // A workspace is renamed by its name: it keeps its ".vxw" (and so stays in the list). Names
  // that are no valid file names are refused.
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override {
    if (Role != Qt::EditRole) return QSortFilterProxyModel::setData(Index, Value, Role);
    QString name = Value.toString().trimmed();
    if (!IsValidItemName(S(name))) return false;
    // For a file, " Week 1 " becomes "Week 1.vxw", while a typed "Week 1.VXW" is kept as it is.
    // Folders get no extension.
    if (!static_cast<QFileSystemModel*>(sourceModel())->isDir(mapToSource(Index)) &&
        !name.endsWith(".vxw", Qt::CaseInsensitive))
      name += ".vxw";
    // A bare extension would leave a workspace without any name to show.
    if (name.compare(".vxw", Qt::CaseInsensitive) == 0) return false;
    return QSortFilterProxyModel::setData(Index, name, Role);
  }

 protected:
  // A and B are source indexes, which is why they go to the model and to Shown without mapping.
  bool lessThan(const QModelIndex& A, const QModelIndex& B) const override {
    auto* m = static_cast<QFileSystemModel*>(sourceModel());
    if (m->isDir(A) != m->isDir(B)) return m->isDir(A);
    const int c = Order.compare(Shown(A), Shown(B));
    // Names that differ only in case compare equal in the collator; the raw file names then
    // decide, so the order stays fixed.
    return c != 0 ? c < 0 : m->fileName(A) < m->fileName(B);
  }

 private:
  QString Shown(const QModelIndex& Source) const {
    auto* m = static_cast<QFileSystemModel*>(sourceModel());
    QString name = m->fileName(Source);
    // Only files lose the extension: a group folder called "Old.vxw" is shown in full.
    if (!m->isDir(Source) && name.endsWith(".vxw", Qt::CaseInsensitive)) name.chop(4);
    return name;
  }
  QCollator Order;
};

// Folder and file pictures from the style, so groups and workspaces look apart on every desktop.
class StyleIcons : public QFileIconProvider {
 public:
  QIcon icon(IconType Type) const override {
    return QApplication::style()->standardIcon(Type == Folder ? QStyle::SP_DirIcon
                                                              : QStyle::SP_FileIcon);
  }
  QIcon icon(const QFileInfo& Info) const override { return icon(Info.isDir() ? Folder : File); }
};

// The models do not take ownership of their icon provider, so it has to outlive them. One static
// object serves both models of every dialog.
StyleIcons& Icons() {
  static StyleIcons icons;
  return icons;
}

}  // namespace

// The order of the steps matters: actions, models and views come first, then the controls and
// connections, and the mode and folder last.
TManageWorkspacesForm::TManageWorkspacesForm(QWidget* parent, const std::string& GroupsFolder)
    : QDialog(parent), Groups(GroupsFolder.empty() ? GetGroupsFolder() : GroupsFolder) {
  // Cleaned once here because the tree filter and TreeIndexOf rely on paths matching the text the
  // file model returns.
  Groups = S(QDir::cleanPath(Q(Groups)));
  setObjectName("ManageWorkspacesForm");
  setModal(true);

  OpenAction = new QAction("Open", this);
  SaveAction = new QAction("Save", this);
  NewGroupAction = new QAction("&New Group...", this);
  DeleteGroupAction = new QAction("Delete Group...", this);
  DeleteWorkspaceAction = new QAction("Delete Workspace...", this);
  connect(OpenAction, &QAction::triggered, this, &TManageWorkspacesForm::OpenActionExecute);
  connect(SaveAction, &QAction::triggered, this, &TManageWorkspacesForm::SaveActionExecute);
  connect(NewGroupAction, &QAction::triggered, this, &TManageWorkspacesForm::NewGroupActionExecute);
  connect(DeleteGroupAction, &QAction::triggered, this,
          &TManageWorkspacesForm::DeleteGroupActionExecute);
  connect(DeleteWorkspaceAction, &QAction::triggered, this,
          &TManageWorkspacesForm::DeleteWorkspaceActionExecute);

  // The group tree: folders only, renamed and moved in place.
  FolderModel = new QFileSystemModel(this);
  FolderModel->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
  FolderModel->setReadOnly(false);
  FolderModel->setIconProvider(&Icons());
  FolderView = new GroupsTreeFilter(Q(Groups), this);
  FolderView->setSourceModel(FolderModel);
  // The model is rooted one level above the groups folder, and so is the view below. That makes
  // the groups folder itself a row that can be selected and take new groups.
  FolderModel->setRootPath(QFileInfo(Q(Groups)).absolutePath());
  StShellTreeView = new QTreeView(this);
  StShellTreeView->setObjectName("StShellTreeView");
  StShellTreeView->setModel(FolderView);
  StShellTreeView->setRootIndex(
      FolderView->mapFromSource(FolderModel->index(QFileInfo(Q(Groups)).absolutePath())));
  // Leaves just the name column; the model also offers size, type and date.
  for (int c = 1; c < FolderModel->columnCount(); ++c) StShellTreeView->hideColumn(c);
  StShellTreeView->setHeaderHidden(true);
  StShellTreeView->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::SelectedClicked);
  StShellTreeView->setDragDropMode(QAbstractItemView::DragDrop);
  // Without this a plain drag between groups could copy instead of move.
  StShellTreeView->setDefaultDropAction(Qt::MoveAction);
  StShellTreeView->setSelectionMode(QAbstractItemView::SingleSelection);
  StShellTreeView->expand(TreeIndexOf(Q(Groups)));

  // The workspace list: the tree's folder with its sub-groups and its "*.vxw" files.
  FileModel = new QFileSystemModel(this);
  // AllDirs exempts folders from the name filter below; with Dirs, a group would need a name
  // ending in ".vxw" to appear.
  FileModel->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
  FileModel->setNameFilters({"*.vxw"});  // matched without regard to case
  // Files that do not match are hidden; the model's default would show them greyed out.
  FileModel->setNameFilterDisables(false);
  FileModel->setReadOnly(false);
  FileModel->setIconProvider(&Icons());
  FileView = new WorkspaceNames(this);
  FileView->setSourceModel(FileModel);
  // Keeps renamed and newly arrived items in order without another call to sort.
  FileView->setDynamicSortFilter(true);
  FileView->sort(0);
  StShellListView = new QListView(this);
  StShellListView->setObjectName("StShellListView");
  StShellListView->setModel(FileView);
  StShellListView->setViewMode(QListView::ListMode);
  StShellListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  StShellListView->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::SelectedClicked);
  StShellListView->setDragDropMode(QAbstractItemView::DragDrop);
  StShellListView->setDefaultDropAction(Qt::MoveAction);
  StShellListView->setUniformItemSizes(true);
  StShellListView->setIconSize(QSize(16, 16));
  // The model reports every folder it finishes reading, perhaps one the user has already left, so
  // only the folder now shown counts.
  connect(FileModel, &QFileSystemModel::directoryLoaded, this, [this](const QString& Path) {
    if (Path != ListFolder) return;
    ApplyPendingSelection();
    UpdateActions();
    emit listFolderLoaded(Path);
  });
  // Rows can arrive in several batches before the folder is fully loaded; each batch gets a try at
  // the waiting selection.
  connect(FileModel, &QAbstractItemModel::rowsInserted, this, [this] {
    ApplyPendingSelection();
    UpdateActions();
  });
  connect(FileModel, &QAbstractItemModel::rowsRemoved, this, &TManageWorkspacesForm::UpdateActions);
  // setModel gives a view a new selection model, so this connection and the tree's must follow the
  // setModel calls.
  connect(StShellListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TManageWorkspacesForm::ListCurrentChanged);
  connect(StShellListView, &QAbstractItemView::doubleClicked, this,
          &TManageWorkspacesForm::ListDoubleClicked);
  connect(StShellTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { ShowListFolder(Q(CurrentFolder())); });

  GroupsLabel = new QLabel("Groups", this);
  WorkspacesLabel = new QLabel("Workspaces", this);
  SaveAsLabel = new QLabel("Save as", this);
  WorkspaceNameEdit = new QLineEdit(this);
  WorkspaceNameEdit->setObjectName("WorkspaceNameEdit");
  SaveAsLabel->setBuddy(WorkspaceNameEdit);
  connect(WorkspaceNameEdit, &QLineEdit::textChanged, this, &TManageWorkspacesForm::UpdateActions);

  SaveOrOpenButton = new QPushButton(this);
  NewGroupButton = new QPushButton(this);
  DeleteGroupButton = new QPushButton(this);
  DeleteWorkspaceButton = new QPushButton(this);
  cmdHelp = new QPushButton("Help", this);
  cmdClose = new QPushButton("Cancel", this);
  SaveOrOpenButton->setDefault(true);
  BindButton(NewGroupButton, NewGroupAction);
  BindButton(DeleteGroupButton, DeleteGroupAction);
  BindButton(DeleteWorkspaceButton, DeleteWorkspaceAction);
  // This button is not tied by BindButton because its action depends on the mode; the action is
  // looked up at the moment of the click.
  connect(SaveOrOpenButton, &QPushButton::clicked, this, [this] {
    QAction* a = Look.Default == TWorkspaceDialogLook::SaveDefault ? SaveAction : OpenAction;
    if (a->isEnabled()) a->trigger();
  });
  connect(cmdHelp, &QPushButton::clicked, this, [] {
    ShowHelpContext(HelpContext);
  });
  connect(cmdClose, &QPushButton::clicked, this, &TManageWorkspacesForm::CloseClicked);

  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(GroupsLabel);
  left->addWidget(StShellTreeView);
  auto* right = new QVBoxLayout;
  right->addWidget(WorkspacesLabel);
  right->addWidget(StShellListView);
  lists->addLayout(left, 1);
  lists->addLayout(right, 1);
  auto* name = new QHBoxLayout;
  name->addWidget(SaveAsLabel);
  name->addWidget(WorkspaceNameEdit, 1);
  auto* body = new QVBoxLayout;
  body->addLayout(lists, 1);
  body->addLayout(name);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b :
       {SaveOrOpenButton, NewGroupButton, DeleteGroupButton, DeleteWorkspaceButton})
    buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(cmdHelp);
  buttons->addWidget(cmdClose);
  auto* all = new QHBoxLayout(this);
  all->addLayout(body, 1);
  all->addLayout(buttons);
  resize(600, 400);

  // The default way to ask. On Cancel, Name is left untouched and false stops
  // NewGroupActionExecute before it creates anything.
  AskNewGroupName = [this](const std::string& Parent, std::string& Name) {
    TnewGroupForm form(this);
    form.SetParentFolder(Parent);
    if (ExecModal(form) != QDialog::Accepted) return false;
    Name = form.GetGroupName();
    return true;
  };

  // These two stay last: both lead to UpdateActions, which reads the actions, both views, the name
  // edit and the default button.
  SetOpenMode();
  SetFolder(Groups);
}

// Makes Button a mirror of Action: text, enabled state and visibility follow the action, and a
// click triggers it. Change the action, not the button, since the next change of the action
// overwrites the button.
void TManageWorkspacesForm::BindButton(QPushButton* Button, QAction* Action) {
  auto sync = [Button, Action] {
    Button->setText(Action->text());
    Button->setEnabled(Action->isEnabled());
    Button->setVisible(Action->isVisible());
  };
  // The changed signal reports later changes only, so the present state is copied once by hand.
  sync();
  connect(Action, &QAction::changed, Button, sync);
  connect(Button, &QPushButton::clicked, Action, &QAction::trigger);
}

// Look has to be replaced first, since everything after it, UpdateActions included, reads the new
// values. The New Group button is switched through its action, while the default button is set
// directly because it is not bound to one action.
void TManageWorkspacesForm::ApplyMode(TWorkspaceDialogMode Mode) {
  Look = LookOfMode(Mode);
  setWindowTitle(Q(Look.Caption));
  QAction* def = Look.Default == TWorkspaceDialogLook::SaveDefault ? SaveAction : OpenAction;
  SaveOrOpenButton->setText(def->text());
  SaveOrOpenButton->setVisible(Look.Default != TWorkspaceDialogLook::NoDefault);
  WorkspaceNameEdit->setVisible(Look.NameVisible);
  SaveAsLabel->setVisible(Look.NameVisible);
  NewGroupAction->setVisible(Look.NewGroupVisible);
  cmdClose->setText(Q(Look.CloseCaption));
  UpdateActions();
}

void TManageWorkspacesForm::SetOpenMode() { ApplyMode(TWorkspaceDialogMode::Open); }
void TManageWorkspacesForm::SetSaveMode() { ApplyMode(TWorkspaceDialogMode::Save); }
void TManageWorkspacesForm::SetDeleteMode() { ApplyMode(TWorkspaceDialogMode::Delete); }
void TManageWorkspacesForm::SetGroupsMode() { ApplyMode(TWorkspaceDialogMode::Groups); }

// Gives an invalid index when the folder does not exist or the filter hides it, as with a sibling
// of the groups folder. Callers must check for that.
QModelIndex TManageWorkspacesForm::TreeIndexOf(const QString& Folder) const {
  return FolderView->mapFromSource(FolderModel->index(QDir::cleanPath(Folder)));
}

void TManageWorkspacesForm::SetFolder(const std::string& Folder) {
  QModelIndex index = TreeIndexOf(Q(Folder));
  // An unknown or filtered folder falls back to the top group.
  if (!index.isValid()) index = TreeIndexOf(Q(Groups));
  StShellTreeView->setCurrentIndex(index);
  StShellTreeView->scrollTo(index);
  // Usually currentChanged has switched the list already and this call returns at once; it matters
  // when the tree's current index did not change.
  ShowListFolder(Q(CurrentFolder()));
}

std::string TManageWorkspacesForm::CurrentFolder() const {
  const QModelIndex index = StShellTreeView->currentIndex();
  if (!index.isValid()) return Groups;
  return S(FolderModel->filePath(FolderView->mapToSource(index)));
}

// Points the list at Folder. ListFolder is set before the model is told, because the
// directoryLoaded handler compares against it.
void TManageWorkspacesForm::ShowListFolder(const QString& Folder) {
  if (Folder == ListFolder) return;
  ListFolder = Folder;
  FileModel->setRootPath(Folder);
  StShellListView->setRootIndex(FileView->mapFromSource(FileModel->index(Folder)));
  // A folder the model has read before may have its rows at once, so the selection is tried
  // without waiting for a signal.
  ApplyPendingSelection();
  UpdateActions();
}

void TManageWorkspacesForm::SelectWorkspace(const std::string& FileName) {
  const std::string name = WorkspaceNameOfFile(FileName);
  if (Look.SaveMode) WorkspaceNameEdit->setText(Q(name));
  // Kept until a matching row turns up, even if that happens only after a later load.
  PendingSelection = Q(name);
  ApplyPendingSelection();
}

void TManageWorkspacesForm::ApplyPendingSelection() {
  // Null means that nothing is waiting.
  if (PendingSelection.isNull()) return;
  const QModelIndex root = StShellListView->rootIndex();
  for (int row = 0; row < FileView->rowCount(root); ++row) {
    const QModelIndex index = FileView->index(row, 0, root);
    // Compares the start of the shown name without regard to case, in list order: for "week 1",
    // "Week 1" is met before "Week 10".
    if (!index.data(Qt::DisplayRole).toString().startsWith(PendingSelection, Qt::CaseInsensitive))
      continue;
    StShellListView->setCurrentIndex(index);
    StShellListView->scrollTo(index);
    // Cleared after the first hit, so that rows arriving later do not pull the selection away from
    // what the user has picked since.
    PendingSelection = QString();
    return;
  }
}

QModelIndex TManageWorkspacesForm::SelectedListIndex() const {
  const QItemSelectionModel* selection = StShellListView->selectionModel();
  QModelIndex index = StShellListView->currentIndex();
  // The current item can be unselected, for example after a Ctrl+click on it. Then the first
  // selected item stands in, and with none selected the result is invalid.
  if (!index.isValid() || !selection->isSelected(index)) {
    const QModelIndexList selected = selection->selectedIndexes();
    index = selected.isEmpty() ? QModelIndex() : selected.front();
  }
  return index.isValid() ? FileView->mapToSource(index) : QModelIndex();
}

bool TManageWorkspacesForm::SelectedIsFile() const {
  const QModelIndex index = SelectedListIndex();
  return index.isValid() && !FileModel->isDir(index);
}

std::string TManageWorkspacesForm::GetChosenWorkspace() const {
  return SelectedIsFile() ? S(FileModel->filePath(SelectedListIndex())) : std::string();
}

std::string TManageWorkspacesForm::GetSaveFileName() const {
  return WorkspaceSaveFileName(CurrentFolder(), S(WorkspaceNameEdit->text()));
}

std::string TManageWorkspacesForm::GetShownFolder() const { return S(ListFolder); }

// Enabling an action updates its bound button through the changed signal. The default button has
// no such tie, so the last line sets it by hand.
void TManageWorkspacesForm::UpdateActions() {
  const bool file = SelectedIsFile();
  OpenAction->setEnabled(file);
  SaveAction->setEnabled(CanSaveAs(S(WorkspaceNameEdit->text())));
  DeleteWorkspaceAction->setEnabled(file);
  const QModelIndex tree = StShellTreeView->currentIndex();
  DeleteGroupAction->setEnabled(
      tree.isValid() &&
      CanDeleteGroup(CurrentFolder(), S(tree.data(Qt::DisplayRole).toString()), Groups));
  QAction* def = Look.Default == TWorkspaceDialogLook::SaveDefault ? SaveAction : OpenAction;
  SaveOrOpenButton->setEnabled(def->isEnabled());
}

void TManageWorkspacesForm::OpenActionExecute() { accept(); }

// Writes no file: it only settles the question of replacing. If the user declines, the dialog
// stays open and another name can be typed; after accept() the path comes from GetSaveFileName.
void TManageWorkspacesForm::SaveActionExecute() {
  if (Look.SaveMode) {
    const std::string file = GetSaveFileName();
    if (QFileInfo::exists(Q(file)) && !vx::ConfirmReplace(file)) return;
  }
  accept();
}

void TManageWorkspacesForm::NewGroupActionExecute() {
  const std::string parent = CurrentFolder();
  std::string name;
  if (!AskNewGroupName || !AskNewGroupName(parent, name)) return;
  // The name is checked here too because AskNewGroupName can be replaced. mkdir creates a single
  // level and returns false if the folder exists; in that case the current folder stays selected.
  if (!IsValidItemName(name) || !QDir(Q(parent)).mkdir(Q(name))) return;
  SetFolder(parent + "/" + name);
}

// Tests the rule of UpdateActions again before asking, so a call that does not come through the
// enabled action is held to it as well.
void TManageWorkspacesForm::DeleteGroupActionExecute() {
  const std::string folder = CurrentFolder();
  const QModelIndex tree = StShellTreeView->currentIndex();
  if (!tree.isValid() || !CanDeleteGroup(folder, S(tree.data(Qt::DisplayRole).toString()), Groups))
    return;
  if (!vx::ConfirmDelete("the group \"" + FolderDisplayName(folder) + "\" and everything in it"))
    return;
  // Taken from the path before the folder goes, since the tree's current item may change once it
  // is gone.
  const std::string parent = S(QFileInfo(Q(folder)).absolutePath());
  if (!QFile::moveToTrash(Q(folder)))
    ShowMessageBox("Unable to move \"" + folder + "\" to the trash.");
  SetFolder(parent);
}

void TManageWorkspacesForm::DeleteWorkspaceActionExecute() {
  if (!SelectedIsFile()) return;
  // Paths are gathered before anything is deleted: moving a file to the trash removes its row,
  // which would make the remaining indexes stale.
  std::vector<QString> paths;
  for (const QModelIndex& index : StShellListView->selectionModel()->selectedIndexes())
    if (index.column() == 0) paths.push_back(FileModel->filePath(FileView->mapToSource(index)));
  if (paths.empty()) return;
  // One item is named in the question, several are only counted: three paths give "these 3 items".
  const bool yes = paths.size() == 1
                       ? vx::ConfirmDeleteQuoted(S(QFileInfo(paths.front()).fileName()))
                       : vx::ConfirmDelete("these " + std::to_string(paths.size()) + " items");
  if (!yes) return;
  // A failure is reported for its own path and the loop goes on with the rest.
  for (const QString& path : paths)
    if (!QFile::moveToTrash(path))
      ShowMessageBox("Unable to move \"" + S(path) + "\" to the trash.");
  UpdateActions();
}

void TManageWorkspacesForm::ListCurrentChanged() {
  // In save mode a click on a workspace offers its name for replacing; a click on a group leaves
  // the typed name alone. The source index is mapped back to the proxy to get the name without
  // ".vxw".
  if (Look.SaveMode && SelectedIsFile())
    WorkspaceNameEdit->setText(
        FileView->mapFromSource(SelectedListIndex()).data(Qt::DisplayRole).toString());
  UpdateActions();
}

// Does nothing in save and delete modes. Otherwise a group is opened by way of the tree, so both
// views stay on the same folder, and a workspace closes the dialog as accepted.
void TManageWorkspacesForm::ListDoubleClicked(const QModelIndex& Index) {
  if (Look.SaveMode || Look.DeleteMode) return;
  const QModelIndex source = FileView->mapToSource(Index);
  if (FileModel->isDir(source)) {
    SetFolder(S(FileModel->filePath(source)));
  } else {
    accept();
  }
}

// The same button serves as Cancel or as a plain close, depending on the mode; Look decides which
// result the caller of the dialog gets.
void TManageWorkspacesForm::CloseClicked() {
  if (Look.CloseAccepts)
    accept();
  else
    reject();
}

// The mode must be set before the dialog is shown, because Look decides here where the keyboard
// focus goes.
void TManageWorkspacesForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (Look.SaveMode)
    WorkspaceNameEdit->setFocus();
  else
    StShellListView->setFocus();
}

// ---------------------------------------------------------------------------------------------

TnewGroupForm::TnewGroupForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("New Group");
  setObjectName("newGroupForm");
  auto* createIn = new QLabel("Create new group in:", this);
  currentGroupText = new QLabel(this);
  QFont bold = currentGroupText->font();
  bold.setBold(true);
  currentGroupText->setFont(bold);
  auto* nameLabel = new QLabel("New group name", this);
  groupNameEdit = new QLineEdit(this);
  nameLabel->setBuddy(groupNameEdit);
  OkButton = new QPushButton("OK", this);
  OkButton->setDefault(true);
  // textChanged has not fired yet for the empty edit, so the button starts disabled by hand.
  OkButton->setEnabled(false);
  CancelButton = new QPushButton("Cancel", this);
  // GetGroupName trims, so a name made of blanks keeps OK disabled.
  connect(groupNameEdit, &QLineEdit::textChanged, this,
          [this] { OkButton->setEnabled(!GetGroupName().empty()); });
  connect(OkButton, &QPushButton::clicked, this, &TnewGroupForm::OkActionExecute);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(createIn);
  layout->addWidget(currentGroupText);
  layout->addSpacing(6);
  layout->addWidget(nameLabel);
  layout->addWidget(groupNameEdit);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);
  resize(300, 150);
}

// Call this before the user can press OK: Parent is the folder in which IsNameFree looks for the
// name.
void TnewGroupForm::SetParentFolder(const std::string& Folder) {
  Parent = Folder;
  currentGroupText->setText(QFileInfo(Q(FolderDisplayName(Folder))).completeBaseName());
}

std::string TnewGroupForm::GetGroupName() const { return S(groupNameEdit->text().trimmed()); }

bool TnewGroupForm::IsNameFree(const std::string& Name) const {
  return IsGroupNameFree(Parent, Name);
}

void TnewGroupForm::OkActionExecute() {
  const std::string name = GetGroupName();
  if (name.empty()) return;
  // A refused name leaves the dialog open with the text in place, ready to be changed.
  if (!IsNameFree(name)) {
    ShowMessageBox(GroupNameRefusedMessage(name));
    return;
  }
  accept();
}

}  // namespace vx
