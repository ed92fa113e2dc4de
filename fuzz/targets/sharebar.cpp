// Records of the shared-memory bar feed: the input is an array of 104-byte records, its first
// byte the notice's kind; every record decodes or is passed over.
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "charts/live/SharedBarFeed.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const uint32_t kind = data[0] % 8;
  // A copy of its own, so a record past the end is never read from the fuzzer's buffer.
  const std::vector<unsigned char> records(data + 1, data + size);
  const int32_t count = int32_t(records.size() / 104);
  for (uint32_t index = 0; index <= uint32_t(count) + 1; ++index) {
    vx::TSharedBar bar;
    vx::DecodeSharedBar(records.data(), count, kind, index, bar);
  }
  return 0;
}
