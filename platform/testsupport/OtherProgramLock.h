// Tests: a lock file's lock held by another program, a child process that takes it and keeps it
// until it is told to let it go; or by another open file of this process, which the lock of the
// programs meets as it meets another program's.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace vx {

class TOtherProgramLock {
 public:
  // Returns once the child holds the lock: exclusive, or shared (LOCK_SH) as a reader holds a
  // file's own lock.
  explicit TOtherProgramLock(const std::string& Path, int Operation = LOCK_EX) {
    int ready[2], go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(Path.c_str(), O_RDWR | O_CREAT, 0644);
      char c = fd >= 0 && ::flock(fd, Operation) == 0 ? 'y' : 'n';
      (void)!::write(ready[1], &c, 1);
      (void)!::read(go[0], &c, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    go_ = go[1];
    char c = 'n';
    held_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
    ::close(ready[0]);
  }
  ~TOtherProgramLock() { Release(); }
  TOtherProgramLock(const TOtherProgramLock&) = delete;
  TOtherProgramLock& operator=(const TOtherProgramLock&) = delete;

  bool Held() const { return held_; }
  pid_t Pid() const { return pid_; }
  // The child is stopped (SIGSTOP) with the lock held, as a program stopped in a debugger or by
  // the user; returns once it is.
  void Stop() {
    if (go_ < 0 || stopped_) return;
    ::kill(pid_, SIGSTOP);
    int status = 0;
    ::waitpid(pid_, &status, WUNTRACED);
    stopped_ = true;
  }
  // The child lets the lock go and ends; returns once it has.
  void Release() {
    if (go_ < 0) return;
    if (stopped_) ::kill(pid_, SIGCONT);
    stopped_ = false;
    (void)!::write(go_, "x", 1);
    ::close(go_);
    go_ = -1;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    held_ = false;
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  bool held_ = false;
  bool stopped_ = false;
};

class TOtherFileLock {
 public:
  explicit TOtherFileLock(const std::string& Path)
      : fd_(::open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~TOtherFileLock() { Release(); }
  TOtherFileLock(const TOtherFileLock&) = delete;
  TOtherFileLock& operator=(const TOtherFileLock&) = delete;

  bool Held() const { return held_; }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    held_ = false;
  }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// Whether a lock file's lock is free now: another open file could take it at once.
inline bool LockIsFree(const std::string& Path) {
  const int fd = ::open(Path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

}  // namespace vx
