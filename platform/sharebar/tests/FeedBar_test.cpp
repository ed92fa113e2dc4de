// The bar feed's input: what a feed program is asked to write, and the shared memory it writes
// into. Only bars that are bars are written, only this user's own memory is used.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <grp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/datetime/VxDateTime.h"
#include "platform/sharebar/FeedBar.h"
#include "platform/sharebar/SharedBarLayout.h"
#include "platform/sharebar/SharedMemory.h"
#include "platform/testsupport/Restore.h"
#include "platform/testsupport/TempDir.h"

namespace vx {

using namespace vx::sharebar;

namespace {

TFeedBarText Text(const std::string& date, const std::string& time,
                  std::vector<std::string> values) {
  return {"5", "es", "5", "es-5", date, time, std::move(values)};
}

// A bar of the given symbol, interval and chart key.
TFeedBarText Named(const std::string& symbol, const std::string& interval, const std::string& key) {
  return {"5", symbol, interval, key, "20240315", "0930", {"5000", "5002", "4999", "5001"}};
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
      {"no such day", Text("20241399", "0930", good),
       "the date 20241399 is no day from 1900 to 9999"},
      {"before 1900", Text("18991231", "0930", good),
       "the date 18991231 is no day from 1900 to 9999"},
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
      // What a chart can show: a price of 3.4e38 would leave its window blank.
      {"huge high", Text("20240315", "0930", {"5000", "3.4e38", "4999", "5001"}),
       "the high 3.39999995e+38 is outside what a chart shows (from 1e-06 to 1e+09)"},
      {"above a billion", Text("20240315", "0930", {"5000", "1.5e9", "4999", "5001"}),
       "the high 1.5e+09 is outside what a chart shows (from 1e-06 to 1e+09)"},
      {"a price of 0", Text("20240315", "0930", {"0", "5002", "0", "5001"}),
       "the open 0 is outside what a chart shows (from 1e-06 to 1e+09)"},
      {"too small a price", Text("20240315", "0930", {"1e-7", "1e-7", "1e-7", "1e-7"}),
       "the open 1.00000001e-07 is outside what a chart shows (from 1e-06 to 1e+09)"},
      {"huge volume", Text("20240315", "0930", {"5000", "5002", "4999", "5001", "1e20"}),
       "the volume 1.00000002e+20 is outside what a chart shows (0, or from 1e-06 to 1e+15)"},
      // A text past its field would be cut, and the bar would go to another chart.
      {"long symbol", Named(std::string(27, 'S'), "5", "es-5"),
       "the symbol \"SSSSSSSSSSSSSSSSSSSSSSSSSSS\" is 27 bytes long; a record holds 26"},
      {"long interval", Named("es", "1440min", "es-5"),
       "the interval \"1440min\" is 7 bytes long; a record holds 6"},
      {"long key", Named("es", "5", "C:/data/futures/es-5-minute"),
       "the key \"C:/data/futures/es-5-minute\" is 27 bytes long; a record holds 26"},
      // The main program trims the texts and matches them whole: a symbol of nothing names no
      // chart, and a tab or a line end would become part of a name.
      {"no symbol", Named("", "5", "es-5"), "the symbol is empty"},
      {"a symbol of blanks", Named("   ", "5", "es-5"), "the symbol is empty"},
      {"a tab in a symbol", Named("E\tS", "5", "es-5"),
       "the symbol \"E\\tS\" holds a control character; a name takes none"},
      {"a line end in an interval", Named("es", "5\r\n", "es-5"),
       "the interval \"5\\r\\n\" holds a control character; a name takes none"},
      {"an escape in a key", Named("es", "5", "es\x1b[2J"),
       "the key \"es\\x1B[2J\" holds a control character; a name takes none"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ReadFeedBar(c.Text, bar, error)) << c.What;
    EXPECT_EQ(error, c.Error) << c.What;
  }
  // Texts that fill their fields.
  ASSERT_TRUE(ReadFeedBar(Named(std::string(26, 'S'), "1440mn", std::string(26, 'K')), bar, error))
      << error;
  EXPECT_EQ(bar.Fields.Symbol, std::string(26, 'S'));
  EXPECT_EQ(bar.Fields.Key, std::string(26, 'K'));
  // The least and the most a chart shows; no volume or open interest.
  ASSERT_TRUE(ReadFeedBar(Text("20240315", "0930", {"0.000001", "1e9", "0.000001", "1e9", "0", "0"}),
                          bar, error))
      << error;
  ASSERT_TRUE(ReadFeedBar(Text("20240315", "0930", {"5000", "5002", "4999", "5001", "5.8e9", "1e15"}),
                          bar, error))
      << error;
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
  const std::string key = "ES-" + std::string(24, '5');
  struct Case {
    std::string Arguments, Said;
  } cases[] = {
      {"0 es 5 es-5 20240315 0930 5000 4999 5001 5000",
       "vxsharebar: the high 4999 is below the low 5001\n"},
      {"0 es 5 " + key + " 20240315 0930 5000 5002 4999 5001",
       "vxsharebar: the key \"" + key + "\" is 27 bytes long; a record holds 26\n"},
      {"0 '' 5 es-5 20240315 0930 5000 5002 4999 5001", "vxsharebar: the symbol is empty\n"},
      {"0 \"$(printf 'E\\tS')\" 5 es-5 20240315 0930 5000 5002 4999 5001",
       "vxsharebar: the symbol \"E\\tS\" holds a control character; a name takes none\n"},
  };
  for (const Case& c : cases) {
    const std::string command =
        std::string(root) + "/bin/vxsharebar --no-notify " + c.Arguments + " 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, p)) out += chunk;
    EXPECT_EQ(WEXITSTATUS(::pclose(p)), 2) << c.Arguments;
    EXPECT_EQ(out, c.Said);
  }
}

// The main program's socket lies in a folder no other user can enter: the runtime folder when
// it is the user's own and closed, else "vx-<uid>" of the temporary folder, made 0700. Such a
// folder laid out by someone else first (open to others, a link, another user's) is refused with
// its reason, so no other user can take the socket's name.
TEST(FeedBar, TheNoticeSocketLiesInAFolderOfTheUsersOwn) {
  TempDir tmp, runtime;
  const std::string uid = std::to_string(::getuid());
  const std::string folder = tmp.Path() + "/vx-" + uid;
  TScopedEnv tmpdir("TMPDIR", tmp.Path().c_str());
  std::string error;
  {
    ::chmod(runtime.Path().c_str(), 0700);
    TScopedEnv own("XDG_RUNTIME_DIR", runtime.Path().c_str());
    EXPECT_EQ(BarUpdateSocketName(error), runtime.Path() + "/VX_BAR_UPDATE-" + uid);
    ::chmod(runtime.Path().c_str(), 0755);  // open to others: not used
    EXPECT_EQ(BarUpdateSocketName(error), folder + "/VX_BAR_UPDATE-" + uid);
  }
  TScopedEnv none("XDG_RUNTIME_DIR", nullptr);
  EXPECT_EQ(BarUpdateSocketName(error), folder + "/VX_BAR_UPDATE-" + uid);
  EXPECT_EQ(error, "");
  struct stat st;
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(st.st_uid, ::getuid());

  const std::string fix = ": another user could take the program's local sockets there. Have it "
                          "removed (rm -r " + folder + ") or set XDG_RUNTIME_DIR to a folder of "
                          "this user's own.";
  struct Case {
    const char* What;
    bool NeedsRoot;
    std::function<void()> Lay;
    std::string Error;
  } cases[] = {
      {"open to others", false, [&] { ::chmod(folder.c_str(), 01777); },
       "The folder \"" + folder + "\" can be entered by other users (mode 1777)" + fix},
      {"a link", false,
       [&] {
         std::filesystem::remove_all(folder);
         std::filesystem::create_symlink(runtime.Path(), folder);
       },
       "The folder \"" + folder + "\" is a symbolic link" + fix},
      {"a file", false,
       [&] {
         std::filesystem::remove_all(folder);
         tmp.Write("vx-" + uid, "");
       },
       "The folder \"" + folder + "\" is not a folder" + fix},
      {"another user's", true,
       [&] {
         std::filesystem::remove_all(folder);
         ::mkdir(folder.c_str(), 0700);
         ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
       },
       "The folder \"" + folder + "\" belongs to user 65534, not to this user (" + uid + ")" + fix},
  };
  for (const Case& c : cases) {
    if (c.NeedsRoot && ::geteuid() != 0) continue;  // only root makes another user's folder
    c.Lay();
    EXPECT_EQ(BarUpdateSocketName(error), "") << c.What;
    EXPECT_EQ(error, c.Error) << c.What;
  }
}

namespace {

// Runs vxsharebar with Arguments (and the environment prefix Env); its exit status and output.
int RunFeed(const std::string& env, const std::string& arguments, std::string& out) {
  const char* root = std::getenv("VX_ROOT_DIR");
  const std::string command = env + " '" + std::string(root ? root : "build/root") +
                              "/bin/vxsharebar' " + arguments + " 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return -1;
  out.clear();
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, p)) out += chunk;
  const int status = ::pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The feed program says when its notice reaches nobody, or would reach another user's program:
// the bar is written, the exit status is not 0, and another user's listener is told nothing.
TEST(FeedBar, TheProgramTellsOnlyThisUsersMainProgram) {
  TempDir tmp;
  ::chmod(tmp.Path().c_str(), 0755);
  const std::string bar = std::to_string(980 + ::getpid() % 10) + " es 5 es-5 20240315 0930 "
                          "5000 5002 4999 5001";
  std::string out;
  const std::string nobody = tmp.Path() + "/nobody-listens";
  EXPECT_EQ(RunFeed("", "--socket '" + nobody + "' " + bar, out), 3);
  EXPECT_EQ(out, "vxsharebar: the bar was written; no program listens on " + nobody + "\n");
  // Without a runtime folder the user's own folder of the temporary folder is used; laid out by
  // someone else first, it is refused with the reason.
  const std::string folder = tmp.Path() + "/vx-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0777);
  ::chmod(folder.c_str(), 0777);
  EXPECT_EQ(RunFeed("env -u XDG_RUNTIME_DIR TMPDIR='" + tmp.Path() + "'", bar, out), 3);
  EXPECT_EQ(out, "vxsharebar: the bar was written; the main program cannot be told: The folder \"" +
                     folder + "\" can be entered by other users (mode 0777): another user could "
                     "take the program's local sockets there. Have it removed (rm -r " + folder +
                     ") or set XDG_RUNTIME_DIR to a folder of this user's own.\n");

  if (::geteuid() != 0) GTEST_SKIP() << "only a test run by root can start a listener of another user";
  // A listener of user "nobody" on the socket's name, in a folder open to all as the temporary
  // folder is: it hears nothing of the bar.
  const std::string shared = tmp.MakeDir("shared");
  ::chmod(shared.c_str(), 01777);
  const std::string taken = shared + "/taken";
  int ready[2], heard[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(heard), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(60);  // a listener never reached ends all the same
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", taken.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 1) != 0) _exit(2);
    (void)!::write(ready[1], "r", 1);
    const int c = ::accept(fd, nullptr, nullptr);
    char got[16];
    const ssize_t n = c >= 0 ? ::recv(c, got, sizeof got, 0) : -1;
    (void)!::write(heard[1], n > 0 ? "y" : "n", 1);
    _exit(0);
  }
  ASSERT_GT(child, 0);
  ::close(ready[1]);
  ::close(heard[1]);
  char r = 0;
  ASSERT_EQ(::read(ready[0], &r, 1), 1) << "the listener of another user did not start";
  EXPECT_EQ(RunFeed("", "--socket '" + taken + "' " + bar, out), 4);
  EXPECT_EQ(out, "vxsharebar: the bar was written; " + taken +
                     " is held by a process of another user, which was not told\n");
  char h = 0;
  EXPECT_EQ(::read(heard[0], &h, 1), 1);
  EXPECT_EQ(h, 'n') << "the other user's listener heard the notice";
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(heard[0]);
}

// The feed program ends with 0 only once the main program says it took the notice. One that
// listens and refuses it, hangs up on it, or takes no connection at all (its backlog full) is
// named as listening, with status 5, not as absent.
TEST(FeedBar, TheProgramEndsWithZeroOnlyWhenItsBarIsTaken) {
  TempDir tmp;
  const std::string bar = std::to_string(980 + ::getpid() % 10) + " es 5 es-5 20240315 0930 "
                          "5000 5002 4999 5001";
  const std::string written = "vxsharebar: the bar was written; ";
  struct Case {
    const char* What;
    bool Accepts;         // else its backlog is full and it takes no connection
    std::string Answers;  // sent once the notice is read, before it hangs up
    int Status;
    std::string Said;     // with {} for the socket
  } cases[] = {
      {"takes it", true, "T", 0, ""},
      {"takes it after it waited", true, "WT", 0, ""},
      {"refuses it", true, "F", 5,
       written + "the main program has no room for more bars now (they wait while a message box "
                 "stands) and refused it: the bar did not reach it\n"},
      {"hangs up without an answer", true, "", 5,
       written + "the main program listening on {} hung up without taking it: the bar did not "
                 "reach it\n"},
      {"takes no connection", false, "", 5,
       written + "the main program listening on {} took no connection in 2 s: the bar did not "
                 "reach it\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = tmp.Path() + "/peer" + std::to_string(++n);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // A backlog of 0 holds one connection: the one made here fills it.
    ASSERT_EQ(::listen(fd, c.Accepts ? 4 : 0), 0);
    int filler = -1;
    std::thread peer;
    if (c.Accepts) {
      peer = std::thread([&] {
        const int s = ::accept(fd, nullptr, nullptr);
        char notice[8];
        if (s >= 0 && ::recv(s, notice, sizeof notice, MSG_WAITALL) == 8)
          (void)!::send(s, c.Answers.data(), c.Answers.size(), MSG_NOSIGNAL);
        if (s >= 0) ::close(s);
      });
    } else {
      filler = ::socket(AF_UNIX, SOCK_STREAM, 0);
      ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    }
    std::string out, said = c.Said;
    if (const auto at = said.find("{}"); at != std::string::npos) said.replace(at, 2, path);
    EXPECT_EQ(RunFeed("", "--socket '" + path + "' " + bar, out), c.Status) << c.What;
    EXPECT_EQ(out, said) << c.What;
    if (peer.joinable()) peer.join();
    if (filler >= 0) ::close(filler);
    ::close(fd);
  }
}

namespace {

// This user's listener on a socket at Path, its file given Mode; closed with the object.
struct TListener {
  int Fd = -1;
  TListener(const std::string& path, mode_t mode) {
    Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    EXPECT_EQ(::bind(Fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << path;
    EXPECT_EQ(::listen(Fd, 4), 0) << path;
    EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }
  ~TListener() { ::close(Fd); }
};

// Runs vxsharebar with Arguments as user nobody (65534), with nothing of this user's
// environment; its exit status and what it said.
int RunFeedAsNobody(const std::vector<std::string>& arguments, std::string& out) {
  const char* root = std::getenv("VX_ROOT_DIR");
  const std::string program = std::string(root ? root : "build/root") + "/bin/vxsharebar";
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  char path[] = "PATH=/usr/bin:/bin";
  char* env[] = {path, nullptr};
  int said[2];
  if (::pipe(said) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(60);
    ::dup2(said[1], 1);
    ::dup2(said[1], 2);
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(100);
    ::execve(program.c_str(), argv.data(), env);
    _exit(101);
  }
  ::close(said[1]);
  out.clear();
  char chunk[256];
  for (ssize_t n; (n = ::read(said[0], chunk, sizeof chunk)) > 0;) out.append(chunk, size_t(n));
  ::close(said[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// A socket that a user may not connect to is another user's: the feed program says whose, with
// the status that says so, and not that no program listens.
TEST(FeedBar, AnotherUsersSocketIsNamedAsSuch) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a test run by root can run a program as another user";
  TempDir tmp;
  ::chmod(tmp.Path().c_str(), 0755);
  const std::string closed = tmp.MakeDir("closed"), open = tmp.MakeDir("open");
  ::chmod(closed.c_str(), 0700);
  ::chmod(open.c_str(), 0755);
  const std::string inClosedFolder = closed + "/VX_BAR_UPDATE-0";
  const std::string closedSocket = open + "/VX_BAR_UPDATE-0";
  const TListener first(inClosedFolder, 0777), second(closedSocket, 0700);
  const bool hadMemory = std::filesystem::exists("/dev/shm/VX_SHAREBAR-65534");
  const std::vector<std::string> bar = {std::to_string(980 + ::getpid() % 10),
                                        "es",
                                        "5",
                                        "es-5",
                                        "20240315",
                                        "0930",
                                        "5000",
                                        "5002",
                                        "4999",
                                        "5001"};
  struct Case {
    const char* What;
    std::string Socket, Said;
  } cases[] = {
      {"in a folder closed to others", inClosedFolder,
       "vxsharebar: the bar was written; " + inClosedFolder +
           " lies in a folder this user (65534) may not enter: it is another user's, whose "
           "program was not told\n"},
      {"closed to others", closedSocket,
       "vxsharebar: the bar was written; " + closedSocket +
           " belongs to user 0, not to this user (65534): its program was not told\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"--socket", c.Socket};
    arguments.insert(arguments.end(), bar.begin(), bar.end());
    std::string out;
    EXPECT_EQ(RunFeedAsNobody(arguments, out), 4) << c.What << ": " << out;
    EXPECT_EQ(out, c.Said) << c.What;
  }
  if (!hadMemory) ::shm_unlink("/VX_SHAREBAR-65534");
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
