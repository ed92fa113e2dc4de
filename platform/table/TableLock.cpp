#include "platform/table/TableLock.h"

#include "platform/fs/FileLock.h"
#include "platform/table/DataSet.h"

namespace vx {

TableFolderLock::TableFolderLock(const std::string& Folder) {
  std::string path =
      (Folder.empty() || Folder.back() == '/' ? Folder : Folder + "/") + ".vxdb.lock";
  try {
    Lock = std::make_unique<FileLock>(path);
  } catch (const std::exception& e) {
    throw TableError(e.what());
  }
}

TableFolderLock::~TableFolderLock() = default;

}  // namespace vx
