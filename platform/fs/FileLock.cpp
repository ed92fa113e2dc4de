#include "platform/fs/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/fs/FileDescriptor.h"

namespace vx {
namespace {

// flock() belongs to an open file description, so two descriptors of one process would block
// each other; the process keeps one entry per lock file and counts nested holds of its owner.
struct THold {
  int Depth = 0;  // nested holds, or 1 for the take that waits
  FileDescriptor Fd;
  // The owner waits for another program through its ILockWait, handling its events meanwhile: a
  // take of the lock from such an event is a hold of its own above this one.
  bool Waiting = true;
};

struct Held {
  std::thread::id Owner;
  std::vector<THold> Levels;
};

std::mutex Guard;
std::condition_variable Released;
std::map<std::string, Held> Locks;

thread_local ILockWait* ThreadWait = nullptr;

// The files the thread's takes wait for (another open file holds them), the first take's first.
// While a take from an event handled during another's wait waits for the same file, the earlier
// take does not take it: the later one would wait for a hold below it on its own stack.
thread_local std::vector<std::pair<dev_t, ino_t>> Waits;

// The lock file, made with what the umask gives, as any program's file: the group that shares
// the folder shares the lock. One the user may only read locks all the same. Opened without
// waiting: a named pipe put in its place would wait for a writer.
FileDescriptor OpenLockFile(const std::string& Path) {
  FileDescriptor fd(::open(Path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
  if (!fd && errno == EACCES) fd.Reset(::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  return fd;
}

// flock() with its interruptions retried: 0, or the reason it failed.
int Flock(int Fd, int Operation) {
  for (;;) {
    if (::flock(Fd, Operation) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

// ".VX.INI.lock" keeps "VX.INI".
std::string GuardedByName(const std::string& LockPath) {
  std::string name = LockPath.substr(LockPath.rfind('/') + 1);
  if (name.size() > 1 && name.front() == '.') name.erase(0, 1);
  const std::string suffix = ".lock";
  if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
    name.erase(name.size() - suffix.size());
  return name;
}

// The thread's hold of Level of the lock at Path ends (its take failed, or its last holder
// went); the lock is the next thread's once the thread holds none.
void EndHold(const std::string& Path, size_t Level) {
  auto it = Locks.find(Path);
  if (it == Locks.end() || Level >= it->second.Levels.size()) return;
  std::vector<THold>& levels = it->second.Levels;
  THold& hold = levels[Level];
  if (hold.Fd) ::flock(hold.Fd.Get(), LOCK_UN);
  hold.Fd.Reset();
  hold.Depth = 0;
  while (!levels.empty() && levels.back().Depth == 0) levels.pop_back();
  if (levels.empty()) {
    Locks.erase(it);
    Released.notify_all();
  }
}

}  // namespace

TLockWaitScope::TLockWaitScope(ILockWait& Wait) : Before(std::exchange(ThreadWait, &Wait)) {}

TLockWaitScope::~TLockWaitScope() { ThreadWait = Before; }

ELockWaitDeferred::ELockWaitDeferred(std::string LockPath, std::string Guarded)
    : std::runtime_error("Another program is using " + Guarded + "."),
      lockPath_(std::move(LockPath)),
      guarded_(std::move(Guarded)) {}

TPutOffLockWaits::TPutOffLockWaits() : scope_(wait_) {}

bool TPutOffLockWaits::TWait::Wait(const std::string& LockPath, const std::string& Guarded,
                                   const std::function<bool()>& TryTake) {
  if (TryTake()) return true;
  throw ELockWaitDeferred(LockPath, Guarded);
}

int LockOpenFile(int Fd, int Operation, const std::string& Path, const std::string& Guarded) {
  int err = Flock(Fd, Operation | LOCK_NB);
  if (err != EWOULDBLOCK) return err;
  ILockWait* wait = ThreadWait;
  if (!wait) return Flock(Fd, Operation);
  struct stat st {};
  ::fstat(Fd, &st);
  const std::pair<dev_t, ino_t> file(st.st_dev, st.st_ino);
  const size_t at = Waits.size();
  Waits.push_back(file);
  struct TDone {
    size_t At;
    ~TDone() { Waits.resize(At); }
  } done{at};
  const std::string guarded = Guarded.empty() ? "\"" + Path + "\"" : Guarded;
  const bool waited = wait->Wait(Path, guarded, [&] {
    for (size_t i = at + 1; i < Waits.size(); ++i)
      if (Waits[i] == file) return false;
    err = Flock(Fd, Operation | LOCK_NB);
    return err != EWOULDBLOCK;
  });
  if (!waited) {
    if (err == 0) ::flock(Fd, LOCK_UN);
    throw ELockWaitGivenUp("The wait for " + guarded + " was given up.");
  }
  // A wait that ended without the lock taken blocks as a thread without one does.
  return err == EWOULDBLOCK ? Flock(Fd, Operation) : err;
}

FileLock::FileLock(std::string LockPath, std::string Guarded) : Path(std::move(LockPath)) {
  auto me = std::this_thread::get_id();
  {
    std::unique_lock lk(Guard);
    for (;;) {
      auto it = Locks.find(Path);
      if (it == Locks.end()) {
        Held& held = Locks[Path];
        held.Owner = me;
        held.Levels.emplace_back().Depth = 1;
        break;
      }
      if (it->second.Owner == me) {
        std::vector<THold>& levels = it->second.Levels;
        Level = levels.size() - 1;
        if (!levels.back().Waiting) {
          ++levels.back().Depth;
          return;
        }
        // Taken from an event handled while the take below waits: on an open file of its own,
        // which the take below finds held until this hold ends.
        levels.emplace_back().Depth = 1;
        Level = levels.size() - 1;
        break;
      }
      Released.wait(lk);
    }
  }
  FileDescriptor fd = OpenLockFile(Path);
  int err = fd ? 0 : errno;
  try {
    if (fd)
      err = LockOpenFile(fd.Get(), LOCK_EX, Path, Guarded.empty() ? GuardedByName(Path) : Guarded);
  } catch (...) {
    fd.Reset();
    std::lock_guard lk(Guard);
    EndHold(Path, Level);
    throw;
  }
  std::lock_guard lk(Guard);
  if (err != 0) {
    fd.Reset();
    EndHold(Path, Level);
    throw std::runtime_error("Cannot lock \"" + Path + "\": " + std::strerror(err));
  }
  THold& hold = Locks[Path].Levels[Level];
  hold.Fd = std::move(fd);
  hold.Waiting = false;
}

FileLock::~FileLock() {
  std::lock_guard lk(Guard);
  auto it = Locks.find(Path);
  if (it == Locks.end() || Level >= it->second.Levels.size()) return;
  if (--it->second.Levels[Level].Depth > 0) return;
  EndHold(Path, Level);
}

}  // namespace vx
