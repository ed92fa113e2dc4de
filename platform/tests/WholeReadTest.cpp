#include "platform/fs/WholeRead.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/AtomicFile.h"
#include "platform/fs/FileDescriptor.h"
#include "platform/fs/StaleSaves.h"
#include "platform/ini/IniText.h"
#include "platform/table/DataSet.h"
#include "platform/testsupport/CutSave.h"
#include "platform/testsupport/OtherUsers.h"
#include "platform/testsupport/TempDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// A reader of the programs, and what it makes of a file: its bytes, the lines of a settings
// file, the rows of a table (or the error it gives).
struct TReader {
  const char* Kind;
  std::function<std::string(const std::string& Path)> Read;
  std::string Old, New;  // two versions of a file it reads
};

std::string TableText(int Rows, const char* Name) {
  DataSet ds({{"No", FieldType::Integer}, {"Name", FieldType::String, 20}});
  for (int i = 0; i < Rows; ++i) {
    ds.Append();
    ds.FieldByName("No").SetAsInteger(i);
    ds.FieldByName("Name").SetAsString(Name);
    ds.Post();
  }
  TempDir scratch;
  ds.SaveToFile(scratch.File("t.cds"));
  return scratch.Read("t.cds");
}

std::string IniTextOf(int Sections, const char* Value) {
  std::string text;
  for (int i = 0; i < Sections; ++i)
    text += "[Section" + std::to_string(i) + "]\nKey=" + Value + "\nOther=" + Value + "\n";
  return text;
}

std::vector<TReader> Readers() {
  return {
      {"bytes", [](const std::string& Path) { return ReadWholeFile(Path); },
       std::string(100000, 'o'), std::string(80000, 'n')},
      {"settings",
       [](const std::string& Path) {
         const IniText t = ReadIniText(Path, Path);
         std::string lines;
         for (const std::string& line : t.Lines) lines += line + "\n";
         return lines;
       },
       IniTextOf(600, "old"), IniTextOf(500, "new")},
      {"a table",
       [](const std::string& Path) {
         try {
           DataSet ds;
           ds.LoadFromFile(Path);
           std::string rows;
           for (ds.First(); !ds.Eof(); ds.Next())
             rows +=
                 ds.FieldByName("No").AsString() + " " + ds.FieldByName("Name").AsString() + "\n";
           return rows;
         } catch (const std::exception& e) {
           return std::string("error: ") + e.what();
         }
       },
       TableText(600, "old"), TableText(500, "new")},
  };
}

// The file with a second name beside it: a save writes it in place.
std::string LayOut(const TempDir& Dir, const std::string& Text) {
  const std::string path = Dir.Write("File.dat", Text);
  if (::link(path.c_str(), Dir.File("Second.dat").c_str()) != 0) return {};
  return path;
}

// What Reader makes of Text in a file of its own.
std::string AsRead(const TReader& Reader, const std::string& Text) {
  TempDir plain;
  return Reader.Read(plain.Write("File.dat", Text));
}

// Whether a lock on the file of inode Inode is waited for (the system's list of locks).
bool LockWaitedFor(ino_t Inode) {
  std::ifstream locks("/proc/locks");
  const std::string mark = ":" + std::to_string(Inode) + " ";
  for (std::string line; std::getline(locks, line);)
    if (line.find("->") != std::string::npos && line.find(mark) != std::string::npos) return true;
  return false;
}

}  // namespace

// Another program's save writes a file in place and has just emptied it. A read now waits until
// that save is done, and reads the file whole as it wrote it: the bytes, a settings file, a table
// (never "No document element found").
TEST(WholeRead, AReadWaitsWhileAnotherProgramWritesTheFileInPlace) {
  for (const TReader& reader : Readers()) {
    SCOPED_TRACE(reader.Kind);
    TempDir dir;
    const std::string path = LayOut(dir, reader.Old);
    ASSERT_FALSE(path.empty());
    const std::string expected = AsRead(reader, reader.New);
    int emptied[2], go[2];
    ASSERT_EQ(::pipe(emptied), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      SetAtomicSaveHook([&](const std::string&) {
        char c = 'x';
        (void)!::write(emptied[1], &c, 1);
        (void)!::read(go[0], &c, 1);
      });
      WriteFileAtomically(path, reader.New);
      ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(emptied[0], &c, 1), 1);
    ASSERT_EQ(dir.Read("Second.dat"), "");
    std::string got;
    std::atomic<bool> done{false};
    std::thread read([&] {
      got = reader.Read(path);
      done = true;
    });
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Until the read waits for the save (or, reading what it should not, is done).
    while (!done && !LockWaitedFor(st.st_ino)) std::this_thread::yield();
    EXPECT_FALSE(done) << "read while the file was empty";
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    read.join();
    ::waitpid(pid, nullptr, 0);
    for (int fd : {emptied[0], emptied[1], go[0], go[1]}) ::close(fd);
    EXPECT_EQ(got, expected);
  }
}

