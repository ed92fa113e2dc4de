// Tests: the copies of a damaged file kept beside it ("<name>.bad-<time>").
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vx {

inline std::vector<std::string> KeptCopies(const std::string& Path) {
  const std::filesystem::path p(Path);
  std::vector<std::string> kept;
  for (const auto& e : std::filesystem::directory_iterator(p.parent_path()))
    if (e.path().filename().string().starts_with(p.filename().string() + ".bad-"))
      kept.push_back(e.path().string());
  return kept;
}

}  // namespace vx
