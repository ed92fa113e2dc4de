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

// A file name as long as a folder entry takes (255 bytes) saves too, whole characters or not:
// the temporary file beside it takes a shortened name.
TEST(AtomicSave, NamesUpToTheLongestSave) {
  std::string kanji;
  for (int i = 0; i < 85; ++i) kanji += "\xE6\x97\xA5";  // 255 bytes
  for (const std::string& name :
       {std::string(247, 'a'), std::string(248, 'b'), std::string(255, 'c'), kanji}) {
    TempDir dir;
    std::string temp;
    SetAtomicSaveHook([&](const std::string& Temp) { temp = Temp; });
    EXPECT_NO_THROW(WriteFileAtomically(dir.File(name), "saved")) << name.size();
    SetAtomicSaveHook({});
    EXPECT_EQ(dir.Read(name), "saved") << name.size();
    EXPECT_EQ(FilesIn(dir), 1) << name.size();
    // The shortened name ends on a whole character.
    const std::string tempName = std::filesystem::path(temp).filename().string();
    ASSERT_GT(tempName.size(), 8u) << name.size();
    const std::string kept = tempName.substr(1, tempName.size() - 8);
    EXPECT_EQ(name.compare(0, kept.size(), kept), 0) << tempName;
    if (kept.size() < name.size()) {
      EXPECT_NE(uint8_t(name[kept.size()]) & 0xC0, 0x80) << tempName;
    }
  }
}
