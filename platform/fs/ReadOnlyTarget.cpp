/*
 * Checks the right to write an existing regular file without opening it, and throws when it is
 * missing.
 */
#include "platform/fs/ReadOnlyTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vx {

void RefuseReadOnlyTarget(const std::string& Path) {
  struct stat st;
  if (::stat(Path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  int error = 0;
  if (::geteuid() == 0) {
    // With mode 0020, root is refused its own file but not another user's.
    const mode_t writable = st.st_uid == 0 ? S_IWUSR : (S_IWUSR | S_IWGRP | S_IWOTH);
    if ((st.st_mode & writable) == 0) error = EACCES;
  } else if (::faccessat(AT_FDCWD, Path.c_str(), W_OK, AT_EACCESS) != 0 &&
             (errno == EACCES || errno == EPERM || errno == EROFS)) {
    error = errno;
  }
  if (error != 0)
    throw std::system_error(error, std::generic_category(),
                            "\"" + Path + "\" is read-only and is not replaced");
}

}  // namespace vx
