/*
 * Splits serial date-times into calendar and clock parts and joins them again. Day and time are
 * separated towards zero, so the time fraction stays positive even before day 0.
 */
#include "core/dates/DateParts.h"

#include <cmath>

#include "platform/datetime/VxDateTime.h"

namespace vx {

namespace {
constexpr int64_t kMsPerDay = 86'400'000;
}  // namespace

int32_t DatePart(double dateTime) {
  // Far outside any calendar (damaged data): day 0 rather than an overflow.
  if (!std::isfinite(dateTime) || std::fabs(dateTime) >= 2.0e9) return 0;
  return static_cast<int32_t>(std::trunc(dateTime));
}

double TimePart(double dateTime) {
  if (!std::isfinite(dateTime)) return 0.0;
  return std::fabs(dateTime - std::trunc(dateTime));
}

TDateParts DecodeDateTime(double dateTime) {
  TDateParts p;
  vx::CivilFromDayNumber(DatePart(dateTime), p.Year, p.Month, p.Day);
  // Rounding once to whole milliseconds leaves the rest to exact integer division: 0.75 gives
  // 64,800,000 and so hour 18.
  int64_t ms = std::llround(TimePart(dateTime) * static_cast<double>(kMsPerDay));
  p.Hour = static_cast<int32_t>(ms / 3'600'000);
  ms %= 3'600'000;
  p.Minute = static_cast<int32_t>(ms / 60'000);
  ms %= 60'000;
  p.Second = static_cast<int32_t>(ms / 1000);
  p.MilliSecond = static_cast<int32_t>(ms % 1000);
  return p;
}

double EncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t milliSecond) {
  const int64_t ms =
      int64_t{hour} * 3'600'000 + int64_t{minute} * 60'000 + int64_t{second} * 1000 + milliSecond;
  return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

// Day -1 with time 0.25 gives -1.25, which DatePart and TimePart split back into -1 and 0.25.
double JoinDateTime(int32_t day, double time) { return day >= 0 ? day + time : day - time; }

int32_t DayOfWeekOf(double dateTime) {
  // Day 0 (1899-12-30) was a Saturday.
  const int32_t d = DatePart(dateTime);
  // Adding 7 makes a negative remainder positive. Day 0 gives 7 (Saturday), day 1 gives 1 and day
  // -1 gives 6.
  return ((d % 7 + 7) % 7 + 6) % 7 + 1;
}

}  // namespace vx
