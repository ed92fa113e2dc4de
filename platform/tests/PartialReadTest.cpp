// A partial read keeps the file as it was beside itself and names what was left out once.
#include "platform/fs/PartialRead.h"

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
}  // namespace vx
