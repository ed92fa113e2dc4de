#pragma once
// The backup archive: the user's data folders and settings packed into one zip archive and
// joined to the restorer program, giving one self-restoring program file. Files are stored with
// their paths relative to the file-system root ("home/u/vx/db/Charts.cds"), and "vxRestore.ini"
// at the archive's root names the root folder that was backed up.
#include <memory>
#include <string>
#include <vector>

namespace vx {

// What the archiving shows while it works (the "Progress" form).
class TBackupProgress {
 public:
  virtual ~TBackupProgress() = default;
  virtual void SetStatus(const std::string& Text) = 0;
  virtual void SetProgress(double Fraction) = 0;  // 0 to 1
  // Lets the form draw what it was given.
  virtual void Flush() {}
};

// The ten patterns of a backup of Root (an absolute folder with its trailing '/'): nine whose
// folder alone is searched, then "Groups" with every sub-folder.
struct TBackupPatterns {
  std::vector<std::string> Plain;
  std::vector<std::string> Recursive;
};
TBackupPatterns BackupPatterns(const std::string& Root);

// The self-restoring file of a chosen backup name: its extension replaced by ".exe" (added when
// it has none); the folder is kept as chosen.
std::string BackupFileName(const std::string& Chosen);

// Whether a file name matches a mask of '*' and '?' without regard to case; "*.*" matches every
// name, with a dot or without.
bool MatchesBackupMask(const std::string& Name, const std::string& Mask);

// A file, or a folder that could not be listed, that a backup left out, and why.
struct TBackupLeftOut {
  std::string Path;
  std::string Reason;
  bool Folder = false;
  bool operator==(const TBackupLeftOut&) const = default;
};

// The files a pattern (folder + '/' + mask) takes: what is no folder in the folder (sub-folders
// too when Recurse) whose names match, in name order, a folder's files before its sub-folders;
// the archive takes the regular files of them and names the others as left out.
// Names beginning with '.' are hidden and never taken; folders that are links are not entered.
// The folder is matched to an existing one without regard to case. A folder that cannot be
// listed is reported ("An error occurred processing " + the folder) through the message box, or
// added to LeftOut with its reason when that is given.
// Folders, when given, receives the folders searched (with a trailing '/'), in the same order.
std::vector<std::string> CollectBackupFiles(const std::string& Pattern, bool Recurse,
                                            std::vector<std::string>* Folders = nullptr,
                                            std::vector<TBackupLeftOut>* LeftOut = nullptr);

// The archive entry name of an absolute path: the path relative to "/".
std::string BackupEntryName(const std::string& AbsolutePath);

// The text of the restore ini.
std::string RestoreIniText(const std::string& Root);

// Texts of the backup.
extern const char* const BackupStubName;  // "bin/VXBackupSEA", found without regard to case
std::string BackupFailedMessage();        // the three lines shown when there is no restorer
std::string ItemFailedMessage(const std::string& Item);
// The backup file could not be written: the system's reason (Why) under the first line.
std::string ArchiveWriteFailedMessage(const std::string& Why);
// What ends a backup: "Backup complete", or every item left out with its reason and a last line
// that says the backup is incomplete and how many were left out.
std::string BackupEndMessage(const std::vector<TBackupLeftOut>& LeftOut);

// One backup: a private temporary folder (mode 0700, removed with the object) for the zip and
// the restore ini, and the steps that fill it.
class TBackupArchiver {
 public:
  // Root: the root folder backed up (absolute, trailing '/'); Stub: the restorer program.
  TBackupArchiver(std::string Root, std::string Stub);
  ~TBackupArchiver();
  TBackupArchiver(const TBackupArchiver&) = delete;
  TBackupArchiver& operator=(const TBackupArchiver&) = delete;

  // Writes "vxRestore.ini" into the private folder; returns its path. Throws std::runtime_error.
  std::string WriteRestoreIni();

  // Archives the patterns' folders and files and the restore ini into a zip in the private folder
  // and writes FileName's backup file (BackupFileName) as the restorer followed by that zip. Each
  // file that cannot be read or is no regular file (never opened then), and each folder that
  // cannot be listed, is noted in LeftOut with the reason and the rest archived. True when the backup file exists; false after the failure
  // was reported.
  bool MakeBackupArchive(const std::string& FileName, const std::vector<std::string>& Plain,
                         const std::vector<std::string>& Recursive, TBackupProgress& Progress);

  const std::string& TempFolder() const { return Temp; }
  // What the last MakeBackupArchive left out, in the order it was met.
  const std::vector<TBackupLeftOut>& LeftOut() const { return leftOut_; }

 private:
  std::string Root;
  std::string Stub;
  std::string Temp;
  std::vector<TBackupLeftOut> leftOut_;
};

// The root folder to back up: the programs' root made absolute, with its trailing '/'.
std::string BackupRoot();
// The restorer next to the programs (empty when there is none).
std::string BackupStubPath();

}  // namespace vx
