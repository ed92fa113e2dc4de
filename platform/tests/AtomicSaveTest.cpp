#include "platform/fs/AtomicBatch.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileDescriptor.h"
#include "platform/fs/StaleSaves.h"

#include "platform/testsupport/AtomicSaveHook.h"
#include "platform/testsupport/FileKeeping.h"
#include "platform/testsupport/Restore.h"
#include "platform/testsupport/TempDir.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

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

// A save through a symbolic link to a named pipe or a device writes into it and leaves it what
// it is, as a save through a link to a plain file leaves the link (above): the pipe's reader gets
// the data whole. A pipe nobody reads and a block device (a disk) are refused with why, without
// waiting. Nothing is left beside the link. Both the single save and the batch write.
TEST(AtomicSave, ASaveThroughALinkToAPipeOrADeviceWritesIntoItAndKeepsIt) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    mode_t kind;
    bool read;            // a program holds the pipe open to read
    const char* refusal;  // why the save is refused; none: written
  };
  const Case cases[] = {
      {"a named pipe a program reads", S_IFIFO, true, nullptr},
      {"a named pipe nobody reads", S_IFIFO, false, "no program reads the named pipe"},
      {"the null device", S_IFCHR, false, nullptr},
      {"a block device", S_IFBLK, false, "it is a device, not a file"},
  };
  const std::string data = "%PDF-1.4 a whole print";
  for (const bool batch : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (batch ? " (batch)" : ""));
      TempDir dir;
      const std::string target = dir.File("target"), link = dir.File("saved.pdf");
      if (c.kind == S_IFIFO) {
        ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
      } else if (::mknod(target.c_str(), c.kind | 0644,
                         c.kind == S_IFCHR ? makedev(1, 3) : makedev(7, 0)) != 0) {
        continue;  // only root makes devices
      }
      fs::create_symlink("target", link);
      // The reading end, opened first: what the save wrote (less than a pipe holds) waits there.
      FileDescriptor reader;
      if (c.read) reader.Reset(::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
      std::string refused;
      if (batch) {
        AtomicBatch b;
        ASSERT_TRUE(b.Add(link, data));
        const std::vector<std::string> failed = b.Commit();
        if (!failed.empty()) refused = failed.front();
      } else {
        try {
          WriteFileAtomically(link, data);
        } catch (const std::system_error& e) {
          refused = e.what();
        }
      }
      if (!c.refusal)
        EXPECT_EQ(refused, "");
      else if (batch)
        EXPECT_EQ(refused, link);
      else
        EXPECT_EQ(refused, "Cannot write \"" + target + "\": " + c.refusal);
      struct stat st;
      ASSERT_EQ(::lstat(target.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & S_IFMT, c.kind);
      EXPECT_TRUE(fs::is_symlink(link));
      if (reader) {
        char buf[256];
        const ssize_t n = ::read(reader.Get(), buf, sizeof buf);
        EXPECT_EQ(std::string(buf, size_t(std::max<ssize_t>(n, 0))), data);
      }
      EXPECT_EQ(FilesIn(dir), 2);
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

}  // namespace

// A save killed half-way leaves its temporary file beside the target. The next save of that file
// removes it at once, however new it is, as no save holds it any more; a save still running in
// another process keeps its own, and other hidden files stay. The root's sweep takes such files
// from every folder but hidden ones.
TEST(AtomicSave, WhatAKilledSaveLeftGoesWithTheNextSave) {
  TempDir dir;
  dir.Write("VX.INI", "old");
  // The running save first: the killed one's save clears nothing it holds.
  struct Running {
    pid_t Pid;
    void End() {
      if (Pid <= 0) return;
      ::kill(Pid, SIGKILL);
      ::waitpid(Pid, nullptr, 0);
      Pid = -1;
    }
    ~Running() { End(); }
  } running{SaveInChild(dir.File("VX.INI"), false)};
  ASSERT_GT(running.Pid, 0);
  SaveInChild(dir.File("VX.INI"), true);
  std::vector<std::string> temps;
  for (const std::string& name : HiddenNames(dir.Path()))
    if (IsSaveTemporaryName(name)) temps.push_back(name);
  ASSERT_EQ(temps.size(), 2u);
  dir.Write(".VX.INI.vxsave-Fresh1", "written just now by a save that ended");
  dir.Write(".VX.INI.keep", "the user's own");
  dir.Write("Other.ini", "o");
  dir.Write(".Other.ini.vxsave-Abc123", "another file's");
  dir.Write("Groups/sub/x.vxw", "x");
  dir.Write("Groups/sub/.x.vxw.vxsave-Qwert1", "deeper");
  dir.Write(".git/y", "y");
  dir.Write(".git/.y.vxsave-Qwert2", "in a hidden folder");

  WriteFileAtomically(dir.File("VX.INI"), "new");
  EXPECT_EQ(dir.Read("VX.INI"), "new");
  std::vector<std::string> left = HiddenNames(dir.Path());
  // Of the three temporary files only the running save's stays.
  EXPECT_EQ(std::count_if(left.begin(), left.end(),
                          [](const std::string& n) { return n.rfind(".VX.INI.vxsave-", 0) == 0; }),
            1)
      << ::testing::PrintToString(left);
  EXPECT_EQ(std::find(left.begin(), left.end(), ".VX.INI.vxsave-Fresh1"), left.end());

  running.End();
  EXPECT_EQ(RemoveStaleSaveTemporariesUnder(dir.Path()), 3);  // the dead save's, Other's, x's
  EXPECT_EQ(HiddenNames(dir.Path()),
            (std::vector<std::string>{".VX.INI.keep", ".git", ".git/.y.vxsave-Qwert2"}));
}

// A leftover that holds the only copy of what it holds (no file stands where its save was to
// put it) is never removed: the saves' sweeps leave it, and the start's keeps it beside under a
// name of its own, "<target>.cut-" and when it was last written, never over another file. One
// that holds nothing goes.
TEST(AtomicSave, ALeftoverWithTheOnlyCopyIsKeptUnderANameOfItsOwn) {
  TempDir dir;
  dir.Write("Groups/Metals/.New.vxw.vxsave-Abc123", "the only copy");
  dir.Write("Groups/Metals/.New.vxw.vxsave-Abc124", "an older try");
  dir.Write("Groups/Metals/.Empty.vxw.vxsave-Abc125", "");
  std::tm when{};
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 10;
  when.tm_min = 11;
  when.tm_sec = 12;
  when.tm_isdst = -1;
  const struct timespec times[2] = {{std::mktime(&when), 0}, {std::mktime(&when), 0}};
  for (const char* name : {".New.vxw.vxsave-Abc123", ".New.vxw.vxsave-Abc124"})
    ASSERT_EQ(
        ::utimensat(AT_FDCWD, dir.File(std::string("Groups/Metals/") + name).c_str(), times, 0), 0);
  EXPECT_EQ(RemoveStaleSaveTemporariesUnder(dir.Path()), 1);  // the empty one
  EXPECT_EQ(RemoveStaleSaveTemporariesIn(dir.File("Groups/Metals")), 0);

  const TSaveLeftovers found = SweepSaveLeftovers({{dir.Path(), kSaveSweepDepth, false}});
  EXPECT_EQ(found.Removed, 0);
  ASSERT_EQ(found.Kept.size(), 2u);
  const std::string target = dir.File("Groups/Metals/New.vxw");
  std::vector<std::string> kept;
  for (const TKeptLeftover& k : found.Kept) {
    EXPECT_EQ(k.Target, target);
    kept.push_back(k.KeptAs);
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{target + ".cut-20240305-101112",
                                            target + ".cut-20240305-101112-2"}));
  std::vector<std::string> texts{dir.Read("Groups/Metals/New.vxw.cut-20240305-101112"),
                                 dir.Read("Groups/Metals/New.vxw.cut-20240305-101112-2")};
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"an older try", "the only copy"}));
  EXPECT_TRUE(HiddenNames(dir.Path()).empty()) << ::testing::PrintToString(HiddenNames(dir.Path()));
}

