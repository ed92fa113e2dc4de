// The text readers (TXT with its descriptors, CAN, CQG, CSF, VXI, QLK) through the data library.
#include "fuzz/FuzzSupport.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::vector<vxfuzz::Variant> kVariants = {
      {"TXT", {"SP.inf", "SP.txt", "txtinfo.inf", "SP"}, "", {"SP"}},
      {"CAN", {"SP.can"}, "", {}},
      {"CQG", {"SP.csv"}, "", {"SP"}},
      {"CSF", {"SP.csf"}, "", {}},
      {"VXI", {"SP.vxi", "SP.vxd", "SP.vxt"}, "", {}},
      {"QLK", {"SP.csv"}, "", {"SP"}},
  };
  vxfuzz::RunVariant(data, size, kVariants);
  return 0;
}
