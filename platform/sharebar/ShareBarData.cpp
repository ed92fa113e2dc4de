// libShareBarData.so: the record array of the shared-memory bar feed, mapped once from the
// current user's shared memory (made when it is not there yet) and kept while the library is
// loaded.
#include "platform/sharebar/ShareBarData.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "platform/sharebar/SharedBarLayout.h"

namespace {

constexpr std::size_t kBytes = vx::sharebar::kRecordSize * vx::sharebar::kRecordCount;

std::mutex gMutex;
void* gArray = nullptr;

void* MapArray() {
  std::lock_guard lock(gMutex);
  if (gArray) return gArray;
  const std::string name = vx::sharebar::SharedMemoryName();
  const int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  struct stat st {};
  // Only the user's own memory, of the user's own mode, is used.
  if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || (st.st_mode & 077) != 0 ||
      (std::size_t(st.st_size) < kBytes && ::ftruncate(fd, off_t(kBytes)) != 0)) {
    ::close(fd);
    return nullptr;
  }
  void* p = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) return nullptr;
  gArray = p;
  return gArray;
}

__attribute__((destructor)) void Unmap() {
  if (gArray) ::munmap(gArray, kBytes);
  gArray = nullptr;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void GetDLLData(void** Data) {
  if (!Data) return;
  try {
    *Data = MapArray();
  } catch (...) {
    *Data = nullptr;
  }
}

extern "C" __attribute__((visibility("default"))) int32_t GetDLLDataCount(void) {
  try {
    return MapArray() ? vx::sharebar::kRecordCount : 0;
  } catch (...) {
    return 0;
  }
}
