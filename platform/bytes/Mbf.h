// Microsoft Binary Format singles: exponent byte last (bias 129, hidden bit), then the sign and
// 23 mantissa bits, stored little-endian.
#pragma once

#include <cstdint>
#include <cstring>

namespace vx::mbf {

// The IEEE single of 4 stored bytes. Exponent bytes below 3 have no IEEE single counterpart
// above the denormals: they read as 0.
inline float ToIeee(const unsigned char* bytes) {
  const unsigned exponent = bytes[3];
  if (exponent < 3) return 0.0f;
  const uint32_t bits = (uint32_t(bytes[2] & 0x80) << 24) | (uint32_t(exponent - 2) << 23) |
                        (uint32_t(bytes[2] & 0x7F) << 16) | (uint32_t(bytes[1]) << 8) | bytes[0];
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// The 4 stored bytes of an IEEE single; zero, denormals and values beyond the MBF range write 0.
inline void FromIeee(float value, unsigned char* bytes) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const uint32_t exponent = (bits >> 23) & 0xFF;
  if (exponent == 0 || exponent + 2 > 0xFF) {
    std::memset(bytes, 0, 4);
    return;
  }
  const uint32_t mantissa = bits & 0x7FFFFF;
  bytes[0] = static_cast<unsigned char>(mantissa & 0xFF);
  bytes[1] = static_cast<unsigned char>((mantissa >> 8) & 0xFF);
  bytes[2] = static_cast<unsigned char>(((bits >> 31) << 7) | (mantissa >> 16));
  bytes[3] = static_cast<unsigned char>(exponent + 2);
}

}  // namespace vx::mbf
