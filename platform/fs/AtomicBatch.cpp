#include "platform/fs/AtomicBatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <set>
#include <system_error>
#include <thread>

#include "platform/fs/AtomicFile.h"
#include "platform/fs/InPlaceWrite.h"
#include "platform/fs/NewFileMode.h"
#include "platform/fs/ReadOnlyTarget.h"
#include "platform/fs/StaleSaves.h"
#include "platform/fs/StreamWrite.h"

namespace vx {
namespace {

bool ReadOnly(const std::string& Path) {
  try {
    RefuseReadOnlyTarget(Path);
    return false;
  } catch (const std::system_error&) {
    return true;
  }
}

// Temporary files of a batch that keep a lock of their own (a descriptor each) until the commit
// where their folder's lock cannot be taken.
constexpr std::size_t kLockedFiles = 256;

std::string FolderOf(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : Path.substr(0, slash);
}

bool WriteAll(int Fd, std::string_view Data) {
  while (!Data.empty()) {
    const ssize_t n = ::write(Fd, Data.data(), Data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    Data.remove_prefix(size_t(n));
  }
  return true;
}

int FolderFd(const std::shared_ptr<const FileDescriptor>& Folder) {
  return Folder ? Folder->Get() : AT_FDCWD;
}

// Whether Temp, renamed over Target, keeps Target's owner, group, permissions and names (it is
// given them here); false: Target is to be written in place.
bool RenameKeeps(const std::string& Target, const std::string& Temp) {
  struct stat st;
  if (::stat(Target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
  FileDescriptor fd(::open(Temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  return fd && TakeTargetsPlace(fd.Get(), AT_FDCWD, Target, st);
}

}  // namespace

AtomicBatch::~AtomicBatch() {
  for (const Pending& p : Files)
    if (!p.Stream) ::unlinkat(FolderFd(p.Folder), p.Temp.c_str(), 0);
}

void AtomicBatch::HoldFolder(const std::string& Folder, bool ClearFirst) {
  if (Folders.count(Folder)) return;
  // Once per folder and batch: what killed saves left there goes, before the batch's own lock
  // keeps every sweep from taking its files.
  if (ClearFirst) RemoveStaleSaveTemporariesIn(Folder);
  Folders.emplace(Folder, LockFolderForSaves(Folder));
}

bool AtomicBatch::Add(const std::string& LinkOrPath, std::string_view Data) {
  const std::string Path = SaveTargetOf(LinkOrPath);
  if (IsStreamTarget(Path)) {
    Files.push_back({nullptr, Path, {}, LinkOrPath, {}, TStanding::Kept, std::string(Data)});
    return true;
  }
  if (ReadOnly(Path)) return false;
  const std::string folder = FolderOf(Path);
  HoldFolder(folder, true);
  std::string temp = SaveTemporaryTemplate(Path);
  FileDescriptor fd;
  FileDescriptor lock;
  if (Folders[folder] || Files.size() >= kLockedFiles) {
    fd.Reset(::mkostemp(temp.data(), O_CLOEXEC));
  } else {
    fd = CreateSaveTemporary(temp);
    if (fd) lock.Reset(::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0));
  }
  if (!fd) return false;
  // The permissions of the file being replaced (mkstemp makes 0600), or what the umask gives a
  // new one.
  struct stat st;
  const mode_t mode = ::stat(Path.c_str(), &st) == 0 ? (st.st_mode & 07777) : NewFileMode();
  if (::fchmod(fd.Get(), mode) != 0 || !WriteAll(fd.Get(), Data) || fd.Close() != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  Files.push_back(
      {nullptr, Path, std::move(temp), LinkOrPath, std::move(lock), TStanding::Kept, {}});
  return true;
}

void AtomicBatch::Adopt(const std::string& Path, std::string Temp) {
  HoldFolder(FolderOf(Path), false);  // Temp is there already: no sweep now
  Files.push_back({nullptr, Path, std::move(Temp), Path, {}, TStanding::Replaced, {}});
}

void AtomicBatch::AdoptAt(std::shared_ptr<const FileDescriptor> Folder, std::string TempName,
                          std::string Name, std::string Shown, FileDescriptor Lock,
                          bool KeepTarget) {
  Files.push_back({std::move(Folder), std::move(Name), std::move(TempName), std::move(Shown),
                   std::move(Lock), KeepTarget ? TStanding::KeptWhereItCan : TStanding::Replaced,
                   {}});
}

bool AtomicBatch::PutInPlace(const Pending& P) {
  if (P.Stream) {
    try {
      WriteIntoStream(P.Target, *P.Stream);
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }
  const int dir = FolderFd(P.Folder);
  if (P.Standing == TStanding::Kept && !RenameKeeps(P.Target, P.Temp)) {
    bool written = true;
    try {
      WriteInPlace(P.Target, P.Temp, true, {});
    } catch (const std::exception&) {
      written = false;
    }
    ::unlink(P.Temp.c_str());
    return written;
  }
  struct stat st;
  if (P.Standing == TStanding::KeptWhereItCan &&
      ::fstatat(dir, P.Target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
    FileDescriptor fd(::openat(dir, P.Temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat own;
    if (!fd || ::fstat(fd.Get(), &own) != 0) return false;
    if (!TakeTargetsPlace(fd.Get(), dir, P.Target, st)) {
      if (::faccessat(dir, P.Target.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0) {
        bool written = true;
        try {
          WriteInPlaceAt(dir, P.Target, P.Temp, P.Given, true, {});
          // The file's dates are the new file's, as a rename would give them.
          const struct timespec times[2] = {own.st_atim, own.st_mtim};
          ::utimensat(dir, P.Target.c_str(), times, AT_SYMLINK_NOFOLLOW);
        } catch (const std::exception&) {
          written = false;
        }
        ::unlinkat(dir, P.Temp.c_str(), 0);
        return written;
      }
      // Neither given nor written: the user's own file takes its place, with its permissions.
      ::fchmod(fd.Get(), st.st_mode & 0777);
      if (::fstat(fd.Get(), &own) != 0 || own.st_uid != st.st_uid || own.st_gid != st.st_gid)
        LostOwners.push_back(P.Given);
    }
  }
  if (::renameat(dir, P.Temp.c_str(), dir, P.Target.c_str()) != 0) {
    ::unlinkat(dir, P.Temp.c_str(), 0);
    return false;
  }
  return true;
}

std::vector<std::string> AtomicBatch::Commit() {
  // Every file's data reaches the disk before any rename. The flushes run side by side, so the
  // file system commits them in a few journal writes instead of one per file.
  std::vector<char> flushed(Files.size(), 0);
  {
    const size_t workers = std::min<size_t>(Files.size(), 32);
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (size_t w = 0; w < workers; ++w)
      pool.emplace_back([&] {
        for (size_t i = next++; i < Files.size(); i = next++) {
          const Pending& p = Files[i];
          if (p.Stream) {
            flushed[i] = 1;
            continue;
          }
          FileDescriptor fd(
              ::openat(FolderFd(p.Folder), p.Temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
          flushed[i] = fd && ::fsync(fd.Get()) == 0;
        }
      });
    for (std::thread& t : pool) t.join();
  }
  std::vector<std::string> failed;
  std::set<std::string> folders;
  std::set<int> openFolders;
  LostOwners.clear();
  for (size_t i = 0; i < Files.size(); ++i) {
    const Pending& p = Files[i];
    const int dir = FolderFd(p.Folder);
    // A file made read-only since it was added (or the target of an adopted file) stays too.
    if (!flushed[i] || (!p.Folder && ReadOnly(p.Target))) {
      ::unlinkat(dir, p.Temp.c_str(), 0);
      failed.push_back(p.Given);
    } else if (!PutInPlace(p)) {
      failed.push_back(p.Given);
    } else if (p.Folder) {
      openFolders.insert(dir);
    } else if (!p.Stream) {
      folders.insert(FolderOf(p.Target));
    }
  }
  for (const std::string& folder : folders) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) ::fsync(dir.Get());
  }
  for (int dir : openFolders) ::fsync(dir);
  Files.clear();
  Folders.clear();
  return failed;
}

}  // namespace vx
