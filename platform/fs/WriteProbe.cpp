#include "platform/fs/WriteProbe.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace vx {

namespace {

// 0 when nobody writes the file, EAGAIN/EBUSY when someone does; the lease is dropped at once.
int Probe(int fd) {
  if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
    ::fcntl(fd, F_SETLEASE, F_UNLCK);
    return 0;
  }
  const int e = errno;
  return (e == EAGAIN || e == EBUSY) ? e : 0;
}

}  // namespace

TDenyWriteOpen::TDenyWriteOpen(const std::string& Path) {
  const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  error_ = Probe(fd);
  if (error_ != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

TDenyWriteOpen::~TDenyWriteOpen() {
  if (fd_ >= 0) ::close(fd_);
}

bool IsFileHeldForWriting(const std::string& Path) {
  const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = Probe(fd) != 0;
  ::close(fd);
  return held;
}

}  // namespace vx
