// The bar feed's input: what a feed program is asked to write, and the shared memory it writes
// into. Only bars that are bars are written, only this user's own memory is used.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/datetime/VxDateTime.h"
#include "platform/sharebar/FeedBar.h"
#include "platform/sharebar/SharedMemory.h"

namespace vx {

using namespace vx::sharebar;

namespace {

TFeedBarText Text(const std::string& date, const std::string& time,
                  std::vector<std::string> values) {
  return {"5", "es", "5", "es-5", date, time, std::move(values)};
}

}  // namespace

TEST(FeedBar, OnlyBarsThatAreBarsAreWritten) {
  TFeedBar bar;
  std::string error;
  ASSERT_TRUE(ReadFeedBar(Text("20240315", "930", {"5000", "5002", "4999", "5001.5", "1200"}),
                          bar, error))
      << error;
  EXPECT_EQ(bar.Index, 5u);
  EXPECT_EQ(bar.Fields.Date, 1240315);
  EXPECT_EQ(bar.Fields.Time, 930);
  EXPECT_DOUBLE_EQ(bar.Fields.DateTime, EncodeDate(2024, 3, 15) + 9.5 / 24);
  EXPECT_EQ(bar.Fields.Close, 5001.5f);
  EXPECT_EQ(bar.Fields.Volume, 1200.0f);

  const std::vector<std::string> good{"5000", "5002", "4999", "5001.5"};
  struct Case {
    const char* What;
    TFeedBarText Text;
    const char* Error;
  } cases[] = {
      {"no such day", Text("20241399", "0930", good), "the date 20241399 is no day from 1900 to 9999"},
      {"before 1900", Text("18991231", "0930", good), "the date 18991231 is no day from 1900 to 9999"},
      {"overflow", Text("-2147483648", "0930", good), "the date \"-2147483648\" is not yyyymmdd"},
      {"too long", Text("202403150", "0930", good), "the date \"202403150\" is not yyyymmdd"},
      {"no time of day", Text("20240315", "9999", good), "the time 9999 is no time of day"},
      {"hour 24", Text("20240315", "2400", good), "the time 2400 is no time of day"},
      {"seconds", Text("20240315", "93000", good), "the time \"93000\" is not hhmm"},
      {"NaN", Text("20240315", "0930", {"nan", "5002", "4999", "5001"}), "\"nan\" is not a number"},
      {"infinite", Text("20240315", "0930", {"5000", "inf", "4999", "5001"}),
       "\"inf\" is not a number"},
      {"past a float", Text("20240315", "0930", {"5000", "1e39", "4999", "5001"}),
       "\"1e39\" is not a number a bar can hold"},
      {"negative", Text("20240315", "0930", {"5000", "5002", "-1", "5001"}),
       "the low -1 is negative"},
      {"negative volume", Text("20240315", "0930", {"5000", "5002", "4999", "5001", "-5"}),
       "the volume -5 is negative"},
      {"high below low", Text("20240315", "0930", {"5000", "4000", "4999", "4000"}),
       "the high 4000 is below the low 4999"},
      {"high below close", Text("20240315", "0930", {"5000", "5002", "4999", "5003"}),
       "the high 5002 is below the close 5003"},
      {"low above open", Text("20240315", "0930", {"4999", "5002", "5000", "5001"}),
       "the low 5000 is above the open 4999"},
      {"three values", Text("20240315", "0930", {"1", "2", "3"}),
       "a bar takes 4 to 6 values (open, high, low, close, volume, open interest)"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ReadFeedBar(c.Text, bar, error)) << c.What;
    EXPECT_EQ(error, c.Error) << c.What;
  }
  for (const char* index : {"1024", "-1", "4294967296", ""}) {
    TFeedBarText t = Text("20240315", "0930", good);
    t.Index = index;
    EXPECT_FALSE(ReadFeedBar(t, bar, error)) << index;
    EXPECT_EQ(error, "the record \"" + std::string(index) + "\" is not one of 0 to 1023");
  }
}

// The program says why and ends with status 2, before it touches the shared memory.
TEST(FeedBar, TheProgramRefusesWithItsReason) {
  const char* root = std::getenv("VX_ROOT_DIR");
  ASSERT_TRUE(root);
  const std::string command = std::string(root) +
                              "/bin/vxsharebar --no-notify 0 es 5 es-5 20240315 0930 "
                              "5000 4999 5001 5000 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  ASSERT_TRUE(p);
  std::string out;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, p)) out += chunk;
  EXPECT_EQ(WEXITSTATUS(::pclose(p)), 2);
  EXPECT_EQ(out, "vxsharebar: the high 4999 is below the low 5001\n");
}

// Shared memory made by someone else first is refused with a message that names it and the way
// out; memory of this user's own of the right size is used.
TEST(FeedBar, OnlyThisUsersOwnSharedMemoryIsUsed) {
  const std::string name = "/VX_SHAREBAR-test-" + std::to_string(::getpid());
  const std::string file = "/dev/shm" + name;
  const std::string fix = ": the bar feed cannot use it. Remove it (rm " + file +
                          ") and start the feed programs again.";
  const std::string othersFix = ": the bar feed cannot use it. Have its owner or the "
                                "administrator remove it (rm " + file +
                                ") and start the feed programs again.";
  struct Case {
    const char* What;
    bool NeedsRoot;
    int Mode;     // of the object laid beforehand; 0: none
    uid_t Owner;  // made this user's when 0 and not root
    off_t Size;
    std::string Error;
  } cases[] = {
      {"none yet: made", false, 0, 0, 0, ""},
      {"this user's, sized", false, 0600, 0, 104 * 1024, ""},
      {"this user's, not sized yet", false, 0600, 0, 0, ""},
      {"another user's", true, 0600, 65534, 104 * 1024,
       "The shared memory \"" + file + "\" belongs to user 65534, not to this user (0)" +
           othersFix},
      {"open to others", false, 0666, 0, 104 * 1024,
       "The shared memory \"" + file + "\" can be used by other users (mode 0666)" + fix},
      {"of another size", false, 0600, 0, 100,
       "The shared memory \"" + file + "\" is 100 bytes long, not 106496" + fix},
  };
  for (const Case& c : cases) {
    if (c.NeedsRoot && ::geteuid() != 0) continue;
    ::shm_unlink(name.c_str());
    if (c.Mode) {
      const int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
      ASSERT_GE(fd, 0) << c.What;
      ::fchmod(fd, mode_t(c.Mode));
      if (c.Size) {
        ASSERT_EQ(::ftruncate(fd, c.Size), 0);
      }
      if (c.Owner) {
        ASSERT_EQ(::fchown(fd, c.Owner, c.Owner), 0);
      }
      ::close(fd);
    }
    std::string error;
    void* array = MapSharedArray(name, error);
    EXPECT_EQ(error, c.Error) << c.What;
    EXPECT_EQ(array != nullptr, c.Error.empty()) << c.What;
    if (array) {
      static_cast<unsigned char*>(array)[104 * 1024 - 1] = 7;  // the whole array is there
      UnmapSharedArray(array);
      struct stat st;
      ASSERT_EQ(::stat(file.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0600u) << c.What;
      EXPECT_EQ(st.st_size, 104 * 1024) << c.What;
    }
  }
  ::shm_unlink(name.c_str());
}

}  // namespace vx
