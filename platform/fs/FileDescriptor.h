#pragma once
// An open file descriptor with one owner: closed when the owner goes, handed on by moving.
#include <unistd.h>

#include <utility>

namespace vx {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int Fd) : Fd(Fd) {}
  ~FileDescriptor() { Reset(); }
  FileDescriptor(FileDescriptor&& O) noexcept : Fd(std::exchange(O.Fd, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& O) noexcept {
    if (this != &O) Reset(std::exchange(O.Fd, -1));
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return Fd; }
  bool Valid() const { return Fd >= 0; }
  explicit operator bool() const { return Valid(); }
  // Closes the descriptor now and reports how that went (0, or -1 with errno set); a close that
  // fails can mean lost data, so writers ask.
  int Close() { return Fd < 0 ? 0 : ::close(std::exchange(Fd, -1)); }
  // Takes `NewFd` in place of the one held, which is closed.
  void Reset(int NewFd = -1) {
    if (Fd >= 0) ::close(Fd);
    Fd = NewFd;
  }

 private:
  int Fd = -1;
};

}  // namespace vx
