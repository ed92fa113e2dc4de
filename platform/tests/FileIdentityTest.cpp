// The one rule for whether a file changed since it was read: which identities may hide a change
// (a change time too close to the read for the file system's stamps to tell), and which vouch for
// the file.
#include "platform/fs/FileIdentity.h"

#include <gtest/gtest.h>

#include "platform/testsupport/TempDir.h"

namespace vx {
namespace {

constexpr int64_t kMs = 1000000, kS = 1000 * kMs;

FileIdentity Changed(int64_t Sec, int64_t Nsec) {
  FileIdentity id;
  id.Exists = true;
  id.Inode = 7;
  id.Size = 10;
  id.Changed = {Sec, Nsec};
  id.Modified = {Sec - 100, 0};  // set back: copies keep the original's
  return id;
}

TEST(FileIdentity, AChangeTooCloseToTheReadCannotBeTrusted) {
  const struct {
    const char* Name;
    FileIdentity Id;
    int64_t ReadAt;
    bool Racy;
  } cases[] = {
      // Local disks stamp with a clock tick of a few milliseconds.
      {"a fine stamp a tick before the read", Changed(100, 500 * kMs), 100 * kS + 504 * kMs, true},
      {"a fine stamp at the read", Changed(100, 500 * kMs), 100 * kS + 500 * kMs, true},
      {"a fine stamp a second before", Changed(100, 500 * kMs), 101 * kS + 500 * kMs, false},
      // Shares and removable disks keep whole seconds, two on some: a change within them can
      // keep the stamp.
      {"a whole-second stamp a second before", Changed(100, 0), 101 * kS, true},
      {"a whole-second stamp two seconds before", Changed(100, 0), 102 * kS, true},
      {"a whole-second stamp three seconds before", Changed(100, 0), 103 * kS, false},
      // A share's clock ahead of ours: not past yet.
      {"a stamp ahead of the clock", Changed(105, 0), 100 * kS, true},
      {"a missing file", FileIdentity{}, 100 * kS, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(IsRacy(c.Id, c.ReadAt), c.Racy);
    EXPECT_EQ(UnchangedByIdentity(c.Id, c.ReadAt, c.Id), !c.Racy);
  }
}

TEST(FileIdentity, EveryPartOfTheIdentityTells) {
  const FileIdentity then = Changed(100, 500 * kMs);
  const int64_t settled = 200 * kS;
  auto with = [&](auto change) {
    FileIdentity now = then;
    change(now);
    return now;
  };
  EXPECT_TRUE(UnchangedByIdentity(then, settled, then));
  EXPECT_FALSE(UnchangedByIdentity(then, settled, with([](FileIdentity& i) { i.Size = 11; })));
  EXPECT_FALSE(UnchangedByIdentity(then, settled, with([](FileIdentity& i) { i.Inode = 8; })));
  EXPECT_FALSE(UnchangedByIdentity(then, settled, with([](FileIdentity& i) { i.Device = 1; })));
  EXPECT_FALSE(
      UnchangedByIdentity(then, settled, with([](FileIdentity& i) { i.Modified.tv_nsec = 1; })));
  EXPECT_FALSE(
      UnchangedByIdentity(then, settled, with([](FileIdentity& i) { i.Changed.tv_sec = 101; })));
  EXPECT_FALSE(UnchangedByIdentity(then, settled, FileIdentity{}));
  EXPECT_TRUE(UnchangedByIdentity(FileIdentity{}, settled, FileIdentity{}));  // still missing
}

// A file is racy to a read begun before it was written: its change time is the clock's then.
TEST(FileIdentity, AFileJustWrittenIsRacy) {
  TempDir dir;
  const int64_t before = FileClockNow();
  const std::string path = dir.Write("a.ini", "[S]\nk=1\n");
  const FileIdentity id = FileIdentity::Of(path);
  ASSERT_TRUE(id.Exists);
  EXPECT_EQ(id.Size, 8);
  EXPECT_TRUE(IsRacy(id, before));
  EXPECT_FALSE(FileIdentity::Of(dir.File("missing")).Exists);
}

}  // namespace
}  // namespace vx
