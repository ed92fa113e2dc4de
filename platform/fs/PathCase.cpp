/*
 * Finds how a path is really spelled on disk, component by component from the left. Each is sought
 * in the path as corrected so far, so "BIN/VX.INI" is found as "bin/vx.ini" once "bin" has
 * replaced "BIN".
 */
#include "platform/fs/PathCase.h"

#include <dirent.h>
#include <sys/stat.h>

namespace vx {

bool SameTextAscii(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(A[i]), b = static_cast<unsigned char>(B[i]);
    // Only A to Z are folded; bytes above 127, as in UTF-8 letters, must match exactly.
    if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a + 32);
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + 32);
    if (a != b) return false;
  }
  return true;
}

namespace {

bool Exists(const std::string& Path) {
  struct stat st;
  return ::stat(Path.empty() ? "." : Path.c_str(), &st) == 0;
}

std::string FindEntry(const std::string& Folder, const std::string& Name) {
  // An exact match wins over other spellings and spares listing the folder.
  if (Exists(Folder + Name)) return Name;
  DIR* d = ::opendir(Folder.empty() ? "." : Folder.c_str());
  if (!d) return Name;
  std::string found = Name;
  while (dirent* e = ::readdir(d)) {
    std::string entry = e->d_name;
    // Where several entries differ only in case, the first one listed is taken.
    if (SameTextAscii(entry, Name)) {
      found = entry;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string ResolvePathCase(const std::string& Folder, const std::string& Relative) {
  std::string out = Folder;
  size_t pos = 0;
  while (pos < Relative.size()) {
    size_t slash = Relative.find('/', pos);
    std::string part =
        Relative.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (!part.empty() && part != "." && part != "..") part = FindEntry(out, part);
    out += part;
    if (slash == std::string::npos) break;
    out += '/';
    pos = slash + 1;
  }
  return out;
}

}  // namespace vx
