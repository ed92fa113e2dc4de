#include "core/settings/SaveLeftovers.h"

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "core/tests/TestRoot.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/InPlaceJournal.h"
#include "platform/fs/KeptAside.h"
#include "platform/fs/StaleSaves.h"
#include "platform/fs/WholeRead.h"
#include "platform/ini/IniFile.h"
#include "platform/table/DataSet.h"
#include "platform/testsupport/CutSave.h"
#include "platform/testsupport/OtherUsers.h"
#include "platform/testsupport/SaveSteps.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <vector>

namespace vx {

// The start clears what saves killed half-way left, however new, in every folder the program
// saves into: the root's, a workspace group's that is a link to a folder elsewhere, the folder of
// the workspace it opens at start wherever that lies. A save going on keeps its file; a leftover
// with the only copy of a workspace that was never written is kept beside and named.
TEST(SaveLeftovers, TheStartClearsEveryFolderItSavesInto) {
  TestRoot root;
  TempDir elsewhere;
  namespace fs = std::filesystem;
  const std::string metals = RootPath("Groups") + "/Metals/";
  fs::create_directories(metals);
  fs::create_directory_symlink(elsewhere.MakeDir("Energy"), RootPath("Groups") + "/Energy");
  const std::string desk = elsewhere.MakeDir("Desk") + "/";
  WriteIniString("VX.INI", "Open", "DefaultWorkspace", desk + "Day.vxw");
  const std::string removed[] = {
      root.Write(".VX.INI.vxsave-Ab12Cd", "half the settings"),
      root.Write("Groups/Metals/Gold.vxw", "<Workspace/>"),
      root.Write("Groups/Metals/.Gold.vxw.vxsave-Ef34Gh", "<Work"),
      elsewhere.Write("Energy/Oil.vxw", "<Workspace/>"),
      elsewhere.Write("Energy/.Oil.vxw.vxsave-Ij56Kl", "<Work"),
      elsewhere.Write("Desk/Day.vxw", "<Workspace/>"),
      elsewhere.Write("Desk/.Day.vxw.vxsave-Mn78Op", "<Work"),
  };
  const std::string onlyCopy = root.Write("Groups/Metals/.New.vxw.vxsave-Qr90St", "<Workspace/>");
  struct stat st;
  ASSERT_EQ(::stat(onlyCopy.c_str(), &st), 0);
  const std::string keptAs = metals + "New.vxw.cut-" + KeptStamp(st.st_mtime);
  AtomicSave going(metals + "Silver.vxw");
  going.Write("a save going on");

  EXPECT_EQ(ClearSaveLeftovers(), "A save of \"" + metals +
                                      "New.vxw\" was cut off before it was done (the program "
                                      "ended during it). No file stands in its place, so what it "
                                      "had written is kept as \"" +
                                      keptAs + "\".");
  for (const std::string& file : removed)
    EXPECT_EQ(fs::exists(file), file.find(".vxsave-") == std::string::npos) << file;
  EXPECT_FALSE(fs::exists(onlyCopy));
  EXPECT_EQ(root.Read(keptAs.substr(root.Str().size())), "<Workspace/>");
  EXPECT_TRUE(fs::exists(going.TempPath()));
  EXPECT_EQ(ClearSaveLeftovers(), "");  // named once: the kept file is no leftover
}

namespace {

// A root shared by a group: its folders the group's (set-gid), its files the saver's and the
// group's, writable by the group; each file with a second name beside it, so that a save writes
// it in place as it does another user's file.
void ShareRoot(const TestRoot& Root, const TTeam& Team) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(GiveToTeam(Root.Path(), Team, 02775));
  for (const auto& e : fs::recursive_directory_iterator(Root.Path()))
    ASSERT_TRUE(GiveToTeam(e.path().string(), Team, e.is_directory() ? 02775 : 0664));
}

// A file of the root and a save of it, run in a child process as the saver.
struct TSharedFile {
  std::string Path;
  std::function<void()> Save;
};

}  // namespace

