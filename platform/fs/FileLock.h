#pragma once
// Advisory exclusive lock on a side file, shared by the programs that use the same files.
// The lock is re-entrant within a thread (a nested operation on the same files takes it again
// without blocking) and serialises threads of one process as well as separate processes.
// The locks a program takes on files themselves (a write in place, a whole read) wait the same
// way (LockOpenFile).
#include <functional>
#include <stdexcept>
#include <string>

namespace vx {

// How a thread waits while another program holds a lock it takes. Without one the thread
// blocks until the lock is free; a program with windows puts its own in force for its window
// thread (TLockWaitScope), which keeps the windows painted, says that another program holds the
// lock and lets the user give the action up; work that can be done later puts the wait off
// (TPutOffLockWaits).
class ILockWait {
 public:
  virtual ~ILockWait() = default;
  // Called once the lock at LockPath is found held by another program; Guarded says what the lock
  // keeps, as a person would name it. TryTake tries the lock once, never blocks and never throws:
  // true once the wait is over (the lock taken, or the attempt failed for another reason). Wait
  // returns true once TryTake said so, false when the user gave the action up; it may throw
  // ELockWaitDeferred instead of waiting.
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

// Work that can be done later met a lock another program holds and did not wait for it: the lock
// was not taken, and nothing of the work was done under it.
class ELockWaitDeferred : public std::runtime_error {
 public:
  ELockWaitDeferred(std::string LockPath, std::string Guarded);
  const std::string& LockPath() const { return lockPath_; }
  // What the lock keeps, as the wait names it.
  const std::string& Guarded() const { return guarded_; }

 private:
  std::string lockPath_, guarded_;
};

// While the scope lives, a take of the calling thread that finds its lock held by another
// program throws ELockWaitDeferred at once, in place of waiting: the work it belongs to is done
// once the other program lets go (core/ui/PutOffWork.h).
class TPutOffLockWaits {
 public:
  TPutOffLockWaits();
  TPutOffLockWaits(const TPutOffLockWaits&) = delete;
  TPutOffLockWaits& operator=(const TPutOffLockWaits&) = delete;

 private:
  struct TWait : ILockWait {
    bool Wait(const std::string& LockPath, const std::string& Guarded,
              const std::function<bool()>& TryTake) override;
  } wait_;
  TLockWaitScope scope_;
};

// Takes the lock Operation (LOCK_EX or LOCK_SH) of the open file Fd, found at Path: at once when
// no other open file holds it, else as the thread's ILockWait waits (Guarded names the file for
// it; empty: Path in quotes), or, without one, blocking until it is free. 0, or the errno of a
// failure (a file system without locks); throws ELockWaitGivenUp or ELockWaitDeferred as the
// wait ends, the lock not taken.
int LockOpenFile(int Fd, int Operation, const std::string& Path, const std::string& Guarded = {});

class FileLock {
 public:
  // Blocks until the lock on LockPath is held (or waits as the thread's ILockWait does, which may
  // throw ELockWaitGivenUp or ELockWaitDeferred); creates the lock file when missing. Guarded
  // names what the lock keeps for that wait; empty: the file the lock file is named after
  // ("VX.INI" for ".VX.INI.lock").
  explicit FileLock(std::string LockPath, std::string Guarded = {});
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  std::string Path;
  // The thread's holds of the lock stand one above another while a take waits and an event
  // handled meanwhile takes the lock (on an open file of its own); this one's.
  size_t Level = 0;
};

}  // namespace vx
