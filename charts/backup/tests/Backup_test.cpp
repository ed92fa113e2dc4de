#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLabel>
#include <QProgressBar>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <list>
#include <thread>
#include <utility>

#include "charts/backup/BackupArchive.h"
#include "charts/backup/ui/backupRestoreForm.h"
#include "platform/testsupport/Restore.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/TestRoot.h"
#include "core/settings/Vxini.h"
#include "platform/testsupport/ZipFixtures.h"
#include "charts/backup/BackupHost.h"

namespace vx {

namespace fs = std::filesystem;
using zipfix::Slurp;
using zipfix::Spit;

namespace {

const std::string Restorer = VX_RESTORER;

// What the progress form is told, and what the private folder looks like while the zip is made.
struct ProgressRecord {
  std::vector<std::string> Statuses;
  double Last = 0;
  std::vector<std::pair<std::string, unsigned>> TempFolders;  // name, mode
  std::vector<std::string> TempFiles;
};

struct RecordingProgress : TBackupProgress {
  ProgressRecord* R;
  explicit RecordingProgress(ProgressRecord* Into) : R(Into) {}
  void SetStatus(const std::string& Text) override {
    R->Statuses.push_back(Text);
    if (!R->TempFolders.empty()) return;
    for (const auto& e : fs::directory_iterator(std::getenv("TMPDIR"))) {
      struct stat st;
      ::stat(e.path().c_str(), &st);
      R->TempFolders.emplace_back(e.path().filename().string(), st.st_mode & 07777);
      for (const auto& f : fs::directory_iterator(e.path()))
        R->TempFiles.push_back(f.path().filename().string());
    }
  }
  void SetProgress(double Fraction) override { R->Last = Fraction; }
};

// Runs First at the first progress, once the files are listed and before they are read.
struct MeddlingProgress : TBackupProgress {
  std::function<void()> First;
  void SetStatus(const std::string&) override {}
  void SetProgress(double) override {
    if (First) std::exchange(First, nullptr)();
  }
};

struct FakeHost : TBackupHost {
  std::list<ProgressRecord> Forms;
  std::unique_ptr<TBackupProgress> ShowProgressForm() override {
    return std::make_unique<RecordingProgress>(&Forms.emplace_back());
  }
};

// A root laid out for a backup, with the files each pattern must take or leave.
struct BackupRoot : ::testing::Test {
  TestRoot root{false};
  TempDir tmp, home, outside;
  TScopedEnv tmpdirEnv{"TMPDIR", tmp.Path().c_str()}, homeEnv{"HOME", home.Path().c_str()};
  std::string R;
  TScriptedPrompt prompt;

  void SetUp() override {
    R = root.Str();
    for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
             {"db/Charts.cds", "<charts/>"},
             {"db/sub/inner.cds", "not taken: sub-folder of db"},
             {"db/.hidden", "not taken: hidden"},
             {"sets/b set.csv", "1,2"},
             {"templates/a.tpl", "<template/>"},
             {"templates/B.TPL", "<template>B</template>"},
             {"templates/notes.txt", "not taken: mask"},
             {"alerts/alerts", "dotless"},
             {"Groups/top.vxw", "<VX4/>"},
             {"Groups/sub/x.vxw", "<VX4>x</VX4>"},
             {"Groups/sub/deeper/y.vxw", "<VX4>y</VX4>"},
             {"Groups/.trash/z.vxw", "not taken: hidden folder"},
             {"Export/e.csv", "e"},
             {"Export/caf\xe9.csv", "a name that is not UTF-8"},
             {"VX.INI", "[Open]\nOpenLast=1\n"},
             {"VxDesk.Ini", "[Other]\nx=1\n"},
             {"notes.txt", "not taken: root file outside *.ini"},
             {"My.Backups/week1.dat", "the chosen file"},
         })
      Spit(R + name, text);
    fs::create_directories(R + "Dates");  // empty
    fs::create_symlink(outside.File("gone"), R + "db/broken.cds");
    fs::create_symlink(outside.Path(), R + "Groups/linked-folder");
    Spit(outside.File("inside-link.vxw"), "not taken: folder behind a link");
  }
  void InstallStub(const std::string& Name) {
    fs::create_directories(R + "bin");
    fs::copy_file(Restorer, R + "bin/" + Name, fs::copy_options::overwrite_existing);
  }
  std::vector<std::string> Expected() const {
    const std::string r = R.substr(1);
    // Each pattern's folders (empty ones too) before its files.
    return {r + "db/",           r + "db/Charts.cds",      r + "sets/",
            r + "sets/b set.csv", r + "VX.INI",            r + "VxDesk.Ini",
            r + "templates/",     r + "templates/a.tpl",   r + "templates/B.TPL",
            r + "alerts/",        r + "alerts/alerts",     r + "Dates/",
            r + "Export/",        r + "Export/caf\xe9.csv", r + "Export/e.csv",
            r + "Groups/",        r + "Groups/sub/",       r + "Groups/sub/deeper/",
            r + "Groups/top.vxw", r + "Groups/sub/x.vxw",  r + "Groups/sub/deeper/y.vxw",
            "vxRestore.ini"};
  }
};

}  // namespace

