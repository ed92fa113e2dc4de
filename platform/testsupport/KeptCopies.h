// Tests: the copies of a file kept beside it, "<name><Suffix><time>": a damaged file's
// (".bad-", the default) or one kept while the file is written in place (".old-").
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vx {

inline std::vector<std::string> KeptCopies(const std::string& Path,
                                           const std::string& Suffix = ".bad-") {
  const std::filesystem::path p(Path);
  std::vector<std::string> kept;
  for (const auto& e : std::filesystem::directory_iterator(p.parent_path()))
    if (e.path().filename().string().starts_with(p.filename().string() + Suffix))
      kept.push_back(e.path().string());
  return kept;
}

}  // namespace vx
