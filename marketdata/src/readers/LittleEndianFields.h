// Little-endian fields of the vendors' fixed-size records, read from a byte buffer.
#pragma once

#include <cstdint>
#include <cstring>

namespace mkt::le {

inline uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline int16_t I16(const unsigned char* p) { return static_cast<int16_t>(U16(p)); }
inline uint32_t U24(const unsigned char* p) { return uint32_t(U16(p)) | (uint32_t(p[2]) << 16); }
inline uint32_t U32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t I32(const unsigned char* p) { return static_cast<int32_t>(U32(p)); }
inline float F32(const unsigned char* p) {
  const uint32_t bits = U32(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

}  // namespace mkt::le