TEST(BackupRules, FileNameMasksAndPatterns) {
  struct {
    const char* Chosen;
    const char* Backup;
  } names[] = {
      {"/d/Save/week1.dat", "/d/Save/week1.exe"},
      {"/d/My.Backups/week1.dat", "/d/My.Backups/week1.exe"},
      {"/d/My.Backups/week1", "/d/My.Backups/week1.exe"},
      {"/home/u/.backup", "/home/u/.backup.exe"},
      {"/d/week1.tar.gz", "/d/week1.tar.exe"},
  };
  for (const auto& n : names) EXPECT_EQ(BackupFileName(n.Chosen), n.Backup) << n.Chosen;

  struct {
    const char* Name;
    const char* Mask;
    bool Match;
  } masks[] = {
      {"VX.INI", "*.ini", true}, {"VxDesk.Ini", "*.ini", true}, {"old.ini.bak", "*.ini", false},
      {"B.TPL", "*.tpl", true},  {"a.tplx", "*.tpl", false},    {"alerts", "*.*", true},
      {"a.b.c", "*.*", true},    {"ab1.x", "ab?.X", true},      {"ab.x", "ab?.x", false},
  };
  for (const auto& m : masks)
    EXPECT_EQ(MatchesBackupMask(m.Name, m.Mask), m.Match) << m.Name << " " << m.Mask;

  const auto p = BackupPatterns("/r/");
  EXPECT_EQ(p.Plain, (std::vector<std::string>{
                         "/r/db/*.*", "/r/sets/*.*", "/r/*.ini", "/r/VXSets/*.*", "/r/Formulas/*.*",
                         "/r/templates/*.tpl", "/r/alerts/*.*", "/r/Dates/*.*", "/r/Export/*.*"}));
  EXPECT_EQ(p.Recursive, std::vector<std::string>{"/r/Groups/*.*"});
  EXPECT_EQ(BackupEntryName("/home/u/vx/db/Charts.cds"), "home/u/vx/db/Charts.cds");
}

