/*
 * Encodes floats and headers into the bytes of a TC ".ndx" file, so that tests can state values
 * instead of typing hex.
 */
#include "marketdata/tests/TcFixtures.h"

#include <cstring>

namespace vx::mkttest {

// The stored exponent is 2 above the IEEE one and becomes the last byte, while the sign moves to
// the top bit of the third. For 1.0 the exponent 127 becomes 129, giving 00 00 00 81. Zero has no
// such form and is written as four zero bytes. The value's own exponent must leave room for the 2.
std::string Mbf(float value) {
  if (value == 0.0f) return std::string(4, '\0');
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  const uint32_t sign = bits >> 31, exponent = (bits >> 23) & 0xFF, mantissa = bits & 0x7FFFFF;
  return {char(mantissa & 0xFF), char((mantissa >> 8) & 0xFF),
          char((sign << 7) | ((mantissa >> 16) & 0x7F)), char(exponent + 2)};
}

std::string NdxHeader(const std::string& description, uint16_t version, uint8_t byte26) {
  std::string h = description.substr(0, 22);
  h.resize(22, ' ');
  h.resize(48, '\0');
  h[24] = char(version & 0xFF);
  h[25] = char(version >> 8);
  h[26] = char(byte26);
  return h;
}

std::string NdxRecord(const std::vector<float>& fields) {
  std::string r;
  for (float f : fields) r += Mbf(f);
  return r;
}

}  // namespace mkttest
