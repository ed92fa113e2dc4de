#include "core/chart/UndoManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>

namespace vx {

namespace fs = std::filesystem;


namespace {

bool MaskMatchesUndo(const std::string& name) {
  // VX*Undo*.~#~
  const std::string suffix = ".~#~";
  if (name.size() < 2 + 4 + suffix.size() || name.compare(0, 2, "VX") != 0) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  return name.find("Undo", 2) != std::string::npos &&
         name.find("Undo", 2) + 4 <= name.size() - suffix.size();
}

bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 077) == 0;
}

std::string RandomTag() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device rd;
  std::string tag;
  for (int i = 0; i < 12; ++i) tag += kChars[rd() % (sizeof kChars - 1)];
  return tag;
}

std::string DateTimeDigits() {
  // The digits of the date and time in the form M/d/yyyy h:mm:ss.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d%d%d%d%02d%02d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900, hour12, local.tm_min, local.tm_sec);
  return buf;
}

}  // namespace

std::string UndoFolder() {
  std::string folder;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && IsPrivateFolder(runtime))
    folder = std::string(runtime) + "/vx-undo";
  else
    folder = (fs::temp_directory_path() / ("vx-undo-" + std::to_string(::geteuid()))).string();
  ::mkdir(folder.c_str(), 0700);
  // A folder someone else made or opened up is never used.
  return IsPrivateFolder(folder) ? folder : std::string();
}

TUndoManager::TUndoManager() {
  const std::string folder = UndoFolder();
  // Without a private folder the copies would be open to others: no copies are made.
  BaseName =
      folder.empty() ? std::string() : folder + "/VX" + DateTimeDigits() + RandomTag() + "Undo";
}

std::string TUndoManager::GetFileName(int n) const {
  if (BaseName.empty()) return {};
  return BaseName + std::to_string(n) + ".~#~";
}

std::string TUndoManager::PushFileName() {
  // Without a folder no copy can be written, so there is nothing to undo later.
  if (BaseName.empty()) return {};
  return GetFileName(Count++);
}

std::string TUndoManager::PopFileName() {
  if (Count <= 0) return {};
  return GetFileName(--Count);
}

int DeleteUndoFiles() {
  const std::string folder = UndoFolder();
  if (folder.empty()) return 0;
  int deleted = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!MaskMatchesUndo(name) || !it->is_regular_file(ec)) continue;
    std::error_code rm;
    if (fs::remove(it->path(), rm)) ++deleted;
  }
  return deleted;
}

}  // namespace vx