// The whole command on a laid-out root: the self-restoring file next to the chosen one, the
// entries in pattern order relative to "/", a standard archive, then a restore that gives back
// every byte.
TEST_F(BackupRoot, BackupWritesAStandardSelfRestoringFile) {
  InstallStub("vxbackupsea");  // found without regard to case
  FakeHost host;
  prompt.Files = {R + "My.Backups/week1.dat"};
  BackupCommand(host);

  ASSERT_EQ(prompt.FileChoices.size(), 1u);
  EXPECT_EQ(prompt.FileChoices[0].InitialDir, home.Path());
  EXPECT_TRUE(prompt.FileChoices[0].Save);  // a save dialog: a new name is taken
  std::vector<std::string> shown;
  for (const auto& m : prompt.Messages) shown.push_back(m.Text);
  EXPECT_EQ(shown, std::vector<std::string>{"These were not backed up:\n\r" + R +
                                            "db/broken.cds: No such file or directory\n\r"
                                            "Backup incomplete: 1 file was left out."});
  EXPECT_EQ(ReadIniString(GetDeskIniName(), "Backup", "Last backup", ""),
            R + "My.Backups/week1.dat");
  EXPECT_EQ(ReadIniString(GetDeskIniName(), "Backup", "Directory", ""), R + "My.Backups");

  const std::string exe = R + "My.Backups/week1.exe";
  ASSERT_TRUE(fs::exists(exe));
  EXPECT_FALSE(fs::exists(R + "My.exe"));
  struct stat st;
  ASSERT_EQ(::stat(exe.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  const std::string stub = Slurp(Restorer);
  EXPECT_EQ(Slurp(exe).substr(0, stub.size()), stub);

  EXPECT_EQ(zipfix::ZipNames(exe), Expected());
  EXPECT_EQ(zipfix::ZipEntryText(exe, "vxRestore.ini"), "[restore]\npath=" + R + "\n");
  std::string listing;
  EXPECT_EQ(zipfix::Run("unzip -l '" + exe + "'", listing, home.File("unzip.txt")), 0) << listing;
  EXPECT_EQ(listing.find("extra bytes"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("warning"), std::string::npos) << listing;

  // The zip and the ini lived in a private folder that is gone now.
  ASSERT_EQ(host.Forms.size(), 1u);
  const ProgressRecord& p = host.Forms.front();
  EXPECT_EQ(p.Statuses, (std::vector<std::string>{
                            "Creating self-extracting archive: " + exe,
                            "Copying file to final destination. This may take a minute or so."}));
  EXPECT_DOUBLE_EQ(p.Last, 1.0);
  ASSERT_EQ(p.TempFolders.size(), 1u);
  EXPECT_EQ(p.TempFolders[0].second, 0700u);
  EXPECT_EQ(p.TempFiles, std::vector<std::string>{"vxRestore.ini"});
  for (const auto& left : fs::directory_iterator(tmp.Path()))
    ADD_FAILURE() << "left behind: " << left.path();

  // Restored elsewhere, byte for byte.
  TempDir dest;
  std::string out;
  EXPECT_EQ(
      zipfix::Run("TMPDIR='" + tmp.Str() + "' '" + exe + "' --dest '" + dest.Str() + "' </dev/null",
                  out, home.File("restore.txt")),
      0)
      << out;
  for (const std::string& entry : Expected()) {
    if (entry == "vxRestore.ini") continue;
    if (entry.back() == '/') {
      EXPECT_TRUE(fs::is_directory(dest.Str() + entry)) << entry;
      continue;
    }
    std::string now = Slurp("/" + entry);
    if (entry.ends_with("VxDesk.Ini"))
      now = now.substr(0, now.find("Last backup="));  // written after
    EXPECT_EQ(Slurp(dest.Str() + entry), now) << entry;
  }
  EXPECT_FALSE(fs::exists(dest.Str() + R.substr(1) + "db/sub"));
  EXPECT_FALSE(fs::exists(dest.Str() + "vxRestore.ini"));
}

// Files are read while the archive is written, some time after they were listed. One that is
// gone by then is noted with the reason and the rest is backed up; one that was replaced by a
// longer version is stored whole, never cut to the length it had when it was listed.
TEST_F(BackupRoot, FilesThatGoOrChangeDuringTheBackup) {
  InstallStub("VXBackupSEA");
  const std::string gone = R + "Groups/sub/x.vxw", changed = R + "Groups/sub/deeper/y.vxw";
  const std::string before = Slurp(changed), after = "<VX4>y, saved again with more in it</VX4>";
  MeddlingProgress progress;
  progress.First = [&] {
    fs::remove(gone);
    Spit(changed + ".new", after);
    fs::rename(changed + ".new", changed);  // as every table and workspace is saved
  };
  TBackupArchiver archiver(R, R + "bin/VXBackupSEA");
  const TBackupPatterns patterns = BackupPatterns(R);
  ASSERT_TRUE(archiver.MakeBackupArchive(R + "My.Backups/week1.dat", patterns.Plain,
                                         patterns.Recursive, progress));
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(archiver.LeftOut(),
            (std::vector<TBackupLeftOut>{{R + "db/broken.cds", "No such file or directory"},
                                         {gone, "No such file or directory"}}));

  const std::string exe = R + "My.Backups/week1.exe";
  std::vector<std::string> expected = Expected();
  std::erase(expected, gone.substr(1));
  EXPECT_EQ(zipfix::ZipNames(exe), expected);
  const std::string stored = zipfix::ZipEntryText(exe, changed.substr(1));
  EXPECT_TRUE(stored == before || stored == after) << stored;
  std::string out;
  EXPECT_EQ(zipfix::Run("unzip -tq '" + exe + "'", out, home.File("unzip.txt")), 0) << out;
}

// What is no regular file is never opened, so the backup never waits on it: a named pipe (one in
// a folder and one outside linked in, as a table), a socket, a device, and a file that has become
// a pipe by the time it is read. Each is named as left out and the rest backed up. Opening a pipe
// with no writer waits for one: a watcher opens each pipe for writing once a reader waits on it,
// so that the backup ends either way and the test can tell that it waited.
TEST_F(BackupRoot, WhatIsNoRegularFileIsLeftOutWithoutAWait) {
  InstallStub("VXBackupSEA");
  const std::string outsidePipe = outside.File("pipe"), pipe = R + "db/Pipe.cds",
                    socketPath = R + "Groups/sock.vxw", becomes = R + "Groups/sub/x.vxw";
  ASSERT_EQ(::mkfifo(outsidePipe.c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_symlink(outsidePipe, R + "db/Fifo.cds");
  fs::create_symlink("/dev/null", R + "db/Null.cds");
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  std::atomic<bool> done{false}, waited{false};
  std::thread watcher([&] {
    while (!done) {
      for (const std::string& p : {outsidePipe, pipe, becomes}) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) continue;
        const int fd = ::open(p.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {  // a reader waits on it
          waited = true;
          ::close(fd);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  MeddlingProgress progress;
  progress.First = [&] {
    fs::remove(becomes);
    ASSERT_EQ(::mkfifo(becomes.c_str(), 0600), 0);
  };
  TBackupArchiver archiver(R, R + "bin/VXBackupSEA");
  const TBackupPatterns patterns = BackupPatterns(R);
  const bool made =
      archiver.MakeBackupArchive(R + "My.Backups/week1.dat", patterns.Plain, patterns.Recursive,
                                 progress);
  done = true;
  watcher.join();
  ::close(listening);
  ASSERT_TRUE(made);
  EXPECT_FALSE(waited) << "the backup opened a pipe";
  EXPECT_TRUE(prompt.Messages.empty());
  const std::string notRegular = "it is not a regular file";
  EXPECT_EQ(archiver.LeftOut(),
            (std::vector<TBackupLeftOut>{{R + "db/broken.cds", "No such file or directory"},
                                         {R + "db/Fifo.cds", notRegular},
                                         {R + "db/Null.cds", notRegular},
                                         {pipe, notRegular},
                                         {socketPath, notRegular},
                                         {becomes, notRegular}}));
  std::vector<std::string> expected = Expected();
  std::erase(expected, becomes.substr(1));
  EXPECT_EQ(zipfix::ZipNames(R + "My.Backups/week1.exe"), expected);
}

TEST_F(BackupRoot, MissingRestorerGivesOnlyTheFailureMessage) {
  FakeHost host;
  prompt.Files = {R + "My.Backups/week1.dat"};
  fs::remove(R + "db/broken.cds");
  BackupCommand(host);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(
      prompt.Messages[0].Text,
      "Unable to create self extracting archive.\n\rBe sure VXBackupSEA.EXE is available in BIN "
      "directory,\n\r and that there is enough space on the destination drive.");
  EXPECT_FALSE(fs::exists(R + "My.Backups/week1.exe"));
  EXPECT_EQ(ReadIniString(GetDeskIniName(), "Backup", "Last backup", "none"), "none");
  EXPECT_TRUE(fs::is_empty(tmp.Path()));
}

// A backup is made under a new name; an existing backup is replaced only when the user says so
// (the question names the file written, whatever name was typed).
TEST_F(BackupRoot, ANewNameIsTakenAndAnOldBackupReplacedOnlyOnYes) {
  InstallStub("VXBackupSEA");
  fs::remove(R + "db/broken.cds");
  FakeHost host;
  const std::string exe = R + "My.Backups/week2.exe";
  ASSERT_FALSE(fs::exists(exe));
  prompt.Files = {exe};
  BackupCommand(host);
  ASSERT_TRUE(fs::exists(exe));
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Backup complete");

  const std::string question =
      "\"week2.exe\" already exists." + MessageLineBreak + "Do you want to replace it?";
  Spit(exe, "an older backup");
  for (const int answer : {mrNo, mrCancel, mrYes}) {
    SCOPED_TRACE(answer);
    prompt.Messages.clear();
    prompt.Answers = {answer};
    prompt.Files = {R + "My.Backups/week2"};  // typed without its ending: still week2.exe
    BackupCommand(host);
    ASSERT_GE(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, question);
    EXPECT_EQ(prompt.Messages[0].Buttons, mbYes | mbNo | mbSafeDefault);  // Enter answers No
    EXPECT_EQ(Slurp(exe) == "an older backup", answer != mrYes);
    EXPECT_EQ(prompt.Messages.size(), answer == mrYes ? 2u : 1u);
  }
  EXPECT_EQ(ReadIniString(GetDeskIniName(), "Backup", "Last backup", ""), R + "My.Backups/week2");
}

TEST_F(BackupRoot, CancelWritesNothingAndTheDialogStartsAtTheLastFolder) {
  FakeHost host;
  BackupCommand(host);  // the file dialog is cancelled
  EXPECT_TRUE(prompt.Messages.empty());
  EXPECT_EQ(ReadIniString(GetDeskIniName(), "Backup", "Directory", "none"), "none");

  WriteIniString(GetDeskIniName(), "Backup", "Directory", "c:");  // not a folder here
  EXPECT_EQ(BackupStartFolder(), home.Path());
  WriteIniString(GetDeskIniName(), "Backup", "Directory", R + "My.Backups");
  BackupCommand(host);
  EXPECT_EQ(prompt.FileChoices.back().InitialDir, R + "My.Backups");
}

// The progress window shows the texts and the meter of a real backup.
TEST_F(BackupRoot, ProgressWindowFollowsTheBackup) {
  InstallStub("VXBackupSEA");
  fs::remove(R + "db/broken.cds");
  struct Seen {
    std::vector<QString> Labels;
    int Max = 0;
    bool Shown = false;
  } seen;
  // Forwards to the real window and notes what its label and meter show after each step.
  struct Watch : TBackupProgress {
    std::unique_ptr<TBackupProgress> Form;
    TbackupRestoreForm* Window = nullptr;
    Seen* Into = nullptr;
    void SetStatus(const std::string& Text) override {
      Form->SetStatus(Text);
      Into->Labels.push_back(Window->StatusLabel->text());
    }
    void SetProgress(double Fraction) override {
      Form->SetProgress(Fraction);
      Into->Max = std::max(Into->Max, Window->StatusMeter->value());
    }
    void Flush() override { Form->Flush(); }
  };
  struct Host : TQtBackupHost {
    using TQtBackupHost::TQtBackupHost;
    std::unique_ptr<TBackupProgress> ShowProgressForm() override {
      auto w = std::make_unique<Watch>();
      w->Form = TQtBackupHost::ShowProgressForm();
      w->Window = dynamic_cast<TbackupRestoreForm*>(w->Form.get());
      w->Into = Into;
      Into->Shown = w->Window && w->Window->isVisible() && w->Window->windowTitle() == "Progress" &&
                    w->Window->StatusLabel->text() == "Status";
      return w;
    }
    Seen* Into = nullptr;
  } host(nullptr);
  prompt.Files = {R + "My.Backups/week1.dat"};
  host.Into = &seen;
  BackupCommand(host);
  EXPECT_TRUE(seen.Shown);
  EXPECT_EQ(
      seen.Labels,
      (std::vector<QString>{
          QString::fromStdString("Creating self-extracting archive: " + R + "My.Backups/week1.exe"),
          "Copying file to final destination. This may take a minute or so."}));
  EXPECT_EQ(seen.Max, 1000);
  ASSERT_EQ(prompt.Messages.size(), 1u);
  EXPECT_EQ(prompt.Messages[0].Text, "Backup complete");
}

}  // namespace vx
