/*
 * Builds AIQ test files in memory: a header block of 512 bytes, a block of zeros, then the records
 * packed into further blocks.
 */
#include "marketdata/tests/AiqFixtures.h"

#include <cctype>

namespace vx::mkttest {

std::string Le16(uint32_t v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

std::string AiqDayBytes(int32_t day) {
  if (day >= 0) return Le16(uint32_t(day));
  // For -257 the low byte is 255 and hi is (-512 + 65792) / 256 = 255. The lowest day that fits is
  // -32768.
  if (day >= -256) return {char(day & 0xFF), char(0x80)};
  // hi above 0x80: value = lo + 256 hi - 65792
  const int32_t hi = (day - (day & 0xFF) + 65792) / 256;
  return {char(day & 0xFF), char(hi)};
}

std::string AiqFixture::Bytes() const {
  std::string block(512, '\0');
  block.replace(0, std::min<std::size_t>(symbol.size(), 8), symbol.substr(0, 8));
  block.replace(8, std::min<std::size_t>(name.size(), 35), name.substr(0, 35));
  block[44] = layout;
  block[45] = display;
  block.replace(72, 2, AiqDayBytes(first));
  block.replace(74, 2, AiqDayBytes(last));
  block.replace(76, 2, AiqDayBytes(last));
  std::string file = block + std::string(512, '\0');
  if (records.empty()) return file;
  // Records must share the first one's size, from 1 to 512 bytes. They do not straddle blocks: at
  // 100 bytes, five fit and 12 zero bytes remain.
  const std::size_t size = records[0].size(), per = 512 / size;
  for (std::size_t i = 0; i < records.size(); i += per) {
    std::string data(512, '\0');
    for (std::size_t k = 0; k < per && i + k < records.size(); ++k)
      data.replace(k * size, size, records[i + k]);
    file += data;
  }
  return file;
}

}  // namespace mkttest
