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
  // A save dialog: a backup is usually made under a new name ("week1.exe"). Its own question
  // about an existing file is left out: the file written is the name cut at its dot and ".exe",
  // which is the one asked about.
  choice.Save = true;
  choice.OverwritePrompt = false;
  choice.Title = "Backup";
  choice.InitialDir = BackupStartFolder();
  const std::string name = CurrentMessagePrompt().ChooseFile(choice);
  if (name.empty()) return {};
  WriteIniString(GetDeskIniName(), Section, "Directory",
                 std::filesystem::path(name).parent_path().string());
  const std::string target = BackupFileName(name);
  std::error_code ec;
  if (std::filesystem::exists(target, ec) &&
      ShowMessageDialog("\"" + std::filesystem::path(target).filename().string() +
                            "\" already exists." + MessageLineBreak +
                            "Do you want to replace it?",
                        mtConfirmation, mbYes | mbNo | mbSafeDefault) != mrYes)
    return {};
  return name;
}

bool RunBackup(TBackupHost& Host, const std::string& FileName) {
  const std::string root = BackupRoot();
  const TBackupPatterns patterns = BackupPatterns(root);
  bool made = false;
  std::vector<TBackupLeftOut> leftOut;
  try {
    TBackupArchiver archiver(root, BackupStubPath());
    auto form = Host.ShowProgressForm();
    made = archiver.MakeBackupArchive(FileName, patterns.Plain, patterns.Recursive, *form);
    leftOut = archiver.LeftOut();
  } catch (const std::exception& e) {
    ShowMessageBox(e.what());
    return false;
  }
  if (made) ShowMessageBox(BackupEndMessage(leftOut));
  return made;
}

void BackupCommand(TBackupHost& Host) {
  const std::string name = ChooseBackupFile();
  if (name.empty()) return;
  if (RunBackup(Host, name)) WriteIniString(GetDeskIniName(), Section, "Last backup", name);
}

}  // namespace vx
