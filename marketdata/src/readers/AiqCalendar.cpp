/*
 * Does the day arithmetic of the AIQ reader: day indexes, their two-byte form in the file, record
 * slots per weekday, and holidays. Day 0 is Monday, 31 December 1979, and earlier days are
 * negative. DayCode finds a day's year, has LoadYear bring in that year's table, from holiday.idx
 * or else computed, and then checks the day against it. Tables are cached in the calendar, so each
 * year is read or computed once.
 */
#include "marketdata/src/readers/AiqCalendar.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "marketdata/src/Conversions.h"
#include "marketdata/src/readers/LittleEndianFields.h"
#include "marketdata/src/PathRules.h"

namespace vx::mkt {

namespace {

// Rounds down where C++ division rounds towards zero, so days before day 0 keep their weekday:
// FloorDiv(-1, 7) is -1 and FloorMod(-1, 7) is 6, a Sunday.
int32_t FloorDiv(int32_t a, int32_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int32_t FloorMod(int32_t a, int32_t b) { return a - FloorDiv(a, b) * b; }

const char* const kHolidayNames[10] = {
    "New Year's Day", "Presidents' Day",  "Good Friday",   "Memorial Day", "Independence Day",
    "Labor Day",      "Thanksgiving Day", "Christmas Day", "Other",        "Other"};

// The n-th given weekday (0 Monday) of a month; n = -1 for the last one.
int32_t NthWeekday(int32_t year, int32_t month, int32_t weekday, int32_t n) {
  // For the fourth Thursday of November 2023, the 1st is a Wednesday (2), so the offset is 1 + 21
  // days, the 23rd.
  if (n > 0) {
    const int32_t first = AiqDayIndex(year, month, 1);
    return first + FloorMod(weekday - AiqWeekday(first), 7) + (n - 1) * 7;
  }
  const int32_t next = month == 12 ? AiqDayIndex(year + 1, 1, 1) : AiqDayIndex(year, month + 1, 1);
  const int32_t last = next - 1;
  return last - FloorMod(AiqWeekday(last) - weekday, 7);
}

// Saturday moves to the Friday before, Sunday to the Monday after.
int32_t Observed(int32_t day) {
  const int32_t wd = AiqWeekday(day);
  return wd == 5 ? day - 1 : wd == 6 ? day + 1 : day;
}

// The well-known Gregorian Easter computation in integers. For 2024, h is 4, l is 5 and m is 0;
// 123 / 31 gives month 3 and 123 % 31 + 1 gives day 31.
int32_t EasterSunday(int32_t y) {
  const int32_t a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  const int32_t f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
  const int32_t i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int32_t m = (a + 11 * h + 22 * l) / 451;
  const int32_t month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
  return AiqDayIndex(y, month, day);
}

}  // namespace

int32_t AiqWeekday(int32_t day) { return FloorMod(day, 7); }

// Five slots a week: day 4 has slot 4 and day 7 slot 5. Saturday and Sunday share the slot of the
// next Monday, so callers must rule them out first, as ReadDay does. Holidays keep a slot of their
// own.
int32_t AiqWeekdaySlot(int32_t day) { return FloorDiv(day, 7) * 5 + std::min(FloorMod(day, 7), 5); }

// Day -4382 is 1 January 1968, a leap year, so each 1461 days make four years. Day 0 gives 17528 /
// 1461 = 11, hence 1979; day 1 gives 12, hence 1980.
int32_t AiqYearOfDay(int32_t day) { return 1968 + int32_t((int64_t(day) + 4382) * 4 / 1461); }

int32_t AiqDayIndex(int32_t year, int32_t month, int32_t day) {
  return DateToDayNumber(year, month, day) - kAiqDayOffset;
}

int32_t AiqDecodeDay(uint8_t lo, uint8_t hi) {
  // Negative days sit one high byte above two's complement, because 0x80 is taken by -256 to -1.
  // Bytes 212 and 255 give 212 + 65280 - 65792 = -300.
  if (hi < 0x80) return lo + 256 * hi;
  if (hi == 0x80) return lo - 256;
  return lo + 256 * hi - 65792;
}

void AiqEncodeDay(int32_t day, uint8_t& lo, uint8_t& hi) {
  // Inverse of AiqDecodeDay over its range -32768..32767; -256..-1 carry the marker 0x80.
  day = std::clamp(day, -32768, 32767);
  lo = uint8_t(day & 0xFF);
  if (day >= 0)
    hi = uint8_t(day >> 8);
  else if (day >= -256)
    hi = 0x80;
  else
    hi = uint8_t(FloorDiv(day, 256) + 257);
}

HolidayTable ComputeHolidays(int32_t year) {
  HolidayTable t;
  t.year = year;
  for (int i = 0; i < 10; ++i) t.names[i] = kHolidayNames[i];
  // A day of 0 means no holiday, and DayCode skips it.
  if (year < 1970) return t;
  t.days[0] = Observed(AiqDayIndex(year, 1, 1));
  t.days[1] = NthWeekday(year, 2, 0, 3);
  t.days[2] = EasterSunday(year) - 2;
  t.days[3] = NthWeekday(year, 5, 0, -1);
  t.days[4] = Observed(AiqDayIndex(year, 7, 4));
  t.days[5] = NthWeekday(year, 9, 0, 1);
  t.days[6] = NthWeekday(year, 11, 3, 4);
  t.days[7] = Observed(AiqDayIndex(year, 12, 25));
  return t;
}

HolidayTable HolidayCalendar::ReadYear(int32_t year) {
  // The index is only read; a missing or short record, or one of another year, means the
  // holidays are computed.
  constexpr int kRecord = 244;
  if (!indexPath_) indexPath_ = ResolveCase("./holiday.idx");
  const int fd = ::open(indexPath_->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    unsigned char rec[kRecord];
    // One record per year from 1970, so 1971 starts at byte 244. DayCode asks only for years after
    // 1969, which keeps the offset from going negative.
    const ssize_t got = ::pread(fd, rec, kRecord, off_t(year - 1970) * kRecord);
    ::close(fd);
    if (got == kRecord && le::I32(rec) == year) {
      HolidayTable t;
      t.year = year;
      for (int i = 0; i < 10; ++i) {
        const char* name = reinterpret_cast<const char*>(rec + 4 + i * 20);
        // A name may fill its 20 bytes without a terminator.
        t.names[i].assign(name, strnlen(name, 20));
        t.days[i] = le::I32(rec + 204 + i * 4);
      }
      return t;
    }
  }
  return ComputeHolidays(year);
}

void HolidayCalendar::LoadYear(int32_t year) {
  auto known = years_.find(year);
  if (known == years_.end()) known = years_.emplace(year, ReadYear(year)).first;
  table_ = known->second;
}

// Gives 0 to 4 for Monday to Friday, 5 or 6 for the weekend and 7 for a holiday; ReadDay passes
// over codes above 4.
int32_t HolidayCalendar::DayCode(int32_t day) {
  const int32_t year = AiqYearOfDay(day);
  if (year != table_.year && year > 1969) LoadYear(year);
  for (int32_t h : table_.days)
    if (h != 0 && h == day) return 7;
  return AiqWeekday(day);
}

}  // namespace mkt
