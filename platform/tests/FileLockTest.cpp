#include "platform/fs/FileLock.h"
#include "platform/fs/LockHolders.h"
#include "platform/fs/PathCase.h"

#include "platform/fs/AtomicBatch.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/StaleSaves.h"
#include "platform/testsupport/CutSave.h"
#include "platform/testsupport/EventWait.h"
#include "platform/testsupport/OtherProgramLock.h"
#include "platform/testsupport/OtherUsers.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

namespace vx {

using namespace vx;

namespace {

TEST(FileLock, ReentrantInOneThreadExclusiveAcrossThreads) {
  TempDir dir;
  std::string path = dir.File(".lock");
  std::atomic<int> inside{0};
  int maxInside = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        FileLock outer(path);
        FileLock inner(path);  // a nested operation takes it again without blocking
        int now = ++inside;
        maxInside = std::max(maxInside, now);
        --inside;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(maxInside, 1);
}

// A wait as a program's windows would do it, answered by the test.
struct TScriptedWait : ILockWait {
  std::function<bool(const std::function<bool()>&)> Answer;
  std::vector<std::string> Told;  // "<lock path> | <what it keeps>" for each wait
  bool Wait(const std::string& LockPath, const std::string& Guarded,
            const std::function<bool()>& TryTake) override {
    Told.push_back(LockPath + " | " + Guarded);
    return Answer(TryTake);
  }
};

// The answer of the programs' wait as a test gives it: the holders named, the lock found held
// twice, then the wait given up, or the hold ended by Release and the lock taken.
std::function<bool(const std::function<bool()>&)> GiveUpOrLetGo(const std::string& Path,
                                                                bool GiveUp,
                                                                std::function<void()> Release,
                                                                std::vector<pid_t>& Named) {
  return [&Path, GiveUp, Release, &Named](const std::function<bool()>& tryTake) {
    for (const TLockHolder& h : LockHolders(Path)) Named.push_back(h.Pid);
    EXPECT_FALSE(tryTake());
    EXPECT_FALSE(tryTake());
    if (GiveUp) return false;
    Release();
    return tryTake();
  };
}

// Another program's hold, or another open file's of this process: a take on a thread with a
// wait in force is told, with who holds the lock and what it keeps; the tries fail while the hold
// lasts; given up, nothing is held, and once the hold ends the take has the lock.
TEST(FileLock, AWaitForAnotherHoldIsToldAndMayBeGivenUp) {
  TempDir dir;
  const std::string path = dir.File(".vxdb.lock");
  struct THold {
    const char* Name;
    std::function<std::function<void()>(pid_t&)> Take;  // returns how the hold ends
  };
  const THold holds[] = {
      {"another program",
       [&](pid_t& pid) {
         auto other = std::make_shared<TOtherProgramLock>(path);
         EXPECT_TRUE(other->Held());
         pid = other->Pid();
         return [other] { other->Release(); };
       }},
      {"another open file",
       [&](pid_t& pid) {
         auto other = std::make_shared<TOtherFileLock>(path);
         EXPECT_TRUE(other->Held());
         pid = ::getpid();
         return [other] { other->Release(); };
       }},
  };
  for (const THold& hold : holds) {
    for (const bool giveUp : {true, false}) {
      SCOPED_TRACE(std::string(hold.Name) + (giveUp ? ", given up" : ", let go"));
      pid_t holder = 0;
      const std::function<void()> release = hold.Take(holder);
      TScriptedWait wait;
      std::vector<pid_t> named;
      wait.Answer = GiveUpOrLetGo(path, giveUp, release, named);
      const TLockWaitScope scope(wait);
      if (giveUp) {
        EXPECT_THROW(FileLock(path, "the tables"), ELockWaitGivenUp);
        EXPECT_FALSE(LockIsFree(path));  // still the other's
        release();
        EXPECT_TRUE(LockIsFree(path));
      } else {
        FileLock lock(path, "the tables");
        EXPECT_FALSE(LockIsFree(path));
        FileLock again(path);  // re-entrant as ever
      }
      EXPECT_TRUE(LockIsFree(path));
      EXPECT_EQ(wait.Told, std::vector<std::string>{path + " | the tables"});
      EXPECT_EQ(named, std::vector<pid_t>{holder});
    }
  }
  // Without a wait in force, or with the lock free, nothing is told.
  TScriptedWait wait;
  wait.Answer = [](const std::function<bool()>&) { return false; };
  const TLockWaitScope scope(wait);
  { FileLock free(dir.File(".VX.INI.lock")); }
  EXPECT_TRUE(wait.Told.empty());
  // What a lock keeps is named after its file when the taker does not say.
  TOtherFileLock other(dir.File(".VX.INI.lock"));
  EXPECT_THROW(FileLock(dir.File(".VX.INI.lock")), ELockWaitGivenUp);
  EXPECT_EQ(wait.Told, std::vector<std::string>{dir.File(".VX.INI.lock") + " | VX.INI"});
}

// While a take waits, the thread goes on handling its events; one that takes the same lock takes
// it aside (blocking until the other hold ends, nested takes included), and the waiting take's
// tries fail until that hold ends.
TEST(FileLock, ATakeWhileTheThreadWaitsHoldsTheLockAside) {
  TempDir dir;
  const std::string path = dir.File(".vxdb.lock");
  TOtherFileLock other(path);
  ASSERT_TRUE(other.Held());
  TScriptedWait wait;
  wait.Answer = [&](const std::function<bool()>& tryTake) {
    other.Release();
    {
      FileLock aside(path);
      FileLock nested(path);
      EXPECT_FALSE(LockIsFree(path));
      EXPECT_FALSE(tryTake());
    }
    EXPECT_TRUE(LockIsFree(path));
    return tryTake();
  };
  const TLockWaitScope scope(wait);
  {
    FileLock lock(path);
    EXPECT_FALSE(LockIsFree(path));
  }
  EXPECT_TRUE(LockIsFree(path));
}

// The names in Dir that saves leave while they write (temporary files, journals).
int SaveFilesIn(const TempDir& Dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(Dir.Path())) {
    const std::string name = e.path().filename().string();
    n += IsSaveTemporaryName(name) || IsSaveJournalName(name);
  }
  return n;
}

// The locks of files themselves wait as a lock file's does, whoever holds them stopped: a save
// written in place (the file has a second name) while another program reads the file, a read
// while another program writes it in place, and the start putting back a file whose save was cut
// off while another program reads it. The thread's wait is told, naming the file and its holder;
// the tries fail while the hold lasts. Given up, nothing is written (the start names the file it
// leaves cut); work that can be done later does not wait and does nothing; once the holder lets
// go, the work is done.
TEST(FileLock, TheLocksOfFilesThemselvesWaitAsALockFilesDoes) {
  struct TCase {
    const char* Name;
    int Held;  // the other program's lock of the file
    bool Cut;  // a save of the file was cut off midway, the file left empty
    // The work on the file at Path in Folder: what it read or did.
    std::function<std::string(const std::string& Folder, const std::string& Path)> Work;
    std::string Done;     // what Work says once the hold is let go
    std::string Written;  // what the file holds then
  } cases[] = {
      {"a save in place meets a reader", LOCK_SH, false,
       [](const std::string&, const std::string& path) {
         WriteFileAtomically(path, "new");
         return std::string("saved");
       },
       "saved", "new"},
      {"a read meets a save in place", LOCK_EX, false,
       [](const std::string&, const std::string& path) { return ReadWholeFile(path); }, "old",
       "old"},
      {"the start puts back a cut file a reader holds", LOCK_SH, true,
       [](const std::string& folder, const std::string&) {
         std::string said;
         for (const TCutWrite& c : SweepSaveLeftovers({{folder, 0, false}}).PutBack)
           said += c.Outcome == TCutWrite::TOutcome::NotPutBack ? "left: " + c.Reason : "put back";
         return said;
       },
       "put back", "new"},
  };
  for (const TCase& c : cases) {
    for (const bool giveUp : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (giveUp ? ", given up" : ", let go"));
      TempDir dir;
      const std::string path = dir.Write("File.dat", "old");
      ASSERT_EQ(::link(path.c_str(), dir.File("Second.dat").c_str()), 0);
      if (c.Cut) SaveCutInChild([&] { WriteFileAtomically(path, "new"); });
      const std::string before = dir.Read("Second.dat");
      const int leftBefore = SaveFilesIn(dir);
      TOtherProgramLock other(path, c.Held);
      ASSERT_TRUE(other.Held());
      other.Stop();

      // Work that can be done later is not held up.
      {
        const TPutOffLockWaits putOff;
        try {
          c.Work(dir.Path(), path);
          ADD_FAILURE() << "not put off";
        } catch (const ELockWaitDeferred& e) {
          EXPECT_EQ(e.LockPath(), path);
        }
      }
      EXPECT_EQ(dir.Read("Second.dat"), before);

      TScriptedWait wait;
      std::vector<pid_t> named;
      wait.Answer = GiveUpOrLetGo(
          path, giveUp, [&] { other.Release(); }, named);
      std::string said;
      {
        const TLockWaitScope scope(wait);
        try {
          said = c.Work(dir.Path(), path);
        } catch (const ELockWaitGivenUp&) {
          said = "given up";
        }
      }
      EXPECT_EQ(wait.Told, std::vector<std::string>{path + " | \"" + path + "\""});
      EXPECT_EQ(named, std::vector<pid_t>{other.Pid()});
      if (giveUp) {
        EXPECT_EQ(said, c.Cut ? "left: another program was reading it, and the wait for it was "
                                "given up"
                              : "given up");
        EXPECT_EQ(dir.Read("Second.dat"), before);
        EXPECT_EQ(SaveFilesIn(dir), leftBefore);  // a cut file's journal and copies stay
      } else {
        EXPECT_EQ(said, c.Done);
        EXPECT_EQ(dir.Read("Second.dat"), c.Written);
        EXPECT_EQ(SaveFilesIn(dir), 0);
      }
    }
  }
}