// Reads during another program's repeated saves of the file in place each see one of its
// versions whole.
TEST(WholeRead, ReadsDuringRepeatedSavesByAnotherProgramSeeOnlyWholeFiles) {
  for (const TReader& reader : Readers()) {
    SCOPED_TRACE(reader.Kind);
    TempDir dir;
    const std::string path = LayOut(dir, reader.Old);
    ASSERT_FALSE(path.empty());
    const std::string old = AsRead(reader, reader.Old), made = AsRead(reader, reader.New);
    const pid_t pid = ::fork();
    if (pid == 0) {
      for (int i = 0;; ++i) WriteFileAtomically(path, i % 2 ? reader.Old : reader.New);
    }
    int wrong = 0;
    for (int i = 0; i < 100; ++i) {
      const std::string got = reader.Read(path);
      if (got != old && got != made) ++wrong;
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(wrong, 0);
  }
}

// What stands in a file's place and is no plain file, a device or a named pipe (with or without a
// program that holds it open to write), is refused at once by every reader, which names the file
// and what it is: never waited for, never read as empty.
TEST(WholeRead, APipeOrADeviceInAFilesPlaceIsRefusedAtOnce) {
  const struct {
    const char* Name;
    bool Pipe;    // else a link to the null device
    bool Writer;  // a program holds the pipe open to write, and writes nothing
    const char* Why;
  } cases[] = {
      {"the null device", false, false, "it is a device, not a file"},
      {"a named pipe", true, false, "it is a named pipe, not a file"},
      {"a named pipe held open to write", true, true, "it is a named pipe, not a file"},
  };
  for (const TReader& reader : Readers()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(reader.Kind) + ", " + c.Name);
      TempDir dir;
      const std::string path = dir.File("File.dat");
      if (c.Pipe)
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
      else
        fs::create_symlink("/dev/null", path);
      FileDescriptor writer;
      if (c.Writer) writer.Reset(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
      std::string got;
      try {
        got = reader.Read(path);
      } catch (const std::exception& e) {
        got = std::string("error: ") + e.what();
      }
      EXPECT_EQ(got, "error: Cannot open \"" + path + "\": " + c.Why);
    }
  }
}

// A file another user's save cut off while it wrote it in place is read whole or not at all, by
// whichever of its names it is read: put back from that save's new file first where the user
// reading may write it (and the save's maker could), else refused with the file, its whole
// copies and whose save it was named, and left as it stands for one who may.
TEST(WholeRead, AFileCutByAnotherUsersSaveIsPutBackOrRefusedNeverReadCut) {
  const TTeam team = TeamOfTest();
  const std::string old(100000, 'o'), made(120000, 'n');
  const struct {
    const char* Name;
    mode_t Mode;  // the file's, after the cut
    bool ReaderInGroup;
    bool PutBack;
  } cases[] = {
      {"the group may write it", 0664, true, true},
      {"the reader is of another group", 0664, false, false},
      {"only its owner may write it", 0644, true, false},
      {"its saver may no longer write it", 0464, true, false},
  };
  for (const auto& c : cases)
    for (const char* name : {"File.dat", "Second.dat"}) {
      SCOPED_TRACE(std::string(c.Name) + ", read as " + name);
      TempDir dir;
      ASSERT_TRUE(GiveToTeam(dir.Path(), team, 02775));
      const std::string path = LayOut(dir, old);
      ASSERT_FALSE(path.empty());
      ASSERT_TRUE(GiveToTeam(path, team, 0664));
      SaveCutInChild([&] {
        BecomeUser(team.Saver, team.Group);
        WriteFileAtomically(path, made);
      });
      ASSERT_EQ(dir.Read("Second.dat"), "");
      // The copies carry the file's group and permissions, but for the group's writing: whoever
      // may put it back may read them, and no one but the saver may write them.
      for (const auto& e : fs::directory_iterator(dir.Path())) {
        const std::string beside = e.path().filename().string();
        if (beside == "File.dat" || beside == "Second.dat") continue;
        const TFileKeeping kept = FileKeepingOf(e.path().string());
        EXPECT_EQ(kept.Group, team.Group) << beside;
        EXPECT_EQ(kept.Mode, 0644u) << beside;
      }
      ASSERT_EQ(::chmod(path.c_str(), c.Mode), 0);
      const TScopedTeamUser reader(team, c.ReaderInGroup);
      const std::string read = dir.File(name);
      std::string got, refusal;
      try {
        got = ReadWholeFile(read);
      } catch (const TCutFileError& e) {
        refusal = e.what();
      }
      if (c.PutBack) {
        EXPECT_EQ(got, made);
        EXPECT_EQ(dir.Read("Second.dat"), made);
        const std::vector<TCutWrite> told = TakeReadPutBacks();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].Outcome, TCutWrite::TOutcome::FromNew);
        EXPECT_EQ(told[0].Saver, UserName(team.Saver));
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 2);
        continue;
      }
      EXPECT_EQ(got, "");
      EXPECT_EQ(dir.Read("Second.dat"), "");
      EXPECT_TRUE(TakeReadPutBacks().empty());
      EXPECT_TRUE(refusal.starts_with("Unable to read \"" + read + "\": a save of it")) << refusal;
      EXPECT_NE(refusal.find(" by " + UserName(team.Saver) + " was cut off"), std::string::npos)
          << refusal;
      std::vector<std::string> copies;
      for (const auto& e : fs::directory_iterator(dir.Path())) {
        const std::string beside = e.path().filename().string();
        if (beside.starts_with("File.dat.old-") || IsSaveTemporaryName(beside))
          copies.push_back(e.path().string());
      }
      ASSERT_EQ(copies.size(), 2u);
      for (const std::string& copy : copies)
        EXPECT_NE(refusal.find("\"" + copy + "\""), std::string::npos) << refusal;
    }
}

}  // namespace vx
