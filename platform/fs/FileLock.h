#pragma once
// Advisory exclusive lock on a side file, shared by the programs that use the same files.
// The lock is re-entrant within a thread (a nested operation on the same files takes it again
// without blocking) and serialises threads of one process as well as separate processes.
#include <string>

namespace vx {

class FileLock {
 public:
  // Blocks until the lock on LockPath is held; creates the lock file when missing.
  explicit FileLock(std::string LockPath);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  std::string Path;
};

}  // namespace vx
