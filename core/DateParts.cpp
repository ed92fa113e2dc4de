/*
 * Converts between calendar dates with times and a double whose whole part counts days and whose
 * fraction is the time of day. Decoding splits the double with DatePart and TimePart, shifts the
 * day count to 1970 and runs the civil-calendar arithmetic; encoding goes the opposite way. Below
 * day 0 the fraction still counts forward from midnight, so it is handled as a magnitude.
 */
#include "DateParts.h"

#include <cmath>

namespace {

constexpr int64_t kMsPerDay = 86'400'000;
constexpr int32_t kUnixEpochDay = 25569;  // 1970-01-01

// Civil-calendar conversions around 1970-01-01 (exact for every day number a double can carry
// in the years that matter here).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // The year is counted from March, so a leap day falls at its end and January and February belong
  // to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int32_t& year, int32_t& month, int32_t& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days gathered so far, so the last day of the 400-year cycle, 146096, gives
  // year 399 and not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int32_t>(yoe + era * 400 + (month <= 2));
}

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
  CivilFromDays(int64_t{DatePart(dateTime)} - kUnixEpochDay, p.Year, p.Month, p.Day);
  int64_t ms = std::llround(TimePart(dateTime) * static_cast<double>(kMsPerDay));
  p.Hour = static_cast<int32_t>(ms / 3'600'000);
  ms %= 3'600'000;
  p.Minute = static_cast<int32_t>(ms / 60'000);
  ms %= 60'000;
  p.Second = static_cast<int32_t>(ms / 1000);
  p.MilliSecond = static_cast<int32_t>(ms % 1000);
  return p;
}

int32_t EncodeDate(int32_t year, int32_t month, int32_t day) {
  return static_cast<int32_t>(DaysFromCivil(year, month, day) + kUnixEpochDay);
}

double EncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t milliSecond) {
  const int64_t ms = int64_t{hour} * 3'600'000 + int64_t{minute} * 60'000 + int64_t{second} * 1000 +
                     milliSecond;
  return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

// Day -1 at 06:00 is -1.25, hence the subtraction.
double JoinDateTime(int32_t day, double time) { return day >= 0 ? day + time : day - time; }

int32_t DayOfWeekOf(double dateTime) {
  // Day 0 (1899-12-30) was a Saturday.
  const int32_t d = DatePart(dateTime);
  // Adding 7 keeps the remainder in 0..6 for negative days; the result counts from 1 for Sunday,
  // so day 0 gives 7.
  return ((d % 7 + 7) % 7 + 6) % 7 + 1;
}
