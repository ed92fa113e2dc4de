/*
 * Builds a table editing window and keeps its file list, grid and buttons in step with one loaded
 * table. The tree, the place box and OpenTableFile lead to ShowFolder, which fills the file list;
 * a double click there goes on to OpenTable, which asks about unsaved edits, loads the table and
 * resets the grid's model. Changes to rows go to ClientDataSet1 first, and the model is then told
 * through Reload or EditingChanged, since it does not notice direct changes. UpdateButtons derives
 * the enabled buttons from the table and the current cell, so it runs after anything that alters
 * either.
 */
#include "utilities/cdsedit/ui/Form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "core/services/MessagePrompt.h"
#include "platform/table/TableLock.h"
#include "utilities/cdsedit/TableFiles.h"
#include "utilities/cdsedit/ui/TableGridModel.h"

namespace vx {

namespace {

struct TNavInfo {
  const char* Caption;
  const char* Hint;
};
// The order must match TNavButton: the constructor uses one index for the caption, the button's
// slot and the command passed to Navigate.
constexpr TNavInfo kNav[kNavButtons] = {
    {"|<", "First record"}, {"<", "Prior record"},  {">", "Next record"},
    {">|", "Last record"},  {"+", "Insert record"}, {"-", "Delete record"},
    {"Edit", "Edit record"}, {"Post", "Post edit"}, {"Cancel", "Cancel edit"},
    {"Refresh", "Refresh data"}};

int ColumnWidth(const FieldDef& f) {
  switch (f.Type) {
    case FieldType::Integer:
      return 70;
    case FieldType::Float:
      return 90;
    case FieldType::Boolean:
      return 60;
    case FieldType::DateTime:
      return 150;
    case FieldType::String:
      // The width grows with the field size within limits: size 5 gives 47 and is raised to 60,
      // size 20 gives 152, and size 40 gives 292 and is cut to 260.
      return std::clamp(f.Size * 7 + 12, 60, 260);
  }
  return 80;
}

}  // namespace

TForm1::TForm1(const std::string& folder, QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Form1"));

  DriveComboBox1 = new QComboBox(this);
  // The item data holds two strings: the folder to list at 0 and the root for the tree at 1.
  // ShowPlace and the search for the start place below rely on this order.
  for (const TPlace& p : TablePlaces(folder))
    DriveComboBox1->addItem(QString::fromStdString(p.Caption),
                            QStringList{QString::fromStdString(p.Path),
                                        QString::fromStdString(p.TreeRoot)});
  FolderModel = new QFileSystemModel(this);
  FolderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  FolderModel->setRootPath(QStringLiteral("/"));
  DirectoryListBox1 = new QTreeView(this);
  DirectoryListBox1->setModel(FolderModel);
  // Only column 0, the folder's name, stays visible.
  for (int c = 1; c < FolderModel->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
  DirectoryListBox1->setHeaderHidden(true);
  FileListBox1 = new QListWidget(this);

  DataSource1 = new TTableGridModel(ClientDataSet1, this);
  DBGrid1 = new TDBGrid(this);
  DBGrid1->setModel(DataSource1);
  // A view does not take ownership of its delegate, so the grid is given as the delegate's parent
  // and deletes it.
  DBGrid1->setItemDelegate(new TFieldDelegate(ClientDataSet1, DBGrid1));
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  DBGrid1->verticalHeader()->setDefaultSectionSize(20);
  DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);

  auto* nav = new QHBoxLayout;
  nav->setSpacing(1);
  for (int i = 0; i < kNavButtons; ++i) {
    auto* b = new QToolButton(this);
    b->setText(QString::fromLatin1(kNav[i].Caption));
    b->setToolTip(QString::fromLatin1(kNav[i].Hint));
    b->setMinimumWidth(34);
    DBNavigator1[i] = b;
    nav->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, i] { Navigate(static_cast<TNavButton>(i)); });
  }
  nav->addStretch();
  SaveAction = new QAction(QStringLiteral("Save"), this);
  // The action is added to the window so that its shortcut works without a menu. The button
  // triggers the same action, so both ways of saving take one path.
  SaveAction->setShortcut(QKeySequence::Save);
  addAction(SaveAction);
  Button1 = new QPushButton(QStringLiteral("Save"), this);
  nav->addWidget(Button1);

  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(DriveComboBox1);
  leftLayout->addWidget(DirectoryListBox1, 3);
  leftLayout->addWidget(FileListBox1, 2);
  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->addLayout(nav);
  rightLayout->addWidget(DBGrid1, 1);
  auto* split = new QSplitter(this);
  split->addWidget(left);
  split->addWidget(right);
  split->setStretchFactor(1, 1);
  split->setSizes({240, 760});
  setCentralWidget(split);
  resize(1000, 600);

  // The activated signal comes only from the user's choice, so setCurrentIndex below does not call
  // ShowPlace.
  connect(DriveComboBox1, &QComboBox::activated, this, [this](int i) { ShowPlace(i); });
  // The tree fills as its folders are read: the current folder is shown once its parents are.
  connect(FolderModel, &QFileSystemModel::directoryLoaded, this, [this] { ShowFolderInTree(); });
  // The selection model exists only once setModel has run, and another setModel call would replace
  // it and leave this connection behind. The same holds for the grid's connection below.
  connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            if (index.isValid()) ShowFolder(FolderModel->filePath(index).toStdString());
          });
  connect(FileListBox1, &QListWidget::itemDoubleClicked, this, [this] { FileListBox1DblClick(); });
  connect(SaveAction, &QAction::triggered, this, [this] { SaveActionExecute(); });
  connect(Button1, &QPushButton::clicked, SaveAction, &QAction::trigger);
  // An edit makes its row the row being edited: Post and Cancel follow.
  connect(DataSource1, &QAbstractItemModel::dataChanged, this, [this] { UpdateButtons(); });
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& now) { CurrentRowChanged(now.row()); });

  // The place holding the start folder (the db folder's, as the editor starts there).
  int place = 0;
  // A later match replaces an earlier one, so the order of the places decides when several roots
  // contain the folder. With no match the first place stays chosen.
  for (int i = 0; i < DriveComboBox1->count(); ++i) {
    const QString top = DriveComboBox1->itemData(i).toStringList().value(1);
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(folder, ec).lexically_normal().string();
    if (QString::fromStdString(absolute).startsWith(top)) place = i;
  }
  DriveComboBox1->setCurrentIndex(place);
  DirectoryListBox1->setRootIndex(
      FolderModel->index(DriveComboBox1->itemData(place).toStringList().value(1)));
  ShowFolder(folder);
  UpdateButtons();
}

