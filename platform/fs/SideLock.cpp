/*
 * Derives a lock file's path from the file a save would write: "/a/vx.ini" gives
 * "/a/.vx.ini.lock".
 */
#include "platform/fs/SideLock.h"

#include <filesystem>

#include "platform/fs/AtomicFile.h"

namespace vx {

std::string SideLockPath(const std::string& LinkOrPath) {
  std::string Path = SaveTargetOf(LinkOrPath);
  std::error_code ec;
  // The file need not exist yet; on an error the path stays as SaveTargetOf gave it.
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(Path, ec);
  if (!ec) Path = canonical.string();
  const size_t slash = Path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : Path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? Path : Path.substr(slash + 1);
  return folder + "." + name + ".lock";
}

}  // namespace vx
