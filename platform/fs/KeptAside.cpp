#include "platform/fs/KeptAside.h"

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vx {

namespace {

bool Taken(const std::string& Path) {
  struct stat st;
  return ::lstat(Path.c_str(), &st) == 0;
}

std::string Numbered(const std::string& Base, int N) {
  return N < 2 ? Base : Base + "-" + std::to_string(N);
}

std::string Bytes(const std::string& Path, std::uintmax_t Size) {
  std::ifstream in(Path, std::ios::binary);
  std::string bytes(Size, '\0');
  if (!in.read(bytes.data(), std::streamsize(Size))) return {};
  return bytes;
}

// A copy kept before that holds the file's bytes as they are now; empty when there is none.
std::string SameCopy(const std::string& Path) {
  namespace fs = std::filesystem;
  const fs::path path(Path);
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size == 0) return {};
  const std::string prefix = path.filename().string() + ".bad-";
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::string bytes;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    if (!it->path().filename().string().starts_with(prefix) || !it->is_regular_file(e) ||
        it->file_size(e) != size)
      continue;
    if (bytes.empty()) bytes = Bytes(Path, size);
    if (!bytes.empty() && Bytes(it->path().string(), size) == bytes) return it->path().string();
  }
  return {};
}

}  // namespace

std::string KeptStamp(std::time_t When) {
  std::tm tm{};
  localtime_r(&When, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  return stamp;
}

std::string KeptAsideName(const std::string& Path) {
  const std::string base = Path + ".bad-" + KeptStamp(std::time(nullptr));
  int n = 1;
  while (Taken(Numbered(base, n))) ++n;
  return Numbered(base, n);
}

std::string KeepCopyAside(const std::string& Path) {
  namespace fs = std::filesystem;
  // A file read in part at every start is kept once, not once a start.
  if (std::string same = SameCopy(Path); !same.empty()) return same;
  const std::string base = Path + ".bad-" + KeptStamp(std::time(nullptr));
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
