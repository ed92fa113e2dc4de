#pragma once
// Restoring a backup: the zip archive appended to the restorer's own file holds "vxRestore.ini"
// at its root ([restore] "path" = the root folder that was backed up) and every backed-up file
// stored relative to the file-system root. Entries are written under a base folder ("/", or a
// destination the user names) with their stored paths; nothing is ever written outside it.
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
    std::vector<std::string> Refused;  // entries not written (outside the base, links)
  };
  // Writes every entry but the restore ini under Base, creating folders. Each file is written to
  // a temporary name in its folder and given the stored date and permissions; all are flushed to
  // disk together and then renamed over the old files, so neither a failure nor a power cut leaves
  // a partial file. Refused entries are reported through Say and skipped; a file that cannot be
  // written throws RestoreError (the files written before it are put in place).
  Result ExtractAll(const std::string& Base, const std::function<void(const std::string&)>& Say);

 private:
  std::string Path;
  zip* Archive = nullptr;
  int64_t IniIndex = -1;
};

// The program: prints "Vexor Restore", reads the destination and restores under "/" (or under
// the folder after "--dest"). Self is the program's own file. Returns the exit status.
int RunRestorer(const std::string& Self, const std::vector<std::string>& Args, std::istream& In,
                std::ostream& Out);

}  // namespace vx
