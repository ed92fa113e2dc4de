/*
 * Finds a program of the suite on disk, hands it to the launcher and turns a failed start into a
 * message. Both start functions go through Start, which gives the launcher a full path from
 * FindProgram, or answers 2 itself when there is none, so a missing program and a failed launch
 * meet the same check against 32. The home page address is read from the settings at each call.
 * Nothing is kept between calls.
 */
#include "charts/programs/StartPrograms.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "core/settings/Folders.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Vxini.h"

namespace vx {

namespace {

constexpr const char* kDefaultHomePage = "https://vx4.example.org/";

// The regular-file test is needed beside X_OK, because a folder that may be entered passes access
// as well.
bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

void BrowserFailed(int code) {
  ShowMessageBox("Unabled to launch browser. Error code #" + std::to_string(code));
}

}  // namespace

std::string WinExecErrorText(int code) {
  switch (code) {
    case 0:
      return "Out of memory, or file corrupt.";
    case 2:
      return "File not found.";
    case 3:
      return "Path not found.";
    case 8:
      return "Insufficient memory";
    default:
      return "Error #" + std::to_string(code);
  }
}

// A name with a slash is refused before any lookup, so "../vxfolio" gives an empty result and the
// search stays in the folders tried here.
std::string FindProgram(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  const std::string own = RootPath("bin/" + name);
  if (IsExecutableFile(own)) return own;
  // A root kept apart from the programs (--root): the suite's programs stand together.
  if (const std::string beside = GetProgramFolder(); !beside.empty() && IsExecutableFile(beside + name))
    return beside + name;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  std::size_t start = 0;
  // With "/a:/bin" the passes take 0..2 and 3..7, then start is 8, past the size of 7, and the
  // loop ends. The min turns npos into the size for the last entry. An unset PATH makes one pass
  // with an empty entry, which is skipped, as relative entries are.
  while (start <= dirs.size()) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, end - start);
    // An empty entry would be the current folder: not searched.
    if (!dir.empty() && dir[0] == '/' && IsExecutableFile(dir + "/" + name))
      return dir + "/" + name;
    start = end + 1;
  }
  return {};
}

namespace {
int Start(IProgramLauncher& launcher, const std::vector<std::string>& arguments) {
  const std::string program = FindProgram("vxfolio");
  // 2 is the code WinExecErrorText words as "File not found."; the launcher is not called in that
  // case.
  return program.empty() ? 2 : launcher.StartDetached(program, arguments);
}
}  // namespace

void StartPortfolioManager(IProgramLauncher& launcher, int64_t mainWindowHandle, bool scanner) {
  const std::string name = scanner ? " Scanner" : " Portfolio Manager";
  std::vector<std::string> arguments{std::to_string(mainWindowHandle)};
  if (scanner) arguments.push_back("SCAN");
  const int result = Start(launcher, arguments);
  if (result < 32) ShowMessageBox("Error loading " + name + ". " + WinExecErrorText(result));
}

void StartScannerFromSetups(IProgramLauncher& launcher) {
  const int result = Start(launcher, {});
  if (result < 32) ShowMessageBox("Error loading Portfolio Manager. " + WinExecErrorText(result));
}

std::string HomePageAddress() {
  return ReadIniString("VX.INI", "options", "HomePage", kDefaultHomePage);
}

void OpenHomePage(IProgramLauncher& launcher) {
  // OpenUrl tells only yes or no, so the message carries a fixed 0.
  if (!launcher.OpenUrl(HomePageAddress())) BrowserFailed(0);
}

}  // namespace vx
