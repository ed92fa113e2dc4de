#include "platform/fs/StaleSaves.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <ctime>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileDescriptor.h"
#include "platform/fs/KeptAside.h"

namespace vx {
namespace {

constexpr std::size_t kRandomLength = 6;
// Names tried before one is free, or before a save gives up making a file a sweep takes away.
constexpr int kTries = 100;

std::string FolderOf(const std::string& Path) {
  const auto slash = Path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : Path.substr(0, slash);
}

std::string Join(const std::string& Folder, std::string_view Name) {
  return Folder.empty() || Folder.back() == '/' ? Folder + std::string(Name)
                                                : Folder + "/" + std::string(Name);
}

// The save's lock on the file it has just made (Fd, named Name in the folder Dir), waiting while
// a sweep holds it. False when the sweep took the file away meanwhile: the name no longer
// stands for it.
bool LockNewFile(int Fd, int Dir, const char* Name) {
  while (::flock(Fd, LOCK_EX) != 0)
    if (errno != EINTR) return true;  // a file system without locks: no sweep takes it either
  struct stat held, named;
  if (::fstat(Fd, &held) != 0) return true;
  return ::fstatat(Dir, Name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
         named.st_ino == held.st_ino;
}

// The sweep's lock on a folder, taken when the first leftover there needs it: a batch of saves
// that writes there holds it shared.
class FolderLock {
 public:
  explicit FolderLock(int Dir) : dir_(Dir) {}
  bool Held() {
    if (state_ == 0) {
      fd_.Reset(::openat(dir_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      state_ = fd_ && ::flock(fd_.Get(), LOCK_EX | LOCK_NB) == 0 ? 1 : -1;
    }
    return state_ == 1;
  }

 private:
  int dir_;
  int state_ = 0;  // not tried yet, held (1), or refused (-1)
  FileDescriptor fd_;
};

struct Sweep {
  bool KeepOnlyCopies = false;
  TSaveLeftovers Found;
  std::set<std::pair<dev_t, ino_t>> Seen;  // the folders looked in
};

// The file a temporary file's save was to write: its name less the leading "." and the mark
// (shortened as the temporary's name was, when the target's name was too long for it).
std::string TargetName(std::string_view Temp) {
  return std::string(Temp.substr(1, Temp.size() - 1 - kSaveTempMark.size() - kRandomLength));
}

// Clears Name of the open folder Dir (named Folder) when it is a leftover of this user's: removed,
// or, holding the only copy of what it holds, kept for the start to name (or left to it).
void Clear(int Dir, const std::string& Folder, const char* Name, FolderLock& Lock, Sweep& S) {
  FileDescriptor fd(::openat(Dir, Name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return;
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return;
  // A save still writing holds one of the two; held here, no save takes the file meanwhile.
  if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 || !Lock.Held()) return;
  // The file as it stands now, and still under its name (its save may have put it in place
  // before it let go of the lock).
  struct stat named;
  if (::fstat(fd.Get(), &st) != 0 || ::fstatat(Dir, Name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      named.st_dev != st.st_dev || named.st_ino != st.st_ino)
    return;
  const std::string target = TargetName(Name);
  struct stat there;
  const bool onlyCopy =
      st.st_size > 0 && st.st_nlink == 1 && ::fstatat(Dir, target.c_str(), &there, 0) != 0;
  if (!onlyCopy) {
    if (::unlinkat(Dir, Name, 0) == 0) ++S.Found.Removed;
    return;
  }
  if (!S.KeepOnlyCopies) return;
  TKeptLeftover kept{Join(Folder, target), Join(Folder, Name)};
  const std::string base = target + ".cut-" + KeptStamp(st.st_mtime);
  for (int n = 1; n < kTries; ++n) {
    const std::string as = n < 2 ? base : base + "-" + std::to_string(n);
    // Never over another file: one of that name stays.
    if (::linkat(Dir, Name, Dir, as.c_str(), 0) == 0) {
      ::unlinkat(Dir, Name, 0);
      kept.KeptAs = Join(Folder, as);
      break;
    }
    if (errno != EEXIST) break;
  }
  S.Found.Kept.push_back(std::move(kept));
}

template <class Match>
void CleanFolder(int Dir, const std::string& Path, const Match& Matches, int Depth,
                 bool FollowLinks, Sweep& S) {
  struct stat self;
  if (::fstat(Dir, &self) == 0 && !S.Seen.emplace(self.st_dev, self.st_ino).second) return;
  const int listing = ::dup(Dir);
  if (listing < 0) return;
  DIR* d = ::fdopendir(listing);
  if (!d) {
    ::close(listing);
    return;
  }
  std::vector<std::string> leftovers, folders;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    if (name[0] == '.') {
      if (Matches(name)) leftovers.emplace_back(name);
      continue;
    }
    if (Depth > 0 &&
        (e->d_type == DT_DIR || e->d_type == DT_UNKNOWN || (FollowLinks && e->d_type == DT_LNK)))
      folders.emplace_back(name);
  }
  ::closedir(d);
  {
    FolderLock lock(Dir);
    for (const std::string& name : leftovers) Clear(Dir, Path, name.c_str(), lock, S);
  }
  for (const std::string& folder : folders) {
    FileDescriptor sub(::openat(
        Dir, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (FollowLinks ? 0 : O_NOFOLLOW)));
    if (sub) CleanFolder(sub.Get(), Join(Path, folder), Matches, Depth - 1, FollowLinks, S);
  }
}

bool RandomPart(std::string_view Text) {
  if (Text.size() != kRandomLength) return false;
  for (char c : Text)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

int CleanTree(const std::string& Root, int Depth) {
  FileDescriptor dir(::open(Root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) return 0;
  Sweep s;
  CleanFolder(dir.Get(), Root, IsSaveTemporaryName, Depth, false, s);
  return s.Found.Removed;
}

}  // namespace

std::string SaveTemporaryTemplate(const std::string& Path) {
  return TemporaryTemplate(Path, std::string(kSaveTempMark) + std::string(kRandomLength, 'X'));
}

FileDescriptor CreateSaveTemporary(std::string& Template) {
  const std::string pattern = Template;
  for (int tries = 0; tries < kTries; ++tries) {
    Template = pattern;
    FileDescriptor fd(::mkostemp(Template.data(), O_CLOEXEC));
    if (!fd || LockNewFile(fd.Get(), AT_FDCWD, Template.c_str())) return fd;
  }
  errno = EAGAIN;
  return FileDescriptor();
}

FileDescriptor CreateSaveTemporaryAt(int Dir, const std::string& Name, std::string& TempName) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  const std::string tmpl = SaveTemporaryTemplate("./" + Name).substr(2);
  for (int tries = 0; tries < kTries; ++tries) {
    TempName = tmpl;
    for (std::size_t i = TempName.size() - kRandomLength; i < TempName.size(); ++i)
      TempName[i] = kLetters[random() % (sizeof kLetters - 1)];
    FileDescriptor fd(::openat(Dir, TempName.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd) {
      if (LockNewFile(fd.Get(), Dir, TempName.c_str())) return fd;
      continue;
    }
    if (errno != EEXIST) return FileDescriptor();
  }
  errno = EEXIST;
  return FileDescriptor();
}

FileDescriptor LockFolderForSaves(const std::string& Folder) {
  FileDescriptor fd(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return fd;
  while (::flock(fd.Get(), LOCK_SH) != 0)
    if (errno != EINTR) return FileDescriptor();
  return fd;
}

bool IsSaveTemporaryName(std::string_view Name) {
  const std::size_t least = 2 + kSaveTempMark.size() + kRandomLength;
  if (Name.size() < least || Name[0] != '.') return false;
  const std::size_t mark = Name.size() - kRandomLength - kSaveTempMark.size();
  return Name.substr(mark, kSaveTempMark.size()) == kSaveTempMark &&
         RandomPart(Name.substr(Name.size() - kRandomLength));
}

int RemoveStaleSaveTemporaries(const std::string& Target) {
  const std::string tmpl = SaveTemporaryTemplate(Target);
  const std::string prefix =
      tmpl.substr(tmpl.rfind('/') + 1, tmpl.size() - tmpl.rfind('/') - 1 - kRandomLength);
  const std::string folder = FolderOf(Target);
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) return 0;
  Sweep s;
  CleanFolder(
      dir.Get(), folder,
      [&](std::string_view Name) {
        return Name.size() == prefix.size() + kRandomLength && Name.substr(0, prefix.size()) ==
                   prefix && RandomPart(Name.substr(prefix.size()));
      },
      0, false, s);
  return s.Found.Removed;
}

int RemoveStaleSaveTemporariesIn(const std::string& Folder) { return CleanTree(Folder, 0); }

int RemoveStaleSaveTemporariesUnder(const std::string& Root) {
  return CleanTree(Root, kSaveSweepDepth);
}

TSaveLeftovers SweepSaveLeftovers(const std::vector<TSweptFolder>& Folders) {
  Sweep s;
  s.KeepOnlyCopies = true;
  for (const TSweptFolder& f : Folders) {
    FileDescriptor dir(::open(f.Path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) CleanFolder(dir.Get(), f.Path, IsSaveTemporaryName, f.Depth, f.FollowLinks, s);
  }
  return std::move(s.Found);
}

}  // namespace vx