// A save of another user of the group, cut off once it emptied the settings, a table and a
// workspace of the root, is put back whole at the next start of the programs (vexor, cdsedit
// and vxfolio all clear what killed saves left as they start) of a user who may write the files,
// and said so with whose save it was. A user who may not write them is told of each, its whole
// copies and whose save it was, and neither reads a file as empty (the settings' other sections
// are not taken for defaults) nor writes over it.
TEST(SaveLeftovers, ACutWriteIsPutBackAtTheNextStartOfAnyUserWhoMayWriteTheFile) {
  namespace fs = std::filesystem;
  const TTeam team = TeamOfTest();
  for (const bool mayWrite : {true, false}) {
    SCOPED_TRACE(mayWrite ? "a reader of the group" : "a reader of another group");
    TestRoot root;
    const std::string ini = GetVXIniPath(), charts = RootPath("db/Charts.cds"),
                      workspace = RootPath("Groups") + "/Demo/SP500.vxw";
    const std::string settings =
        "[Open]\nDefaultWorkspace=\n[Symbols]\nCount=2\n[QuoteService]\nAddress=10.0.0.7\n"
        "[Portfolio]\nLast=PF_A\n[sequence]\nNext=7\n";
    root.Write("VX.INI", settings);
    root.Write("Groups/Demo/SP500.vxw", "<Workspace/>");
    DataSet table({{"No", FieldType::Integer}});
    table.Append();
    table.FieldByName("No").SetAsInteger(1);
    table.Post();
    table.SaveToFile(charts);
    const std::string tableText = ReadWholeFile(charts);
    int n = 0;
    for (const std::string& path : {ini, charts, workspace})
      ASSERT_EQ(::link(path.c_str(), root.File("second-" + std::to_string(++n)).c_str()), 0);
    ShareRoot(root, team);
    const TSharedFile files[] = {
        {ini,
         [] {
           IniFile settings(GetVXIniPath());
           settings.WriteString("sequence", "Next", "8");
           settings.UpdateFile();
         }},
        {charts, [&] { WriteFileAtomically(charts, tableText + "<!-- saved -->"); }},
        {workspace, [&] { WriteFileAtomically(workspace, "<Workspace>saved</Workspace>"); }},
    };
    for (const TSharedFile& f : files) {
      SaveCutInChild([&] {
        BecomeUser(team.Saver, team.Group);
        f.Save();
      });
      ASSERT_EQ(root.Read(f.Path.substr(root.Str().size())), "") << f.Path;
    }

    const TScopedTeamUser reader(team, mayWrite);
    const std::string told = ClearSaveLeftovers();
    const std::string by = team.Saver == ::geteuid() ? "" : " by " + UserName(team.Saver);
    for (const TSharedFile& f : files) {
      const std::string head = "A save of \"" + f.Path + "\"" + by +
                               " was cut off while it wrote the file in place (the program "
                               "ended during it). ";
      EXPECT_NE(told.find(head + (mayWrite ? "The file is put back whole as that save wrote it"
                                           : "It could not be put back (Permission denied), and "
                                             "is neither read nor written over until it is; the "
                                             "copy of it as it was before that save is kept as")),
                std::string::npos)
          << told;
    }
    IniFile read(ini);
    if (mayWrite) {
      EXPECT_EQ(read.ReadString("QuoteService", "Address", ""), "10.0.0.7");
      EXPECT_EQ(read.ReadString("sequence", "Next", ""), "8");
      EXPECT_EQ(root.Read("Groups/Demo/SP500.vxw"), "<Workspace>saved</Workspace>");
      EXPECT_EQ(root.Read("db/Charts.cds"), tableText + "<!-- saved -->");
      for (const auto& e : fs::recursive_directory_iterator(root.Path()))
        EXPECT_FALSE(IsSaveLeftoverName(e.path().filename().string())) << e.path();
      EXPECT_EQ(ClearSaveLeftovers(), "");
      continue;
    }
    // Not read as empty: the settings say why they cannot be read, whose save it was, and a
    // setting is not written over them; the table and the workspace are refused as well.
    EXPECT_NE(read.Unreadable().find("a save of it by " + UserName(team.Saver)), std::string::npos)
        << read.Unreadable();
    IniFile write(ini);
    write.WriteString("Portfolio", "Last", "PF_B");
    EXPECT_ANY_THROW(write.UpdateFile());
    EXPECT_EQ(root.Read("VX.INI"), "");
    DataSet again;
    EXPECT_THROW(again.LoadFromFile(charts), TableError);
    EXPECT_THROW(ReadWholeFile(workspace), TCutFileError);
    // Until one who may write the files starts: the saver's own start puts each back.
    SetRunningUserForTests(TUser{team.Saver, {team.Group}});
    const std::string later = ClearSaveLeftovers();
    EXPECT_EQ(IniFile(ini).ReadString("Portfolio", "Last", ""), "PF_A") << later;
    EXPECT_EQ(IniFile(ini).ReadString("sequence", "Next", ""), "8");
  }
}

