#include "GtFixtures.h"

#include <sstream>

namespace mkttest {

std::string GtFileBytes(const GtHeaderSpec& h, const std::vector<GtTick>& ticks) {
  std::string out(vx::gt::kHeaderSize + vx::gt::kTickSize * ticks.size(), '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  vx::gt::WriteHeader(h, bytes);
  for (std::size_t i = 0; i < ticks.size(); ++i)
    vx::gt::WriteTick(ticks[i], bytes + vx::gt::kHeaderSize + vx::gt::kTickSize * i);
  return out;
}

std::string HexBytes(const std::string& text) {
  std::istringstream in(text);
  std::string out, byte;
  while (in >> byte) out += char(std::stoi(byte, nullptr, 16));
  return out;
}

}  // namespace mkttest
