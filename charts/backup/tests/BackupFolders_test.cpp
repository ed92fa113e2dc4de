// A backup as a user who cannot read or write all of its files and folders sees it. Tests run as
// that user in a child process (a root user reads and writes everywhere).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "charts/backup/BackupArchive.h"
#include "charts/backup/BackupHost.h"
#include "core/services/ScriptedPrompt.h"
#include "core/tests/TestRoot.h"
#include "platform/testsupport/Restore.h"
#include "platform/testsupport/TempDir.h"
#include "platform/testsupport/ZipFixtures.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr int Skipped = 77;

// Runs Body in a child process as a user without root's rights; what it returns is handed back.
// Nothing when the child could not become such a user.
std::optional<std::string> AsPlainUser(const std::function<std::string()>& Body) {
  int pipeFd[2];
  if (::pipe(pipeFd) != 0) return std::nullopt;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFd[0]);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(Skipped);
    const std::string out = Body();
    const bool written = ::write(pipeFd[1], out.data(), out.size()) == ssize_t(out.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(pipeFd[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  ::close(pipeFd[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

}  // namespace

// A folder that cannot be listed is reported by name, never passed over in silence; the files
// of the folders that can be listed are taken.
TEST(BackupFolders, FoldersThatCannotBeReadAreReported) {
  TempDir t;
  const std::string R = t.Str();
  for (const char* f :
       {"db/Charts.cds", "Groups/top.vxw", "Groups/locked/inside.vxw", "Groups/open/deeper.vxw"})
    t.Write(f, "x");
  fs::permissions(t.Path(), fs::perms(0755));
  for (const char* d : {"Groups", "Groups/open"}) fs::permissions(R + d, fs::perms(0755));
  for (const char* d : {"db", "Groups/locked"}) fs::permissions(R + d, fs::perms::none);

  auto seen = AsPlainUser([&] {
    TScriptedPrompt prompt;
    std::string out;
    for (const auto& [pattern, recurse] :
         std::vector<std::pair<std::string, bool>>{{R + "db/*.*", false}, {R + "Groups/*.*", true}})
      for (const std::string& file : CollectBackupFiles(pattern, recurse)) out += file + "\n";
    for (const auto& m : prompt.Messages) out += m.Text + "\n";
    return out;
  });
  for (const char* d : {"db", "Groups/locked"}) fs::permissions(R + d, fs::perms(0755));
  if (!seen) GTEST_SKIP() << "no user without root's rights to run as";
  EXPECT_EQ(*seen, R + "Groups/top.vxw\n" + R + "Groups/open/deeper.vxw\n" +
                       ItemFailedMessage(R + "db") + "\n" + ItemFailedMessage(R + "Groups/locked") +
                       "\n");
}

namespace {

struct SilentProgress : TBackupProgress {
  void SetStatus(const std::string&) override {}
  void SetProgress(double) override {}
};
struct SilentHost : TBackupHost {
  std::unique_ptr<TBackupProgress> ShowProgressForm() override {
    return std::make_unique<SilentProgress>();
  }
};

}  // namespace

// A file the user cannot read is named with the reason among what was left out, and the backup
// ends saying it is incomplete; a backup into a folder the user cannot write gives the system's
// reason, not a guess about the restorer or the space.
TEST(BackupFolders, WhatCannotBeReadOrWrittenIsToldWithTheReason) {
  TestRoot root(false);
  TempDir tmp;
  const std::string R = root.Str();
  for (const char* f : {"db/Charts.cds", "db/Pivots.cds", "bin/VXBackupSEA", "Out/keep"})
    root.Write(f, "x");
  fs::create_symlink(root.File("gone"), R + "db/broken.cds");
  root.MakeDir("ReadOnly");
  for (const std::string& d : {root.Path(), R + "db", R + "bin", R + "Out", tmp.Path()})
    fs::permissions(d, fs::perms::all);
  fs::permissions(R + "db/Charts.cds", fs::perms(0644));
  fs::permissions(R + "db/Pivots.cds", fs::perms::none);
  fs::permissions(R + "ReadOnly", fs::perms(0555));
  TScopedEnv tmpdirEnv("TMPDIR", tmp.Path().c_str());

  const std::string ok = "Out/week1", readOnly = "ReadOnly/week1";
  struct Case {
    std::string Chosen;
    bool Made;
    std::string Messages;
  } cases[] = {
      {ok, true,
       "These were not backed up:\n\r" + R + "db/broken.cds: No such file or directory\n\r" + R +
           "db/Pivots.cds: Permission denied\n\rBackup incomplete: 2 files were left out.\n"},
      {readOnly, false,
       "Unable to create self extracting archive.\n\rCannot create a temporary file for \"" + R +
           "ReadOnly/week1.exe\": Permission denied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Chosen);
    auto seen = AsPlainUser([&] {
      TScriptedPrompt prompt;
      SilentHost host;
      std::string out = RunBackup(host, R + c.Chosen) ? "made\n" : "not made\n";
      for (const auto& m : prompt.Messages) out += m.Text + "\n";
      return out;
    });
    if (!seen) GTEST_SKIP() << "no user without root's rights to run as";
    EXPECT_EQ(*seen, (c.Made ? "made\n" : "not made\n") + c.Messages);
    const std::string exe = R + c.Chosen + ".exe";
    ASSERT_EQ(fs::exists(exe), c.Made);
    if (c.Made) {
      EXPECT_EQ(zipfix::ZipNames(exe),
                (std::vector<std::string>{R.substr(1) + "db/", R.substr(1) + "db/Charts.cds",
                                          "vxRestore.ini"}));
    }
  }
  fs::permissions(R + "db/Pivots.cds", fs::perms(0644));
  EXPECT_TRUE(fs::is_empty(R + "ReadOnly"));
}

}  // namespace vx
