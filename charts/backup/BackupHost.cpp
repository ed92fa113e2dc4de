#include "charts/backup/BackupHost.h"

#include <filesystem>
#include <stdexcept>

#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Vxini.h"

namespace vx {

namespace {
constexpr const char* Section = "Backup";
}  // namespace

std::string BackupStartFolder() {
  const std::string folder = ReadIniString(GetDeskIniName(), Section, "Directory", "");
  std::error_code ec;
  if (!folder.empty() && std::filesystem::is_directory(folder, ec)) return folder;
  return GetHomeFolder();
}

std::string ChooseBackupFile() {
  TFileChoice choice;
  choice.Title = "Backup";
  choice.InitialDir = BackupStartFolder();
  const std::string name = CurrentMessagePrompt().ChooseFile(choice);
  if (name.empty()) return {};
  WriteIniString(GetDeskIniName(), Section, "Directory",
                 std::filesystem::path(name).parent_path().string());
  return name;
}

bool RunBackup(TBackupHost& Host, const std::string& FileName) {
  const std::string root = BackupRoot();
  const TBackupPatterns patterns = BackupPatterns(root);
  bool made = false;
  try {
    TBackupArchiver archiver(root, BackupStubPath());
    auto form = Host.ShowProgressForm();
    made = archiver.MakeBackupArchive(FileName, patterns.Plain, patterns.Recursive, *form);
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return false;
  }
  if (made) ShowMessageBox("Backup complete");
  return made;
}

void BackupCommand(TBackupHost& Host) {
  const std::string name = ChooseBackupFile();
  if (name.empty()) return;
  if (RunBackup(Host, name)) WriteIniString(GetDeskIniName(), Section, "Last backup", name);
}

}  // namespace vx