namespace {

// The start of the programs (vexor, cdsedit and vxfolio clear what killed saves left as they
// start) run by User of the team's group in a child process: its message.
std::string StartAs(const TTeam& Team, uid_t User) {
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    BecomeUser(User, Team.Group);
    // The user database knows neither user: both are of the group.
    SetUserLookupForTests([&Team](uid_t Uid) -> std::optional<TUser> {
      if (Uid == Team.Saver || Uid == Team.Reader) return TUser{Uid, {Team.Group}};
      return std::nullopt;
    });
    const std::string told = ClearSaveLeftovers();
    (void)!::write(out[1], told.data(), told.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string told;
  char buf[4096];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) told.append(buf, size_t(n));
  ::close(out[0]);
  ::waitpid(pid, nullptr, 0);
  return told;
}

// Runs Do in a child process as User of Group; whether it ended well.
bool RunAs(uid_t User, gid_t Group, const std::function<bool()>& Do) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    BecomeUser(User, Group);
    ::_exit(Do() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Writes Bytes over the file Path, emptied first; false when it cannot be opened for writing.
bool WriteOver(const std::string& Path, const std::string& Bytes) {
  const int fd = ::open(Path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool written = ::write(fd, Bytes.data(), Bytes.size()) == ssize_t(Bytes.size());
  return ::close(fd) == 0 && written;
}

// The size and check sum of Bytes, as a journal gives them.
TFileSum SumOf(const std::string& Bytes) {
  TempDir scratch;
  const int fd = ::open(scratch.Write("bytes", Bytes).c_str(), O_RDONLY);
  const TFileSum sum = SumOfFile(fd).value_or(TFileSum{});
  ::close(fd);
  return sum;
}

// A journal, as a save writes it, saying that the file Path was emptied once its copy OldName
// was whole, and that its new bytes New stand in NewName beside it.
std::string JournalSaying(const std::string& Path, const std::string& OldBytes,
                          const std::string& OldName, const std::string& New,
                          const std::string& NewName) {
  struct stat st {};
  ::stat(Path.c_str(), &st);
  TInPlaceJournal j;
  j.Target = std::filesystem::path(Path).filename().string();
  j.Device = uint64_t(st.st_dev);
  j.Inode = uint64_t(st.st_ino);
  j.Old = OldName;
  j.New = NewName;
  j.NewSum = SumOf(New);
  j.CopyWhole = true;
  j.OldSum = SumOf(OldBytes);
  return JournalText(j);
}

// The names in Folder.
std::set<std::string> NamesIn(const std::string& Folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(Folder))
    names.insert(e.path().filename().string());
  return names;
}

// Two users of a group on a root they share: alice, who owns its files, and bob. Each acts in a
// process of his own, as only root can make.
class SaveLeftoversOfTwoUsers : public testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
  }
  const TTeam team = TeamOfTest();
  const uid_t alice = team.Saver, bob = team.Reader;
  TestRoot root;
  const std::string workspace = RootPath("Groups") + "/Demo/alice.vxw";
};

}  // namespace

