/*
 * Opens or makes the named object, checks it and maps it, so that programs of one user share the
 * same bytes. MapSharedArray goes from shm_open through one chain of checks on the open descriptor
 * to mmap; a step that fails leaves its message in error and the result is nullptr. The pointer
 * goes back to UnmapSharedArray, which counts on the fixed length kBytes.
 */
#include "platform/sharebar/SharedMemory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/sharebar/SharedBarLayout.h"

namespace vx::sharebar {

namespace {

// 104 x 1024 = 106496 bytes, the one size accepted for an object that is already sized.
constexpr std::size_t kBytes = kRecordSize * std::size_t(kRecordCount);

// Another user's object can only be removed by that user or the administrator.
std::string Refused(const std::string& name, const std::string& why, bool others = false) {
  const std::string file = SharedMemoryFile(name);
  return "The shared memory \"" + file + "\" " + why +
         ": the bar feed cannot use it. " +
         (others ? "Have its owner or the administrator remove it (rm " + file + ")"
                 : "Remove it (rm " + file + ")") +
         " and start the feed programs again.";
}

std::string Octal(unsigned mode) {
  char text[16];
  std::snprintf(text, sizeof text, "%04o", mode);
  return text;
}

}  // namespace

std::string SharedMemoryFile(const std::string& name) { return "/dev/shm" + name; }

void* MapSharedArray(std::string& error) { return MapSharedArray(SharedMemoryName(), error); }

void* MapSharedArray(const std::string& name, std::string& error) {
  bool made = true;
  // With O_EXCL this succeeds only for the program that creates the object, which is how made is
  // known; on EEXIST the second call opens the existing one.
  int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    made = false;
    fd = ::shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0);
  }
  if (fd < 0) {
    error = errno == EACCES ? Refused(name, "belongs to another user", true)
                            : "Cannot open the shared memory \"" + SharedMemoryFile(name) +
                                  "\": " + std::strerror(errno) + ".";
    return nullptr;
  }
  struct stat st {};
  // An empty error means success after the chain, so text left from an earlier call must go first.
  error.clear();
  // The order matters: owner and mode are checked before ftruncate, so another user's object is
  // never resized. fstat on the descriptor judges the very object mapped below, even if the name
  // changes hands meanwhile.
  if (::fstat(fd, &st) != 0)
    error = "Cannot read the shared memory \"" + SharedMemoryFile(name) + "\": " +
            std::strerror(errno) + ".";
  else if (st.st_uid != ::geteuid())
    error = Refused(name,
                    "belongs to user " + std::to_string(st.st_uid) + ", not to this user (" +
                        std::to_string(::geteuid()) + ")",
                    true);
  else if ((st.st_mode & 077) != 0)
    error = Refused(name, "can be used by other users (mode " + Octal(st.st_mode & 07777) + ")");
  // A size of 0: made by another program of this user an instant ago, not sized yet.
  else if ((made || st.st_size == 0) && ::ftruncate(fd, off_t(kBytes)) != 0)
    error = "Cannot size the shared memory \"" + SharedMemoryFile(name) + "\": " +
            std::strerror(errno) + ".";
  else if (!made && st.st_size != 0 && std::size_t(st.st_size) != kBytes)
    error = Refused(name, "is " + std::to_string(st.st_size) + " bytes long, not " +
                    std::to_string(kBytes));
  if (!error.empty()) {
    ::close(fd);
    return nullptr;
  }
  // The mapping outlives the descriptor, which can be closed at once.
  void* p = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) {
    error = "Cannot map the shared memory \"" + SharedMemoryFile(name) + "\": " +
            std::strerror(errno) + ".";
    return nullptr;
  }
  return p;
}

void UnmapSharedArray(void* array) {
  if (array) ::munmap(array, kBytes);
}

}  // namespace vx::sharebar
