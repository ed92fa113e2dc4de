// Accessors over the bytes of the FS records: price records of 16-bit or 32-bit integers and
// the companion file's volume records.
#pragma once

#include <cstdint>

#include "marketdata/src/readers/LittleEndianFields.h"

namespace vx::mkt {

// The 164-byte header that starts the price file and its companion.
struct FSHeader {
  static constexpr int kSize = 164;
  unsigned char bytes[kSize] = {};

  int32_t Marker() const { return le::I32(bytes); }  // 0 in a sound file
  uint32_t FirstRecord() const { return le::U32(bytes + 4); }
  // A single byte, so at most 255. It can be 0, which FSFile::Open rules out before dividing by
  // it.
  uint8_t RecordLength() const { return bytes[22]; }
  uint8_t FractionIndex() const { return bytes[38]; }
  // FSFile::Open clears this bit in its copy of the price header when the companion cannot be
  // used.
  bool HasCompanion() const { return (bytes[41] & 1) != 0; }
  // Picks FSDaily32 in the price file's header and FSVOI32 in the companion's.
  bool Wide() const { return (bytes[41] & 2) != 0; }
};

// A view that keeps only the pointer, so the caller's buffer must outlive it and hold the bytes
// read. The getters match those of FSDaily32, which lets one template emit either layout.
class FSDaily16 {
 public:
  static constexpr int kSize = 16;
  explicit FSDaily16(const unsigned char* p) : p_(p) {}
  uint16_t Date() const { return le::U16(p_ + 4); }
  uint32_t Open() const { return le::U16(p_ + 8); }
  uint32_t High() const { return le::U16(p_ + 10); }
  uint32_t Low() const { return le::U16(p_ + 12); }
  uint32_t Close() const { return le::U16(p_ + 14); }

 private:
  const unsigned char* p_;
};

// Only the prices widen: 8 + 4 x 4 = 24 bytes against 8 + 4 x 2 = 16.
class FSDaily32 {
 public:
  static constexpr int kSize = 24;
  explicit FSDaily32(const unsigned char* p) : p_(p) {}
  uint16_t Date() const { return le::U16(p_ + 4); }
  uint32_t Open() const { return le::U32(p_ + 8); }
  uint32_t High() const { return le::U32(p_ + 12); }
  uint32_t Low() const { return le::U32(p_ + 16); }
  uint32_t Close() const { return le::U32(p_ + 20); }

 private:
  const unsigned char* p_;
};

class FSVOI16 {
 public:
  static constexpr int kSize = 16;
  explicit FSVOI16(const unsigned char* p) : p_(p) {}
  uint32_t Volume() const { return le::U16(p_ + 8); }
  uint32_t OpenInterest() const { return le::U16(p_ + 10); }

 private:
  const unsigned char* p_;
};

// As large as FSVOI16, so one buffer serves both layouts.
class FSVOI32 {
 public:
  static constexpr int kSize = 16;
  explicit FSVOI32(const unsigned char* p) : p_(p) {}
  uint32_t Volume() const { return le::U32(p_ + 8); }
  uint32_t OpenInterest() const { return le::U32(p_ + 12); }

 private:
  const unsigned char* p_;
};

}  // namespace mkt