void TForm1::ShowPlace(int index) {
  const QStringList place = DriveComboBox1->itemData(index).toStringList();
  if (place.size() < 2) return;
  // The tree gets its new root first, so that ShowFolder then selects and scrolls within the right
  // branch.
  DirectoryListBox1->setRootIndex(FolderModel->index(place[1]));
  ShowFolder(place[0].toStdString());
}

// Runs again whenever the model has read a directory, so it must be harmless to repeat: an index
// that is already current is only scrolled to.
void TForm1::ShowFolderInTree() {
  const QModelIndex index = FolderModel->index(QString::fromStdString(folder_));
  if (!index.isValid()) return;
  if (DirectoryListBox1->currentIndex() != index) DirectoryListBox1->setCurrentIndex(index);
  DirectoryListBox1->scrollTo(index);
}

// ClientDataSet1 is a member and is destroyed before the QWidget base class deletes the child
// objects, so leaving the grid and model to their parent would be too late. A deleted child leaves
// its parent's list and is not deleted twice.
TForm1::~TForm1() {
  // The grid and its model read the table: they go before it does.
  delete DBGrid1;
  delete DataSource1;
}

// ---- The file side ----

void TForm1::ShowFolder(const std::string& folder) {
  std::error_code ec;
  std::string f = std::filesystem::absolute(folder, ec).lexically_normal().string();
  // On an error absolute gives an empty path; the text as passed in is then used.
  if (f.empty()) f = folder;
  // Brings "/data/db/" and "/data/db" to one form for the comparison below, while "/" itself is
  // kept.
  if (f.size() > 1 && f.back() == '/') f.pop_back();
  if (f == folder_) return;
  // Must be set before the tree is touched: ShowFolderInTree reads it, and selecting the folder
  // there calls ShowFolder again, which then finds the same folder and returns.
  folder_ = f;
  ShowFolderInTree();
  FileListBox1->clear();
  for (const std::string& name : ListTableFiles(f)) FileListBox1->addItem(QString::fromStdString(name));
}

