// A partial read keeps the file as it was beside itself and names what was left out once.
#include "platform/fs/PartialRead.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/fs/KeptAside.h"
#include "platform/testsupport/KeptCopies.h"
#include "platform/testsupport/TempDir.h"

namespace vx {
namespace {

TEST(PartialRead, AWholeReadKeepsNothingAndSaysNothing) {
  TempDir dir;
  TPartialRead read(dir.Write("a.vx", "<VX4/>"));
  EXPECT_TRUE(read.KeepAside());
  EXPECT_TRUE(read.MayWriteOver());
  EXPECT_EQ(read.Describe(), "");
  EXPECT_TRUE(KeptCopies(dir / "a.vx").empty());
}

TEST(PartialRead, APartialReadIsKeptByteForByteOnceAndNamedWithWhatWasLeftOut) {
  TempDir dir;
  const std::string bytes = "<VX4>\n<Chart/>\n</VX4>\n";
  TPartialRead read(dir.Write("a.vx", bytes));
  for (int i = 1; i <= 10; ++i) read.LeftOut("line " + std::to_string(i) + ": <Chart>");
  ASSERT_TRUE(read.KeepAside());
  ASSERT_TRUE(read.KeepAside());  // a second call makes no second copy
  const std::vector<std::string> kept = KeptCopies(dir / "a.vx");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(read.KeptAs(), kept[0]);
  EXPECT_EQ(dir.Read(std::filesystem::path(kept[0]).filename().string()), bytes);
  EXPECT_TRUE(read.MayWriteOver());
  const std::string said = read.Describe();
  EXPECT_NE(said.find("\"" + (dir / "a.vx") + "\" was read in part"), std::string::npos) << said;
  EXPECT_NE(said.find("line 8: <Chart>"), std::string::npos) << said;
  EXPECT_EQ(said.find("line 9: <Chart>"), std::string::npos) << said;
  EXPECT_NE(said.find("(and 2 more)"), std::string::npos) << said;
  EXPECT_NE(said.find("kept as \"" + kept[0] + "\""), std::string::npos) << said;
}

// A file read in part at every start (the workspace opened at start) is kept once for the same
// bytes, and again once they change.
TEST(PartialRead, TheSameBytesAreKeptOnce) {
  TempDir dir;
  const std::string path = dir.Write("a.vx", "<VX4>\n<Chart/>\n</VX4>\n");
  auto keep = [&] {
    TPartialRead read(path);
    read.LeftOut("line 2: <Chart>");
    EXPECT_TRUE(read.KeepAside());
    return read.KeptAs();
  };
  const std::string first = keep();
  EXPECT_EQ(keep(), first);
  EXPECT_EQ(KeptCopies(path).size(), 1u);
  dir.Write("a.vx", "<VX4>\n<Chart/><Chart/>\n</VX4>\n");
  const std::string second = keep();
  EXPECT_NE(second, first);
  EXPECT_EQ(KeptCopies(path).size(), 2u);
  EXPECT_EQ(dir.Read(std::filesystem::path(first).filename().string()),
            "<VX4>\n<Chart/>\n</VX4>\n");
}

TEST(PartialRead, AFileThatCannotBeKeptMustNotBeWrittenOver) {
  // Whatever stops the copy (a full disk, a folder closed to the user, the file gone since its
  // read), what was left out would be lost by a save.
  TempDir dir;
  const std::string path = dir.Write("a.vx", "<VX4/>");
  TPartialRead read(path);
  read.LeftOut("line 1: <Chart>");
  std::filesystem::remove(path);
  EXPECT_FALSE(read.KeepAside());
  EXPECT_FALSE(read.MayWriteOver());
  EXPECT_NE(read.Describe().find("will not be written over"), std::string::npos) << read.Describe();
}

// The copy's read and write calls for the life of the object; the system's again after it.
struct TScopedCopyCalls {
  explicit TScopedCopyCalls(TKeptAsideCalls Calls) { SetKeptAsideCalls(std::move(Calls)); }
  ~TScopedCopyCalls() { SetKeptAsideCalls({}); }
};

// A signal that arrives while the copy reads or writes interrupts the call ("Interrupted system
// call"); the copy makes it again and is whole, where it used to give up and refuse the save.
TEST(PartialRead, ACopyInterruptedByASignalIsMadeWhole) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += char('a' + i % 26);  // several reads' worth
  const std::string path = dir.Write("a.vx", bytes);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  // Every other call is interrupted, and a write that is not interrupted takes a part only.
  int reads = 0, writes = 0;
  const TScopedCopyCalls calls({[&](int Fd, void* Buf, size_t Size) -> ssize_t {
                                  if (reads++ % 2 == 0) return errno = EINTR, -1;
                                  return ::read(Fd, Buf, Size);
                                },
                                [&](int Fd, const void* Buf, size_t Size) -> ssize_t {
                                  if (writes++ % 2 == 0) return errno = EINTR, -1;
                                  return ::write(Fd, Buf, std::min<size_t>(Size, 1000));
                                }});
  TPartialRead read(path);
  read.LeftOut("line 1: <Chart>");
  ASSERT_TRUE(read.KeepAside()) << read.Describe();
  EXPECT_GT(reads, 4);
  const std::vector<std::string> kept = KeptCopies(path);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(dir.Read(std::filesystem::path(kept[0]).filename().string()), bytes);
  struct stat st;
  ASSERT_EQ(::stat(kept[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

}  // namespace
}  // namespace vx
