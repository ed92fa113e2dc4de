#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/fs/AtomicBatch.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/StaleSaves.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

namespace fs = std::filesystem;

namespace {
std::vector<std::string> Names(const TempDir& T) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(T.Path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

TEST(AtomicBatch, PutsEveryFileInPlaceOnCommitOnly) {
  TempDir t;
  t.Write("old.txt", "old");
  ::chmod(t.File("old.txt").c_str(), 0600);
  fs::create_directories(t.File("folder.txt"));
  {
    vx::AtomicBatch batch;
    EXPECT_TRUE(batch.Add(t.File("old.txt"), "new"));
    EXPECT_TRUE(batch.Add(t.File("a.txt"), "first"));
    EXPECT_TRUE(batch.Add(t.File("a.txt"), "second"));  // the later one wins
    EXPECT_TRUE(batch.Add(t.File("folder.txt"), "cannot replace a folder"));
    EXPECT_FALSE(batch.Add(t.File("missing/b.txt"), "no folder"));
    EXPECT_EQ(t.Read("old.txt"), "old");  // nothing in place before the commit
    EXPECT_EQ(batch.Commit(), std::vector<std::string>{t.File("folder.txt")});
  }
  EXPECT_EQ(t.Read("old.txt"), "new");
  EXPECT_EQ(t.Read("a.txt"), "second");
  struct stat st;
  ASSERT_EQ(::stat(t.File("old.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(Names(t),
            (std::vector<std::string>{"a.txt", "folder.txt", "old.txt"}));  // no temporary left

  {
    vx::AtomicBatch dropped;
    EXPECT_TRUE(dropped.Add(t.File("c.txt"), "never committed"));
  }
  EXPECT_EQ(Names(t), (std::vector<std::string>{"a.txt", "folder.txt", "old.txt"}));
}

TEST(AtomicBatch, NamesUpToTheLongestAreWritten) {
  TempDir t;
  const std::string longest(255, 'n'), next(248, 'm');
  vx::AtomicBatch batch;
  EXPECT_TRUE(batch.Add(t.File(longest), "one"));
  EXPECT_TRUE(batch.Add(t.File(next), "two"));
  EXPECT_TRUE(batch.Commit().empty());
  EXPECT_EQ(t.Read(longest), "one");
  EXPECT_EQ(t.Read(next), "two");
  EXPECT_EQ(Names(t).size(), 2u);
}

// A batch's files are its own until it is done, however many it holds (more than keep a lock
// each): no sweep of their folder takes them for what a killed save left.
TEST(AtomicBatch, NoSweepTakesItsFilesBeforeTheCommit) {
  TempDir t;
  vx::AtomicBatch batch;
  constexpr int kFiles = 300;
  for (int i = 0; i < kFiles; ++i) ASSERT_TRUE(batch.Add(t.File(std::to_string(i)), "new"));
  EXPECT_EQ(vx::RemoveStaleSaveTemporariesIn(t.Path()), 0);
  EXPECT_TRUE(vx::SweepSaveLeftovers({{t.Path(), 0, false}}).Kept.empty());
  EXPECT_TRUE(batch.Commit().empty());
  EXPECT_EQ(Names(t).size(), size_t(kFiles));
  for (int i = 0; i < kFiles; ++i) EXPECT_EQ(t.Read(std::to_string(i)), "new");
}

// A file the caller wrote itself and handed over is reported by its target's name when it cannot
// be put in place, as an added one is.
TEST(AtomicBatch, AnAdoptedFileThatCannotGoInPlaceIsNamed) {
  TempDir t;
  fs::create_directories(t.File("folder.txt"));
  std::string temp = vx::TemporaryTemplate(t.File("folder.txt"), ".XXXXXX");
  const int fd = ::mkstemp(temp.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  vx::AtomicBatch batch;
  batch.Adopt(t.File("folder.txt"), temp);
  EXPECT_EQ(batch.Commit(), std::vector<std::string>{t.File("folder.txt")});
  EXPECT_EQ(Names(t), std::vector<std::string>{"folder.txt"});
}

}  // namespace vx
