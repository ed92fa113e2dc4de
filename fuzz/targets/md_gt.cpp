// The tick-bar reader (GT) and the tick-bar library through the data library: one or two
// numbered tick files, with bar lengths and sessions taken from the input's choice.
#include "fuzz/FuzzSupport.h"
#include "marketdata/include/ostrel4.h"

using namespace vx;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const std::vector<vxfuzz::Variant> kVariants = {
      {"GT", {"ES01.gt"}, "", {"ES01"}},
      {"GT", {"$SPX01.gt", "$SPX00.gt"}, "", {"$SPX01"}},
  };
  const uint8_t choice = size > 0 ? data[0] : 0;
  vxfuzz::InfoPreset preset;
  preset.barCount = 1 + (choice >> 2) % 60;
  preset.fields[mtiIsDay] = 1;
  preset.fields[mtiIsEvening] = (choice >> 1) & 1;
  preset.fields[mtiIsBarsPerDay] = (choice >> 3) & 1;
  preset.fields[mtiExtendPct] = uint8_t(choice % 101);
  vxfuzz::RunVariant(data, size, kVariants, preset);
  return 0;
}
