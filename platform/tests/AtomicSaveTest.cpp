#include "platform/fs/AtomicBatch.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/StaleSaves.h"

#include "platform/testsupport/AtomicSaveHook.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace vx {

using namespace vx;

namespace {
int FilesIn(const TempDir& dir) {
  return int(std::distance(std::filesystem::directory_iterator(dir.Path()), {}));
}
}  // namespace

TEST(AtomicSave, TheTemporaryFileGoesUnlessCommitted) {
  TempDir dir;
  dir.Write("t.txt", "old");
  {
    AtomicSave save(dir.File("t.txt"));
    save.Write("new");
    EXPECT_EQ(FilesIn(dir), 2);
  }  // never committed: an exception on the way, say
  EXPECT_EQ(FilesIn(dir), 1);
  EXPECT_EQ(dir.Read("t.txt"), "old");
  {
    AtomicSave save(dir.File("t.txt"));
    save.Write("ne");
    save.Write("w");
    save.Commit();
  }
  EXPECT_EQ(dir.Read("t.txt"), "new");
  EXPECT_EQ(FilesIn(dir), 1);
  WriteScratchFile(dir.File("t.txt"), "scratch");  // unflushed, still put in place whole
  EXPECT_EQ(dir.Read("t.txt"), "scratch");
  EXPECT_EQ(FilesIn(dir), 1);
}

TEST(AtomicSave, CommitIfAbsentKeepsAFileMadeMeanwhile) {
  TempDir dir;
  {
    AtomicSave save(dir.File("t.txt"));
    save.Write("first");
    dir.Write("t.txt", "meanwhile");
    EXPECT_FALSE(save.CommitIfAbsent());
  }
  EXPECT_EQ(dir.Read("t.txt"), "meanwhile");
  {
    AtomicSave save(dir.File("u.txt"));
    save.Write("made");
    EXPECT_TRUE(save.CommitIfAbsent());
  }
  EXPECT_EQ(dir.Read("u.txt"), "made");
  EXPECT_EQ(FilesIn(dir), 2);
  EXPECT_THROW(AtomicSave(dir.File("no/such/folder/x")), std::runtime_error);
}

// A file name as long as a folder entry takes (255 bytes) saves too, whole characters or not:
// the temporary file beside it takes a shortened name.
TEST(AtomicSave, NamesUpToTheLongestSave) {
  std::string kanji;
  for (int i = 0; i < 85; ++i) kanji += "\xE6\x97\xA5";  // 255 bytes
  for (const std::string& name :
       {std::string(247, 'a'), std::string(248, 'b'), std::string(255, 'c'), kanji}) {
    TempDir dir;
    std::string temp;
    {
      TScopedAtomicSaveHook hook([&](const std::string& Temp) { temp = Temp; });
      EXPECT_NO_THROW(WriteFileAtomically(dir.File(name), "saved")) << name.size();
    }
    EXPECT_EQ(dir.Read(name), "saved") << name.size();
    EXPECT_EQ(FilesIn(dir), 1) << name.size();
    // The shortened name ends on a whole character.
    const std::string tempName = std::filesystem::path(temp).filename().string();
    const std::size_t suffix = kSaveTempMark.size() + 6;
    ASSERT_GT(tempName.size(), suffix + 1) << name.size();
    const std::string kept = tempName.substr(1, tempName.size() - 1 - suffix);
    EXPECT_EQ(name.compare(0, kept.size(), kept), 0) << tempName;
    if (kept.size() < name.size()) {
      EXPECT_NE(uint8_t(name[kept.size()]) & 0xC0, 0x80) << tempName;
    }
  }
}

// A save through a symbolic link replaces the file the link names and keeps the link: absolute
// and relative links, a chain of two, a link into another folder and a link to a file not yet
// made. Both the single save and the batch write take the same way.
TEST(AtomicSave, ASymbolicLinkKeepsPointingAtTheSavedFile) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::string link;    // the link's text; "@" stands for the folder
    std::string target;  // the file that must hold the data, relative to the folder
  };
  const Case cases[] = {
      {"absolute", "@/real.vxw", "real.vxw"},
      {"relative", "real.vxw", "real.vxw"},
      {"into a sub folder", "sub/deep.vxw", "sub/deep.vxw"},
      {"chain of two", "middle.lnk", "real.vxw"},
      {"to a file not yet there", "new.vxw", "new.vxw"},
  };
  for (const bool batch : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (batch ? " (batch)" : ""));
      TempDir dir;
      fs::create_directories(dir.File("sub"));
      dir.Write("real.vxw", "old");
      dir.Write("sub/deep.vxw", "old");
      fs::create_symlink("real.vxw", dir.File("middle.lnk"));
      std::string text = c.link;
      if (text[0] == '@') text = dir.Path() + text.substr(1);
      fs::create_symlink(text, dir.File("saved.vxw"));
      if (batch) {
        AtomicBatch b;
        ASSERT_TRUE(b.Add(dir.File("saved.vxw"), "new"));
        EXPECT_TRUE(b.Commit().empty());
      } else {
        WriteFileAtomically(dir.File("saved.vxw"), "new");
      }
      EXPECT_TRUE(fs::is_symlink(dir.File("saved.vxw")));
      EXPECT_EQ(fs::read_symlink(dir.File("saved.vxw")).string(), text);
      EXPECT_EQ(dir.Read(c.target), "new");
      EXPECT_EQ(dir.Read("saved.vxw"), "new");
      // Nothing left beside the link or the target.
      for (const char* folder : {"", "sub"})
        for (const auto& e : fs::directory_iterator(dir.File(folder)))
          EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    }
  }
}

