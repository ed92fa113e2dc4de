#include "platform/fs/ExtendedAttributes.h"

#include <fcntl.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <vector>

namespace vx {
namespace {

// A name of the folder Dir as a path the path calls take: the system's link to the open folder.
std::string PathOf(int Dir, const std::string& Name) {
  return Dir == AT_FDCWD ? Name : "/proc/self/fd/" + std::to_string(Dir) + "/" + Name;
}

// Reads what List or Get put in a buffer, asking its size first and again while it grows
// meanwhile; none on a failure.
template <class Call>
std::optional<std::string> Sized(const Call& Read) {
  for (int tries = 0; tries < 8; ++tries) {
    const ssize_t size = Read(nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string buf(size_t(size), '\0');
    const ssize_t n = Read(buf.data(), buf.size());
    if (n >= 0) {
      buf.resize(size_t(n));
      return buf;
    }
    if (errno != ERANGE) return std::nullopt;
  }
  return std::nullopt;
}

std::vector<std::string> Names(const std::string& List) {
  std::vector<std::string> names;
  for (size_t at = 0; at < List.size();) {
    const size_t end = List.find('\0', at);
    names.push_back(List.substr(at, end - at));
    at = end == std::string::npos ? List.size() : end + 1;
  }
  return names;
}

}  // namespace

bool TakeExtendedAttributes(int Fd, int Dir, const std::string& Name) {
  const std::string path = PathOf(Dir, Name);
  std::optional<std::string> list =
      Sized([&](char* Buf, size_t Size) { return ::llistxattr(path.c_str(), Buf, Size); });
  // A file system without them: the file has none, nor has a new file beside it.
  if (!list && errno == ENOTSUP) list = std::string();
  if (!list) return false;
  std::optional<std::string> own =
      Sized([&](char* Buf, size_t Size) { return ::flistxattr(Fd, Buf, Size); });
  if (!own && errno == ENOTSUP) own = std::string();
  if (!own) return false;
  const std::vector<std::string> wanted = Names(*list);
  // Those the new file was given that the file has not (an access list a folder hands down).
  for (const std::string& name : Names(*own))
    if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
        ::fremovexattr(Fd, name.c_str()) != 0)
      return false;
  for (const std::string& name : wanted) {
    const std::optional<std::string> value = Sized(
        [&](char* Buf, size_t Size) { return ::lgetxattr(path.c_str(), name.c_str(), Buf, Size); });
    if (!value) return false;
    // One the new file has already (a security label) is not set again: a user may not.
    const std::optional<std::string> mine =
        Sized([&](char* Buf, size_t Size) { return ::fgetxattr(Fd, name.c_str(), Buf, Size); });
    if (mine == value) continue;
    if (::fsetxattr(Fd, name.c_str(), value->data(), value->size(), 0) != 0) return false;
  }
  return true;
}

}  // namespace vx
