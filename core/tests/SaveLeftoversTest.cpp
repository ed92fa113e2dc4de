#include "core/settings/SaveLeftovers.h"

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "core/tests/TestRoot.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/KeptAside.h"
#include "platform/fs/StaleSaves.h"
#include "platform/fs/WholeRead.h"
#include "platform/ini/IniFile.h"
#include "platform/table/DataSet.h"
#include "platform/testsupport/CutSave.h"
#include "platform/testsupport/OtherUsers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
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

}  // namespace vx
