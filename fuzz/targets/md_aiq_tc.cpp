// The AIQ reader (data file and holiday index) and the TC reader (index files) through the data
// library.
#include "fuzz/FuzzSupport.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::vector<vxfuzz::Variant> kVariants = {
      {"AIQ", {"SP.DTA", "HOLIDAY.IDX"}, "", {"SP"}},
      {"TC", {"A/SP.ndx", "A/IBM.ndx"}, "A", {"SP"}},
  };
  vxfuzz::RunVariant(data, size, kVariants);
  return 0;
}
