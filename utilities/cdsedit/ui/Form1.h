// The table editor's window ("Form1"): places, the folder tree and the "*.cds" files of the chosen
// folder on the left; the table's grid with its ten-button navigator and "Save" on the right.
// A double click on a file loads it (asking first about unsaved edits); "Save" writes the table
// back to the file it was loaded from.
#pragma once

#include <QMainWindow>
#include <array>
#include <memory>

#include "utilities/cdsedit/TableEditModel.h"

class QAction;
class QComboBox;
class QFileSystemModel;
class QListWidget;
class QPushButton;
class QToolButton;
class QTreeView;

namespace vx {

class TDBGrid;
class TTableGridModel;

// The navigator's buttons in their order.
enum class TNavButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
constexpr int kNavButtons = 10;

class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  // Starts in Folder (the root's db folder).
  explicit TForm1(const std::string& folder, QWidget* parent = nullptr);
  ~TForm1() override;

  // ---- The file side ----
  void ShowFolder(const std::string& folder);
  // A place of the drive box: its folder tree and its folder.
  void ShowPlace(int index);
  const std::string& Folder() const { return folder_; }
  // Selects a file of the list by name; false when it is not listed.
  bool SelectFile(const std::string& name);
  // Loads the selected file (the list's double click).
  void FileListBox1DblClick();
  // Loads a table file; false when it was not (asked not to, or it could not be read: a message
  // says why and the table shown stays).
  bool OpenTable(const std::string& path);
  // Shows the folder of a table file, selects it in the list and loads it, as a double click
  // there does; false as OpenTable.
  bool OpenTableFile(const std::string& path);

  // ---- The table ----
  // "Save": the row being edited is posted and the table written to the file it came from.
  bool SaveActionExecute();
  void Navigate(TNavButton button);
  // The navigator's buttons and "Save" follow the table and the current row.
  void UpdateButtons();

  TTableEditModel ClientDataSet1;
  TTableGridModel* DataSource1;
  QComboBox* DriveComboBox1;
  QTreeView* DirectoryListBox1;
  QFileSystemModel* FolderModel;
  QListWidget* FileListBox1;
  TDBGrid* DBGrid1;
  std::array<QToolButton*, kNavButtons> DBNavigator1;
  QAction* SaveAction;
  QPushButton* Button1;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Unsaved edits: "Save changes to <name>?" Yes saves (true when saved), No drops them, Cancel
  // keeps them (false).
  bool AskToSave();
  void CurrentRowChanged(int row);
  void EditCurrentCell();
  void ShowFolderInTree();
  std::string folder_;
};

}  // namespace vx
