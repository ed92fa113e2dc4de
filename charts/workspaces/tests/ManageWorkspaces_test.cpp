/*
 * Exercises the workspace dialog in its open, save, delete and groups modes on a real folder tree,
 * along with the name rules and the new-group dialog behind it. The dialog's views read the disk
 * in the background, so the tests wait for a folder to load and its entries to appear before they
 * look an item up. Questions are answered by a scripted prompt whose answers are queued ahead of
 * the click, and the modal new-group dialog by a scripted modal runner. Deleted items go to a
 * trash inside a temporary folder, because the fixture redirects the data home first.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/testsupport/Restore.h"
#include "core/ui/ScriptedModal.h"
#include "core/services/ScriptedPrompt.h"
#include "platform/testsupport/TempDir.h"
#include "charts/workspaces/WorkspaceDialogRules.h"
#include "charts/workspaces/ui/ManageWorkspacesForm.h"
#include "platform/testsupport/EventWait.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// A dialog run with exec() in place of the modal runner would wait for a user: closed again at
// once, so a test sees it was not run through the runner instead of waiting for ever.
void CloseStrayModalDialogs() {
  // Call this directly before the click under test: the timer fires once, in the next event loop
  // to run, and an earlier wait would use it up.
  QTimer::singleShot(0, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
}

// Runs the event loop while it polls, which the file model needs to deliver what its background
// thread has read; a plain loop would not see the rows arrive. Returns false when the time is up.
bool WaitFor(const std::function<bool()>& Condition) {
  return QTest::qWaitFor(Condition, kEventCeilingMs);
}

// Names as the list shows them, so workspaces come without ".vxw". They are sorted to keep the
// view's own order out of the comparisons.
QStringList ListNames(const TManageWorkspacesForm& f) {
  QStringList names;
  const QModelIndex root = f.StShellListView->rootIndex();
  for (int r = 0; r < f.StShellListView->model()->rowCount(root); ++r)
    names << f.StShellListView->model()->index(r, 0, root).data().toString();
  names.sort();
  return names;
}

// Finds an entry by its exact shown text and gives an invalid index when there is none. The index
// belongs to the folder shown now, so look it up again after a change of folder or a rename.
QModelIndex ListItem(const TManageWorkspacesForm& f, const QString& Name) {
  const QModelIndex root = f.StShellListView->rootIndex();
  for (int r = 0; r < f.StShellListView->model()->rowCount(root); ++r) {
    QModelIndex i = f.StShellListView->model()->index(r, 0, root);
    if (i.data().toString() == Name) return i;
  }
  return {};
}

void Select(TManageWorkspacesForm& f, const QString& Name) {
  f.StShellListView->setCurrentIndex(ListItem(f, Name));
}

// A groups folder with workspaces, sub-groups and a file the list must not show.
struct GroupsTree : ::testing::Test {
  TempDir root, data;
  // Sends the trash of the delete tests into a temporary folder and not the user's own. It is
  // declared after data because it takes that folder's path.
  TScopedEnv dataHome{"XDG_DATA_HOME", data.Path().c_str()};
  std::string G;
  TScriptedPrompt prompt;
  void SetUp() override {
    G = root.File("Groups");
    // Silver has its extension in capitals, notes.txt must stay out of the list, and Old holds a
    // sub-group that is itself named Groups, to test the rule against deleting a group of that
    // name.
    for (const char* f :
         {"Groups/Daily.vxw", "Groups/Daily Old.vxw", "Groups/notes.txt", "Groups/Metals/Gold.vxw",
          "Groups/Metals/Silver.VXW", "Groups/Old/Groups/x.vxw"}) {
      fs::create_directories(fs::path(root.File(f)).parent_path());
      root.Write(f, "<VX4/>");
    }
  }
  // A dialog whose list has loaded the groups folder.
  std::unique_ptr<TManageWorkspacesForm> Dialog() {
    auto f = std::make_unique<TManageWorkspacesForm>(nullptr, G);
    // The spy is set up before any event loop has run, so a loading signal delivered through the
    // loop is not missed.
    QSignalSpy loaded(f.get(), &TManageWorkspacesForm::listFolderLoaded);
    EXPECT_TRUE(loaded.wait(kEventCeilingMs));
    // The four are Daily, Daily Old, Metals and Old. The loaded signal alone is not relied on: the
    // rows are awaited too.
    EXPECT_TRUE(WaitFor([&] { return ListNames(*f).size() == 4; }))
        << ListNames(*f).join(",").toStdString();
    return f;
  }
  // Items is the number of entries expected, sub-groups and workspaces together. The folder counts
  // as shown at once, while its rows arrive later.
  void ShowFolder(TManageWorkspacesForm& f, const std::string& Folder, int Items) {
    f.SetFolder(Folder);
    EXPECT_EQ(f.GetShownFolder(), Folder);
    EXPECT_TRUE(WaitFor([&] { return ListNames(f).size() == Items; }))
        << ListNames(f).join(",").toStdString();
  }
};

}  // namespace

TEST(WorkspaceDialogRules, NamesAndFiles) {
  // What follows the last dot is taken for an extension and replaced, so "My.Daily.x" is saved as
  // My.Daily.vxw. Refused are separators of either kind, control characters, dot names and names
  // with nothing left, such as ".old".
  struct {
    const char* Typed;
    bool Ok;
    const char* File;
  } cases[] = {
      {"Daily.old", true, "/g/Daily.vxw"},
      {"  Daily  ", true, "/g/Daily.vxw"},
      {"My.Daily.x", true, "/g/My.Daily.vxw"},
      {"Gold.vxw", true, "/g/Gold.vxw"},
      {"../x", false, nullptr},
      {"a/b", false, nullptr},
      {"..", false, nullptr},
      {".", false, nullptr},
      {"a\\b", false, nullptr},
      {"tab\there", false, nullptr},
      {"   ", false, nullptr},
      {".old", false, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CanSaveAs(c.Typed), c.Ok) << c.Typed;
    if (c.File) {
      EXPECT_EQ(WorkspaceSaveFileName("/g", c.Typed), c.File) << c.Typed;
    }
  }
  // Here the name ends at the first dot, giving "Daily" for Daily.Morning.vxw, whereas the save
  // name above is cut at the last one.
  EXPECT_EQ(WorkspaceNameOfFile("/r/Groups/Bonds/Daily.Morning.vxw"), "Daily");
  EXPECT_EQ(FolderDisplayName("/r/Groups/Metals/"), "Metals");
  // The arguments are the group's path, its shown name and the top folder. Refused are the top
  // folder itself, with or without a trailing slash, any group named Groups and a folder outside
  // the top one.
  EXPECT_FALSE(CanDeleteGroup("/r/Groups", "Groups", "/r/Groups"));
  EXPECT_FALSE(CanDeleteGroup("/r/Groups/", "Groups (2)", "/r/Groups"));  // by path too
  EXPECT_FALSE(CanDeleteGroup("/r/Groups/Old/Groups", "Groups", "/r/Groups"));
  EXPECT_FALSE(CanDeleteGroup("/r/Other", "Other", "/r/Groups"));
  EXPECT_TRUE(CanDeleteGroup("/r/Groups/Metals", "Metals", "/r/Groups"));
  EXPECT_EQ(GroupNameRefusedMessage("Metals"), "Metals is in use, or is not valid");
}

TEST_F(GroupsTree, ModesShowTheirCaptionsAndButtons) {
  auto f = Dialog();
  struct {
    void (TManageWorkspacesForm::*Set)();
    const char* Caption;
    bool Default, Name, NewGroup;
    const char* Close;
  } modes[] = {
      {&TManageWorkspacesForm::SetOpenMode, "Open Workspace", true, false, true, "Cancel"},
      {&TManageWorkspacesForm::SetSaveMode, "Save Workspace", true, true, true, "Cancel"},
      {&TManageWorkspacesForm::SetDeleteMode, "Delete Workspace", false, false, false, "Cancel"},
      {&TManageWorkspacesForm::SetGroupsMode, "Groups", false, false, true, "Close"},
  };
  for (const auto& m : modes) {
    // A new form for each mode, so nothing set by the mode before can hide a fault in this one.
    TManageWorkspacesForm form(nullptr, G);
    (form.*m.Set)();
    EXPECT_EQ(form.windowTitle(), m.Caption);
    // isHidden tells what the mode itself hid. These forms are not shown, so isVisible would be
    // false for every widget.
    EXPECT_EQ(!form.SaveOrOpenButton->isHidden(), m.Default) << m.Caption;
    EXPECT_EQ(!form.WorkspaceNameEdit->isHidden(), m.Name) << m.Caption;
    EXPECT_EQ(!form.SaveAsLabel->isHidden(), m.Name) << m.Caption;
    EXPECT_EQ(!form.NewGroupButton->isHidden(), m.NewGroup) << m.Caption;
    EXPECT_EQ(form.cmdClose->text(), m.Close);
  }
  EXPECT_EQ(f->GroupsLabel->text(), "Groups");
  EXPECT_EQ(f->WorkspacesLabel->text(), "Workspaces");

  // Groups mode: Close gives OK and the shown folder.
  f->SetGroupsMode();
  ShowFolder(*f, G + "/Metals", 2);
  f->show();
  f->cmdClose->click();
  // In groups mode there is nothing to cancel, so Close accepts and the caller can go on with the
  // folder shown.
  EXPECT_EQ(f->result(), QDialog::Accepted);
  EXPECT_EQ(f->GetShownFolder(), G + "/Metals");
}

TEST_F(GroupsTree, OpenModeChoosesWorkspacesOnly) {
  auto f = Dialog();
  f->SetOpenMode();
  f->show();
  EXPECT_EQ(ListNames(*f), (QStringList{"Daily", "Daily Old", "Metals", "Old"}));  // no notes.txt
  EXPECT_FALSE(f->OpenAction->isEnabled());
  EXPECT_FALSE(f->SaveOrOpenButton->isEnabled());
  // A group can be selected in the list but is no workspace: the action stays off and the chosen
  // file is empty.
  Select(*f, "Metals");
  EXPECT_FALSE(f->OpenAction->isEnabled());
  EXPECT_EQ(f->GetChosenWorkspace(), "");
  Select(*f, "Daily");
  EXPECT_TRUE(f->OpenAction->isEnabled());
  EXPECT_TRUE(f->SaveOrOpenButton->isEnabled());
  EXPECT_EQ(f->GetChosenWorkspace(), G + "/Daily.vxw");

  // Double-clicking a group opens it in the list (and the tree follows); a workspace opens.
  QSignalSpy loaded(f.get(), &TManageWorkspacesForm::listFolderLoaded);
  // The signal is emitted directly, which tests the form's reaction without depending on where the
  // item is drawn.
  emit f->StShellListView->doubleClicked(ListItem(*f, "Metals"));
  EXPECT_EQ(f->CurrentFolder(), G + "/Metals");
  ASSERT_TRUE(loaded.wait(kEventCeilingMs));
  EXPECT_TRUE(WaitFor([&] {
    return ListNames(*f) == QStringList({"Gold", "Silver"});
  }));  // any case
  // The entry is found by its name up to the first dot: "Silver.x.vxw" selects Silver, and the
  // path given back has the file's real extension, ".VXW".
  f->SelectWorkspace(G + "/Metals/Silver.x.vxw");
  EXPECT_EQ(f->GetChosenWorkspace(), G + "/Metals/Silver.VXW");
  emit f->StShellListView->doubleClicked(ListItem(*f, "Gold"));
  EXPECT_EQ(f->result(), QDialog::Accepted);
  EXPECT_FALSE(f->isVisible());
}

TEST_F(GroupsTree, SaveModeNamesTheFileAndAsksBeforeReplacing) {
  auto f = Dialog();
  f->SetSaveMode();
  f->show();
  f->SelectWorkspace(G + "/Daily Old.vxw");
  EXPECT_EQ(f->WorkspaceNameEdit->text(), "Daily Old");
  EXPECT_EQ(f->GetChosenWorkspace(), G + "/Daily Old.vxw");
  Select(*f, "Daily");
  EXPECT_EQ(f->WorkspaceNameEdit->text(), "Daily");

  // The action and the button have to go off together, since either one can save.
  for (const char* refused : {"../x", "a/b", "..", "", "  "}) {
    f->WorkspaceNameEdit->setText(refused);
    EXPECT_FALSE(f->SaveAction->isEnabled()) << refused;
    EXPECT_FALSE(f->SaveOrOpenButton->isEnabled()) << refused;
  }

  f->WorkspaceNameEdit->setText("Daily.old");
  EXPECT_EQ(f->GetSaveFileName(), G + "/Daily.vxw");
  // The first click is answered No and leaves the dialog open; the second asks again and Yes
  // accepts.
  prompt.Answers = {mrNo, mrYes};
  f->SaveOrOpenButton->click();
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text,
            "\"" + G + "/Daily.vxw\" alread exists.\n\rDo you want to replace it?");
  EXPECT_EQ(prompt.Messages[0].Buttons, mbYes | mbNo | mbSafeDefault);  // Enter answers No
  EXPECT_TRUE(f->isVisible());
  f->SaveOrOpenButton->click();
  EXPECT_EQ(f->result(), QDialog::Accepted);

  // A new name closes at once.
  TManageWorkspacesForm g(nullptr, G);
  g.SetSaveMode();
  g.show();
  // Groups has no Weekly.vxw, so the save is accepted without a question, which the count of two
  // messages below confirms.
  g.WorkspaceNameEdit->setText("Weekly");
  g.SaveAction->trigger();
  EXPECT_EQ(g.result(), QDialog::Accepted);
  EXPECT_EQ(prompt.Messages.size(), 2u);  // the two replace questions above only
}

TEST_F(GroupsTree, DeleteModeMovesWorkspacesToTheTrash) {
  auto f = Dialog();
  f->SetDeleteMode();
  f->show();
  // In delete mode a double click neither opens nor closes anything: the result is still 0, its
  // value before a dialog has finished.
  emit f->StShellListView->doubleClicked(ListItem(*f, "Daily"));
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->result(), 0);

  Select(*f, "Daily");
  // Adds the second file to the selection; making it current in the usual way would drop the
  // first.
  f->StShellListView->selectionModel()->select(ListItem(*f, "Daily Old"),
                                               QItemSelectionModel::Select);
  EXPECT_TRUE(f->DeleteWorkspaceAction->isEnabled());
  // The first click, answered No, has to leave the files; the second moves both after a single
  // question that gives their number.
  prompt.Answers = {mrNo, mrYes};
  f->DeleteWorkspaceButton->click();
  EXPECT_TRUE(fs::exists(G + "/Daily.vxw"));
  f->DeleteWorkspaceButton->click();
  ASSERT_EQ(prompt.Messages.size(), 2u);
  EXPECT_EQ(prompt.Messages[1].Text, "Are you sure you want to\n\rdelete these 2 items?");
  EXPECT_FALSE(fs::exists(G + "/Daily.vxw"));
  EXPECT_FALSE(fs::exists(G + "/Daily Old.vxw"));
  // The trash keeps its contents in Trash/files below XDG_DATA_HOME, the layout of the desktop
  // trash standard.
  EXPECT_TRUE(fs::exists(data.File("Trash/files/Daily.vxw")));
  EXPECT_TRUE(fs::exists(data.File("Trash/files/Daily Old.vxw")));
}

TEST_F(GroupsTree, GroupsAreMadeAndDeleted) {
  auto f = Dialog();
  f->SetGroupsMode();
  f->show();
  EXPECT_FALSE(f->DeleteGroupAction->isEnabled());  // the top folder
  ShowFolder(*f, G + "/Old/Groups", 1);
  EXPECT_FALSE(f->DeleteGroupAction->isEnabled());  // named so

  // New group, its name asked by a script here.
  ShowFolder(*f, G + "/Metals", 2);
  // Replaces the dialog that asks for the name: it gets the parent folder, fills in the name and
  // returns true, as if the user had confirmed.
  f->AskNewGroupName = [](const std::string& Parent, std::string& Name) {
    EXPECT_EQ(fs::path(Parent).filename(), "Metals");
    Name = "Precious";
    return true;
  };
  // Only groups holding groups show an expand mark.
  auto expandable = [&](const std::string& Folder) {
    // The tree shows a filtered model over the file model, so the folder's index is looked up in
    // the file model and mapped to the filtered one, where the expand mark is decided.
    auto* tree = static_cast<QSortFilterProxyModel*>(f->StShellTreeView->model());
    auto* files = static_cast<QFileSystemModel*>(tree->sourceModel());
    return tree->hasChildren(tree->mapFromSource(files->index(QString::fromStdString(Folder))));
  };
  EXPECT_FALSE(expandable(G + "/Metals"));
  EXPECT_TRUE(expandable(G + "/Old"));
  EXPECT_TRUE(expandable(G));
  f->NewGroupButton->click();
  EXPECT_TRUE(fs::is_directory(G + "/Metals/Precious"));
  // The new group becomes the current folder, and Metals gets its expand mark now that it holds a
  // group and not just workspaces.
  EXPECT_EQ(f->CurrentFolder(), G + "/Metals/Precious");
  EXPECT_TRUE(expandable(G + "/Metals"));
  EXPECT_FALSE(expandable(G + "/Metals/Precious"));

  // A sub-group goes to the trash; the tree moves to its parent.
  ShowFolder(*f, G + "/Metals", 3);
  ASSERT_TRUE(f->DeleteGroupAction->isEnabled());
  prompt.Answers = {mrYes};
  f->DeleteGroupButton->click();
  EXPECT_EQ(prompt.Messages.back().Text,
            "Are you sure you want to\n\rdelete the group \"Metals\" and everything in it?");
  EXPECT_FALSE(fs::exists(G + "/Metals"));
  // The group goes to the trash as a whole folder, its workspaces still inside.
  EXPECT_TRUE(fs::exists(data.File("Trash/files/Metals/Gold.vxw")));
  EXPECT_EQ(f->CurrentFolder(), G);
  EXPECT_TRUE(fs::is_directory(G));
}

TEST_F(GroupsTree, NewGroupDialogRefusesNamesInUseOrInvalid) {
  TnewGroupForm form;
  // Tests the caption alone, as no such folder exists: the group's name is shown up to the dot.
  form.SetParentFolder(G + "/Metals.Group");
  EXPECT_EQ(form.windowTitle(), "New Group");
  EXPECT_EQ(form.currentGroupText->text(), "Metals");
  form.SetParentFolder(G);
  form.show();
  EXPECT_FALSE(form.OkButton->isEnabled());
  form.groupNameEdit->setText("   ");
  EXPECT_FALSE(form.OkButton->isEnabled());
  // OK is enabled for any name that is not blank. Whether the name is in use or valid is checked
  // on the click, which gives the message and keeps the dialog open.
  for (const char* refused : {"Metals", "../x", "a/b", ".."}) {
    form.groupNameEdit->setText(refused);
    ASSERT_TRUE(form.OkButton->isEnabled());
    form.OkButton->click();
    EXPECT_TRUE(form.isVisible()) << refused;
    EXPECT_EQ(prompt.Messages.back().Text, std::string(refused) + " is in use, or is not valid");
  }
  form.groupNameEdit->setText("  Bonds ");
  form.OkButton->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Blanks around the typed name are gone from the result.
  EXPECT_EQ(form.GetGroupName(), "Bonds");
  EXPECT_FALSE(fs::exists(G + "/Bonds"));  // the workspace dialog makes it
}

// Renames in the views take valid names only; a workspace keeps its ".vxw"; the groups folder
// itself cannot be renamed or dragged away.
TEST_F(GroupsTree, RenamesInTheViewsStayValid) {
  auto f = Dialog();
  QAbstractItemModel* list = f->StShellListView->model();
  // A refused rename returns false and leaves the entry as it was, which the name read back
  // confirms.
  EXPECT_FALSE(list->setData(ListItem(*f, "Daily"), "a\\b", Qt::EditRole));
  EXPECT_FALSE(list->setData(ListItem(*f, "Daily"), "..", Qt::EditRole));
  EXPECT_EQ(ListItem(*f, "Daily").data(Qt::EditRole).toString(), "Daily");
  // The name is typed without an extension and the file on disk still ends in ".vxw".
  ASSERT_TRUE(list->setData(ListItem(*f, "Daily"), "Morning", Qt::EditRole));
  EXPECT_TRUE(fs::exists(G + "/Morning.vxw"));
  EXPECT_FALSE(fs::exists(G + "/Daily.vxw"));

  QAbstractItemModel* tree = f->StShellTreeView->model();
  // The tree starts at the groups folder, so its current index is the top one; the assertion below
  // makes sure of that.
  const QModelIndex top = f->StShellTreeView->currentIndex();
  ASSERT_EQ(f->CurrentFolder(), G);
  EXPECT_FALSE(tree->flags(top) & Qt::ItemIsEditable);
  EXPECT_FALSE(tree->flags(top) & Qt::ItemIsDragEnabled);
  ShowFolder(*f, G + "/Old", 1);
  const QModelIndex old = f->StShellTreeView->currentIndex();
  EXPECT_TRUE(tree->flags(old) & Qt::ItemIsEditable);
  EXPECT_FALSE(tree->setData(old, "x/y", Qt::EditRole));
  // Renames the folder itself, so the sub-group inside is found under the new name.
  EXPECT_TRUE(tree->setData(old, "Older", Qt::EditRole));
  EXPECT_TRUE(fs::is_directory(G + "/Older/Groups"));
}

// The new group's name is asked in the new-group dialog, run as every modal dialog is.
TEST_F(GroupsTree, NewGroupNameIsAskedInTheNewGroupDialog) {
  auto f = Dialog();
  f->SetGroupsMode();
  f->show();
  ShowFolder(*f, G + "/Metals", 2);
  TScriptedModal modal;
  // Plays the user in the new-group dialog: checks which group it was opened for, types a name and
  // confirms.
  modal.Steps.push_back([](QDialog& d) {
    auto* form = qobject_cast<TnewGroupForm*>(&d);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->currentGroupText->text(), "Metals");
    form->groupNameEdit->setText("Precious");
    form->OkButton->click();
  });
  // Set directly before the click, after ShowFolder has done its waiting, so the timer is still
  // pending if a dialog is run with exec().
  CloseStrayModalDialogs();
  f->NewGroupButton->click();
  // The runner saw one dialog, by its class name, and the name typed there became the folder made
  // and shown.
  EXPECT_EQ(modal.Shown, std::vector<std::string>{"TnewGroupForm"});
  EXPECT_TRUE(fs::is_directory(G + "/Metals/Precious"));
  EXPECT_EQ(f->CurrentFolder(), G + "/Metals/Precious");
}

}  // namespace vx
