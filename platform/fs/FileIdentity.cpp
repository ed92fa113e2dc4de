/*
 * Takes a snapshot of a file's stat fields and decides whether a later snapshot proves the file
 * unchanged. The caller takes FileClockNow first, then the identity, then reads;
 * UnchangedByIdentity later needs both equal snapshots and a change time clearly older than that
 * clock value.
 */
#include "platform/fs/FileIdentity.h"

namespace vx {

namespace {

constexpr int64_t kSecond = 1000000000;
// Two-second stamps (FAT) and a share's clock a little ahead of ours.
constexpr int64_t kCoarseMargin = 2 * kSecond + kSecond / 10;
// Several ticks of the kernel's coarse clock, which stamps local changes (10 ms at the slowest).
constexpr int64_t kFineMargin = kSecond / 20;

int64_t Nanoseconds(const timespec& t) { return int64_t(t.tv_sec) * kSecond + t.tv_nsec; }

bool Same(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

bool FileIdentity::operator==(const FileIdentity& o) const {
  if (Exists != o.Exists) return false;
  // Two missing files are equal whatever their other fields hold.
  return !Exists || (Device == o.Device && Inode == o.Inode && Size == o.Size &&
                     Same(Modified, o.Modified) && Same(Changed, o.Changed));
}

FileIdentity FileIdentity::FromStat(const struct stat& St) {
  FileIdentity id;
  id.Exists = true;
  id.Device = St.st_dev;
  id.Inode = St.st_ino;
  id.Size = St.st_size;
  id.Modified = St.st_mtim;
  id.Changed = St.st_ctim;
  return id;
}

FileIdentity FileIdentity::Of(const std::string& Path) {
  struct stat st;
  return ::stat(Path.c_str(), &st) == 0 ? FromStat(st) : FileIdentity{};
}

FileIdentity FileIdentity::OfOpen(int Fd) {
  struct stat st;
  return ::fstat(Fd, &st) == 0 ? FromStat(st) : FileIdentity{};
}

int64_t FileClockNow() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return Nanoseconds(t);
}

int64_t RacyMargin(const FileIdentity& Id) {
  // A fine stamp that happens to fall on a whole second gets the wide margin too, which costs at
  // most a needless comparison.
  return Id.Changed.tv_nsec == 0 ? kCoarseMargin : kFineMargin;
}

bool IsRacy(const FileIdentity& Id, int64_t ReadAt) {
  // Changed at 10.5 s, a file is racy for a ReadAt up to and including 10.55 s; at exactly 10 s,
  // up to 12.1 s.
  return Id.Exists && Nanoseconds(Id.Changed) + RacyMargin(Id) >= ReadAt;
}

bool UnchangedByIdentity(const FileIdentity& Then, int64_t ReadAt, const FileIdentity& Now) {
  return Then == Now && !IsRacy(Then, ReadAt);
}

}  // namespace vx
