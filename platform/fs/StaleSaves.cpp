#include "platform/fs/StaleSaves.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileDescriptor.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/KeptAside.h"
#include "platform/fs/UserAccess.h"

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
  // The start's sweep: it keeps leftovers that hold the only copy of what they hold, and puts
  // back files a write in place left cut.
  bool KeepOnlyCopies = false;
  TSaveLeftovers Found;
  std::set<std::pair<dev_t, ino_t>> Seen;  // the folders looked in
};

// A journal of Dir that no save holds, opened and locked (StaleSaves.h): whole (Journal set), or
// cut short. None when a save holds it, or it is no regular file.
struct TDeadJournal {
  std::string Name;
  FileDescriptor Fd;  // holds the lock
  std::optional<TInPlaceJournal> Journal;
  uid_t Owner = 0;  // who made it: whose save it was
  // Why another user could have written it; none when no one but its maker could have.
  std::optional<std::string> OthersCouldWrite;
};

std::optional<TDeadJournal> OpenDeadJournal(int Dir, const std::string& Name) {
  FileDescriptor fd(::openat(Dir, Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st, named;
  if (!fd || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
    return std::nullopt;
  // Still under its name: its save may have removed it before it let go of the lock.
  if (::fstatat(Dir, Name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != st.st_dev ||
      named.st_ino != st.st_ino)
    return std::nullopt;
  std::optional<TInPlaceJournal> journal = ReadJournalFrom(fd.Get());
  return TDeadJournal{Name, std::move(fd), std::move(journal), st.st_uid, WhyOthersCouldWrite(st)};
}

// The names in the open folder Dir that Matches takes.
template <class Match>
std::vector<std::string> NamesIn(int Dir, const Match& Matches) {
  std::vector<std::string> names;
  const int listing = ::dup(Dir);
  if (listing < 0) return names;
  DIR* d = ::fdopendir(listing);
  if (!d) {
    ::close(listing);
    return names;
  }
  ::rewinddir(d);
  while (const dirent* e = ::readdir(d))
    if (Matches(std::string_view(e->d_name))) names.emplace_back(e->d_name);
  ::closedir(d);
  return names;
}

// The start of the names of the journals of the file Name (shortened as the journals' names are
// where Name is long).
std::string JournalPrefix(const std::string& Name) {
  const std::string tmpl = TemporaryTemplate(
      "./" + Name, std::string(kSaveJournalMark) + std::string(kRandomLength, 'X'));
  return tmpl.substr(2, tmpl.size() - 2 - kRandomLength);
}

// Whether a save holds one of the journals Names of Dir: it writes their file now.
bool AnyHeld(int Dir, const std::vector<std::string>& Names) {
  for (const std::string& name : Names) {
    FileDescriptor fd(::openat(Dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd && ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return true;
  }
  return false;
}

// Whether the open file Target is the one the journal was written for.
bool SameFile(const TInPlaceJournal& J, int Target) {
  struct stat st;
  return Target >= 0 && ::fstat(Target, &st) == 0 && uint64_t(st.st_dev) == J.Device &&
         uint64_t(st.st_ino) == J.Inode;
}

// How far the journal is its save's word on the open file Target: only where no one but its
// maker could have written it, and its maker may write the file, is it a word to act on. A
// journal of a file replaced since (Target is not its file) is its maker's to settle.
TJournalTrust TrustOf(const TDeadJournal& D, int Target) {
  if (D.OthersCouldWrite) return TJournalTrust::OthersCouldWrite;
  const bool word =
      SameFile(*D.Journal, Target) ? MayWrite(UserOf(D.Owner), Target) : D.Owner == ::geteuid();
  return word ? TJournalTrust::Trusted : TJournalTrust::MakerMayNotWrite;
}

// The dead journals of the file Name among Names of Dir, locked; those cut short, of the running
// user's, go.
std::vector<TDeadJournal> DeadJournalsNaming(int Dir, const std::string& Name,
                                             const std::vector<std::string>& Names) {
  std::vector<TDeadJournal> dead;
  for (const std::string& name : Names) {
    std::optional<TDeadJournal> j = OpenDeadJournal(Dir, name);
    if (!j) continue;
    if (!j->Journal) {
      // Its save ended before the journal said anything, so before it touched the file.
      if (j->Owner == ::geteuid()) ::unlinkat(Dir, name.c_str(), 0);
      continue;
    }
    if (j->Journal->Target == Name) dead.push_back(std::move(*j));
  }
  return dead;
}

// Settles the dead journals of a file, a journal before those it supersedes: where it left the
// file holding its save's new bytes, the older journals of the file go with their copies. Target
// is the file, locked (invalid: none of the journals' stands under its name). The outcomes.
std::vector<TCutWrite> SettleDead(int Dir, const std::string& Folder,
                                  std::vector<TDeadJournal>& Dead, int Target) {
  std::vector<TCutWrite> outcomes;
  std::set<std::string> settled;
  const auto supersedes = [](const TDeadJournal& Newer, const std::string& Older) {
    const auto& list = Newer.Journal->Supersedes;
    return std::find(list.begin(), list.end(), Older) != list.end();
  };
  for (bool progress = true; progress;) {
    progress = false;
    for (TDeadJournal& d : Dead) {
      if (settled.count(d.Name) ||
          std::any_of(Dead.begin(), Dead.end(), [&](const TDeadJournal& e) {
            return &e != &d && !settled.count(e.Name) && supersedes(e, d.Name);
          }))
        continue;
      settled.insert(d.Name);
      progress = true;
      const bool same = SameFile(*d.Journal, Target);
      TCutWrite r = PutBackCutWrite(Dir, Folder, d.Name, *d.Journal, d.Owner, TrustOf(d, Target),
                                    same ? Target : -1);
      using TOutcome = TCutWrite::TOutcome;
      if (r.Outcome == TOutcome::NotTrusted) r.Reason = *d.OthersCouldWrite;
      outcomes.push_back(r);
      if (!(r.Outcome == TOutcome::FromNew || (r.Outcome == TOutcome::Whole && r.HoldsNew)))
        continue;
      for (TDeadJournal& older : Dead)
        if (!settled.count(older.Name) && supersedes(d, older.Name)) {
          settled.insert(older.Name);
          if (TrustOf(older, Target) == TJournalTrust::Trusted)
            DropJournal(Dir, older.Name, *older.Journal, older.Owner);
        }
    }
  }
  return outcomes;
}

// SettleCutWritesOf for the start's sweep. Where the user gives up the wait for another program
// that reads the file, it stays as it is, journal and copies too, for the next read or start to
// put back; the start names it.
std::vector<TCutWrite> SettleAtStart(int Dir, const std::string& Folder, const std::string& Name) {
  try {
    return SettleCutWritesOf(Dir, Folder, Name);
  } catch (const ELockWaitGivenUp&) {
    TCutWrite left;
    left.Outcome = TCutWrite::TOutcome::NotPutBack;
    left.Target = Join(Folder, Name);
    left.Reason = "another program was reading it, and the wait for it was given up";
    return {left};
  }
}

// The journals Names of the open folder Dir (named Folder), by the file each is of. The start's
// sweep settles them file by file, each holding its file's lock; every sweep removes those cut
// short. The temporary files of the journals that stay are Held from the sweep of leftovers.
void SettleJournals(int Dir, const std::string& Folder, const std::vector<std::string>& Names,
                    std::set<std::string>& Held, Sweep& S) {
  std::set<std::string> targets;
  for (const std::string& name : Names) {
    if (const std::optional<TInPlaceJournal> j = ReadJournalAt(Dir, name)) {
      targets.insert(j->Target);
      continue;
    }
    // Cut short, or held and not yet written: the first goes, the second is its save's.
    std::optional<TDeadJournal> d = OpenDeadJournal(Dir, name);
    if (d && !d->Journal && d->Owner == ::geteuid()) ::unlinkat(Dir, name.c_str(), 0);
  }
  if (S.KeepOnlyCopies)
    for (const std::string& target : targets)
      for (TCutWrite& r : SettleAtStart(Dir, Folder, target))
        if ((r.Outcome != TCutWrite::TOutcome::Whole && r.Outcome != TCutWrite::TOutcome::Busy) ||
            !r.Left.empty())
          S.Found.PutBack.push_back(std::move(r));
  for (const std::string& name : NamesIn(Dir, IsSaveJournalName))
    if (const std::optional<TInPlaceJournal> j = ReadJournalAt(Dir, name)) Held.insert(j->New);
}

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
  S.Found.Kept.push_back(
      {Join(Folder, target), Join(Folder, KeepLeftoverAsCut(Dir, Name, target, st.st_mtime))});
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
  std::vector<std::string> leftovers, journals, folders;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    if (name[0] == '.') {
      if (IsSaveJournalName(name))
        journals.emplace_back(name);
      else if (Matches(name))
        leftovers.emplace_back(name);
      continue;
    }
    if (Depth > 0 &&
        (e->d_type == DT_DIR || e->d_type == DT_UNKNOWN || (FollowLinks && e->d_type == DT_LNK)))
      folders.emplace_back(name);
  }
  ::closedir(d);
  {
    // The journals first: the temporary files they name are theirs to settle.
    std::set<std::string> held;
    if (!journals.empty()) SettleJournals(Dir, Path, journals, held, S);
    FolderLock lock(Dir);
    for (const std::string& name : leftovers)
      if (!held.count(name)) Clear(Dir, Path, name.c_str(), lock, S);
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

// "." + some name + Mark + six letters or digits.
bool IsMarkedName(std::string_view Name, std::string_view Mark) {
  const std::size_t least = 2 + Mark.size() + kRandomLength;
  if (Name.size() < least || Name[0] != '.') return false;
  const std::size_t mark = Name.size() - kRandomLength - Mark.size();
  return Name.substr(mark, Mark.size()) == Mark &&
         RandomPart(Name.substr(Name.size() - kRandomLength));
}

int CleanTree(const std::string& Root, int Depth) {
  FileDescriptor dir(::open(Root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir) return 0;
  Sweep s;
  CleanFolder(dir.Get(), Root, IsSaveTemporaryName, Depth, false, s);
  return s.Found.Removed;
}

// Makes the file Template of the open folder Dir names, its last six characters made random:
// new (mode 0600), opened for writing and locked.
FileDescriptor CreateLockedAt(int Dir, const std::string& Template, std::string& TempName) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}()};
  for (int tries = 0; tries < kTries; ++tries) {
    TempName = Template;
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
  return CreateLockedAt(Dir, SaveTemporaryTemplate("./" + Name).substr(2), TempName);
}

FileDescriptor CreateSaveJournalAt(int Dir, const std::string& Name, std::string& JournalName) {
  const std::string tmpl = TemporaryTemplate("./" + Name, std::string(kSaveJournalMark) +
                                                              std::string(kRandomLength, 'X'))
                               .substr(2);
  return CreateLockedAt(Dir, tmpl, JournalName);
}

std::vector<std::string> JournalNamesOf(int Dir, const std::string& Name) {
  const std::string prefix = JournalPrefix(Name);
  return NamesIn(Dir, [&](std::string_view Entry) {
    return Entry.starts_with(prefix) && IsSaveJournalName(Entry);
  });
}

std::vector<std::string> DeadJournalsOf(int Dir, const std::string& Name, int Target) {
  std::vector<std::string> cut;
  for (TDeadJournal& d : DeadJournalsNaming(Dir, Name, JournalNamesOf(Dir, Name))) {
    if (!SameFile(*d.Journal, Target) || TrustOf(d, Target) != TJournalTrust::Trusted) continue;
    if (d.Journal->CopyWhole)
      cut.push_back(d.Name);
    else  // its save never touched the file: what it left goes
      DropJournal(Dir, d.Name, *d.Journal, d.Owner);
  }
  return cut;
}

void DropDeadJournals(int Dir, const std::vector<std::string>& Names) {
  for (const std::string& name : Names) {
    const std::optional<TDeadJournal> j = OpenDeadJournal(Dir, name);
    if (j && j->Journal && !j->OthersCouldWrite) DropJournal(Dir, name, *j->Journal, j->Owner);
  }
}

std::vector<TCutWrite> SettleCutWritesOf(int Dir, const std::string& Folder,
                                         const std::string& Name) {
  const std::vector<std::string> names = JournalNamesOf(Dir, Name);
  if (names.empty()) return {};
  FileDescriptor target(
      ::openat(Dir, Name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (target && (::fstat(target.Get(), &st) != 0 || !S_ISREG(st.st_mode))) target.Reset();
  // The file's own lock: no save writes it and no program reads it meanwhile. Readers hold it a
  // moment; a save that holds it holds its own journal too, and makes the file whole itself.
  if (target && ::flock(target.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (AnyHeld(Dir, names)) {
      TCutWrite busy;
      busy.Outcome = TCutWrite::TOutcome::Busy;
      busy.Target = Join(Folder, Name);
      return {busy};
    }
    // A reader's hold is waited for as the thread waits for every lock (FileLock.h).
    LockOpenFile(target.Get(), LOCK_EX, Join(Folder, Name));
  }
  std::vector<TDeadJournal> dead = DeadJournalsNaming(Dir, Name, names);
  return SettleDead(Dir, Folder, dead, target ? target.Get() : -1);
}

std::optional<TCutWrite> CutWriteOf(int Dir, const std::string& Folder, int Target) {
  // Every journal of the folder: the file may be read by another of its names than the one its
  // save wrote it by, and the journal names it by its device and inode.
  for (const std::string& name : NamesIn(Dir, IsSaveJournalName)) {
    FileDescriptor fd(::openat(Dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!fd || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const std::optional<TInPlaceJournal> j = ReadJournalFrom(fd.Get());
    if (!j || !SameFile(*j, Target) || !JournalSaysCut(Dir, *j, st.st_uid, Target)) continue;
    TCutWrite cut;
    if (const std::optional<std::string> others = WhyOthersCouldWrite(st)) {
      cut = PutBackCutWrite(Dir, Folder, name, *j, st.st_uid, TJournalTrust::OthersCouldWrite,
                            Target);
      cut.Reason = *others;
      return cut;
    }
    cut.Outcome = TCutWrite::TOutcome::NotPutBack;
    cut.Target = Join(Folder, j->Target);
    cut.Old = Join(Folder, j->Old);
    cut.New = Join(Folder, j->New);
    cut.Journal = Join(Folder, name);
    cut.Saver = UserName(st.st_uid);
    return cut;
  }
  return std::nullopt;
}

std::string KeepLeftoverAsCut(int Dir, const std::string& Name, const std::string& Target,
                              std::time_t When) {
  const std::string base = Target + ".cut-" + KeptStamp(When);
  for (int n = 1; n < kTries; ++n) {
    const std::string as = n < 2 ? base : base + "-" + std::to_string(n);
    // Never over another file: one of that name stays.
    if (::linkat(Dir, Name.c_str(), Dir, as.c_str(), 0) == 0) {
      ::unlinkat(Dir, Name.c_str(), 0);
      return as;
    }
    if (errno != EEXIST) break;
  }
  return Name;
}

FileDescriptor LockFolderForSaves(const std::string& Folder) {
  FileDescriptor fd(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd) return fd;
  while (::flock(fd.Get(), LOCK_SH) != 0)
    if (errno != EINTR) return FileDescriptor();
  return fd;
}

bool IsSaveTemporaryName(std::string_view Name) { return IsMarkedName(Name, kSaveTempMark); }

bool IsSaveJournalName(std::string_view Name) { return IsMarkedName(Name, kSaveJournalMark); }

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
