// Little-endian fields of the vendors' fixed-size records, read from and written to byte buffers.
#pragma once

#include <cstdint>
#include <cstring>

namespace vx::le {

// Built by shifts, so the host's byte order and the alignment of p do not matter: bytes 34 12 give
// 0x1234.
inline uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline int16_t I16(const unsigned char* p) { return static_cast<int16_t>(U16(p)); }
inline uint32_t U24(const unsigned char* p) { return uint32_t(U16(p)) | (uint32_t(p[2]) << 16); }
inline uint32_t U32(const unsigned char* p) {
  // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
  // would run into the sign bit.
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t I32(const unsigned char* p) { return static_cast<int32_t>(U32(p)); }
inline float F32(const unsigned char* p) {
  const uint32_t bits = U32(p);
  float f;
  // Copies the bit pattern rather than converting the number: bytes 00 00 80 3F give 1.0.
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

inline uint64_t U64(const unsigned char* p) {
  return uint64_t(U32(p)) | (uint64_t(U32(p + 4)) << 32);
}
inline double F64(const unsigned char* p) {
  const uint64_t bits = U64(p);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

inline void Put16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v & 0xFF);
  p[1] = static_cast<unsigned char>(v >> 8);
}
inline void Put32(unsigned char* p, uint32_t v) {
  // Lowest byte first, the order U32 reads, so a value written here comes back unchanged.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}
inline void PutF32(unsigned char* p, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  Put32(p, bits);
}
inline void Put64(unsigned char* p, uint64_t v) {
  // The low half goes first, matching U64.
  Put32(p, uint32_t(v & 0xFFFFFFFFu));
  Put32(p + 4, uint32_t(v >> 32));
}
inline void PutF64(unsigned char* p, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  Put64(p, bits);
}

}  // namespace vx::le