// A sweep that takes a save's new file before the save locks it removes it; the save then makes
// another, and every save puts its file in place.
TEST(AtomicSave, SavesGoOnWhileAnotherThreadSweeps) {
  TempDir dir;
  dir.Write("t.txt", "0");
  std::atomic<bool> done{false};
  std::thread sweeper([&] {
    while (!done) RemoveStaleSaveTemporariesIn(dir.Path());
  });
  int failed = 0;
  for (int i = 1; i <= 400; ++i) try {
      WriteScratchFile(dir.File("t.txt"), std::to_string(i));
    } catch (const std::exception&) {
      ++failed;
    }
  done = true;
  sweeper.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(dir.Read("t.txt"), "400");
}

}  // namespace vx

namespace vx {

// A rename does not ask the file it replaces: a file the user made read-only is kept by every way
// of saving, with the reason and the file named, and nothing is left beside it. Root, whom the
// system lets write anything, is held to the mode's bits: the owner's for its own file, any write
// bit for another's.
TEST(AtomicSave, AFileTheUserMayNotWriteIsKept) {
  const struct {
    const char* Name;
    mode_t Mode;
    bool Replaced;
    bool Others = false;  // owned by another user (only root can make one)
  } cases[] = {
      {"writable", 0644, true},
      {"read-only", 0444, false},
      {"the owner's read only", 0400, false},
      {"written by the others but not by its owner", 0466, false},
      {"no permission at all", 0000, false},
      {"writable by its owner only", 0200, true},
      {"another's, writable by its owner", 0644, true, true},
      {"another's, read-only", 0444, false, true},
  };
  const struct {
    const char* Name;
    std::function<void(const std::string& Path)> Save;
  } saves[] = {
      {"WriteFileAtomically", [](const std::string& p) { WriteFileAtomically(p, "new"); }},
      {"in pieces",
       [](const std::string& p) {
         WriteFileAtomically(p, [](const std::function<void(std::string_view)>& Put) {
           Put("ne");
           Put("w");
         });
       }},
      {"WriteScratchFile", [](const std::string& p) { WriteScratchFile(p, "new"); }},
      {"AtomicBatch",
       [](const std::string& p) {
         AtomicBatch batch;
         if (!batch.Add(p, "new"))
           throw std::system_error(EACCES, std::generic_category(), "not added \"" + p + "\"");
         if (!batch.Commit().empty())
           throw std::system_error(EACCES, std::generic_category(), "not put \"" + p + "\"");
       }},
  };
  for (const auto& c : cases) {
    if (c.Others && ::geteuid() != 0) continue;
    for (const auto& s : saves) {
      SCOPED_TRACE(std::string(c.Name) + ", " + s.Name);
      TempDir dir;
      const std::string path = dir.Write("Portfols.cds", "old");
      if (c.Others) {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
      }
      ASSERT_EQ(::chmod(path.c_str(), c.Mode), 0);
      std::string said;
      int code = 0;
      try {
        s.Save(path);
      } catch (const std::system_error& e) {
        said = e.what();
        code = e.code().value();
      }
      struct stat st;
      ASSERT_EQ(::stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, c.Mode);
      EXPECT_EQ(FilesIn(dir), 1);
      ::chmod(path.c_str(), 0600);
      EXPECT_EQ(dir.Read("Portfols.cds"), c.Replaced ? "new" : "old");
      if (c.Replaced) {
        EXPECT_EQ(said, "");
      } else {
        EXPECT_EQ(code, EACCES);
        EXPECT_NE(said.find("\"" + path + "\""), std::string::npos) << said;
      }
    }
  }
  // The words said, as every program shows them.
  TempDir dir;
  const std::string path = dir.Write("Portfols.cds", "old");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  try {
    WriteFileAtomically(path, "new");
    ADD_FAILURE() << "replaced";
  } catch (const std::system_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "\"" + path + "\" is read-only and is not replaced: Permission denied");
  }
}

}  // namespace vx

