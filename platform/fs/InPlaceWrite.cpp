#include "platform/fs/InPlaceWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <system_error>
#include <vector>

#include "platform/fs/ExtendedAttributes.h"
#include "platform/fs/FileDescriptor.h"
#include "platform/fs/KeptAside.h"

namespace vx {
namespace {

std::system_error OsError(int Error, const std::string& What, const std::string& Path) {
  return std::system_error(Error, std::generic_category(), What + " \"" + Path + "\"");
}

// Copies the whole of the file open as In over Out from its start; 0, or the errno of what
// failed.
int CopyAll(int In, int Out) {
  std::vector<char> buf(1 << 16);
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(In, buf.data(), buf.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::pwrite(Out, buf.data() + done, size_t(n - done), at + done);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return errno;
      done += w;
    }
    at += n;
  }
}

// Writes the bytes of the file From over Out, emptied first; 0, or the errno of what failed.
int Overwrite(int Out, const std::string& From, bool Flush) {
  FileDescriptor in(::open(From.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in) return errno;
  if (::ftruncate(Out, 0) != 0) return errno;
  if (const int error = CopyAll(in.Get(), Out)) return error;
  return Flush && ::fsync(Out) != 0 ? errno : 0;
}

}  // namespace

bool TakeTargetsPlace(int Fd, int Dir, const std::string& Name, const struct stat& Target) {
  if (Target.st_nlink > 1) return false;
  struct stat own;
  if (::fstat(Fd, &own) != 0) return false;
  if ((own.st_uid != Target.st_uid || own.st_gid != Target.st_gid) &&
      ::fchown(Fd, Target.st_uid, Target.st_gid) != 0)
    return false;
  if (!TakeExtendedAttributes(Fd, Dir, Name)) return false;
  // Last: a change of owner takes the set-user and set-group bits away, and the access list
  // gives the group's bits.
  return ::fchmod(Fd, Target.st_mode & 07777) == 0;
}

void WriteInPlace(const std::string& Target, const std::string& From, bool Flush,
                  const std::function<void()>& Midway) {
  FileDescriptor out(::open(Target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!out) throw OsError(errno, "Cannot write", Target);
  struct stat st;
  if (::fstat(out.Get(), &st) != 0) throw OsError(errno, "Cannot write", Target);
  if (!S_ISREG(st.st_mode)) throw OsError(EINVAL, "Cannot write", Target);
  const std::string kept = KeepCopyBeforeWrite(Target, Flush);
  try {
    if (::ftruncate(out.Get(), 0) != 0) throw OsError(errno, "Cannot write", Target);
    if (Midway) Midway();
    if (const int error = Overwrite(out.Get(), From, Flush))
      throw OsError(error, "Cannot write", Target);
    if (out.Close() != 0) throw OsError(errno, "Cannot close", Target);
  } catch (const std::exception& e) {
    // The file as it was goes back in its place; only where it cannot does the copy stay.
    FileDescriptor back(::open(Target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (back && Overwrite(back.Get(), kept, true) == 0 && back.Close() == 0) {
      ::unlink(kept.c_str());
      throw;
    }
    const auto* system = dynamic_cast<const std::system_error*>(&e);
    const std::error_code code =
        system ? system->code() : std::error_code(EIO, std::generic_category());
    // The reason once, at the end, as every save's error ends.
    std::string what = e.what();
    const std::string reason = ": " + code.message();
    if (system && what.ends_with(reason)) what.resize(what.size() - reason.size());
    throw std::system_error(code, what + "; the file as it was is kept as \"" + kept + "\"");
  }
  ::unlink(kept.c_str());
}

}  // namespace vx
