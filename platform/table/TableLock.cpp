/*
 * Takes a folder's lock through FileLock and turns its failures into the table errors callers
 * catch, except a deferred wait, which passes through unchanged.
 */
#include "platform/table/TableLock.h"

#include "platform/fs/FileLock.h"

namespace vx {

TableFolderLock::TableFolderLock(const std::string& Folder) {
  const std::string folder =
      Folder.size() > 1 && Folder.back() == '/' ? Folder.substr(0, Folder.size() - 1) : Folder;
  std::string path =
      (Folder.empty() || Folder.back() == '/' ? Folder : Folder + "/") + ".vxdb.lock";
  try {
    Lock = std::make_unique<FileLock>(path, "the tables in \"" + folder + "\"");
  } catch (const ELockWaitDeferred&) {
    throw;  // the work it belongs to is done later
  } catch (const ELockWaitGivenUp& e) {
    throw TableWaitGivenUp(e.what());
  } catch (const std::exception& e) {
    throw TableError(e.what());
  }
}

// Defined here because the header only forward-declares FileLock, and unique_ptr needs the
// complete type to delete it.
TableFolderLock::~TableFolderLock() = default;

}  // namespace vx
