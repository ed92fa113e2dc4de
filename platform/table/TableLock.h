#pragma once
// The one lock of a folder of tables: held over a whole load-change-save (and over the record
// numbering that goes with it), so two programs sharing the folder never lose each other's writes.
#include <memory>
#include <string>

#include "platform/table/DataSet.h"

namespace vx {

class FileLock;

// The user gave up an action while it waited for the tables' lock (FileLock.h's ILockWait):
// nothing of it was done under the lock.
class TableWaitGivenUp : public TableError {
 public:
  using TableError::TableError;
};

class TableFolderLock {
 public:
  // Folder with or without a trailing '/'. Throws TableError when the lock cannot be taken
  // (for example when the folder does not exist), TableWaitGivenUp when the user gave up the
  // wait for another program's hold.
  explicit TableFolderLock(const std::string& Folder);
  ~TableFolderLock();

 private:
  std::unique_ptr<FileLock> Lock;
};

}  // namespace vx
