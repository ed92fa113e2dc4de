// The tick files of "GT" data: the 146-byte header, the 16-byte tick records after it, and the
// one rule by which their dates compare (shared by the reader and the tick-bar library).
#pragma once

#include <cstdint>

#include "platform/bytes/LittleEndian.h"

namespace vx::gt {

inline constexpr int32_t kHeaderSize = 146;
inline constexpr int32_t kTickSize = 16;

struct Header {
  int32_t firstDate = 0;  // YYYYMMDD or YYMMDD
  int32_t lastDate = 0;
  int16_t dayOpen = 0;  // HHMM
  int16_t dayClose = 0;
  int16_t eveningOpen = 0;
  int16_t eveningClose = 0;
  int16_t priceCode = 0;  // the vendor code of the prices
};

struct Tick {
  int32_t date = 0;  // as the header's dates
  int32_t time = 0;  // HHMMSS
  float price = 0;   // vendor-coded
  int32_t volume = 0;
};

inline Header ParseHeader(const unsigned char* h) {
  Header header;
  header.firstDate = le::I32(h + 90);
  header.lastDate = le::I32(h + 94);
  header.dayOpen = le::I16(h + 128);
  header.dayClose = le::I16(h + 130);
  header.eveningOpen = le::I16(h + 132);
  header.eveningClose = le::I16(h + 134);
  header.priceCode = le::I16(h + 138);
  return header;
}

// Writes the header's fields into a zeroed 146-byte buffer.
inline void WriteHeader(const Header& header, unsigned char* h) {
  le::Put32(h + 90, uint32_t(header.firstDate));
  le::Put32(h + 94, uint32_t(header.lastDate));
  le::Put16(h + 128, uint16_t(header.dayOpen));
  le::Put16(h + 130, uint16_t(header.dayClose));
  le::Put16(h + 132, uint16_t(header.eveningOpen));
  le::Put16(h + 134, uint16_t(header.eveningClose));
  le::Put16(h + 138, uint16_t(header.priceCode));
}

inline Tick ParseTick(const unsigned char* r) {
  return {le::I32(r), le::I32(r + 4), le::F32(r + 8), le::I32(r + 12)};
}

inline void WriteTick(const Tick& tick, unsigned char* r) {
  le::Put32(r, uint32_t(tick.date));
  le::Put32(r + 4, uint32_t(tick.time));
  le::PutF32(r + 8, tick.price);
  le::Put32(r + 12, uint32_t(tick.volume));
}

// A stored date as YYYYMMDD, so dates of either stored form compare as numbers: the years 00..09
// and 1900..1909 both mean 2000..2009, 10..99 mean 1910..1999, and any other year below 1700
// counts from 1900. Month and day stay as stored; zero and negative dates stay as they are.
inline int32_t FullDate(int32_t stored) {
  if (stored <= 0) return stored;
  const int64_t year = stored / 10000;
  const int64_t rest = stored % 10000;
  int64_t full = year;
  if (year < 10)
    full = 2000 + year;
  else if (year < 100)
    full = 1900 + year;
  else if (year >= 1900 && year <= 1909)
    full = year + 100;
  else if (year < 1700)
    full = year + 1900;
  const int64_t date = full * 10000 + rest;
  return date > INT32_MAX ? INT32_MAX : int32_t(date);
}

// The calendar day after a YYYYMMDD date. A number that is no calendar date still moves
// forward, and the largest number stays where it is.
inline int32_t NextDay(int32_t fullDate) {
  if (fullDate == INT32_MAX) return fullDate;
  int32_t y = fullDate / 10000, m = fullDate / 100 % 100, d = fullDate % 100;
  if (fullDate < 0 || m < 1 || m > 12) return fullDate + 1;
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  const int32_t last = kDays[m - 1] + (m == 2 && leap ? 1 : 0);
  if (++d > last) {
    d = 1;
    if (++m > 12) {
      m = 1;
      ++y;
    }
  }
  const int64_t next = int64_t(y) * 10000 + m * 100 + d;
  return next > INT32_MAX ? INT32_MAX : int32_t(next);
}

}  // namespace vx::gt
