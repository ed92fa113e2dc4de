#pragma once
// Who holds a lock file's lock, as the system's list of locks names them, for a wait to say
// which program it waits for.
#include <string>
#include <sys/types.h>
#include <vector>

namespace vx {

struct TLockHolder {
  pid_t Pid = 0;
  std::string Program;  // the process's short name; empty when it cannot be read
  std::string User;     // empty when the process is the calling user's own
};

// The processes holding a whole-file lock (flock) on LockPath, the waiting ones left out; empty
// when the system's list cannot be read or names none.
std::vector<TLockHolder> LockHolders(const std::string& LockPath);

// "cdsedit (process 4242)", "cdsedit (process 4242) of bob" for another user's, "process 4242"
// when its name cannot be read.
std::string LockHolderText(const TLockHolder& Holder);

}  // namespace vx