// Lock files and new files (a save's, a batch's) take what the umask gives, as other programs'
// files do. Under umask 002 in a folder of the group, another user of the group takes the lock
// and writes the files; under 022 that user still takes the lock (opened for reading), and may not
// write; under 077 neither. (Run as root, a child becomes that user; else the modes stand for it.)
TEST(FileLock, LockFilesAndNewFilesTakeWhatTheUmaskGives) {
  const TTeam team = TeamOfTest();
  const struct {
    mode_t Mask;
    bool Locks, Writes;  // another user of the group
  } cases[] = {{002, true, true}, {022, true, false}, {077, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Mask);
    TempDir dir;
    ASSERT_TRUE(GiveToTeam(dir.Path(), team, 02775));
    const std::string lock = dir.File(".VX.INI.lock"), saved = dir.File("a_0323.csv"),
                      batched = dir.File("Day.vxw");
    {
      const TScopedUmask umask(c.Mask);
      { FileLock held(lock); }
      WriteFileAtomically(saved, "export");
      AtomicBatch batch;
      ASSERT_TRUE(batch.Add(batched, "<Workspace/>"));
      ASSERT_TRUE(batch.Commit().empty());
    }
    for (const std::string& made : {lock, saved, batched}) {
      struct stat st;
      ASSERT_EQ(::stat(made.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0666 & ~c.Mask) << made;
    }
    if (::geteuid() != 0) continue;
    const pid_t pid = ::fork();
    if (pid == 0) {
      BecomeUser(team.Reader, team.Group);
      int done = 0;
      try {
        FileLock held(lock);
        done |= 1;
      } catch (...) {}
      try {
        WriteFileAtomically(saved, "another's export");
        AtomicBatch batch;
        if (batch.Add(batched, "<Workspace>another's</Workspace>") && batch.Commit().empty())
          done |= 2;
      } catch (...) {}
      ::_exit(done);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(bool(WEXITSTATUS(status) & 1), c.Locks);
    EXPECT_EQ(bool(WEXITSTATUS(status) & 2), c.Writes);
    EXPECT_EQ(dir.Read("a_0323.csv"), c.Writes ? "another's export" : "export");
  }
}

// A named pipe another user of the group put in a lock file's place, which the user may only
// read, is locked as a lock file is, at once: its opening never waits for a writer.
TEST(FileLock, ANamedPipeInALockFilesPlaceIsNeverWaitedFor) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can be another user of the group";
  const TTeam team = TeamOfTest();
  TempDir dir;
  ASSERT_TRUE(GiveToTeam(dir.Path(), team, 02775));
  const std::string lock = dir.File(".VX.INI.lock");
  ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0);
  ASSERT_TRUE(GiveToTeam(lock, team, 0644));
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(kEventCeilingMs / 1000);  // a wait without end fails the test, not the suite
    BecomeUser(team.Reader, team.Group);
    try {
      FileLock held(lock);
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(PathCase, ResolvesExistingEntriesWithoutRegardToCase) {
  TempDir dir;
  dir.MakeDir("bin/Sounds");
  dir.MakeDir("db");
  dir.Write("db/Charts.cds", "");
  dir.Write("VX.INI", "");
  struct Case {
    const char *In, *Out;
  } cases[] = {{"vx.ini", "VX.INI"},
               {"BIN/SOUNDS/", "bin/Sounds/"},
               {"db/charts.cds", "db/Charts.cds"},
               {"db/new.cds", "db/new.cds"},
               {"NEW/x", "NEW/x"}};
  for (const auto& c : cases)
    EXPECT_EQ(ResolvePathCase(dir.Str(), c.In), dir.Str() + c.Out) << c.In;
}

}  // namespace

}  // namespace vx