namespace {

// A save of Path in a child process that has written part of its data: killed at once (as by
// kill -9 or a power cut) or left running until the test kills it.
pid_t SaveInChild(const std::string& Path, bool Killed) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    AtomicSave save(Path);
    save.Write(std::string(100000, 'x'));
    (void)!::write(ready[1], "x", 1);
    if (Killed) ::raise(SIGKILL);
    for (;;) ::pause();
  }
  char c;
  (void)!::read(ready[0], &c, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  if (Killed) ::waitpid(pid, nullptr, 0);
  return pid;
}

std::vector<std::string> HiddenNames(const std::string& Folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(Folder)) {
    const std::string name = e.path().filename().string();
    if (name[0] == '.') names.push_back(e.path().lexically_relative(Folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void MakeOld(const std::string& Path) {
  struct timespec times[2];
  times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - 120;
  times[0].tv_nsec = times[1].tv_nsec = 0;
  ::utimensat(AT_FDCWD, Path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace

// A save killed half-way leaves its temporary file beside the target. The next save of that file
// removes it once nobody holds it and it is more than a minute old; a save still running in
// another process keeps its own, however old, and other hidden files stay. The root's cleaning
// takes such files from every folder but hidden ones.
TEST(AtomicSave, WhatAKilledSaveLeftGoesWithTheNextSave) {
  TempDir dir;
  dir.Write("VX.INI", "old");
  SaveInChild(dir.File("VX.INI"), true);
  const pid_t running = SaveInChild(dir.File("VX.INI"), false);
  ASSERT_GT(running, 0);
  std::vector<std::string> temps;
  for (const std::string& name : HiddenNames(dir.Path()))
    if (IsSaveTemporaryName(name)) temps.push_back(name);
  ASSERT_EQ(temps.size(), 2u);
  for (const std::string& name : temps) MakeOld(dir.File(name));
  dir.Write(".VX.INI.vxsave-Fresh1", "fresh: a save may be about to lock it");
  dir.Write(".VX.INI.keep", "the user's own");
  dir.Write(".Other.ini.vxsave-Abc123", "another file's");
  dir.Write("Groups/sub/.x.vxw.vxsave-Qwert1", "deeper");
  dir.Write(".git/.y.vxsave-Qwert2", "in a hidden folder");
  for (const char* name : {".VX.INI.keep", ".Other.ini.vxsave-Abc123",
                           "Groups/sub/.x.vxw.vxsave-Qwert1", ".git/.y.vxsave-Qwert2"})
    MakeOld(dir.File(name));

  WriteFileAtomically(dir.File("VX.INI"), "new");
  EXPECT_EQ(dir.Read("VX.INI"), "new");
  std::vector<std::string> left = HiddenNames(dir.Path());
  // One of the two old temporary files is gone: the killed save's, not the running one's.
  EXPECT_EQ(std::count_if(left.begin(), left.end(),
                          [](const std::string& n) { return n.rfind(".VX.INI.vxsave-", 0) == 0; }),
            2)
      << ::testing::PrintToString(left);
  EXPECT_NE(std::find(left.begin(), left.end(), ".VX.INI.vxsave-Fresh1"), left.end());

  ::kill(running, SIGKILL);
  ::waitpid(running, nullptr, 0);
  EXPECT_EQ(RemoveStaleSaveTemporariesUnder(dir.Path()), 3);  // the dead save's, Other's, x's
  EXPECT_EQ(HiddenNames(dir.Path()),
            (std::vector<std::string>{".VX.INI.keep", ".VX.INI.vxsave-Fresh1", ".git",
                                      ".git/.y.vxsave-Qwert2"}));
}

}  // namespace vx
