#include "GtFixtures.h"

#include <cstring>
#include <sstream>

namespace mkttest {

namespace {
void PutInt32(std::string& out, std::size_t at, int32_t v) {
  const uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) out[at + i] = char((u >> (8 * i)) & 0xFF);
}
void PutInt16(std::string& out, std::size_t at, int16_t v) {
  const uint16_t u = uint16_t(v);
  out[at] = char(u & 0xFF);
  out[at + 1] = char(u >> 8);
}
}  // namespace

std::string GtFileBytes(const GtHeaderSpec& h, const std::vector<GtTick>& ticks) {
  std::string out(146 + 16 * ticks.size(), '\0');
  PutInt32(out, 90, h.firstDate);
  PutInt32(out, 94, h.lastDate);
  PutInt16(out, 128, h.dayOpen);
  PutInt16(out, 130, h.dayClose);
  PutInt16(out, 132, h.eveningOpen);
  PutInt16(out, 134, h.eveningClose);
  PutInt16(out, 138, h.vendorCode);
  std::size_t at = 146;
  for (const GtTick& t : ticks) {
    uint32_t bits = 0;
    std::memcpy(&bits, &t.price, sizeof bits);
    PutInt32(out, at, t.date);
    PutInt32(out, at + 4, t.time);
    PutInt32(out, at + 8, int32_t(bits));
    PutInt32(out, at + 12, t.volume);
    at += 16;
  }
  return out;
}

std::string HexBytes(const std::string& text) {
  std::istringstream in(text);
  std::string out, byte;
  while (in >> byte) out += char(std::stoi(byte, nullptr, 16));
  return out;
}

}  // namespace mkttest
