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
};

std::mutex Guard;
std::condition_variable Released;
std::map<std::string, Held> Locks;

}  // namespace

FileLock::FileLock(std::string LockPath) : Path(std::move(LockPath)) {
  auto me = std::this_thread::get_id();
  {
    std::unique_lock lk(Guard);
    for (;;) {
      auto it = Locks.find(Path);
      if (it == Locks.end()) {
        Locks[Path] = Held{me, 1, {}};
        break;
      }
      if (it->second.Owner == me) {
        ++it->second.Depth;
        return;
      }
      Released.wait(lk);
    }
  }
  // Made with what the umask gives, as any program's file: the group that shares the folder
  // shares the lock. One the user may only read locks all the same.
  FileDescriptor fd(::open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (!fd && errno == EACCES) fd.Reset(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
  int rc = fd ? 0 : -1;
  while (rc == 0 && ::flock(fd.Get(), LOCK_EX) != 0) {
    if (errno != EINTR) rc = -1;
  }
  if (rc != 0) {
    std::string msg = "Cannot lock \"" + Path + "\": " + std::strerror(errno);
    fd.Reset();
    std::lock_guard lk(Guard);
    Locks.erase(Path);
    Released.notify_all();
    throw std::runtime_error(msg);
  }
  std::lock_guard lk(Guard);
  Locks[Path].Fd = std::move(fd);
}

FileLock::~FileLock() {
  std::lock_guard lk(Guard);
  auto it = Locks.find(Path);
  if (it == Locks.end()) return;
  if (--it->second.Depth > 0) return;
  if (it->second.Fd) ::flock(it->second.Fd.Get(), LOCK_UN);
  Locks.erase(it);  // closes the descriptor
  Released.notify_all();
}

}  // namespace vx
