// A feed library that hands out no record array, as the real one does when the shared memory
// cannot be used.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) void GetDLLData(void** Data) {
  if (Data) *Data = nullptr;
}

extern "C" __attribute__((visibility("default"))) int32_t GetDLLDataCount(void) { return 0; }
