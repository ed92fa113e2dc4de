#include "platform/fs/AtomicBatch.h"
#include "platform/fs/AtomicFile.h"

#include "platform/testsupport/TempDir.h"

#include <gtest/gtest.h>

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

}  // namespace vx
