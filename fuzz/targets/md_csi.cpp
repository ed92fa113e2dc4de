// The CSI readers (CSI, CSIS) through the data library: QMASTER and its data files.
#include "fuzz/FuzzSupport.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::vector<std::string> kFiles = {"QMASTER", "F001.DTA", "F002.DTA"};
  static const std::vector<vxfuzz::Variant> kVariants = {{"CSI", kFiles, "", {}},
                                                         {"CSIS", kFiles, "", {}}};
  vxfuzz::RunVariant(data, size, kVariants);
  return 0;
}
