#include "platform/fs/InPlaceJournal.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/AtomicFile.h"
#include "platform/fs/StaleSaves.h"
#include "platform/testsupport/AtomicSaveHook.h"
#include "platform/testsupport/CutSave.h"
#include "platform/testsupport/FileKeeping.h"
#include "platform/testsupport/TempDir.h"

namespace vx {
namespace {

// Every flush while a test listens: the file flushed, and the size the watched file had then.
struct TFlush {
  ino_t Inode;
  off_t WatchedSize;
};
bool Listening = false;
std::string Watched;
std::vector<TFlush> Flushes;
std::mutex FlushesLock;

}  // namespace
}  // namespace vx

extern "C" int fsync(int Fd) {
  using Real = int (*)(int);
  static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fsync"));
  struct stat st, w;
  if (vx::Listening && ::fstat(Fd, &st) == 0) {
    std::lock_guard<std::mutex> hold(vx::FlushesLock);
    vx::Flushes.push_back(
        {st.st_ino, ::stat(vx::Watched.c_str(), &w) == 0 ? w.st_size : off_t(-1)});
  }
  return real(Fd);
}

namespace vx {
namespace {

namespace fs = std::filesystem;
using TOutcome = TCutWrite::TOutcome;

std::string OldText() {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "old line " + std::to_string(i) + "\n";
  return text;
}

std::string NewText(char Fill) { return std::string(150000, Fill); }

// Portfols.cds holding Text with a second name, Second.cds; another user's and group's when the
// tests run as root (a rename could not keep it either way). Its path.
std::string LayOutLinked(const TempDir& Dir, const std::string& Text) {
  const std::string path = Dir.Write("Portfols.cds", Text);
  if (::geteuid() == 0 && ::chown(path.c_str(), kOtherUser, kOtherGroup) != 0) return {};
  if (::chmod(path.c_str(), 0664) != 0) return {};
  if (::link(path.c_str(), Dir.File("Second.cds").c_str()) != 0) return {};
  return path;
}

pid_t SaveTextCutInChild(const std::string& Path, const std::string& Text, bool Stays = false) {
  return SaveCutInChild([&] { WriteFileAtomically(Path, Text); }, Stays);
}

// What stands in the folder besides the file's two names, by kind, sorted.
std::vector<std::string> LeftBeside(const TempDir& Dir) {
  std::vector<std::string> kinds;
  for (const auto& e : fs::directory_iterator(Dir.Path())) {
    const std::string name = e.path().filename().string();
    if (name == "Portfols.cds" || name == "Second.cds") continue;
    kinds.push_back(name.starts_with("Portfols.cds.old-")   ? "the copy as it was"
                    : name.starts_with("Portfols.cds.cut-") ? "what the save wrote"
                    : IsSaveJournalName(name)               ? "a journal"
                    : IsSaveTemporaryName(name)             ? "a temporary file"
                                                            : name);
  }
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

std::string TemporaryIn(const TempDir& Dir) {
  for (const auto& e : fs::directory_iterator(Dir.Path()))
    if (IsSaveTemporaryName(e.path().filename().string())) return e.path().string();
  return {};
}

}  // namespace

// A save that writes a file in place (a file with a second name) and is killed once it has
// emptied the file leaves it whole again at the next start, however the file stood by then: put
// back from the save's new version where it was cut (at its first write, or halfway), from the
// copy of it as it was where the new version is gone, and left as it is where it was written or
// replaced since, its whole copies kept under names of their own. A later save that went through
// supersedes the cut one, and a later one cut too is put back from its own new version. Until the
// start no save's sweep takes the new version away; the file keeps its owner, group, mode, inode
// and names, and a second start finds nothing more to do.
TEST(CutWrite, AWriteInPlaceCutShortIsPutBackWholeAtTheNextStart) {
  const std::string old = OldText(), made = NewText('n'), newer = NewText('m');
  const struct {
    const char* Name;
    std::function<void(const TempDir& Dir, const std::string& Path)> Then;
    std::optional<TOutcome> Outcome;  // none: nothing to say
    std::string Holds;                // the file after the start
    bool SameFile = true;             // the file is still the one its second name shows
    std::vector<std::string> Left;    // beside it after the start
  } cases[] = {
      {"cut at its first write",
       [](const TempDir&, const std::string&) {},
       TOutcome::FromNew,
       made,
       true,
       {}},
      {"cut halfway",
       [&](const TempDir& Dir, const std::string&) {
         std::ofstream(Dir.File("Portfols.cds"), std::ios::binary | std::ios::in)
             << made.substr(0, made.size() / 2);
       },
       TOutcome::FromNew,
       made,
       true,
       {}},
      {"its new version lost since",
       [](const TempDir& Dir, const std::string&) { fs::remove(TemporaryIn(Dir)); },
       TOutcome::FromOld,
       old,
       true,
       {}},
      {"written since by another program",
       [](const TempDir& Dir, const std::string&) {
         std::ofstream(Dir.File("Portfols.cds"), std::ios::binary | std::ios::in) << "since";
       },
       TOutcome::ChangedSince,
       "since",
       true,
       {"the copy as it was", "what the save wrote"}},
      {"replaced since",
       [](const TempDir& Dir, const std::string& Path) {
         Dir.Write("other.cds", "replaced");
         fs::rename(Dir.File("other.cds"), Path);
       },
       TOutcome::ChangedSince,
       "replaced",
       false,
       {"the copy as it was", "what the save wrote"}},
      {"saved again since",
       [](const TempDir&, const std::string& Path) { WriteFileAtomically(Path, "saved since"); },
       std::nullopt,
       "saved since",
       true,
       {"the copy as it was"}},
      {"cut again by the next save",
       [&](const TempDir&, const std::string& Path) { SaveTextCutInChild(Path, newer); },
       TOutcome::FromNew,
       newer,
       true,
       {"the copy as it was"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    const std::string path = LayOutLinked(dir, old);
    ASSERT_FALSE(path.empty());
    const TFileKeeping before = FileKeepingOf(path, true);
    SaveTextCutInChild(path, made);
    ASSERT_EQ(dir.Read("Portfols.cds"), "");
    ASSERT_EQ(LeftBeside(dir),
              (std::vector<std::string>{"a journal", "a temporary file", "the copy as it was"}));
    c.Then(dir, path);
    // The sweeps of saves and of the root leave every copy to the start.
    EXPECT_EQ(RemoveStaleSaveTemporariesUnder(dir.Path()), 0);

    const TSaveLeftovers found = SweepSaveLeftovers({{dir.Path(), 0, false}});
    EXPECT_TRUE(found.Kept.empty());
    ASSERT_EQ(found.PutBack.size(), c.Outcome ? 1u : 0u);
    EXPECT_EQ(dir.Read("Portfols.cds"), c.Holds);
    if (c.SameFile) {
      EXPECT_EQ(FileKeepingOf(path, true), before);
      EXPECT_EQ(dir.Read("Second.cds"), c.Holds);
    }
    EXPECT_EQ(LeftBeside(dir), c.Left);
    if (c.Outcome) {
      const TCutWrite& cut = found.PutBack[0];
      EXPECT_EQ(cut.Outcome, *c.Outcome);
      EXPECT_EQ(cut.Target, path);
      EXPECT_TRUE(cut.Old.starts_with(path + ".old-")) << cut.Old;
      EXPECT_TRUE(IsSaveTemporaryName(fs::path(cut.New).filename().string())) << cut.New;
      // The copies said to stay stand where said, whole.
      EXPECT_EQ(cut.OldNow.empty(), *c.Outcome != TOutcome::ChangedSince);
      EXPECT_EQ(cut.NewNow.empty(), *c.Outcome != TOutcome::ChangedSince);
      if (!cut.OldNow.empty()) {
        EXPECT_EQ(ReadWholeFile(cut.OldNow), old);
      }
      if (!cut.NewNow.empty()) {
        EXPECT_TRUE(cut.NewNow.starts_with(path + ".cut-")) << cut.NewNow;
        EXPECT_EQ(ReadWholeFile(cut.NewNow), made);
      }
    }
    const TSaveLeftovers again = SweepSaveLeftovers({{dir.Path(), 0, false}});
    EXPECT_TRUE(again.PutBack.empty());
    EXPECT_TRUE(again.Kept.empty());
    EXPECT_EQ(again.Removed, 0);
  }
}

// A save still writing its file in place holds its journal: the start leaves the file and its
// copies to it, and says nothing. Once that save is gone, the next start puts the file back.
TEST(CutWrite, AStartLeavesAWriteInPlaceThatGoesOn) {
  TempDir dir;
  const std::string path = LayOutLinked(dir, OldText());
  ASSERT_FALSE(path.empty());
  const std::string made = NewText('n');
  const pid_t going = SaveTextCutInChild(path, made, true);
  ASSERT_GT(going, 0);
  const TSaveLeftovers found = SweepSaveLeftovers({{dir.Path(), 0, false}});
  EXPECT_TRUE(found.PutBack.empty());
  EXPECT_EQ(dir.Read("Portfols.cds"), "");
  EXPECT_EQ(LeftBeside(dir),
            (std::vector<std::string>{"a journal", "a temporary file", "the copy as it was"}));
  ::kill(going, SIGKILL);
  ::waitpid(going, nullptr, 0);
  const TSaveLeftovers next = SweepSaveLeftovers({{dir.Path(), 0, false}});
  ASSERT_EQ(next.PutBack.size(), 1u);
  EXPECT_EQ(next.PutBack[0].Outcome, TOutcome::FromNew);
  EXPECT_EQ(dir.Read("Second.cds"), made);
  EXPECT_TRUE(LeftBeside(dir).empty());
}

// The journal and the whole copy, and the folder's entries of both, reach the disk before the
// file is emptied: a power cut at any moment leaves the file whole, or the copies and the journal
// that make it whole.
TEST(CutWrite, TheJournalAndTheCopyReachTheDiskBeforeTheFileIsEmptied) {
  TempDir dir;
  const std::string path = LayOutLinked(dir, OldText());
  ASSERT_FALSE(path.empty());
  const off_t oldSize = off_t(OldText().size());
  std::vector<ino_t> beside;
  {
    Watched = path;
    Flushes.clear();
    Listening = true;
    TScopedAtomicSaveHook hook([&](const std::string&) {
      for (const auto& e : fs::directory_iterator(dir.Path())) {
        const std::string name = e.path().filename().string();
        if (IsSaveJournalName(name) || name.starts_with("Portfols.cds.old-"))
          beside.push_back(fs::status(e.path()).type() == fs::file_type::regular
                               ? ino_t(FileKeepingOf(e.path().string(), true).Inode)
                               : 0);
      }
      Listening = false;
    });
    WriteFileAtomically(path, NewText('n'));
    Listening = false;
  }
  ASSERT_EQ(beside.size(), 2u);
  struct stat folder;
  ASSERT_EQ(::stat(dir.Path().c_str(), &folder), 0);
  beside.push_back(folder.st_ino);
  for (const ino_t inode : beside) {
    const auto flush = std::find_if(Flushes.begin(), Flushes.end(),
                                    [&](const TFlush& f) { return f.Inode == inode; });
    ASSERT_NE(flush, Flushes.end()) << "never flushed: inode " << inode;
    EXPECT_EQ(flush->WatchedSize, oldSize);
  }
  EXPECT_EQ(dir.Read("Second.cds"), NewText('n'));
  EXPECT_TRUE(LeftBeside(dir).empty());
}

// A journal is taken only whole and as written: cut short at any byte, or with any byte changed,
// it is no journal, and the start leaves the file to the copies' own rules. Names that would
// leave the folder are refused.
TEST(CutWrite, AJournalCutShortOrChangedIsNoJournal) {
  TInPlaceJournal j;
  j.Target = "Charts.cds";
  j.Device = 2049;
  j.Inode = 131075;
  j.Old = "Charts.cds.old-20261217-204721";
  j.OldSum = {1234, 0x0123456789abcdefull};
  j.New = ".Charts.cds.vxsave-WZmyXV";
  j.NewSum = {5678, 0xfedcba9876543210ull};
  j.Supersedes = {".Charts.cds.vxjournal-Ab12Cd"};
  const std::string text = JournalText(j);
  const std::optional<TInPlaceJournal> read = ReadJournalText(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(std::tie(read->Target, read->Device, read->Inode, read->Old, read->OldSum, read->New,
                     read->NewSum, read->Supersedes),
            std::tie(j.Target, j.Device, j.Inode, j.Old, j.OldSum, j.New, j.NewSum, j.Supersedes));
  for (size_t cut = 0; cut < text.size(); ++cut)
    EXPECT_FALSE(ReadJournalText(text.substr(0, cut))) << "cut at " << cut;
  for (size_t at = 0; at < text.size(); ++at) {
    std::string changed = text;
    changed[at] ^= 0x20;
    EXPECT_FALSE(ReadJournalText(changed)) << "changed at " << at;
  }
  for (const char* name : {"../Charts.cds", "/etc/passwd", "", ".", ".."}) {
    TInPlaceJournal bad = j;
    bad.Old = name;
    EXPECT_FALSE(ReadJournalText(JournalText(bad))) << name;
  }
}

}  // namespace vx
