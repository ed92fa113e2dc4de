#include "platform/fs/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/fs/FileDescriptor.h"

namespace vx {
namespace {

// flock() belongs to an open file description, so two descriptors of one process would block
// each other; the process keeps one entry per lock file and counts nested holds of its owner.
struct Held {
  std::thread::id Owner;
  int Depth = 0;
  FileDescriptor Fd;
  // The owner waits for another program through its ILockWait, handling its events meanwhile.
  bool Waiting = false;
  // Holds the owner takes from such an event: on a descriptor of their own, which the outer
  // take's tries find held until they end.
  int AsideDepth = 0;
  FileDescriptor AsideFd;
};

std::mutex Guard;
std::condition_variable Released;
std::map<std::string, Held> Locks;

thread_local ILockWait* ThreadWait = nullptr;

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

}  // namespace

TLockWaitScope::TLockWaitScope(ILockWait& Wait) : Before(std::exchange(ThreadWait, &Wait)) {}

TLockWaitScope::~TLockWaitScope() { ThreadWait = Before; }

FileLock::FileLock(std::string LockPath, std::string Guarded) : Path(std::move(LockPath)) {
  auto me = std::this_thread::get_id();
  {
    std::unique_lock lk(Guard);
    for (;;) {
      auto it = Locks.find(Path);
      if (it == Locks.end()) {
        Held& held = Locks[Path];
        held.Owner = me;
        held.Depth = 1;
        break;
      }
      if (it->second.Owner == me) {
        Aside = it->second.Waiting;
        if (!Aside) {
          ++it->second.Depth;
          return;
        }
        if (it->second.AsideDepth++ > 0) return;
        break;
      }
      Released.wait(lk);
    }
  }
  if (Aside) {
    TakeAside();
    return;
  }
  FileDescriptor fd = OpenLockFile(Path);
  int err = fd ? Flock(fd.Get(), LOCK_EX | LOCK_NB) : errno;
  bool givenUp = false;
  if (err == EWOULDBLOCK) {
    if (ILockWait* wait = ThreadWait) {
      {
        std::lock_guard lk(Guard);
        Locks[Path].Waiting = true;
      }
      const bool waited =
          wait->Wait(Path, Guarded.empty() ? GuardedByName(Path) : Guarded, [&fd, &err] {
            err = Flock(fd.Get(), LOCK_EX | LOCK_NB);
            return err != EWOULDBLOCK;
          });
      {
        std::lock_guard lk(Guard);
        Locks[Path].Waiting = false;
      }
      givenUp = !waited;
      if (givenUp && err == 0) ::flock(fd.Get(), LOCK_UN);
      // A wait that ended without the lock taken blocks as a thread without one does.
      if (!givenUp && err == EWOULDBLOCK) err = Flock(fd.Get(), LOCK_EX);
    } else {
      err = Flock(fd.Get(), LOCK_EX);
    }
  }
  if (givenUp || err != 0) {
    std::string msg = givenUp ? "The wait for \"" + Path + "\" was given up."
                              : "Cannot lock \"" + Path + "\": " + std::strerror(err);
    fd.Reset();
    std::lock_guard lk(Guard);
    Locks.erase(Path);
    Released.notify_all();
    if (givenUp) throw ELockWaitGivenUp(msg);
    throw std::runtime_error(msg);
  }
  std::lock_guard lk(Guard);
  Locks[Path].Fd = std::move(fd);
}

void FileLock::TakeAside() {
  // The outer take waits in an event loop below this one on the stack: this take cannot wait
  // the same way, so it blocks until the other program lets the lock go.
  FileDescriptor fd = OpenLockFile(Path);
  const int err = fd ? Flock(fd.Get(), LOCK_EX) : errno;
  std::lock_guard lk(Guard);
  Held& held = Locks[Path];
  if (err != 0) {
    held.AsideDepth = 0;
    throw std::runtime_error("Cannot lock \"" + Path + "\": " + std::strerror(err));
  }
  held.AsideFd = std::move(fd);
}

FileLock::~FileLock() {
  std::lock_guard lk(Guard);
  auto it = Locks.find(Path);
  if (it == Locks.end()) return;
  if (Aside) {
    if (--it->second.AsideDepth > 0) return;
    if (it->second.AsideFd) ::flock(it->second.AsideFd.Get(), LOCK_UN);
    it->second.AsideFd.Reset();
    return;
  }
  if (--it->second.Depth > 0) return;
  if (it->second.Fd) ::flock(it->second.Fd.Get(), LOCK_UN);
  Locks.erase(it);  // closes the descriptor
  Released.notify_all();
}

}  // namespace vx
