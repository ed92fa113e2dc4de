#include "platform/fs/FileLock.h"
#include "platform/fs/PathCase.h"

#include "platform/fs/AtomicBatch.h"
#include "platform/fs/AtomicFile.h"
#include "platform/testsupport/OtherUsers.h"
#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <atomic>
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
