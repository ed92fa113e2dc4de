// The DJ, ES, FS, MT and TT readers through the data library, with their side files (index,
// symbol tables two folders up, volume companions, contract list one folder up).
#include "fuzz/FuzzSupport.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::vector<vxfuzz::Variant> kVariants = {
      {"DJ", {"mapinfo.dat", "DJIA1TR", "SPX"}, "", {"DJIA1TR"}},
      {"ES", {"hoursnew.dat", "Symb.es", "a/data/ES.d", "a/data/ES.5"}, "a/data", {"ES.d"}},
      {"FS", {"X.DAT", "X.DVI"}, "", {"X.DAT"}},
      {"MT", {"ccmaster.lst", "mt/CLZ99.pro"}, "mt", {"CLZ99"}},
      {"TT", {"FC_Z9.ttd", "RO.ttm"}, "", {}},
  };
  vxfuzz::RunVariant(data, size, kVariants);
  return 0;
}
