// The folders a benchmark writes its inputs into, each removed when the program ends: a new
// folder of its own in the temporary folder ($TMPDIR, else /tmp), and the program's folder beside
// it, on the disk where /tmp may live in memory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace vx::bench {

// A folder and all it holds, removed with the object.
struct TScratchFolder {
  std::string path;
  explicit TScratchFolder(std::string folder) : path(std::move(folder)) {}
  ~TScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
};

// A new empty folder "<prefix>.XXXXXX" in the temporary folder (the caller removes it); its path,
// without a separator at the end.
inline std::string NewTempFolder(const std::string& prefix) {
  std::string path = (std::filesystem::temp_directory_path() / (prefix + ".XXXXXX")).string();
  if (!::mkdtemp(path.data())) std::abort();
  return path;
}

// "bench-data/<program>" beside the benchmark program, made empty at its first use and removed at
// the program's end ("bench-data" too once no other program's folder is in it).
inline const std::string& DiskFolder() {
  struct TBeside : TScratchFolder {
    using TScratchFolder::TScratchFolder;
    ~TBeside() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
      std::filesystem::remove(std::filesystem::path(path).parent_path(), ec);
    }
  };
  static const TBeside folder([] {
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    const std::filesystem::path dir = exe.parent_path() / "bench-data" / exe.filename();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
  }());
  return folder.path;
}

}  // namespace vx::bench