namespace vx {

namespace {

// Every way of saving a file, each given the path and the new text.
struct TSaveWay {
  const char* Name;
  std::function<void(const std::string& Path, const std::string& Text)> Save;
};

const std::vector<TSaveWay>& SaveWays() {
  static const std::vector<TSaveWay> ways = {
      {"WriteFileAtomically",
       [](const std::string& p, const std::string& t) { WriteFileAtomically(p, t); }},
      {"in pieces",
       [](const std::string& p, const std::string& t) {
         WriteFileAtomically(p, [&t](const std::function<void(std::string_view)>& Put) {
           Put(std::string_view(t).substr(0, t.size() / 2));
           Put(std::string_view(t).substr(t.size() / 2));
         });
       }},
      {"WriteScratchFile",
       [](const std::string& p, const std::string& t) { WriteScratchFile(p, t); }},
      {"AtomicBatch",
       [](const std::string& p, const std::string& t) {
         AtomicBatch batch;
         if (!batch.Add(p, t) || !batch.Commit().empty())
           throw std::runtime_error("not saved \"" + p + "\"");
       }},
  };
  return ways;
}

// A file of the state a case gives: its owner and group (-1: the test's own), its mode, a second
// name beside it, and a symbolic link the save goes through.
struct TKeptCase {
  const char* Name;
  mode_t Mode;
  uid_t Owner = uid_t(-1);
  gid_t Group = gid_t(-1);
  bool SecondName = false;
  bool ThroughLink = false;
};

// Lays out Portfols.cds (with "Second.cds" and "Link.cds" as the case says) holding Text; the
// path a save is given.
std::string LayOut(const TempDir& Dir, const TKeptCase& C, const std::string& Text) {
  const std::string path = Dir.Write("Portfols.cds", Text);
  if (C.Owner != uid_t(-1) || C.Group != gid_t(-1))
    if (::chown(path.c_str(), C.Owner, C.Group) != 0) throw std::runtime_error("chown");
  if (::chmod(path.c_str(), C.Mode) != 0) throw std::runtime_error("chmod");
  if (C.SecondName && ::link(path.c_str(), Dir.File("Second.cds").c_str()) != 0)
    throw std::runtime_error("link");
  if (!C.ThroughLink) return path;
  std::filesystem::create_symlink("Portfols.cds", Dir.File("Link.cds"));
  return Dir.File("Link.cds");
}

// Runs Save in a child process as the user Uid of the group Gid, in the groups Groups besides:
// its exit status, 0 when Save threw nothing.
int SaveAsUser(uid_t Uid, gid_t Gid, std::vector<gid_t> Groups, const std::function<void()>& Save) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(Groups.size(), Groups.data()) != 0 || ::setresgid(Gid, Gid, Gid) != 0 ||
        ::setresuid(Uid, Uid, Uid) != 0)
      ::_exit(2);
    try {
      Save();
    } catch (const std::exception&) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// A save keeps what the file is to its users: its owner, group and permissions, and the file
// behind every name it has (a second name reads what was saved, not the old text), through a
// symbolic link too; nothing is left beside it. Files of other owners need root to be made.
TEST(AtomicSave, ASaveKeepsTheFilesOwnerGroupModeAndNames) {
  const TKeptCase cases[] = {
      {"own file", 0640},
      {"own, with a second name", 0644, uid_t(-1), gid_t(-1), true},
      {"own, with a second name, through a link", 0600, uid_t(-1), gid_t(-1), true, true},
      {"another user's and group's", 0664, kOtherUser, kOtherGroup},
      {"the user's, another group's", 0660, ::geteuid(), kOtherGroup},
      {"another's, with the set-group bit", 02664, kOtherUser, kOtherGroup},
      {"another's, with a second name", 0664, kOtherUser, kOtherGroup, true},
      {"another's, through a link", 0664, kOtherUser, kOtherGroup, false, true},
  };
  const std::string text(300000, 'n');  // more than one buffer of the copies
  int run = 0;
  for (const TKeptCase& c : cases) {
    if ((c.Owner != uid_t(-1) || c.Group != gid_t(-1)) && ::geteuid() != 0) continue;
    for (const TSaveWay& way : SaveWays()) {
      SCOPED_TRACE(std::string(c.Name) + ", " + way.Name);
      TempDir dir;
      const std::string given = LayOut(dir, c, "old");
      const std::string path = dir.File("Portfols.cds");
      const TFileKeeping before = FileKeepingOf(path);
      EXPECT_NO_THROW(way.Save(given, text));
      EXPECT_EQ(FileKeepingOf(path), before);
      EXPECT_EQ(dir.Read("Portfols.cds"), text);
      if (c.SecondName) {
        EXPECT_EQ(dir.Read("Second.cds"), text);
        EXPECT_EQ(FileKeepingOf(path, true), FileKeepingOf(dir.File("Second.cds"), true));
      }
      if (c.ThroughLink) {
        EXPECT_TRUE(std::filesystem::is_symlink(given));
      }
      EXPECT_EQ(FilesIn(dir), 1 + c.SecondName + c.ThroughLink);
      ++run;
    }
  }
  EXPECT_GT(run, 0);
}

// A user who may write a file but cannot give a new one its owner or group (another user's file
// the group may write, the user's own file of a group the user is not in) has it written in
// place: it keeps its owner, group and permissions, and nothing is left beside it. Only root can
// lay the files out and become another user.
TEST(AtomicSave, AFileTheUserCannotGiveAwayIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files of other users";
  const uid_t owner = kOtherUser + 1;
  const gid_t group = kOtherGroup + 1;  // not the saving user's
  const TKeptCase cases[] = {
      {"another's, the group may write", 0664, owner, kOtherGroup},
      {"another's, everybody may write", 0666, owner, group},
      {"the user's, of another group", 0664, kOtherUser, group},
  };
  for (const TKeptCase& c : cases) {
    for (const TSaveWay& way : SaveWays()) {
      SCOPED_TRACE(std::string(c.Name) + ", " + way.Name);
      TempDir dir;
      ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);  // a folder both may write
      const std::string path = LayOut(dir, c, "old");
      const TFileKeeping before = FileKeepingOf(path, true);
      EXPECT_EQ(SaveAsUser(kOtherUser, kOtherUser, {kOtherGroup}, [&] { way.Save(path, "new"); }),
                0);
      EXPECT_EQ(FileKeepingOf(path, true), before);
      EXPECT_EQ(dir.Read("Portfols.cds"), "new");
      EXPECT_EQ(FilesIn(dir), 1);
    }
  }
}

