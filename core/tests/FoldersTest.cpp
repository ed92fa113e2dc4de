/*
 * Checks how the root folder is found, how the program's paths are built from it, and how settings
 * are loaded from and saved to VX.INI beneath it. The root is process-wide state: a test sets it
 * through InitRootFolder, SetRootFolder or a TestRoot, and the path getters then answer from it.
 * The shared fixture puts it back afterwards, so tests that change it must use TEST_F with that
 * fixture.
 */
#include "core/settings/Folders.h"
#include "core/settings/ProgramSettings.h"

#include "core/tests/SavedGlobals.h"
#include "core/tests/TestRoot.h"
#include "platform/testsupport/OtherUsers.h"
#include "platform/testsupport/Restore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdlib>

namespace vx {

namespace {

// The root folder comes back after each test.
using Folders = GlobalsTest;
using Globals = GlobalsTest;

// A path that does not exist counts as no folder; a symbolic link to a folder counts as one, since
// stat follows links.
bool IsFolder(const std::string& P) {
  struct stat st;
  return ::stat(P.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The root is what stands before the first path part that is exactly "bin". A relative "bin/vexor"
// has nothing before it and gives an empty root.
TEST_F(Folders, RootOfProgramPaths) {
  struct Case {
    const char *Program, *Root;
  } cases[] = {
      {"/apps/vexor/bin/vexor", "/apps/vexor/"},
      {"/binaries/vexor/bin/vexor", "/binaries/vexor/"},  // a name that only begins with bin
      {"/home/Ann/VX/BIN/vexor", "/home/Ann/VX/"},        // matched without case, case kept
      {"/opt/bin/vx/bin/vexor", "/opt/"},                 // the first folder named bin
      {"/apps/vexor/vexor", ""},                          // no bin: the current folder
      {"vexor", ""},
      {"bin/vexor", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetRootFolderOf(c.Program), c.Root) << c.Program;
}

TEST_F(Folders, RootFromCommandLineAndEnvironment) {
  TScopedEnv env("VX_ROOT", "/from/env");
  // Writable arrays, because argv holds pointers to non-const char.
  char a0[] = "vexor", a1[] = "--root", a2[] = "/from/args";
  char* args[] = {a0, a1, a2};
  // The command line wins over VX_ROOT, and a missing final slash is added.
  EXPECT_EQ(InitRootFolder(3, args), "/from/args/");
  char a3[] = "--root=/other/";
  char* args2[] = {a0, a3};
  EXPECT_EQ(InitRootFolder(2, args2), "/other/");
  // A count of 1 hides the --root still present in the array, so the environment decides.
  EXPECT_EQ(InitRootFolder(1, args), "/from/env/");
}

TEST_F(Folders, PathsUnderTheRoot) {
  TestRoot root(false);
  root.MakeDir("BIN/sounds");
  root.MakeDir("DB");
  root.Write("vx.ini", "");
  EXPECT_EQ(GetDbFolder(), root.Str() + "DB/");  // the existing spelling wins
  EXPECT_EQ(GetBinFolder(), root.Str() + "BIN/");
  EXPECT_EQ(GetSoundsFolder(), root.Str() + "BIN/sounds/");
  EXPECT_EQ(GetVXIniPath(), root.Str() + "vx.ini");
  EXPECT_EQ(GetSetsFolder(), root.Str() + "sets/");
  EXPECT_EQ(GetVXIniName(), "VX.INI");

  // Asking for the templates path creates the folder, so this check has to come before the first
  // call.
  EXPECT_FALSE(IsFolder(root.Str() + "templates"));
  EXPECT_EQ(GetTemplatesFolder(), root.Str() + "templates");
  EXPECT_TRUE(IsFolder(root.Str() + "templates"));
  EXPECT_EQ(GetTemplatesFolder(), root.Str() + "templates");  // asking again does nothing
  // All five getters run while the list is built, before the first folder is checked.
  for (auto f : {GetGroupsFolder(), GetDatesFolder(), GetAlertsFolder(), GetExportFolder(),
                 GetFormulasFolder()})
    EXPECT_TRUE(IsFolder(f)) << f;
  EXPECT_EQ(GetFormulasFolder(), root.Str() + "Formulas/");
}

// Paths under the root are stored relative to it, with "." and ".." folded away first:
// "/home/ann/vx/./db/../data" is kept as "data". The root itself becomes "." so that it stays
// distinct from an empty path.
TEST_F(Folders, PathsKeptRelativeToTheRoot) {
  SetRootFolder("/home/ann/vx");
  struct Case {
    const char *Path, *Kept;
  } cases[] = {
      {"/home/ann/vx/Groups/Demo/SP500.vxw", "Groups/Demo/SP500.vxw"},
      {"/home/ann/vx/data", "data"},
      {"/home/ann/vx/data/", "data/"},
      {"/home/ann/vx/./db/../data", "data"},
      {"/home/ann/vx", "."},
      {"/home/ann/vx/", "."},
      {"/home/ann/vxdata/ES.txt", "/home/ann/vxdata/ES.txt"},  // a name that only begins so
      {"/home/ann/other/ES.txt", "/home/ann/other/ES.txt"},
      {"/srv/quotes", "/srv/quotes"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoredPath(c.Path), c.Kept) << c.Path;
    // An empty path resolves to an empty text, on which front() would be undefined.
    if (*c.Kept) {
      EXPECT_EQ(ResolvedPath(c.Kept).front(), '/') << c.Kept;
    }
  }
  EXPECT_EQ(ResolvedPath("Groups/Demo/SP500.vxw"), "/home/ann/vx/Groups/Demo/SP500.vxw");
  EXPECT_EQ(ResolvedPath("."), "/home/ann/vx/");
  EXPECT_EQ(ResolvedPath("/srv/quotes"), "/srv/quotes");  // absolute: as it is
  EXPECT_EQ(ResolvedPath(""), "");
  // Relative paths follow the root, so a copied installation finds its own files.
  SetRootFolder("/copied/vx");
  EXPECT_EQ(ResolvedPath("Groups/Demo/SP500.vxw"), "/copied/vx/Groups/Demo/SP500.vxw");
}

TEST_F(Globals, ProgramSettingsDefaultsAndWrites) {
  TestRoot root;
  root.Write("VX.INI", "[options]\nUseSnap=0\n");
  TProgramSettings settings;
  // Set away from the default so that the 100 below must come from Load, although the file has no
  // such key.
  settings.LiveBarCount = 0;
  settings.Load();
  EXPECT_EQ(settings.LiveBarCount, 100);
  EXPECT_TRUE(settings.ShowLastPrice);
  EXPECT_FALSE(settings.PopUpAlerts);
  EXPECT_TRUE(settings.TimerVisible);
  EXPECT_FALSE(settings.UseSnap);
  EXPECT_TRUE(settings.ShowIndicatorValues && settings.ShowChartIndicatorValues);

  // This setter writes to the file at once, whereas the plain field PopUpAlerts reaches it only
  // through its save call.
  settings.SetLiveBarCount(250);
  settings.PopUpAlerts = true;
  settings.SavePopUpAlerts();
  settings.SetTimerVisible(false);
  // The existing section comes through unchanged and takes the new TimerVisible key at its end;
  // new sections follow in the order of the saves.
  EXPECT_EQ(root.Read("VX.INI"),
            "[options]\nUseSnap=0\nTimerVisible=0\n[Livedata]\nBarCount=250\n[Alerts]\npopUp=1\n");
  // A fresh object can know 250 only from the file.
  TProgramSettings again;
  again.Load();
  EXPECT_EQ(again.LiveBarCount, 250);
}

// A key looked up under a wrong name or section would give its default, and with every value away
// from the default that shows.
TEST_F(Globals, ProgramSettingsReadEachKeyOfItsSection) {
  TestRoot root;
  // Every option away from its default (and "snap weight" with its space).
  root.Write("VX.INI",
             "[Livedata]\nBarCount=40\n[Display]\nLastPrice=0\n[Alerts]\npopUp=1\n"
             "[options]\nTimerVisible=0\nUseSnap=0\nsnap weight=12\nShowIndicatorValues=0\n"
             "ShowChartIndicatorValues=0\n");
  TProgramSettings s;
  s.Load();
  EXPECT_EQ(s.LiveBarCount, 40);
  EXPECT_FALSE(s.ShowLastPrice);
  EXPECT_TRUE(s.PopUpAlerts);
  EXPECT_FALSE(s.TimerVisible);
  EXPECT_FALSE(s.UseSnap);
  EXPECT_EQ(s.SnapWeight, 12);
  EXPECT_FALSE(s.ShowIndicatorValues);
  EXPECT_FALSE(s.ShowChartIndicatorValues);
}

// New files and folders of a root laid out take what the umask gives: under 002 the group may
// write them.
TEST_F(Folders, ARootLaidOutTakesWhatTheUmaskGives) {
  for (const mode_t mask : {mode_t(002), mode_t(022), mode_t(077)}) {
    // Prints the mask in decimal, so 022 appears as 18.
    SCOPED_TRACE(mask);
    // Must stand before the TestRoot, whose files and folders take their mode when they are
    // created.
    const TScopedUmask umask(mask);
    TestRoot root;
    struct stat st;
    for (const char* file : {"VX.INI", "VxDesk.Ini", "Holidays.Vx"}) {
      ASSERT_EQ(::stat(root.File(file).c_str(), &st), 0) << file;
      // The mask 0777 drops the file-type bits. Under 002 a file gets 0664 and, further down, a
      // folder 0775; under 077 they get 0600 and 0700.
      EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << file;
    }
    for (const char* folder : {"db", "Groups", "Export"}) {
      ASSERT_EQ(::stat(root.File(folder).c_str(), &st), 0) << folder;
      EXPECT_EQ(st.st_mode & 0777, 0777 & ~mask) << folder;
    }
  }
}

}  // namespace

}  // namespace vx
