#include "platform/fs/InPlaceJournal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs/AtomicFile.h"
#include "platform/fs/KeptAside.h"
#include "platform/fs/StaleSaves.h"
#include "platform/testsupport/AtomicSaveHook.h"
#include "platform/testsupport/CutSave.h"
#include "platform/testsupport/FileKeeping.h"
#include "platform/testsupport/SaveSteps.h"
#include "platform/testsupport/TempDir.h"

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
// supersedes the cut one, and a later one cut too is put back from its own new version: the
// copies of the save superseded go with it. Until the start no save's sweep takes the new version
// away; the file keeps its owner, group, mode, inode and names, and a second start finds nothing
// more to do.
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
       {}},
      {"cut again by the next save",
       [&](const TempDir&, const std::string& Path) { SaveTextCutInChild(Path, newer); },
       TOutcome::FromNew,
       newer,
       true,
       {}},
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
  // Every flush until the file is emptied: the file flushed, and the size the file had then.
  struct TFlush {
    ino_t Inode;
    off_t WatchedSize;
  };
  std::vector<TFlush> flushes;
  bool listening = true;
  SetBeforeFlush([&](int Fd) {
    struct stat st, w;
    if (listening && ::fstat(Fd, &st) == 0)
      flushes.push_back({st.st_ino, ::stat(path.c_str(), &w) == 0 ? w.st_size : off_t(-1)});
  });
  {
    TScopedAtomicSaveHook hook([&](const std::string&) {
      for (const auto& e : fs::directory_iterator(dir.Path())) {
        const std::string name = e.path().filename().string();
        if (IsSaveJournalName(name) || name.starts_with("Portfols.cds.old-"))
          beside.push_back(fs::status(e.path()).type() == fs::file_type::regular
                               ? ino_t(FileKeepingOf(e.path().string(), true).Inode)
                               : 0);
      }
      listening = false;
    });
    WriteFileAtomically(path, NewText('n'));
  }
  SetBeforeFlush(nullptr);
  ASSERT_EQ(beside.size(), 2u);
  struct stat folder;
  ASSERT_EQ(::stat(dir.Path().c_str(), &folder), 0);
  beside.push_back(folder.st_ino);
  for (const ino_t inode : beside) {
    const auto flush = std::find_if(flushes.begin(), flushes.end(),
                                    [&](const TFlush& f) { return f.Inode == inode; });
    ASSERT_NE(flush, flushes.end()) << "never flushed: inode " << inode;
    EXPECT_EQ(flush->WatchedSize, oldSize);
  }
  EXPECT_EQ(dir.Read("Second.cds"), NewText('n'));
  EXPECT_TRUE(LeftBeside(dir).empty());
}

// A journal is taken only whole and as written: cut short at any byte of what it says before the
// copy is made, or with any byte of that changed, it is no journal, and the start leaves the file
// to the copies' own rules. What it adds once the copy is whole counts only whole and as written:
// cut short or changed anywhere, the journal says that the save never touched its file. Names
// that would leave the folder are refused.
TEST(CutWrite, AJournalCutShortOrChangedIsNoJournal) {
  TInPlaceJournal j;
  j.Target = "Charts.cds";
  j.Device = 2049;
  j.Inode = 131075;
  j.Old = "Charts.cds.old-20261217-204721";
  j.New = ".Charts.cds.vxsave-WZmyXV";
  j.NewSum = {5678, 0xfedcba9876543210ull};
  j.Supersedes = {".Charts.cds.vxjournal-Ab12Cd"};
  const std::string first = JournalText(j);
  j.CopyWhole = true;
  j.OldSum = {1234, 0x0123456789abcdefull};
  const std::string text = JournalText(j);
  ASSERT_TRUE(text.starts_with(first));
  const auto same = [](const TInPlaceJournal& A, const TInPlaceJournal& B) {
    return std::tie(A.Target, A.Device, A.Inode, A.Old, A.New, A.NewSum, A.Supersedes) ==
           std::tie(B.Target, B.Device, B.Inode, B.Old, B.New, B.NewSum, B.Supersedes);
  };
  const std::optional<TInPlaceJournal> read = ReadJournalText(text);
  ASSERT_TRUE(read);
  EXPECT_TRUE(same(*read, j));
  EXPECT_TRUE(read->CopyWhole);
  EXPECT_EQ(read->OldSum, j.OldSum);
  for (size_t cut = 0; cut < text.size(); ++cut) {
    const std::optional<TInPlaceJournal> part = ReadJournalText(text.substr(0, cut));
    EXPECT_EQ(bool(part), cut >= first.size()) << "cut at " << cut;
    if (part) {
      EXPECT_TRUE(same(*part, j) && !part->CopyWhole) << "cut at " << cut;
    }
  }
  for (size_t at = 0; at < text.size(); ++at) {
    std::string changed = text;
    changed[at] ^= 0x20;
    const std::optional<TInPlaceJournal> part = ReadJournalText(changed);
    EXPECT_EQ(bool(part), at >= first.size()) << "changed at " << at;
    if (part) {
      EXPECT_TRUE(same(*part, j) && !part->CopyWhole) << "changed at " << at;
    }
  }
  for (const char* name : {"../Charts.cds", "/etc/passwd", "", ".", ".."}) {
    TInPlaceJournal bad = j;
    bad.Old = name;
    EXPECT_FALSE(ReadJournalText(JournalText(bad))) << name;
  }
}

