#pragma once
// The one lock of a folder of tables: held over a whole load-change-save (and over the record
// numbering that goes with it), so two programs sharing the folder never lose each other's writes.
#include "../fs/FileLock.h"

#include <string>

namespace vx {

class TableFolderLock {
 public:
  // Folder with or without a trailing '/'.
  explicit TableFolderLock(const std::string& Folder)
      : Lock((Folder.empty() || Folder.back() == '/' ? Folder : Folder + "/") + ".vxdb.lock") {}

 private:
  FileLock Lock;
};

}  // namespace vx
