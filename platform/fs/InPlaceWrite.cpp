#include "platform/fs/InPlaceWrite.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/fs/ExtendedAttributes.h"
#include "platform/fs/FileDescriptor.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/InPlaceJournal.h"
#include "platform/fs/KeptAside.h"
#include "platform/fs/PathParts.h"
#include "platform/fs/StaleSaves.h"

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

// The journal of a write in place, locked from its making; removed with the guard unless kept.
class TJournalFile {
 public:
  TJournalFile(int Dir, const std::string& Target, const std::string& Shown) : Dir(Dir) {
    Fd = CreateSaveJournalAt(Dir, Target, Name);
    if (!Fd) throw OsError(errno, "Cannot write", Shown);
  }
  ~TJournalFile() {
    if (!Kept) ::unlinkat(Dir, Name.c_str(), 0);  // before the lock goes with the descriptor
  }
  TJournalFile(const TJournalFile&) = delete;
  TJournalFile& operator=(const TJournalFile&) = delete;

  int Get() const { return Fd.Get(); }
  // Writes Text from the byte At on, the journal ending with it. 0, or the errno of what failed.
  int Write(std::string_view Text, off_t At, bool Flush) {
    for (; !Text.empty();) {
      const ssize_t n = ::pwrite(Fd.Get(), Text.data(), Text.size(), At);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      Text.remove_prefix(size_t(n));
      At += n;
    }
    if (::ftruncate(Fd.Get(), At) != 0) return errno;
    return Flush && ::fsync(Fd.Get()) != 0 ? errno : 0;
  }
  void Keep() { Kept = true; }

 private:
  int Dir;
  std::string Name;
  FileDescriptor Fd;
  bool Kept = false;
};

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

int OverwriteWith(int Out, int In, bool Flush) {
  if (::ftruncate(Out, 0) != 0) return errno;
  if (const int error = CopyAll(In, Out)) return error;
  return Flush && ::fsync(Out) != 0 ? errno : 0;
}

void WriteInPlace(const std::string& Target, const std::string& From, bool Flush,
                  const std::function<void()>& Midway) {
  const auto [folder, name] = FolderAndName(Target);
  const auto [fromFolder, fromName] = FolderAndName(From);
  // The journal names both beside each other.
  if (fromFolder != folder) throw OsError(EXDEV, "Cannot write", Target);
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) throw OsError(errno, "Cannot write", Target);
  WriteInPlaceAt(dir.Get(), name, fromName, Target, Flush, Midway);
}

void WriteInPlaceAt(int Dir, const std::string& Name, const std::string& FromName,
                    const std::string& Shown, bool Flush, const std::function<void()>& Midway) {
  FileDescriptor out(::openat(Dir, Name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!out) throw OsError(errno, "Cannot write", Shown);
  struct stat st;
  if (::fstat(out.Get(), &st) != 0) throw OsError(errno, "Cannot write", Shown);
  if (!S_ISREG(st.st_mode)) throw OsError(EINVAL, "Cannot write", Shown);
  // One write in place of a file at a time (another save's, or a put-back), and no program reads
  // it meanwhile (WholeRead.h). The lock is held until the journal and the copies are gone, on a
  // descriptor of its own: the file's is closed before, to hear of a write that failed. Another
  // program's hold is waited for as the thread waits for every lock (FileLock.h): nothing is
  // written when the wait is given up or put off. A file system without locks writes unlocked.
  LockOpenFile(out.Get(), LOCK_EX, Shown);
  const FileDescriptor held(::fcntl(out.Get(), F_DUPFD_CLOEXEC, 0));
  FileDescriptor in(::openat(Dir, FromName.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!in) throw OsError(errno, "Cannot write", Shown);
  const std::optional<TFileSum> newSum = SumOfFile(in.Get());
  if (!newSum) throw OsError(errno, "Cannot write", Shown);
  // Whoever may put the file back may read what it would be put back from.
  GiveAccessOf(in.Get(), Dir, Name, st);
  // Writes of this file that ended midway: the journal says this one came after them.
  const std::vector<std::string> dead = DeadJournalsOf(Dir, Name, out.Get());
  // The journal names the copy before the copy is made, and is on disk, name and all, before it:
  // whatever a kill leaves of the copy, a journal names it.
  TJournalFile journal(Dir, Name, Shown);
  GiveAccessOf(journal.Get(), Dir, Name, st);
  TInPlaceJournal j;
  j.Target = Name;
  j.Device = uint64_t(st.st_dev);
  j.Inode = uint64_t(st.st_ino);
  j.New = FromName;
  j.NewSum = *newSum;
  j.Supersedes = dead;
  for (int tries = 0;; ++tries) {
    j.Old = CopyNameBeforeWrite(Dir, Name);
    if (const int error = journal.Write(JournalText(j), 0, Flush))
      throw OsError(error, "Cannot write", Shown);
    if (Flush) ::fsync(Dir);
    const int error = MakeCopyBeforeWrite(Dir, Name, j.Old, Flush);
    if (error == 0) break;
    // Taken since it was found free (another program's copy of the same second): another name.
    if (error == EEXIST && tries < 100) continue;
    throw std::system_error(
        error, std::generic_category(),
        "Unable to keep \"" + Shown + "\" as \"" + Shown + j.Old.substr(Name.size()) + "\"");
  }
  const std::string keptShown = Shown + j.Old.substr(Name.size());
  {
    // The copy as it stands on disk, and then the journal's word that it is whole: only then is
    // the file touched.
    FileDescriptor copy(::openat(Dir, j.Old.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    const std::optional<TFileSum> oldSum = copy ? SumOfFile(copy.Get()) : std::optional<TFileSum>();
    int error = oldSum ? 0 : errno;
    if (oldSum) {
      const off_t said = off_t(JournalText(j).size());
      j.CopyWhole = true;
      j.OldSum = *oldSum;
      error = journal.Write(JournalText(j).substr(size_t(said)), said, Flush);
    }
    if (!oldSum || error != 0) {
      ::unlinkat(Dir, j.Old.c_str(), 0);
      throw OsError(error ? error : EIO, "Cannot write", Shown);
    }
  }
  try {
    if (::ftruncate(out.Get(), 0) != 0) throw OsError(errno, "Cannot write", Shown);
    if (Midway) Midway();
    if (const int error = OverwriteWith(out.Get(), in.Get(), Flush))
      throw OsError(error, "Cannot write", Shown);
    if (out.Close() != 0) throw OsError(errno, "Cannot close", Shown);
  } catch (const std::exception& e) {
    // The file as it was goes back in its place; only where it cannot does the copy stay, with
    // the journal for the next start.
    FileDescriptor back(::openat(Dir, Name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    FileDescriptor copy(::openat(Dir, j.Old.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (back && copy && OverwriteWith(back.Get(), copy.Get(), true) == 0 && back.Close() == 0) {
      ::unlinkat(Dir, j.Old.c_str(), 0);
      throw;
    }
    journal.Keep();
    const auto* system = dynamic_cast<const std::system_error*>(&e);
    const std::error_code code =
        system ? system->code() : std::error_code(EIO, std::generic_category());
    // The reason once, at the end, as every save's error ends.
    std::string what = e.what();
    const std::string reason = ": " + code.message();
    if (system && what.ends_with(reason)) what.resize(what.size() - reason.size());
    throw std::system_error(code, what + "; the file as it was is kept as \"" + keptShown + "\"");
  }
  ::unlinkat(Dir, j.Old.c_str(), 0);
  // The file holds this save's bytes: what the saves it superseded left goes.
  DropDeadJournals(Dir, dead);
}

}  // namespace vx