// A file written in place is first copied whole beside itself ("<name>.old-<time>", with its
// owner, group and permissions, but that only its owner may write it): a failure midway writes the
// old text back and the copy goes; a save killed midway leaves the copy, until a later save of the
// file goes through; a copy that cannot be written back stays and is named.
TEST(AtomicSave, AFailureMidwayStillLeavesTheFileWhole) {
  const bool root = ::geteuid() == 0;
  const TKeptCase linked = root ? TKeptCase{"", 0664, kOtherUser, kOtherGroup, true}
                                : TKeptCase{"", 0640, uid_t(-1), gid_t(-1), true};
  std::string old;
  for (int i = 0; i < 20000; ++i) old += "line " + std::to_string(i) + "\n";
  const std::string text(1000, 'n');

  {
    SCOPED_TRACE("a failure");
    TempDir dir;
    const std::string path = LayOut(dir, linked, old);
    const TFileKeeping before = FileKeepingOf(path, true);
    std::string said;
    {
      TScopedAtomicSaveHook hook([&](const std::string&) {
        EXPECT_EQ(dir.Read("Portfols.cds"), "");  // midway: the old text is gone from the file
        const std::vector<std::string> copies = CopiesBeforeWrite(path);
        EXPECT_EQ(copies.size(), 1u);
        if (copies.size() == 1) {
          EXPECT_EQ(ReadWholeFile(copies[0]), old);
          EXPECT_EQ(FileKeepingOf(copies[0]).Owner, before.Owner);
          EXPECT_EQ(FileKeepingOf(copies[0]).Group, before.Group);
          EXPECT_EQ(FileKeepingOf(copies[0]).Mode, before.Mode & ~mode_t(022));
        }
        throw std::system_error(ENOSPC, std::generic_category(), "Cannot write \"" + path + "\"");
      });
      try {
        WriteFileAtomically(path, text);
      } catch (const std::exception& e) {
        said = e.what();
      }
    }
    EXPECT_EQ(said, "Cannot write \"" + path + "\": No space left on device");
    EXPECT_EQ(dir.Read("Portfols.cds"), old);
    EXPECT_EQ(dir.Read("Second.cds"), old);
    EXPECT_EQ(FileKeepingOf(path, true), before);
    EXPECT_EQ(FilesIn(dir), 2);
  }
  {
    SCOPED_TRACE("a save killed midway");
    TempDir dir;
    const std::string path = LayOut(dir, linked, old);
    const TFileKeeping before = FileKeepingOf(path);
    const pid_t pid = ::fork();
    if (pid == 0) {
      SetAtomicSaveHook([](const std::string&) { ::_exit(3); });
      WriteFileAtomically(path, text);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    const std::vector<std::string> copies = CopiesBeforeWrite(path);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadWholeFile(copies[0]), old);
    const TFileKeeping copy = FileKeepingOf(copies[0]);
    EXPECT_EQ(std::make_tuple(copy.Owner, copy.Group, copy.Mode),
              std::make_tuple(before.Owner, before.Group, mode_t(before.Mode & ~mode_t(022))));
    // The next save goes on as any other: the file then holds its bytes, and what the save cut
    // off left (the copy among it) goes.
    WriteFileAtomically(path, text);
    EXPECT_EQ(dir.Read("Second.cds"), text);
    EXPECT_TRUE(CopiesBeforeWrite(path).empty());
    EXPECT_EQ(FilesIn(dir), 2);
  }
  {
    SCOPED_TRACE("a copy that cannot be written back");
    TempDir dir;
    const std::string path = LayOut(dir, linked, old);
    std::string said;
    {
      TScopedAtomicSaveHook hook([&](const std::string&) {
        std::filesystem::remove(path);
        std::filesystem::create_directory(path);
        throw std::runtime_error("disk full");
      });
      try {
        WriteFileAtomically(path, text);
      } catch (const std::system_error& e) {
        said = e.what();
      }
    }
    const std::vector<std::string> copies = CopiesBeforeWrite(path);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadWholeFile(copies[0]), old);
    EXPECT_EQ(said,
              "disk full; the file as it was is kept as \"" + copies[0] + "\": Input/output error");
    EXPECT_EQ(dir.Read("Second.cds"), "");  // the file's other name: emptied, as the file was
  }
}

}  // namespace vx

