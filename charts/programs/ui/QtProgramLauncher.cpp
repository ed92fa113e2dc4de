/*
 * Starts programs and opens pages through Qt, and turns the tutorial tree into menus. Launch
 * results go back as plain codes or booleans, so telling the user is left to the caller. The menu
 * part walks the items recursively and connects each item that has an address to one shared
 * callback, which receives the item's tag.
 */
#include "charts/programs/ui/QtProgramLauncher.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QProcess>
#include <QUrl>
#include <filesystem>

#include "core/settings/Folders.h"

namespace vx {

int TQtProgramLauncher::StartDetached(const std::string& program,
                                      const std::vector<std::string>& arguments) {
  // With an error code the check does not throw; a path that cannot be examined counts as missing
  // and gives 2.
  std::error_code ec;
  if (!std::filesystem::exists(program, ec)) return 2;
  QStringList args;
  for (const auto& a : arguments) args << QString::fromStdString(a);
  // The programs of the suite work on the root this program works on, wherever they live.
  QProcess process;
  process.setProgram(QString::fromStdString(program));
  process.setArguments(args);
  // Setting an environment replaces the inherited one, so it starts as a full copy.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (const std::string root = GetRootFolder(); !root.empty())
    env.insert(QStringLiteral("VX_ROOT"), QString::fromStdString(root));
  process.setProcessEnvironment(env);
  return process.startDetached() ? 33 : 0;
}

bool TQtProgramLauncher::OpenUrl(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

bool TQtProgramLauncher::OpenLocalFile(const std::string& path, const std::string& fragment) {
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(path));
  // Set separately because fromLocalFile takes a '#' as part of the file name.
  if (!fragment.empty()) url.setFragment(QString::fromStdString(fragment));
  return QDesktopServices::openUrl(url);
}

namespace {
void AddItems(QMenu* menu, const std::vector<TTutorialItem>& items,
              const std::function<void(int)>& open, QAction* before) {
  for (const TTutorialItem& item : items) {
    const QString caption = QString::fromStdString(item.Caption);
    if (!item.Items.empty()) {
      auto* sub = new QMenu(caption, menu);
      menu->insertMenu(before, sub);
      // The new submenu is empty, so its items are simply appended; "before" has a meaning only at
      // the top level.
      AddItems(sub, item.Items, open, nullptr);
      if (item.Tag >= 0) {
        // A submenu with an address of its own opens it from an item of its own at the top.
        QAction* self = new QAction(caption, sub);
        sub->insertAction(sub->actions().value(0), self);
        // The callback and tag are captured by value, because the action outlives this loop and
        // its references.
        QObject::connect(self, &QAction::triggered, sub, [open, tag = item.Tag] { open(tag); });
      }
      continue;
    }
    auto* action = new QAction(caption, menu);
    menu->insertAction(before, action);
    if (item.Tag >= 0)
      QObject::connect(action, &QAction::triggered, menu, [open, tag = item.Tag] { open(tag); });
  }
}
}  // namespace

void AddTutorialsMenu(QMenu* helpMenu, const TTutorialsMenu& tutorials,
                      const std::function<void(int tag)>& open, QAction* before) {
  AddItems(helpMenu, tutorials.Items, open, before);
}

}  // namespace vx
