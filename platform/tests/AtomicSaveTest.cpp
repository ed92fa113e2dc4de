#include "fs/AtomicFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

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
