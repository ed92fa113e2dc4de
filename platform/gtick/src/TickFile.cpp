#include "TickFile.h"

#include <cstring>

namespace gtick {

namespace {
int32_t Int32At(const unsigned char* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                 uint32_t(p[3]) << 24);
}
int16_t Int16At(const unsigned char* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

bool IsLeap(int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

int32_t FullDate(int32_t stored) {
  if (stored <= 0) return stored;
  if (stored < 1000000) return stored + (stored / 10000 < 10 ? 20000000 : 19000000);
  const int32_t year = stored / 10000;
  if (year >= 1900 && year <= 1909) return stored + 1000000;
  return stored;
}

int32_t NextDay(int32_t fullDate) {
  static const int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int32_t y = fullDate / 10000, m = fullDate / 100 % 100, d = fullDate % 100;
  if (m < 1 || m > 12) return fullDate + 1;  // no calendar date: still moves forward
  const int32_t last = kDays[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0);
  if (++d > last) {
    d = 1;
    if (++m > 12) {
      m = 1;
      ++y;
    }
  }
  return y * 10000 + m * 100 + d;
}

TickFile::~TickFile() {
  if (file_) std::fclose(file_);
}

bool TickFile::Open(const char* path) {
  if (file_) std::fclose(file_);
  file_ = path ? std::fopen(path, "rb") : nullptr;
  if (!file_) return false;
  unsigned char h[kHeaderSize];
  if (std::fread(h, 1, sizeof h, file_) != sizeof h) return false;
  header_.firstDate = Int32At(h + 90);
  header_.lastDate = Int32At(h + 94);
  header_.dayOpen = Int16At(h + 128);
  header_.dayClose = Int16At(h + 130);
  header_.eveningOpen = Int16At(h + 132);
  header_.eveningClose = Int16At(h + 134);
  header_.priceCode = Int16At(h + 138);
  if (std::fseek(file_, 0, SEEK_END) != 0) return false;
  const long length = std::ftell(file_);
  count_ = length < kHeaderSize ? 0 : (length - kHeaderSize) / kTickSize;
  return true;
}

bool TickFile::ReadTick(int64_t index, Tick& tick) {
  if (!file_ || index < 0 || index >= count_) return false;
  if (std::fseek(file_, long(kHeaderSize + index * kTickSize), SEEK_SET) != 0) return false;
  unsigned char r[kTickSize];
  if (std::fread(r, 1, sizeof r, file_) != sizeof r) return false;
  tick.date = Int32At(r);
  tick.time = Int32At(r + 4);
  const uint32_t bits = uint32_t(Int32At(r + 8));
  std::memcpy(&tick.price, &bits, sizeof tick.price);
  tick.volume = Int32At(r + 12);
  return true;
}

int64_t TickFile::FirstOnOrAfter(int32_t fullDate) {
  int64_t lo = 0, hi = count_;
  Tick t;
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (!ReadTick(mid, t)) return count_;
    if (FullDate(t.date) < fullDate)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

}  // namespace gtick