// A journal of the first layout, left by a save of an earlier version of the programs cut off
// once its copy was whole, is read as one whose copy is whole: the start puts the file back from
// it and does not take the copy for a leftover of a save that never touched the file.
TEST(CutWrite, AJournalOfTheFirstLayoutIsAWholeJournal) {
  std::string text;
  for (const char* field :
       {"vx in-place write 1", "Charts.cds", "2049", "131075", "Charts.cds.old-20261217-204721",
        "1234", "0123456789abcdef", ".Charts.cds.vxsave-WZmyXV", "5678", "fedcba9876543210", "1",
        ".Charts.cds.vxjournal-Ab12Cd"}) {
    text += field;
    text.push_back('\0');
  }
  uint64_t sum = 14695981039346656037ull;  // 64-bit FNV-1a of all before the sum
  for (const char c : text) sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(sum));
  text += hex;
  text.push_back('\0');
  const std::optional<TInPlaceJournal> read = ReadJournalText(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Target, "Charts.cds");
  EXPECT_EQ(read->Device, 2049u);
  EXPECT_EQ(read->Inode, 131075u);
  EXPECT_EQ(read->Old, "Charts.cds.old-20261217-204721");
  EXPECT_EQ(read->New, ".Charts.cds.vxsave-WZmyXV");
  EXPECT_EQ(read->NewSum, (TFileSum{5678, 0xfedcba9876543210ull}));
  EXPECT_TRUE(read->CopyWhole);
  EXPECT_EQ(read->OldSum, (TFileSum{1234, 0x0123456789abcdefull}));
  EXPECT_EQ(read->Supersedes, std::vector<std::string>{".Charts.cds.vxjournal-Ab12Cd"});
  for (size_t cut = 0; cut < text.size(); ++cut)
    EXPECT_FALSE(ReadJournalText(text.substr(0, cut))) << "cut at " << cut;
  for (size_t at = 0; at < text.size(); ++at) {
    std::string changed = text;
    changed[at] ^= 0x20;
    EXPECT_FALSE(ReadJournalText(changed)) << "changed at " << at;
  }
}

// A save killed at any step of a write in place: before the journal says that the copy is whole
// (the journal's flush, the folder's, while the copy is read or written, the copy's flush), the
// file was never touched, and the next start removes all the save left, the copy whole or cut
// short, and says nothing; once the journal says so, the start puts the file back whole from the
// save's new file where it was cut (and says so), or finds it whole. Either way nothing stays
// beside the file. After a first save cut once the file was emptied, a second killed before its
// journal says its copy is whole leaves the first's to put back, and nothing else; killed after,
// the second's is put back and the first's copies go with it.
TEST(CutWrite, AKillAtAnyStepOfAWriteInPlaceLeavesNothingTheStartDoesNotClear) {
  const std::string old = OldText(), made = NewText('n'), newer = NewText('m');
  for (const bool afterCut : {false, true}) {
    // The steps of the save, each a kill is tried at: the last flush before the file is emptied
    // is the journal's word that the copy is whole.
    std::string all;
    for (int kill = 0; kill <= int(all.size()); ++kill) {
      SCOPED_TRACE(std::string(afterCut ? "after a cut save, " : "") + "killed at step " +
                   std::to_string(kill) + " of " + all);
      TempDir dir;
      const std::string path = LayOutLinked(dir, old);
      ASSERT_FALSE(path.empty());
      if (afterCut) SaveTextCutInChild(path, made);
      const TSaveRun run =
          RunSaveKilledAtStep([&] { WriteFileAtomically(path, newer); }, kill);
      if (kill == 0) {
        ASSERT_FALSE(run.Killed);
        EXPECT_EQ(dir.Read("Second.cds"), newer);
        EXPECT_TRUE(LeftBeside(dir).empty());
        all = run.Steps;
        ASSERT_NE(all.find('e'), std::string::npos);
        continue;
      }
      ASSERT_TRUE(run.Killed);
      const int saidWhole = int(all.find('e'));  // the step of the journal's word, from 1
      const TSaveLeftovers found = SweepSaveLeftovers({{dir.Path(), 0, false}});
      EXPECT_TRUE(found.Kept.empty());
      const bool named =
          kill < saidWhole ? afterCut : kill <= saidWhole + 1 && (afterCut || kill > saidWhole);
      ASSERT_EQ(found.PutBack.size(), named ? 1u : 0u);
      if (named) {
        EXPECT_EQ(found.PutBack[0].Outcome, TOutcome::FromNew);
      }
      const std::string& holds = kill < saidWhole    ? (afterCut ? made : old)
                                 : kill == saidWhole ? (afterCut ? newer : old)
                                                     : newer;
      const std::string now = dir.Read("Second.cds");
      EXPECT_TRUE(now == holds) << now.size() << " bytes of " << now.substr(0, 1);
      EXPECT_TRUE(LeftBeside(dir).empty());
      EXPECT_TRUE(SweepSaveLeftovers({{dir.Path(), 0, false}}).PutBack.empty());
    }
    // The journal's and the folder's flushes, the copy's reads (and writes of what it read) and
    // flush, the folder's again, the journal's word, the emptying, the flush of the new bytes.
    EXPECT_EQ(all.substr(0, 2), "ff");
    EXPECT_EQ(all.substr(all.size() - 5), "fffef");
    EXPECT_NE(all.find('r'), std::string::npos);
    EXPECT_EQ(all.find('w') == std::string::npos, afterCut);
  }
}

}  // namespace vx
