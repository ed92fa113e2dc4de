/*
 * Splits a path at its last slash; "a/b/" gives "a/b" and an empty name.
 */
#include "platform/fs/PathParts.h"

namespace vx {

std::pair<std::string, std::string> FolderAndName(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  if (slash == std::string::npos) return {".", Path};
  return {slash == 0 ? "/" : Path.substr(0, slash), Path.substr(slash + 1)};
}

}  // namespace vx
