/*
 * Settles one root folder for the process and builds paths beneath it. The root lives in a
 * mutex-guarded string with a flag beside it; a start-up call sets it, or the first GetRootFolder
 * does. RootPath joins a relative name to that root and lets ResolvePathCase match its spelling,
 * and the folder getters build on it, some creating their folder as well. StoredPath and
 * ResolvedPath are the two directions of one conversion, between full paths and paths relative to
 * the root.
 */
#include "core/settings/Folders.h"

#include <filesystem>

#include "platform/fs/PathCase.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <mutex>

namespace vx {

namespace {

std::mutex RootGuard;
// An empty Root is a valid choice (the current folder), so this flag is what tells it from a root
// not chosen yet.
bool RootSet = false;
std::string Root;

std::string WithSlash(std::string P) {
  if (!P.empty() && P.back() != '/') P += '/';
  return P;
}

std::string ProgramFile() {
  char buf[4096];
  // readlink writes no terminating zero, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, static_cast<size_t>(n));
}

// The path comes back whether or not the folder could be made; the result does not show a failure.
std::string Created(const std::string& Path) {
  ForceFolder(Path);
  return Path;
}

}  // namespace

std::string GetRootFolderOf(const std::string& ProgramPath) {
  size_t slash = ProgramPath.rfind('/');
  if (slash == std::string::npos) return {};
  std::string folder = ProgramPath.substr(0, slash + 1);
  size_t start = 0;
  // Walks the path one part at a time. For "/opt/vx/bin/app" the parts are "", "opt", "vx" and
  // "bin"; "bin" starts at 8, so the first 8 characters, "/opt/vx/", are the root.
  while (start < folder.size()) {
    size_t end = folder.find('/', start);
    if (end == std::string::npos) break;
    if (vx::SameTextAscii(folder.substr(start, end - start), "bin")) return folder.substr(0, start);
    start = end + 1;
  }
  return {};
}

void SetRootFolder(const std::string& NewRoot) {
  std::lock_guard lk(RootGuard);
  Root = WithSlash(NewRoot);
  RootSet = true;
}

std::string InitRootFolder(int argc, char** argv) {
  std::optional<std::string> chosen;
  // The last root given wins, and a bare "--root" at the end has no value and is passed over.
  // GetRootFolder calls with 0 and nullptr, which skips the loop.
  for (int i = 1; i < argc && argv; ++i) {
    std::string a = argv[i];
    if (a == "--root" && i + 1 < argc)
      chosen = argv[i + 1];
    else if (a.rfind("--root=", 0) == 0)
      chosen = a.substr(7);
  }
  return InitRootFolder(chosen);
}

std::string InitRootFolder(const std::optional<std::string>& commandLineRoot) {
  std::string chosen;
  // A root given as empty ("--root=") still counts as given and selects the current folder, while
  // an empty VX_ROOT counts as not set.
  if (commandLineRoot)
    chosen = *commandLineRoot;
  else if (const char* env = std::getenv("VX_ROOT"); env && *env)
    chosen = env;
  else
    chosen = GetRootFolderOf(ProgramFile());
  SetRootFolder(chosen);
  return GetRootFolder();
}

std::string GetRootFolder() {
  {
    // The lock must end with this block: InitRootFolder takes the same non-recursive mutex in
    // SetRootFolder and would deadlock under it.
    std::lock_guard lk(RootGuard);
    if (RootSet) return Root;
  }
  return InitRootFolder(0, nullptr);
}

std::string RootPath(const std::string& Relative) {
  return vx::ResolvePathCase(GetRootFolder(), Relative);
}

std::string StoredPath(const std::string& Path) {
  namespace fs = std::filesystem;
  const std::string root = GetRootFolder();
  if (Path.empty() || root.empty() || Path.front() != '/') return Path;
  const fs::path p = fs::path(Path).lexically_normal();
  const fs::path r = fs::path(root).lexically_normal();
  auto pi = p.begin();
  // Compares whole parts, not characters: under root "/srv/vx/", "/srv/vx/Groups/a" becomes
  // "Groups/a", but "/srv/vx2/a" stays as it is. The comparison is on text alone, with case, and
  // follows no links.
  for (auto ri = r.begin(); ri != r.end(); ++ri) {
    if (ri->empty()) continue;  // the root's trailing '/'
    if (pi == p.end() || *pi != *ri) return Path;
    ++pi;
  }
  fs::path rest;
  for (; pi != p.end(); ++pi) rest /= *pi;
  std::string text = rest.generic_string();
  // The root itself is kept as "."; an empty text would come back from ResolvedPath empty instead
  // of as the root.
  if (text.empty()) return ".";
  return text;
}

std::string ResolvedPath(const std::string& Stored) {
  if (Stored.empty() || Stored.front() == '/') return Stored;
  if (Stored == ".") return GetRootFolder();
  return GetRootFolder() + Stored;
}

std::string GetProgramFolder() {
  const std::string file = ProgramFile();
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

std::string GetDbFolder() { return RootPath("db/"); }
std::string GetSetsFolder() { return RootPath("sets/"); }
std::string GetVXSetsFolder() { return RootPath("VXSets/"); }
std::string GetSoundsFolder() { return RootPath("bin/SOUNDS/"); }
std::string GetBinFolder() { return RootPath("bin/"); }
std::string GetTemplatesFolder() { return Created(RootPath("templates")); }
std::string GetGroupsFolder() { return Created(RootPath("Groups")); }
std::string GetDatesFolder() { return Created(RootPath("Dates")); }
std::string GetAlertsFolder() { return Created(RootPath("alerts")); }
std::string GetExportFolder() { return Created(RootPath("Export")); }

std::string GetFormulasFolder() {
  std::string path = RootPath("Formulas/");
  if (!GetRootFolder().empty()) ForceFolder(path);
  return path;
}

std::string GetVXIniName() { return "VX.INI"; }
std::string GetDeskIniName() { return "VxDesk.Ini"; }
std::string GetVXIniPath() { return RootPath(GetVXIniName()); }

std::string GetHomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return "/";
}

void ForceFolder(const std::string& Path) {
  if (!Path.empty()) ::mkdir(Path.c_str(), 0777);
}

}  // namespace vx
