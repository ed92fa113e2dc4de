// Tick files for the tick-bar reader: the 146-byte header and the tick records the tick-bar
// library reads, packed little-endian field by field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mkttest {

struct GtHeaderSpec {
  int32_t firstDate = 0;
  int32_t lastDate = 0;
  int16_t dayOpen = 930;
  int16_t dayClose = 1615;
  int16_t eveningOpen = 0;
  int16_t eveningClose = 0;
  int16_t vendorCode = 0;
};

struct GtTick {
  int32_t date;  // as the header's dates
  int32_t time;  // HHMMSS
  float price;   // vendor-coded
  int32_t volume;
};

std::string GtFileBytes(const GtHeaderSpec& header, const std::vector<GtTick>& ticks);
// Bytes from hex text ("E6 D6 34 01 ..."), blanks ignored.
std::string HexBytes(const std::string& text);

}  // namespace mkttest
