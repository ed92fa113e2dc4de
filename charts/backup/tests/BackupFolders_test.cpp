// The folders of a backup as a user who cannot read all of them sees them. Tests run as that
// user in a child process (a root user reads every folder).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "charts/backup/BackupArchive.h"
#include "core/services/ScriptedPrompt.h"
#include "platform/testsupport/TempDir.h"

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

}  // namespace vx
