#pragma once
// File names are spelled in several cases by the programs ("VX.INI" and "vx.ini", "BIN" and
// "bin"); on a case-sensitive file system they are looked up among the existing entries.
#include <string>
#include <string_view>

namespace vx {

// Folder + Relative with each component that does not exist as spelled replaced by an existing
// entry of the same name without regard to ASCII case. Components with no such entry stay as
// spelled. Folder should end with '/' (or be empty for the current folder). A trailing '/' of
// Relative is kept.
std::string ResolvePathCase(const std::string& Folder, const std::string& Relative);

// ASCII case-insensitive comparison of two texts.
bool SameTextAscii(std::string_view A, std::string_view B);

}  // namespace vx
