#pragma once
// Advisory exclusive lock on a side file, shared by the programs that use the same files.
// The lock is re-entrant within a thread (a nested operation on the same files takes it again
// without blocking) and serialises threads of one process as well as separate processes.
#include <functional>
#include <stdexcept>
#include <string>

namespace vx {

// How a thread waits while another program holds a lock it takes. Without one the thread
// blocks until the lock is free; a program with windows puts its own in force for its window
// thread (TLockWaitScope), which keeps the windows painted, says that another program holds the
// lock and lets the user give the action up.
class ILockWait {
 public:
  virtual ~ILockWait() = default;
  // Called once the lock at LockPath is found held by another program; Guarded says what the lock
  // keeps, as a person would name it. TryTake tries the lock once, never blocks and never throws:
  // true once the wait is over (the lock taken, or the attempt failed for another reason). Wait
  // returns true once TryTake said so, false when the user gave the action up.
  virtual bool Wait(const std::string& LockPath, const std::string& Guarded,
                    const std::function<bool()>& TryTake) = 0;
};

// Puts Wait in force for the locks the calling thread takes while the scope lives, then the one
// it replaced.
class TLockWaitScope {
 public:
  explicit TLockWaitScope(ILockWait& Wait);
  ~TLockWaitScope();
  TLockWaitScope(const TLockWaitScope&) = delete;
  TLockWaitScope& operator=(const TLockWaitScope&) = delete;

 private:
  ILockWait* Before;
};

// The user gave up an action while it waited for a lock another program held; the lock was not
// taken.
class ELockWaitGivenUp : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FileLock {
 public:
  // Blocks until the lock on LockPath is held (or waits as the thread's ILockWait does, which may
  // throw ELockWaitGivenUp); creates the lock file when missing. Guarded names what the lock
  // keeps for that wait; empty: the file the lock file is named after ("VX.INI" for
  // ".VX.INI.lock").
  explicit FileLock(std::string LockPath, std::string Guarded = {});
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  // Taken by the thread while its own outer take waits (an event handled meanwhile).
  void TakeAside();
  std::string Path;
  bool Aside = false;
};

}  // namespace vx