// In a folder of the group that lets any member rename what stands in it, another member renames
// two of alice's files that the group may write (her lock files) beside her workspace, which only
// she may write, and makes them a whole journal naming the workspace and a new version of it
// that is hers with a line of his own. The start of alice's programs, and of root's, writes
// nothing from them: the workspace stays as it was, and the journal is named and left with the
// file it names.
TEST_F(SaveLeftoversOfTwoUsers, AJournalAnotherMemberOfTheGroupCouldHaveWrittenIsNamedAndLeft) {
  namespace fs = std::filesystem;
  const std::string hers = "<Workspace>\n  <Window Name=\"SP500\"/>\n</Workspace>\n";
  root.Write("Groups/Demo/alice.vxw", hers);
  root.Write("db/.vxdb.lock", "");
  root.Write(".VX.INI.lock", "");
  ShareRoot(root, team);
  ASSERT_EQ(::chmod(workspace.c_str(), 0644), 0);
  const std::string journal = RootPath("Groups") + "/Demo/.alice.vxw.vxjournal-Bob123",
                    copy = RootPath("Groups") + "/Demo/.alice.vxw.vxsave-Bob456";
  const std::string his = hers + "<!-- bob was here -->\n";
  ASSERT_TRUE(RunAs(bob, team.Group, [&] {
    return ::rename(root.File("db/.vxdb.lock").c_str(), journal.c_str()) == 0 &&
           ::rename(root.File(".VX.INI.lock").c_str(), copy.c_str()) == 0 && WriteOver(copy, his) &&
           WriteOver(journal, JournalSaying(workspace, hers, "alice.vxw.old-20260105-090000", his,
                                            ".alice.vxw.vxsave-Bob456"));
  }));
  ASSERT_EQ(FileKeepingOf(journal).Owner, alice);

  for (const bool asRoot : {false, true}) {
    SCOPED_TRACE(asRoot ? "root's start" : "alice's start");
    const std::string told = asRoot ? ClearSaveLeftovers() : StartAs(team, alice);
    EXPECT_EQ(root.Read("Groups/Demo/alice.vxw"), hers);
    EXPECT_NE(told.find("\"" + journal + "\""), std::string::npos) << told;
    EXPECT_TRUE(fs::exists(journal));
    EXPECT_EQ(ReadWholeFile(copy), his);
  }
}

// A save of alice's cut off while it wrote her workspace in place (one the group may write)
// leaves its journal and copies where another member of the group may rename them, but not write
// them: once she has made the workspace hers alone, what he tries to write into them goes
// nowhere, and her next start puts the workspace back as her save wrote it.
TEST_F(SaveLeftoversOfTwoUsers, AJournalAndItsCopiesAreTheirSaversToWrite) {
  namespace fs = std::filesystem;
  const std::string hers = "<Workspace/>\n", saved = "<Workspace>\n  <Window/>\n</Workspace>\n";
  root.Write("Groups/Demo/alice.vxw", hers);
  ASSERT_EQ(::link(workspace.c_str(), root.File("Groups/Demo/second.vxw").c_str()), 0);
  ShareRoot(root, team);
  SaveCutInChild([&] {
    BecomeUser(alice, team.Group);
    WriteFileAtomically(workspace, saved);
  });
  ASSERT_EQ(root.Read("Groups/Demo/alice.vxw"), "");
  ASSERT_EQ(::chmod(workspace.c_str(), 0644), 0);
  std::string journal, copy, old;
  for (const std::string& name : NamesIn(root.File("Groups/Demo"))) {
    const std::string path = root.File("Groups/Demo/" + name);
    if (name.find(".vxjournal-") != std::string::npos) journal = path;
    if (name.find(".vxsave-") != std::string::npos) copy = path;
    if (name.find(".old-") != std::string::npos) old = path;
  }
  ASSERT_FALSE(journal.empty() || copy.empty() || old.empty());
  const std::string his = "<Workspace>bob</Workspace>\n";
  const std::string forged = JournalSaying(workspace, his, fs::path(old).filename().string(), his,
                                           fs::path(copy).filename().string());
  for (const auto& [path, bytes] : {std::pair{journal, forged}, {copy, his}, {old, his}}) {
    EXPECT_FALSE(RunAs(bob, team.Group, [&] { return WriteOver(path, bytes); })) << path;
    EXPECT_EQ(FileKeepingOf(path).Owner, alice) << path;
  }
  const std::string told = StartAs(team, alice);
  EXPECT_EQ(root.Read("Groups/Demo/second.vxw"), saved) << told;
}

