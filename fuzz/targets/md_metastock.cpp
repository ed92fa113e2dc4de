// The master-file readers (CT, MS, MSA) and the file library (MSFL, MSFLS) through the data
// library: MASTER, EMASTER, XMASTER and data files.
#include "fuzz/FuzzSupport.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::vector<std::string> kMasterFiles = {"MASTER", "F1.DAT", "F2.DAT"};
  static const std::vector<std::string> kLibraryFiles = {"MASTER", "EMASTER", "XMASTER",
                                                         "F1.DAT", "F2.DAT",  "F256.MWD"};
  static const std::vector<vxfuzz::Variant> kVariants = {
      {"MS", kMasterFiles, "", {}},     {"CT", kMasterFiles, "", {}},
      {"MSA", kMasterFiles, "", {}},    {"MSFL", kLibraryFiles, "", {}},
      {"MSFLS", kLibraryFiles, "", {}},
  };
  vxfuzz::RunVariant(data, size, kVariants);
  return 0;
}
