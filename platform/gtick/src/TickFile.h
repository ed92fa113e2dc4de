// Reading the tick files of the tick-bar library (layout in ../README.md).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace gtick {

inline constexpr int32_t kHeaderSize = 146;
inline constexpr int32_t kTickSize = 16;

struct TickHeader {
  int32_t firstDate = 0;
  int32_t lastDate = 0;
  int16_t dayOpen = 0;
  int16_t dayClose = 0;
  int16_t eveningOpen = 0;
  int16_t eveningClose = 0;
  int16_t priceCode = 0;
};

struct Tick {
  int32_t date = 0;  // as stored
  int32_t time = 0;  // HHMMSS
  float price = 0;
  int32_t volume = 0;
};

// A date as YYYYMMDD, so dates of either stored form compare as numbers. YYMMDD and the years
// 1900..1909 both mean 2000..2009 for 00..09, other two-digit years are 19YY.
int32_t FullDate(int32_t stored);
// The calendar day after a YYYYMMDD date.
int32_t NextDay(int32_t fullDate);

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