bool TForm1::SelectFile(const std::string& name) {
  const auto found = FileListBox1->findItems(QString::fromStdString(name), Qt::MatchExactly);
  if (found.isEmpty()) return false;
  FileListBox1->setCurrentItem(found.front());
  return true;
}

void TForm1::FileListBox1DblClick() {
  QListWidgetItem* item = FileListBox1->currentItem();
  if (!item) return;
  OpenTable((std::filesystem::path(folder_) / item->text().toStdString()).string());
}

bool TForm1::OpenTableFile(const std::string& path) {
  const std::filesystem::path file(path);
  // A bare name such as "a.cds" has no parent path and stands for the current directory. The
  // result of SelectFile is not needed, because the path is loaded even when the list does not
  // show it.
  ShowFolder(file.has_parent_path() ? file.parent_path().string() : std::string("."));
  SelectFile(file.filename().string());
  return OpenTable(path);
}

bool TForm1::OpenTable(const std::string& path) {
  // Comes before Load, which replaces the rows that the question is about.
  if (!AskToSave()) return false;
  try {
    ClientDataSet1.Load(path);
  } catch (const TableWaitGivenUp&) {
    return false;  // given up while another program held the folder: the table shown stays
  } catch (const TableError& e) {
    ShowMessageBox(e.what());
    return false;
  }
  // The reset clears the grid's current cell without a signal, so the first cell is chosen again
  // below and the buttons are updated explicitly. The widths are set after it, when the header has
  // the new table's columns.
  DataSource1->Reload();
  // A column is as wide as its values need and never narrower than its whole heading.
  for (int c = 0; c < ClientDataSet1.FieldCount(); ++c)
    DBGrid1->setColumnWidth(c, std::max(ColumnWidth(ClientDataSet1.Field(c)),
                                        DBGrid1->horizontalHeader()->sectionSizeHint(c)));
  if (ClientDataSet1.RowCount() > 0) DBGrid1->setCurrentIndex(DataSource1->index(0, 0));
  UpdateButtons();
  return true;
}

bool TForm1::AskToSave() {
  // Text still in an open editor reaches the table first, so that Modified counts it.
  DBGrid1->CommitEdit();
  if (!ClientDataSet1.Modified()) return true;
  const int answer =
      ShowMessageDialog("Save changes to " + ClientDataSet1.FileName() + "?", mtConfirmation,
                        mbYes | mbNo | mbCancel);
  // A save that fails returns false like Cancel, so the caller neither closes the window nor loads
  // over the edits. No leaves the edits in the table; it is the caller's next step that discards
  // them.
  if (answer == mrYes) return SaveActionExecute();
  return answer == mrNo;
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (AskToSave()) event->accept();
  else event->ignore();
}

// ---- The table ----

bool TForm1::SaveActionExecute() {
  // An open cell editor hands its text over first.
  DBGrid1->CommitEdit();
  if (!ClientDataSet1.IsOpen()) return false;
  // The position is read before Reload, whose reset clears it, and is restored afterwards if that
  // row still exists.
  const int row = DBGrid1->currentIndex().row(), column = DBGrid1->currentIndex().column();
  std::string message;
  const auto result = ClientDataSet1.Save(message);
  DataSource1->Reload();
  if (row >= 0 && row < ClientDataSet1.RowCount())
    DBGrid1->setCurrentIndex(DataSource1->index(row, std::max(0, column)));
  UpdateButtons();
  // Giving up returns without a message; other failures show the text that Save filled in.
  if (result == TTableEditModel::TSaveResult::GivenUp) return false;
  if (result != TTableEditModel::TSaveResult::Saved) {
    ShowMessageBox(message);
    return false;
  }
  return true;
}

void TForm1::EditCurrentCell() {
  QModelIndex index = DBGrid1->currentIndex();
  // Without a current cell the first one is edited; an empty table has none and nothing happens.
  if (!index.isValid() && ClientDataSet1.RowCount() > 0) index = DataSource1->index(0, 0);
  if (!index.isValid()) return;
  DBGrid1->setCurrentIndex(index);
  DBGrid1->edit(index);
}

