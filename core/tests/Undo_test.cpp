/*
 * Checks that undo copies get numbered names in a private folder, that clearing the folder takes
 * the copies alone, and that a folder open to others is refused. The fixture points
 * XDG_RUNTIME_DIR at a fresh temporary folder before a test body runs, so pushes, pops and
 * deletions touch nothing outside it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/testsupport/Restore.h"
#include "platform/testsupport/TempDir.h"
#include "core/chart/UndoManager.h"

namespace vx {

using namespace vx;
namespace fs = std::filesystem;

namespace {
// Each test gets a private runtime folder of its own.
struct UndoTest : ::testing::Test {
  TempDir dir;
  const std::string runtime = dir.Path();
  // Declared last because members are initialised in order and this one needs the path; it is also
  // destroyed first, before the folder.
  TScopedEnv env{"XDG_RUNTIME_DIR", runtime.c_str()};
};
}  // namespace

TEST_F(UndoTest, NumberedCopies) {
  TUndoManager undo;
  EXPECT_FALSE(undo.CanUndo());
  EXPECT_EQ(undo.PopFileName(), "");
  EXPECT_EQ(undo.GetCount(), 0);
  const std::string first = undo.PushFileName();
  const std::string second = undo.PushFileName();
  EXPECT_EQ(first, undo.GetBaseName() + "0.~#~");
  EXPECT_EQ(second, undo.GetBaseName() + "1.~#~");
  // Names come back last in, first out, though no file was written under either of them.
  EXPECT_EQ(undo.PopFileName(), second);
  EXPECT_EQ(undo.PopFileName(), first);
  EXPECT_EQ(undo.PopFileName(), "");
  EXPECT_EQ(undo.GetCount(), 0);
  EXPECT_EQ(fs::path(first).parent_path(), fs::path(UndoFolder()));
  EXPECT_EQ(fs::path(first).filename().string().substr(0, 2), "VX");

  // Two managers made in the same second never share names.
  TUndoManager other;
  EXPECT_NE(other.GetBaseName(), undo.GetBaseName());
  struct stat st {};
  ASSERT_EQ(::stat(UndoFolder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(UndoTest, DeleteUndoFilesTakesOnlyCopies) {
  TUndoManager undo;
  const std::string copy = undo.PushFileName();
  std::ofstream(copy) << "<VX4UNDO/>";
  const std::string other = UndoFolder() + "/notes.txt";
  std::ofstream(other) << "x";
  // The count covers removed copies only, so notes.txt in the same folder is not in it.
  EXPECT_EQ(DeleteUndoFiles(), 1);
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_TRUE(fs::exists(other));
}

TEST_F(UndoTest, RefusesAFolderOthersCanReach) {
  const std::string folder = runtime + "/vx-undo";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 0777);
  EXPECT_EQ(UndoFolder(), "");
  TUndoManager undo;
  EXPECT_EQ(undo.PushFileName(), "");
  EXPECT_FALSE(undo.CanUndo());  // no copy was written, so none can be restored
}

}  // namespace vx
