// vxdialogs: shows one of the workspace and backup dialogs on a root folder, as the program will
// show it, and writes a picture of it (a developer's outside look until the menus reach them).
//   vxdialogs ROOT DIALOG OUT.png [--folder GROUP] [--select FILE]
// DIALOG: open, save, delete, groups, newgroup, portfolio, symbols, progress.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "BackupProgressForm.h"
#include "BuildWorkspacesForms.h"
#include "Folders.h"
#include "manageWorkspacesU.h"

namespace {
int Usage() {
  std::fprintf(
      stderr,
      "usage: vxdialogs ROOT open|save|delete|groups|newgroup|portfolio|symbols|progress OUT.png "
      "[--folder GROUP] [--select FILE]\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Usage();
  QApplication app(argc, argv);
  SetRootFolder(argv[1]);
  const std::string which = argv[2];
  const QString out = argv[3];
  std::string folder, select;
  for (int i = 4; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--folder")) folder = argv[i + 1];
    if (!std::strcmp(argv[i], "--select")) select = argv[i + 1];
  }

  std::unique_ptr<QWidget> w;
  if (which == "open" || which == "save" || which == "delete" || which == "groups") {
    auto f = std::make_unique<TManageWorkspacesForm>();
    if (which == "open") f->SetOpenMode();
    if (which == "save") f->SetSaveMode();
    if (which == "delete") f->SetDeleteMode();
    if (which == "groups") f->SetGroupsMode();
    if (!folder.empty()) f->SetFolder(GetGroupsFolder() + "/" + folder);
    if (!select.empty()) f->SelectWorkspace(select);
    w = std::move(f);
  } else if (which == "newgroup") {
    auto f = std::make_unique<TnewGroupForm>();
    f->SetParentFolder(GetGroupsFolder() + "/" + folder);
    f->groupNameEdit->setText("Currencies");
    w = std::move(f);
  } else if (which == "portfolio") {
    w = std::make_unique<TBuildWorkspacesForm>();
  } else if (which == "symbols") {
    w = std::make_unique<TBuildQuoteComWorkspacesForm>();
  } else if (which == "progress") {
    auto f = std::make_unique<TbackupRestoreForm>();
    f->SetStatus("Creating self-extracting archive: " + GetHomeFolder() + "/Backups/week1.exe");
    f->SetProgress(0.42);
    w = std::move(f);
  } else {
    return Usage();
  }
  w->show();
  // The folder views fill from a thread of their own: give them a moment before the picture.
  QTimer::singleShot(1500, [&] {
    const bool ok = w->grab().save(out);
    std::printf("%s: %s\n", ok ? "wrote" : "could not write", qPrintable(out));
    app.exit(ok ? 0 : 1);
  });
  return app.exec();
}