void TForm1::Navigate(TNavButton button) {
  const int rows = ClientDataSet1.RowCount();
  QModelIndex index = DBGrid1->currentIndex();
  const int row = index.isValid() ? index.row() : -1;
  const int column = index.isValid() ? index.column() : 0;
  // Rows outside the table are ignored, so First, Prior, Next and Last need no checks of their
  // own. The limit is the row count from before the command, and the column is kept.
  auto go = [&](int r) {
    if (r >= 0 && r < rows) DBGrid1->setCurrentIndex(DataSource1->index(r, column));
  };
  switch (button) {
    case TNavButton::First:
      go(0);
      break;
    case TNavButton::Prior:
      go(row - 1);
      break;
    case TNavButton::Next:
      go(row + 1);
      break;
    case TNavButton::Last:
      go(rows - 1);
      break;
    case TNavButton::Insert: {
      if (!ClientDataSet1.IsOpen()) break;
      const int at = std::max(row, 0);
      ClientDataSet1.InsertRow(at);
      DataSource1->Reload();
      // The cell is set directly because go still has the old row count: in an empty table it
      // would refuse the new row 0.
      DBGrid1->setCurrentIndex(DataSource1->index(at, 0));
      EditCurrentCell();
      break;
    }
    case TNavButton::Delete:
      if (row < 0 || ShowMessageDialog("Delete record?", mtConfirmation, mbYes | mbNo | mbSafeDefault) != mrYes)
        break;
      ClientDataSet1.DeleteRow(row);
      DataSource1->Reload();
      // The cursor stays at the same position or moves to the new last row: deleting row 4 of 0 to
      // 4 gives min(4, 3) = 3. When no row is left the result is -1, which go ignores.
      go(std::min(row, ClientDataSet1.RowCount() - 1));
      break;
    case TNavButton::Edit:
      EditCurrentCell();
      break;
    case TNavButton::Post:
      // The open editor's text must be in the row before the row is posted.
      DBGrid1->CommitEdit();
      ClientDataSet1.Post();
      DataSource1->EditingChanged();
      break;
    case TNavButton::Cancel: {
      // True for whichever row is being edited, new or not. It is read before CancelRow, and the
      // cursor is put back because Reload clears it.
      const bool inserted = ClientDataSet1.EditingRow() >= 0;
      ClientDataSet1.CancelRow();
      DataSource1->Reload();
      if (inserted) go(std::min(row, ClientDataSet1.RowCount() - 1));
      break;
    }
    case TNavButton::Refresh:
      // Reloading goes through OpenTable, so unsaved edits are asked about first.
      if (ClientDataSet1.IsOpen()) OpenTable(ClientDataSet1.FilePath());
      break;
  }
  UpdateButtons();
}

void TForm1::CurrentRowChanged(int row) {
  // Leaving the row being edited posts it, as a grid over a dataset does.
  const int editing = ClientDataSet1.EditingRow();
  // Moving within the edited row posts nothing; with row 3 being edited, going to row 4 does. A
  // negative editing row means none is being edited.
  if (editing >= 0 && editing != row) {
    ClientDataSet1.Post();
    DataSource1->EditingChanged();
  }
  UpdateButtons();
}

void TForm1::UpdateButtons() {
  // With one row, at row 0, the four moving buttons are off. Edit needs no current row, since
  // EditCurrentCell falls back to the first cell, but Delete does.
  const bool open = ClientDataSet1.IsOpen();
  const int rows = ClientDataSet1.RowCount();
  const QModelIndex index = DBGrid1->currentIndex();
  const int row = index.isValid() ? index.row() : -1;
  const bool editing = ClientDataSet1.EditingRow() >= 0;
  auto set = [this](TNavButton b, bool on) { DBNavigator1[static_cast<int>(b)]->setEnabled(on); };
  set(TNavButton::First, open && rows > 0 && row > 0);
  set(TNavButton::Prior, open && rows > 0 && row > 0);
  set(TNavButton::Next, open && row >= 0 && row + 1 < rows);
  set(TNavButton::Last, open && row >= 0 && row + 1 < rows);
  set(TNavButton::Insert, open);
  set(TNavButton::Delete, open && row >= 0);
  set(TNavButton::Edit, open && rows > 0 && !editing);
  set(TNavButton::Post, editing);
  set(TNavButton::Cancel, editing);
  set(TNavButton::Refresh, open);
  SaveAction->setEnabled(open);
  Button1->setEnabled(open);
}

}  // namespace vx
