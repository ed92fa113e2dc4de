#pragma once
// The one lock of a folder of tables: held over a whole load-change-save (and over the record
// numbering that goes with it), so two programs sharing the folder never lose each other's writes.
#include <memory>
#include <string>

namespace vx {

class FileLock;

class TableFolderLock {
 public:
  // Folder with or without a trailing '/'. Throws TableError when the lock cannot be taken
  // (for example when the folder does not exist).
  explicit TableFolderLock(const std::string& Folder);
  ~TableFolderLock();

 private:
  std::unique_ptr<FileLock> Lock;
};

}  // namespace vx
