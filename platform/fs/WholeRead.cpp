#include "platform/fs/WholeRead.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/PathParts.h"
#include "platform/fs/StaleSaves.h"

namespace vx {
namespace {

// Rounds of putting back and reading again before a file still cut is refused: a save that
// begins meanwhile is waited for, and may itself be cut.
constexpr int kRounds = 3;
// The put-backs kept for the start to name; a long run's reads keep no more.
constexpr size_t kKeptPutBacks = 64;

struct TPutBacks {
  std::mutex Lock;
  std::vector<TCutWrite> List;
};

TPutBacks& PutBacks() {
  static TPutBacks* p = new TPutBacks;  // lives as long as the process: reads run to the last
  return *p;
}

void Keep(std::vector<TCutWrite> Outcomes) {
  using TOutcome = TCutWrite::TOutcome;
  TPutBacks& p = PutBacks();
  std::lock_guard hold(p.Lock);
  for (TCutWrite& r : Outcomes)
    if ((r.Outcome == TOutcome::FromNew || r.Outcome == TOutcome::FromOld ||
         r.Outcome == TOutcome::ChangedSince) &&
        p.List.size() < kKeptPutBacks)
      p.List.push_back(std::move(r));
}

std::string Quoted(const std::string& Path) { return "\"" + Path + "\""; }

std::string ReasonOf(const TCutWrite& C) {
  std::string text = "a save of it by " + C.Saver +
                     " was cut off while it wrote the file in place (the program ended during it)";
  text += C.Reason.empty() ? ", and it is not put back"
                           : ", and it cannot be put back (" + C.Reason + ")";
  const std::string kept = KeptCopiesText(C);
  return text + (kept.empty() ? "; no whole copy of it was left" : "; " + kept);
}

}  // namespace

TCutFileError::TCutFileError(const std::string& Path, const TCutWrite& Cut)
    : std::runtime_error("Unable to read " + Quoted(Path) + ": " + ReasonOf(Cut)),
      Reason_(ReasonOf(Cut)),
      Cut_(Cut) {}

FileDescriptor OpenForReading(const std::string& Path) {
  // The journals stand beside the file itself, where a link leads to it.
  const auto [folder, name] = FolderAndName(SaveTargetOf(Path));
  for (int round = 0;; ++round) {
    FileDescriptor fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
      const int error = errno;
      throw std::system_error(error, std::generic_category(), "Cannot open " + Quoted(Path));
    }
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return fd;
    // Another program's write of it in place is waited for as the thread waits for every lock
    // (FileLock.h); a read given up or put off throws.
    if (LockOpenFile(fd.Get(), LOCK_SH, Path) != 0)
      return fd;  // a file system without locks: no save locks it either
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return fd;
    const std::optional<TCutWrite> cut = CutWriteOf(dir.Get(), folder, name, fd.Get());
    if (!cut) return fd;
    fd.Reset();
    if (round + 1 >= kRounds) throw TCutFileError(Path, *cut);
    std::vector<TCutWrite> outcomes = SettleCutWritesOf(dir.Get(), folder, name);
    for (const TCutWrite& r : outcomes)
      if (r.Outcome == TCutWrite::TOutcome::NotPutBack) throw TCutFileError(Path, r);
    Keep(std::move(outcomes));
  }
}

std::vector<TCutWrite> TakeReadPutBacks() {
  TPutBacks& p = PutBacks();
  std::lock_guard hold(p.Lock);
  return std::exchange(p.List, {});
}

}  // namespace vx
