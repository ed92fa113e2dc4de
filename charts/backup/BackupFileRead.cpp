#include "charts/backup/BackupFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace vx {

namespace {

constexpr uint64_t kHashStart = 14695981039346656037ull;

// FNV-1a, a piece at a time.
uint64_t Hashed(uint64_t Hash, const void* Data, size_t Size) {
  const auto* p = static_cast<const unsigned char*>(Data);
  for (size_t i = 0; i < Size; ++i) Hash = (Hash ^ p[i]) * 1099511628211ull;
  return Hash;
}

// The hash of the file's bytes as they are now, read again from the start; false when they
// cannot be read.
bool HashAgain(int Fd, uint64_t& Hash) {
  char buffer[1 << 16];
  Hash = kHashStart;
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(Fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    Hash = Hashed(Hash, buffer, size_t(n));
    at += n;
  }
}

}  // namespace

int OpenRegularFile(const std::string& Path, struct stat& St, std::string& Why) {
  const char* const notRegular = "it is not a regular file";
  // Asked first of the file the path leads to, which waits for nothing.
  if (::stat(Path.c_str(), &St) != 0) {
    Why = std::strerror(errno);
    return -1;
  }
  if (!S_ISREG(St.st_mode)) {
    Why = notRegular;
    return -1;
  }
  // Opened without a wait, in case another file has taken its place meanwhile, and asked again.
  const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    Why = std::strerror(errno);
    return -1;
  }
  if (::fstat(fd, &St) != 0 || !S_ISREG(St.st_mode)) {
    Why = S_ISREG(St.st_mode) ? std::strerror(errno) : notRegular;
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

TBackupFileRead::TBackupFileRead(std::string Path) : path_(std::move(Path)) {}

TBackupFileRead::~TBackupFileRead() { Close(); }

bool TBackupFileRead::Open() {
  Close();
  openedAt_ = FileClockNow();
  struct stat st;
  fd_ = OpenRegularFile(path_, st, why_);
  if (fd_ < 0) return false;
  opened_ = FileIdentity::FromStat(st);
  racy_ = IsRacy(opened_, openedAt_);
  hash_ = kHashStart;
  return true;
}

ssize_t TBackupFileRead::Read(void* To, size_t Size) {
  ssize_t n;
  do {
    n = ::read(fd_, To, Size);
  } while (n < 0 && errno == EINTR);
  if (n > 0 && racy_) hash_ = Hashed(hash_, To, size_t(n));
  return n;
}

bool TBackupFileRead::Unchanged() {
  if (!(FileIdentity::OfOpen(fd_) == opened_)) return false;
  if (!racy_) return true;
  uint64_t now = 0;
  return HashAgain(fd_, now) && now == hash_;
}

void TBackupFileRead::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace vx
