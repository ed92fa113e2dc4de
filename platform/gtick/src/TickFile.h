// Reading the tick files of the tick-bar library (layout in ../README.md).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/bytes/GtHeader.h"

namespace vx::gtick {

inline constexpr int32_t kHeaderSize = vx::gt::kHeaderSize;
inline constexpr int32_t kTickSize = vx::gt::kTickSize;

using TickHeader = vx::gt::Header;
using Tick = vx::gt::Tick;
using vx::gt::FullDate;
using vx::gt::NextDay;

// An open tick file: its header and random access to its records.
class TickFile {
 public:
  TickFile() = default;
  TickFile(const TickFile&) = delete;
  TickFile& operator=(const TickFile&) = delete;
  ~TickFile();

  // False when the file cannot be opened or its header is short.
  bool Open(const char* path);
  const TickHeader& Header() const { return header_; }
  int64_t TickCount() const { return count_; }
  bool ReadTick(int64_t index, Tick& tick);
  // Index of the first tick dated on or after the YYYYMMDD date (TickCount() when none).
  int64_t FirstOnOrAfter(int32_t fullDate);

 private:
  std::FILE* file_ = nullptr;
  TickHeader header_;
  int64_t count_ = 0;
};

}  // namespace gtick
