#pragma once
// A path as the calls on an open folder take it: the folder, and the name within it.
#include <string>
#include <utility>

namespace vx {

// The folder of Path ("." for a bare name, "/" for a name at the root) and its last name.
std::pair<std::string, std::string> FolderAndName(const std::string& Path);

}  // namespace vx