// Another user's save of alice's table (she and he may write it) killed at any step leaves
// nothing beside it that the next start of either does not clear or name: hers first, then
// his; in a folder that lets only a file's owner remove it (and neither owns it) too. The table is
// whole after both, as it was or as his save wrote it.
TEST_F(SaveLeftoversOfTwoUsers,
       AKillAtAnyStepOfAnotherUsersSaveLeavesNothingEitherStartLeavesUnnamed) {
  DataSet table({{"No", FieldType::Integer}, {"Name", FieldType::String, 20}});
  for (int i = 0; i < 50; ++i) {
    table.Append();
    table.FieldByName("No").SetAsInteger(i);
    table.FieldByName("Name").SetAsString("chart " + std::to_string(i));
    table.Post();
  }
  std::string old, made;
  std::string steps;
  for (const mode_t folder : {02775, 03775})
    for (int kill = 0; kill <= int(steps.size()); ++kill) {
      SCOPED_TRACE("killed at step " + std::to_string(kill) + " of " + steps +
                   (folder & S_ISVTX ? " in a folder of sticky names" : ""));
      TestRoot fresh;
      const std::string charts = RootPath("db/Charts.cds");
      table.SaveToFile(charts);
      old = ReadWholeFile(charts);
      made = old + "<!-- his -->\n";
      ShareRoot(fresh, team);
      ASSERT_EQ(::chown(fresh.File("db").c_str(), 0, team.Group), 0);
      ASSERT_EQ(::chmod(fresh.File("db").c_str(), folder), 0);
      const std::set<std::string> before = NamesIn(fresh.File("db"));
      const TSaveRun run = RunSaveKilledAtStep(
          [&] {
            BecomeUser(bob, team.Group);
            WriteFileAtomically(charts, made);
          },
          kill);
      if (kill == 0) {
        ASSERT_FALSE(run.Killed);
        ASSERT_EQ(fresh.Read("db/Charts.cds"), made);
        steps = run.Steps;
        ASSERT_NE(steps.find('e'), std::string::npos);
        continue;
      }
      ASSERT_TRUE(run.Killed);
      for (const uid_t user : {alice, bob}) {
        SCOPED_TRACE(user == alice ? "her start" : "his start");
        const std::string told = StartAs(team, user);
        for (const std::string& name : NamesIn(fresh.File("db")))
          if (!before.count(name)) {
            EXPECT_NE(told.find("\"" + fresh.File("db/" + name) + "\""), std::string::npos)
                << name << " is left unnamed: " << told;
          }
        const std::string now = fresh.Read("db/Charts.cds");
        EXPECT_TRUE(now == old || now == made) << now.size() << " bytes";
      }
    }
}

// A file cut where the start looks twice (the folder of the workspace it opens lies in the root
// it sweeps) is named once.
TEST(SaveLeftovers, TheStartNamesEachCutFileOnce) {
  const TTeam team = TeamOfTest();
  TestRoot root;
  const std::string workspace = RootPath("Groups") + "/Demo/SP500.vxw";
  root.Write("Groups/Demo/SP500.vxw", "<Workspace/>");
  ASSERT_EQ(::link(workspace.c_str(), root.File("second.vxw").c_str()), 0);
  WriteIniString("VX.INI", "Open", "DefaultWorkspace", workspace);
  ShareRoot(root, team);
  SaveCutInChild([&] {
    BecomeUser(team.Saver, team.Group);
    WriteFileAtomically(workspace, "<Workspace>saved</Workspace>");
  });
  ASSERT_EQ(::chmod(workspace.c_str(), 0644), 0);
  const TScopedTeamUser reader(team);
  const std::string told = ClearSaveLeftovers();
  const std::string head = "A save of \"" + workspace + "\"";
  const size_t first = told.find(head);
  ASSERT_NE(first, std::string::npos) << told;
  EXPECT_EQ(told.find(head, first + 1), std::string::npos) << told;
}

}  // namespace vx
