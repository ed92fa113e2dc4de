#include "core/settings/SaveLeftovers.h"

#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/settings/Vxini.h"
#include "core/tests/TestRoot.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/KeptAside.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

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

}  // namespace vx
