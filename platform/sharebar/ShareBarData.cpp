// libShareBarData.so: the record array of the shared-memory bar feed, mapped once from the
// current user's shared memory (made when it is not there yet) and kept while the library is
// loaded.
#include "platform/sharebar/ShareBarData.h"

#include <mutex>
#include <string>

#include "platform/sharebar/SharedBarLayout.h"
#include "platform/sharebar/SharedMemory.h"

namespace {

std::mutex gMutex;
void* gArray = nullptr;

void* MapArray() {
  std::lock_guard lock(gMutex);
  if (gArray) return gArray;
  std::string error;
  gArray = vx::sharebar::MapSharedArray(error);
  return gArray;
}

__attribute__((destructor)) void Unmap() {
  vx::sharebar::UnmapSharedArray(gArray);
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
