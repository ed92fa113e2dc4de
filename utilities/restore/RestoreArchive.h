#pragma once
// Restoring a backup: the zip archive appended to the restorer's own file holds "vxRestore.ini"
// at its root ([restore] "path" = the root folder that was backed up) and every backed-up file
// stored relative to the file-system root. Entries are written back into the recorded root, or
// with their whole stored paths under a destination the user names; nothing is ever written
// outside that folder, whatever links it holds.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" {
struct zip;
}

namespace vx {

class RestoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// [restore] "path" of an ini text (sections and keys without regard to case, the first match,
// blanks around the value dropped, matching quotes removed); empty when missing.
std::string ReadRestorePath(const std::string& IniText);

// The folder-relative path an entry name is written to ("a/./b" gives "a/b"; a trailing '/'
// marks a folder and is kept), or none when the name would leave the base folder: absolute
// names, ".." components, empty names.
std::optional<std::string> SafeEntryPath(const std::string& Name);

// The root a backup recorded as one plain absolute folder path ("/a//b/./c" gives "/a/b/c/");
// none when it is not absolute or holds a ".." component, which could make it name any folder.
std::optional<std::string> NormalRestoreRoot(const std::string& Path);

class TRestoreArchive {
 public:
  // Opens the archive at the end of Path (offsets moved to the file's start or not). Throws
  // RestoreError when the file holds no archive.
  explicit TRestoreArchive(const std::string& Path);
  ~TRestoreArchive();
  TRestoreArchive(const TRestoreArchive&) = delete;
  TRestoreArchive& operator=(const TRestoreArchive&) = delete;

  // The restore ini's path, read from the archive in memory; empty when the archive has none.
  std::string RestorePath();

  struct Result {
    int Files = 0;                     // files written
    int Folders = 0;                   // folder entries made or found
    std::vector<std::string> Refused;  // entries not written (outside the root, links)
    std::vector<std::string> Failed;   // entries that could not be written
    // Files restored over another owner's or group's file as the restoring user's own, where
    // that owner and group could not be kept (by path).
    std::vector<std::string> OwnersNotKept;
  };
  // Writes every entry but the restore ini under Root, creating folders (folder entries too, so
  // empty folders come back). With Within (a stored folder such as "home/u/VX/") only the entries
  // in it are taken, written under Root without it; the others are refused (a Within that is no
  // plain relative path throws RestoreError before anything is written). Each folder is opened
  // inside Root without following links; a link in Root is followed only while it stays inside
  // Root. Each file is written to a temporary name in its folder and given the stored date and
  // permissions (less the umask, without set-id and sticky bits); the files are flushed to disk
  // together and then renamed over the old files, so neither a failure nor a power cut leaves a
  // partial file. A file standing there keeps its owner, group, permissions, extended attributes
  // and names as a save keeps them (written in place where a new file cannot be given them); where
  // the user may neither give them nor write it, it is replaced by the user's own file with its
  // permissions, and named in OwnersNotKept. Refused entries (archive links, names or links
  // leading out of Root) are reported through Say and skipped; an entry that cannot be written (a
  // full disk, a read-only folder, a folder where a file goes) is reported through Say with the
  // reason, and the entries after it are restored all the same.
  Result ExtractAll(const std::string& Root, const std::function<void(const std::string&)>& Say,
                    const std::string& Within = "");

 private:
  std::string Path;
  zip* Archive = nullptr;
  int64_t IniIndex = -1;
};

// The program: prints "Vexor Restore", reads the destination and restores into the recorded root
// (or under the folder after "--dest"); a recorded root that is no plain absolute path restores
// nothing. Self is the program's own file. Every entry not restored is named with its reason, then
// a summary line. Returns the exit status: 0 when every entry was restored, 1 when one was
// refused or could not be written (or nothing could be restored), 2 for a command line it does
// not take (an unknown option, or "--dest" without a folder or with an empty one), which restores
// nothing. After the summary, each file whose owner and group could not be kept is named.
int RunRestorer(const std::string& Self, const std::vector<std::string>& Args, std::istream& In,
                std::ostream& Out);

// The file of the running program, the backup itself; empty when it cannot be had.
std::string OwnProgramFile();

}  // namespace vx
