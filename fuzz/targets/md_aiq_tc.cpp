// The AIQ reader (data file and holiday index) and the TC reader (index files) through the data
// library. Each item is read whole and one way in part, the way picked by the input's length: a
// long AIQ file is read day by day on every open, so each input costs a few opens, and across the
// corpus every way is reached.
#include "fuzz/FuzzSupport.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::vector<vxfuzz::Variant> kVariants = {
      {"AIQ", {"SP.DTA", "HOLIDAY.IDX"}, "", {"SP"}},
      {"TC", {"A/SP.ndx", "A/IBM.ndx"}, "A", {"SP"}},
  };
  vxfuzz::RunVariant(data, size, kVariants, {}, vxfuzz::OnePartBy(size));
  return 0;
}
