/*
 * Gives access by index to the fixed-size records behind a header. Open parses the header and
 * derives the record count from the file length; ReadTick seeks to one record and parses it, and
 * FirstOnOrAfter searches through ReadTick.
 */
#include "platform/gtick/src/TickFile.h"

namespace vx::gtick {

TickFile::~TickFile() {
  if (file_) std::fclose(file_);
}

bool TickFile::Open(const char* path) {
  if (file_) std::fclose(file_);
  file_ = path ? std::fopen(path, "rb") : nullptr;
  if (!file_) return false;
  unsigned char h[kHeaderSize];
  if (std::fread(h, 1, sizeof h, file_) != sizeof h) return false;
  header_ = vx::gt::ParseHeader(h);
  if (std::fseek(file_, 0, SEEK_END) != 0) return false;
  const long length = std::ftell(file_);
  // The division rounds down, which leaves out a partial record at the end.
  count_ = length < kHeaderSize ? 0 : (length - kHeaderSize) / kTickSize;
  return true;
}

bool TickFile::ReadTick(int64_t index, Tick& tick) {
  if (!file_ || index < 0 || index >= count_) return false;
  if (std::fseek(file_, long(kHeaderSize + index * kTickSize), SEEK_SET) != 0) return false;
  unsigned char r[kTickSize];
  if (std::fread(r, 1, sizeof r, file_) != sizeof r) return false;
  tick = vx::gt::ParseTick(r);
  return true;
}

// Binary search, so the records must stand in ascending date order; a failed read returns the same
// as no match.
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
