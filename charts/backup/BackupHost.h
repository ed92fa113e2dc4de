#pragma once
// The Backup command: choose the backup's name, pack the data into a self-restoring file next to
// it, and remember it in VxDesk.Ini [Backup]. The progress form comes from the host (the main
// window); the file dialog and the messages from the message prompt.
#include <memory>
#include <string>

#include "charts/backup/BackupArchive.h"

namespace vx {

class TBackupHost {
 public:
  virtual ~TBackupHost() = default;
  // Shows the progress form (not modal) for one backup; it closes when the object goes.
  virtual std::unique_ptr<TBackupProgress> ShowProgressForm() = 0;
};

// The folder the file dialog opens in: [Backup] "Directory" when it names a folder, else the
// user's home folder.
std::string BackupStartFolder();

// The save dialog of the backup's name, opened in BackupStartFolder; a new name is taken, and
// when the file the backup writes exists already the user is asked before it is replaced. The
// chosen file (its folder written to [Backup] "Directory"), or empty when cancelled or not to
// be replaced.
std::string ChooseBackupFile();
// Makes the backup of FileName; true once the self-restoring file exists, then says so
// (BackupEndMessage: complete, or what was left out and why).
bool RunBackup(TBackupHost& Host, const std::string& FileName);
// ChooseBackupFile, RunBackup, and [Backup] "Last backup" := the chosen name after a backup.
void BackupCommand(TBackupHost& Host);

}  // namespace vx
