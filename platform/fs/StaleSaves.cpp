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
#include <vector>

#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileDescriptor.h"

namespace vx {
namespace {

// A save rewrites its temporary file as it goes; one untouched for this long is not being saved.
constexpr time_t kStaleAfterSeconds = 60;
// Folders below the root that the walk enters at most (a loop of bind mounts ends here).
constexpr int kMaxDepth = 16;

constexpr std::size_t kRandomLength = 6;

std::string FolderOf(const std::string& Path) {
  const auto slash = Path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : Path.substr(0, slash);
}

// Removes Name from the open folder Dir when it is a stale temporary file of this user.
bool RemoveIfStale(int Dir, const char* Name) {
  FileDescriptor fd(::openat(Dir, Name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return false;
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
      st.st_mtime > std::time(nullptr) - kStaleAfterSeconds)
    return false;
  // A save that is still running holds the lock; held here, no save can take the file meanwhile.
  if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return false;
  return ::unlinkat(Dir, Name, 0) == 0;
}

template <class Match>
int CleanFolder(int Dir, const Match& Matches, int Depth) {
  const int listing = ::dup(Dir);
  if (listing < 0) return 0;
  DIR* d = ::fdopendir(listing);
  if (!d) {
    ::close(listing);
    return 0;
  }
  int removed = 0;
  std::vector<std::string> folders;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    if (name[0] == '.') {
      if (Matches(name) && RemoveIfStale(Dir, e->d_name)) ++removed;
      continue;
    }
    if (Depth > 0 && (e->d_type == DT_DIR || e->d_type == DT_UNKNOWN)) folders.emplace_back(name);
  }
  ::closedir(d);
  for (const std::string& folder : folders) {
    FileDescriptor sub(
        ::openat(Dir, folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (sub) removed += CleanFolder(sub.Get(), Matches, Depth - 1);
  }
  return removed;
}

bool RandomPart(std::string_view Text) {
  if (Text.size() != kRandomLength) return false;
  for (char c : Text)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::string SaveTemporaryTemplate(const std::string& Path) {
  return TemporaryTemplate(Path, std::string(kSaveTempMark) + std::string(kRandomLength, 'X'));
}

FileDescriptor CreateSaveTemporaryAt(int Dir, const std::string& Name, std::string& TempName) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  const std::string tmpl = SaveTemporaryTemplate("./" + Name).substr(2);
  for (int tries = 0; tries < 100; ++tries) {
    TempName = tmpl;
    for (std::size_t i = TempName.size() - kRandomLength; i < TempName.size(); ++i)
      TempName[i] = kLetters[random() % (sizeof kLetters - 1)];
    FileDescriptor fd(::openat(Dir, TempName.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd) {
      ::flock(fd.Get(), LOCK_EX | LOCK_NB);
      return fd;
    }
    if (errno != EEXIST) break;
  }
  return FileDescriptor();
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
  FileDescriptor dir(::open(FolderOf(Target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) return 0;
  return CleanFolder(
      dir.Get(),
      [&](std::string_view Name) {
        return Name.size() == prefix.size() + kRandomLength && Name.substr(0, prefix.size()) ==
                   prefix && RandomPart(Name.substr(prefix.size()));
      },
      0);
}

namespace {
int CleanTree(const std::string& Root, int Depth) {
  FileDescriptor dir(::open(Root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) return 0;
  return CleanFolder(dir.Get(), IsSaveTemporaryName, Depth);
}
}  // namespace

int RemoveStaleSaveTemporariesIn(const std::string& Folder) { return CleanTree(Folder, 0); }

int RemoveStaleSaveTemporariesUnder(const std::string& Root) { return CleanTree(Root, kMaxDepth); }

}  // namespace vx