namespace vx {

namespace {

// The extended attributes of Path (a link there not followed), by name.
std::map<std::string, std::string> AttributesOf(const std::string& Path) {
  std::map<std::string, std::string> out;
  std::string names(size_t(std::max<ssize_t>(::llistxattr(Path.c_str(), nullptr, 0), 0)), '\0');
  names.resize(
      size_t(std::max<ssize_t>(::llistxattr(Path.c_str(), names.data(), names.size()), 0)));
  for (size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    const std::string name = names.c_str() + at;
    std::string value(
        size_t(std::max<ssize_t>(::lgetxattr(Path.c_str(), name.c_str(), nullptr, 0), 0)), '\0');
    value.resize(size_t(
        std::max<ssize_t>(::lgetxattr(Path.c_str(), name.c_str(), value.data(), value.size()), 0)));
    out[name] = value;
  }
  return out;
}

// An access list as the system keeps it: a version, then each entry's kind, rights and user or
// group, little-endian.
std::string AccessList(std::initializer_list<std::tuple<uint16_t, uint16_t, uint32_t>> Entries) {
  std::string bytes;
  const auto put = [&bytes](uint32_t Value, int Size) {
    for (int i = 0; i < Size; ++i) bytes.push_back(char((Value >> (8 * i)) & 0xFF));
  };
  put(2, 4);
  for (const auto& [kind, rights, id] : Entries) {
    put(kind, 2);
    put(rights, 2);
    put(id, 4);
  }
  return bytes;
}

}  // namespace

// A save keeps the file's access list (an entry giving another user, nobody, the right to write)
// and its other extended attributes, by every way of saving: given to the new file before it
// takes the file's place, or kept by writing the file in place (a second name, another user's
// file). A new file that a folder's own access list gave an access list the file has not loses it
// again. The folder is under the build's own, whose file system keeps them; where it keeps none,
// the test is skipped.
TEST(AtomicSave, ASaveKeepsTheFilesAccessListAndExtendedAttributes) {
  const TScopedEnv scratch("TMPDIR", VX_TEST_SCRATCH_DIR);
  constexpr uint32_t kAnyone = 0xFFFFFFFF;
  // The owner, nobody, the group, the mask and the others: rw, rw, r, rw, r (mode 0664).
  const std::string acl = AccessList({{0x01, 6, kAnyone},
                                      {0x02, 6, 65534},
                                      {0x04, 4, kAnyone},
                                      {0x10, 6, kAnyone},
                                      {0x20, 4, kAnyone}});
  const std::string handedDown = AccessList({{0x01, 6, kAnyone},
                                             {0x02, 4, 65534},
                                             {0x04, 4, kAnyone},
                                             {0x10, 4, kAnyone},
                                             {0x20, 0, kAnyone}});
  const struct {
    TKeptCase File;
    bool OwnList;     // the file has an access list of its own
    bool FolderList;  // the folder hands one down to the files made in it
  } cases[] = {
      {{"own file", 0664}, true, false},
      {{"own, with a second name", 0664, uid_t(-1), gid_t(-1), true}, true, false},
      {{"own, through a link", 0664, uid_t(-1), gid_t(-1), false, true}, true, false},
      {{"another user's and group's", 0664, kOtherUser, kOtherGroup}, true, false},
      {{"another's, with a second name", 0664, kOtherUser, kOtherGroup, true}, true, false},
      {{"own, in a folder that hands one down", 0644}, false, true},
  };
  int run = 0;
  for (const auto& c : cases) {
    if ((c.File.Owner != uid_t(-1) || c.File.Group != gid_t(-1)) && ::geteuid() != 0) continue;
    for (const TSaveWay& way : SaveWays()) {
      SCOPED_TRACE(std::string(c.File.Name) + ", " + way.Name);
      TempDir dir;
      const std::string given = LayOut(dir, c.File, "old");
      const std::string path = dir.File("Portfols.cds");
      const auto set = [](const std::string& Path, const char* Name, const std::string& Value) {
        return ::lsetxattr(Path.c_str(), Name, Value.data(), Value.size(), 0) == 0;
      };
      if (!set(path, "user.vx.note", "kept with the file") ||
          (c.OwnList && !set(path, "system.posix_acl_access", acl)) ||
          (c.FolderList && !set(dir.Path(), "system.posix_acl_default", handedDown))) {
        ASSERT_TRUE(errno == ENOTSUP || errno == EOPNOTSUPP) << std::strerror(errno);
        GTEST_SKIP() << "the file system of " << dir.Path()
                     << " keeps no extended attributes or access lists";
      }
      const std::map<std::string, std::string> before = AttributesOf(path);
      ASSERT_EQ(before.count("user.vx.note"), 1u);
      ASSERT_EQ(before.count("system.posix_acl_access"), c.OwnList ? 1u : 0u);
      const TFileKeeping keeping = FileKeepingOf(path);
      EXPECT_NO_THROW(way.Save(given, "new"));
      EXPECT_EQ(AttributesOf(path), before);
      EXPECT_EQ(FileKeepingOf(path), keeping);
      EXPECT_EQ(dir.Read("Portfols.cds"), "new");
      EXPECT_EQ(FilesIn(dir), 1 + c.File.SecondName + c.File.ThroughLink);
      ++run;
    }
  }
  EXPECT_GT(run, 0);
}

}  // namespace vx
