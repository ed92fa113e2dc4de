/*
 * Builds a tick file in memory: the header, then the ticks back to back in the order given,
 * neither sorted nor checked against the header.
 */
#include "marketdata/tests/GtFixtures.h"

namespace vx::mkttest {

std::string GtFileBytes(const GtHeaderSpec& h, const std::vector<GtTick>& ticks) {
  std::string out(vx::gt::kHeaderSize + vx::gt::kTickSize * ticks.size(), '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  vx::gt::WriteHeader(h, bytes);
  for (std::size_t i = 0; i < ticks.size(); ++i)
    vx::gt::WriteTick(ticks[i], bytes + vx::gt::kHeaderSize + vx::gt::kTickSize * i);
  return out;
}

}  // namespace mkttest
