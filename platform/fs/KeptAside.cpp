#include "platform/fs/KeptAside.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace vx {

namespace {

std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  return stamp;
}

bool Taken(const std::string& Path) {
  struct stat st;
  return ::lstat(Path.c_str(), &st) == 0;
}

std::string Numbered(const std::string& Base, int N) {
  return N < 2 ? Base : Base + "-" + std::to_string(N);
}

}  // namespace

std::string KeptAsideName(const std::string& Path) {
  const std::string base = Path + ".bad-" + Stamp();
  int n = 1;
  while (Taken(Numbered(base, n))) ++n;
  return Numbered(base, n);
}

std::string KeepCopyAside(const std::string& Path) {
  namespace fs = std::filesystem;
  const std::string base = Path + ".bad-" + Stamp();
  for (int n = 1;; ++n) {
    const std::string name = Numbered(base, n);
    std::error_code ec;
    // Never over another copy: one made in the same second by another program stays.
    if (fs::copy_file(Path, name, fs::copy_options::none, ec)) return name;
    if (ec == std::errc::file_exists) continue;
    std::error_code gone;
    fs::remove(name, gone);  // a copy cut short is no copy
    throw std::runtime_error("Unable to keep \"" + Path + "\" as \"" + name + "\": " +
                             ec.message());
  }
}

}  // namespace vx
