#include "platform/fs/WholeRead.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileKind.h"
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

// Why the file is not read, after its name; As names it as its save did where it is read by
// another of its names (else empty).
std::string ReasonOf(const TCutWrite& C, const std::string& As) {
  if (C.Outcome == TCutWrite::TOutcome::NotTrusted) {
    std::string text = "a journal, " + Quoted(C.Journal) + ", says that a save of it" + As +
                       " was cut off while it wrote the file in place, but another user could "
                       "have written that journal (" +
                       C.Reason + "), so nothing is put back from it; it is left as it stands";
    for (size_t i = 0; i < C.Left.size(); ++i)
      text += (i == 0                   ? ", with "
               : i + 1 == C.Left.size() ? " and "
                                        : ", ") +
              Quoted(C.Left[i].Path);
    return text;
  }
  std::string text = "a save of it" + As + " by " + C.Saver +
                     " was cut off while it wrote the file in place (the program ended during it)";
  text += C.Reason.empty() ? ", and it is not put back"
                           : ", and it cannot be put back (" + C.Reason + ")";
  const std::string kept = KeptCopiesText(C);
  return text + (kept.empty() ? "; no whole copy of it was left" : "; " + kept);
}

// " as <the name its save wrote it by>" where Path reads the file cut by another name.
std::string SavedAs(const std::string& Path, const TCutWrite& Cut) {
  return FolderAndName(SaveTargetOf(Path)).second == FolderAndName(Cut.Target).second
             ? std::string()
             : " as " + Quoted(Cut.Target);
}

}  // namespace

TCutFileError::TCutFileError(const std::string& Path, const TCutWrite& Cut)
    : std::runtime_error("Unable to read " + Quoted(Path) + ": " +
                         ReasonOf(Cut, SavedAs(Path, Cut))),
      Reason_(ReasonOf(Cut, SavedAs(Path, Cut))),
      Cut_(Cut) {}

FileDescriptor OpenForReading(const std::string& Path) {
  // The journals stand beside the file itself, where a link leads to it.
  const std::string folder = FolderAndName(SaveTargetOf(Path)).first;
  for (int round = 0;; ++round) {
    // Opened without waiting: a named pipe's plain open waits for a program to write it.
    FileDescriptor fd(::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
      const int error = errno;
      throw std::system_error(error, std::generic_category(), "Cannot open " + Quoted(Path));
    }
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0) return fd;
    // A pipe or a device is not read: it may give its bytes late, or without end. A folder's
    // read fails with the system's reason.
    if (const auto kind = NoPlainFile(st.st_mode); kind && !S_ISDIR(st.st_mode))
      throw std::system_error(MakeErrorCode(*kind), "Cannot open " + Quoted(Path));
    if (!S_ISREG(st.st_mode)) return fd;
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    // Another program's write of it in place is waited for as the thread waits for every lock
    // (FileLock.h); a read given up or put off throws.
    if (LockOpenFile(fd.Get(), LOCK_SH, Path) != 0)
      return fd;  // a file system without locks: no save locks it either
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return fd;
    const std::optional<TCutWrite> cut = CutWriteOf(dir.Get(), folder, fd.Get());
    if (!cut) return fd;
    fd.Reset();
    // A journal another could have written puts nothing back: the file is not read.
    if (cut->Outcome == TCutWrite::TOutcome::NotTrusted || round + 1 >= kRounds)
      throw TCutFileError(Path, *cut);
    // Settled under the name its save wrote it by.
    std::vector<TCutWrite> outcomes =
        SettleCutWritesOf(dir.Get(), folder, FolderAndName(cut->Target).second);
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
