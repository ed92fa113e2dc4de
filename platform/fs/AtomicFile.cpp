#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace vx {
namespace {

std::function<void(const std::string&)>& SaveHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

std::runtime_error OsError(const std::string& What, const std::string& Path) {
  return std::runtime_error(What + " \"" + Path + "\": " + std::strerror(errno));
}

std::string FolderOf(const std::string& Path) {
  auto slash = Path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return Path.substr(0, slash);
}

}  // namespace

void SetAtomicSaveHook(std::function<void(const std::string&)> Hook) {
  SaveHook() = std::move(Hook);
}

void WriteFileAtomically(const std::string& Path, std::string_view Data) {
  WriteFileAtomically(Path,
                      [Data](const std::function<void(std::string_view)>& Put) { Put(Data); });
}

void WriteFileAtomically(
    const std::string& Path,
    const std::function<void(const std::function<void(std::string_view)>&)>& Produce) {
  std::string folder = FolderOf(Path);
  std::string name = Path.substr(Path.rfind('/') == std::string::npos ? 0 : Path.rfind('/') + 1);
  std::string tmpl = folder + "/." + name + ".XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  int fd = mkstemp(buf.data());
  if (fd < 0) throw OsError("Cannot create a temporary file for", Path);
  std::string tmp(buf.data());
  bool cleaned = false;
  auto fail = [&](const char* what) {
    auto err = OsError(what, Path);
    cleaned = true;
    ::close(fd);
    ::unlink(tmp.c_str());
    return err;
  };
  auto put = [&](std::string_view Data) {
    const char* p = Data.data();
    size_t left = Data.size();
    while (left > 0) {
      ssize_t n = ::write(fd, p, left);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw fail("Cannot write");
      }
      p += n;
      left -= static_cast<size_t>(n);
    }
  };
  try {
    Produce(put);
  } catch (...) {
    if (!cleaned) {
      ::close(fd);
      ::unlink(tmp.c_str());
    }
    throw;
  }
  // Keep the permissions of the file being replaced (mkstemp makes 0600).
  struct stat st;
  if (::stat(Path.c_str(), &st) == 0)
    ::fchmod(fd, st.st_mode & 07777);
  else
    ::fchmod(fd, 0644);
  if (::fsync(fd) != 0) throw fail("Cannot flush");
  if (::close(fd) != 0) {
    auto err = OsError("Cannot close", Path);
    ::unlink(tmp.c_str());
    throw err;
  }
  try {
    if (SaveHook()) SaveHook()(tmp);
  } catch (...) {
    ::unlink(tmp.c_str());
    throw;
  }
  if (::rename(tmp.c_str(), Path.c_str()) != 0) {
    auto err = OsError("Cannot replace", Path);
    ::unlink(tmp.c_str());
    throw err;
  }
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

std::string ReadWholeFile(const std::string& Path) {
  int fd = ::open(Path.c_str(), O_RDONLY);
  if (fd < 0) throw OsError("Cannot open", Path);
  std::string out;
  struct stat st;
  size_t expected = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  out.resize(expected + 1);  // one more: the end of the file is seen without growing
  size_t have = 0;
  for (;;) {
    if (have == out.size()) out.resize(out.size() * 2 + 65536);
    ssize_t n = ::read(fd, out.data() + have, out.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      auto err = OsError("Cannot read", Path);
      ::close(fd);
      throw err;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(have);
  return out;
}

}  // namespace vx
