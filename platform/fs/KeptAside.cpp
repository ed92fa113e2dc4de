#include "platform/fs/KeptAside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/fs/ExtendedAttributes.h"
#include "platform/fs/FileDescriptor.h"

namespace vx {

namespace {

TKeptAsideCalls& Calls() {
  static TKeptAsideCalls calls;
  return calls;
}

ssize_t ReadSome(int Fd, void* Buf, size_t Size) {
  return Calls().Read ? Calls().Read(Fd, Buf, Size) : ::read(Fd, Buf, Size);
}

ssize_t WriteSome(int Fd, const void* Buf, size_t Size) {
  return Calls().Write ? Calls().Write(Fd, Buf, Size) : ::write(Fd, Buf, Size);
}

// Copies what is left to read of In to Out, then gives Out the permissions Mode. 0, or the errno
// of what failed.
int Fill(int In, int Out, mode_t Mode) {
  std::vector<char> buf(1 << 16);
  for (;;) {
    const ssize_t n = ReadSome(In, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    for (size_t done = 0; done < size_t(n);) {
      const ssize_t w = WriteSome(Out, buf.data() + done, size_t(n) - done);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return errno;
      done += size_t(w);
    }
  }
  return ::fchmod(Out, Mode) == 0 ? 0 : errno;
}

// Gives Out, a copy of a file owned by Owner and Group, that owner and group where it can; where
// the group cannot be given, the copy's group gets what the others get of Mode, so that the
// copy shows nobody what the file did not. The permissions for the copy.
mode_t TakeOwnership(int Out, uid_t Owner, gid_t Group, mode_t Mode) {
  if (::fchown(Out, Owner, Group) == 0 || ::fchown(Out, uid_t(-1), Group) == 0) return Mode;
  return (Mode & ~mode_t(070)) | ((Mode & 07) << 3);
}

// How a copy is made: the copy kept before a file is written in place reaches the disk before
// the file is emptied, and keeps the file's owner and group.
struct TCopyWay {
  bool Flush = false;
  bool Ownership = false;
};

// Copies the regular file From of the folder Dir (AT_FDCWD: paths), with its permissions, to To
// of that folder, which it makes (never over a file that is there, so EEXIST says the name is
// taken). 0, or the errno of what failed; nothing is left under To then.
int Copy(int Dir, const std::string& From, const std::string& To, TCopyWay Way = {}) {
  struct stat st;
  if (::fstatat(Dir, From.c_str(), &st, 0) != 0) return errno;
  // A folder, a pipe or a device is no file to keep (and a pipe would wait for a writer).
  if (!S_ISREG(st.st_mode)) return ENOTSUP;
  FileDescriptor in;
  do in.Reset(::openat(Dir, From.c_str(), O_RDONLY | O_CLOEXEC));
  while (!in && errno == EINTR);
  if (!in) return errno;
  FileDescriptor out;
  do out.Reset(::openat(Dir, To.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  while (!out && errno == EINTR);
  if (!out) return errno;
  mode_t mode = st.st_mode & 07777;
  if (Way.Ownership) {
    // Those who may read the file may read its copy, and no one else: its access list too. Only
    // its maker may write it: the start takes its bytes as that save's.
    TakeExtendedAttributes(out.Get(), Dir, From);
    mode = TakeOwnership(out.Get(), st.st_uid, st.st_gid, mode) & ~mode_t(S_IWGRP | S_IWOTH);
  }
  int error = Fill(in.Get(), out.Get(), mode);
  if (error == 0 && Way.Flush && ::fsync(out.Get()) != 0) error = errno;
  if (out.Close() != 0 && error == 0) error = errno;
  if (error != 0) ::unlinkat(Dir, To.c_str(), 0);  // a copy cut short is no copy
  return error;
}

bool Taken(const std::string& Path) {
  struct stat st;
  return ::lstat(Path.c_str(), &st) == 0;
}

std::string Numbered(const std::string& Base, int N) {
  return N < 2 ? Base : Base + "-" + std::to_string(N);
}

std::string Bytes(const std::string& Path, std::uintmax_t Size) {
  std::ifstream in(Path, std::ios::binary);
  std::string bytes(Size, '\0');
  if (!in.read(bytes.data(), std::streamsize(Size))) return {};
  return bytes;
}

// A copy kept before that holds the file's bytes as they are now; empty when there is none.
std::string SameCopy(const std::string& Path) {
  namespace fs = std::filesystem;
  const fs::path path(Path);
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size == 0) return {};
  const std::string prefix = path.filename().string() + ".bad-";
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string bytes;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    if (!it->path().filename().string().starts_with(prefix) || !it->is_regular_file(e) ||
        it->file_size(e) != size)
      continue;
    if (bytes.empty()) bytes = Bytes(Path, size);
    if (!bytes.empty() && Bytes(it->path().string(), size) == bytes) return it->path().string();
  }
  return {};
}

}  // namespace

std::string KeptStamp(std::time_t When) {
  std::tm tm{};
  localtime_r(&When, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  return stamp;
}

std::string KeptAsideName(const std::string& Path) {
  const std::string base = Path + ".bad-" + KeptStamp(std::time(nullptr));
  int n = 1;
  while (Taken(Numbered(base, n))) ++n;
  return Numbered(base, n);
}

std::string KeepCopyAside(const std::string& Path) {
  // A file read in part at every start is kept once, not once a start.
  if (std::string same = SameCopy(Path); !same.empty()) return same;
  const std::string base = Path + ".bad-" + KeptStamp(std::time(nullptr));
  for (int n = 1;; ++n) {
    const std::string name = Numbered(base, n);
    // Never over another copy: one made in the same second by another program stays.
    const int error = Copy(AT_FDCWD, Path, name);
    if (error == 0) return name;
    if (error == EEXIST) continue;
    const std::error_code ec(error, std::generic_category());
    throw std::runtime_error("Unable to keep \"" + Path + "\" as \"" + name + "\": " +
                             ec.message());
  }
}

std::string CopyNameBeforeWrite(int Dir, const std::string& Name) {
  const std::string base = Name + ".old-" + KeptStamp(std::time(nullptr));
  for (int n = 1;; ++n) {
    const std::string name = Numbered(base, n);
    // Free, or not to be told: the copy's making then says why.
    struct stat st;
    if (::fstatat(Dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return name;
  }
}

int MakeCopyBeforeWrite(int Dir, const std::string& Name, const std::string& CopyName, bool Flush) {
  const int error = Copy(Dir, Name, CopyName, {Flush, true});
  // The copy's name reaches the disk too: after a power cut it is found where it was made.
  if (error == 0 && Flush) ::fsync(Dir);
  return error;
}

void GiveAccessOf(int Out, int Dir, const std::string& Name, const struct stat& File) {
  TakeExtendedAttributes(Out, Dir, Name);
  ::fchmod(Out, TakeOwnership(Out, uid_t(-1), File.st_gid, File.st_mode & 0777) &
                    ~mode_t(S_IWGRP | S_IWOTH));
}

void SetKeptAsideCalls(TKeptAsideCalls Replacement) { Calls() = std::move(Replacement); }

}  // namespace vx
