/*
 * Turns civil dates and clock times into day counts and day fractions and back. Dates go through
 * DaysFromCivil and CivilFromDays, which count from 1970 in 400-year cycles, and kUnixToDayZero
 * shifts that count to the programs' day zero. Date-times are split at their floor, so date and
 * time of day also agree before day zero. The text readers leave range checks to the Try
 * functions. No state is kept between calls.
 */
#include "platform/datetime/VxDateTime.h"

#include <cmath>
#include <cstdint>

namespace vx {

namespace {

// Plain division cuts towards zero; this rounds down, so -1 by 400 gives -1 and years before 0
// fall into the right cycle.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1970-01-01 of a civil date and back (Gregorian throughout).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, which puts the leap day last: January and February belong to the
  // year before.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  // Days before the month, with March as 0: April gives (153 + 2) / 5 = 31.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A cycle has 146097 days. For 1970-01-01 the sum is 4 * 146097 + 135080 = 719468, so the result
  // is 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. The last term acts only on the cycle's final
  // day, 146096, and keeps the year at 399 instead of 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(yoe + era * 400 + (month <= 2));
}

constexpr int64_t kUnixToDayZero = 25569;  // 1970-01-01 is day 25569
}  // namespace

// A day past the month's end runs on: 32 January gives 1 February.
int64_t DayNumberFromCivil(int64_t year, int64_t month, int64_t day) {
  return DaysFromCivil(year, month, day) + kUnixToDayZero;
}

void CivilFromDayNumber(int64_t dayNumber, int& year, int& month, int& day) {
  CivilFromDays(dayNumber - kUnixToDayZero, year, month, day);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<TDateTime> TryEncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return std::nullopt;
  return double(DaysFromCivil(year, month, day) + kUnixToDayZero);
}

TDateTime EncodeDate(int year, int month, int day) {
  // 0 is also the valid date 1899-12-30; callers that must tell them apart need TryEncodeDate.
  return TryEncodeDate(year, month, day).value_or(0.0);
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  // Floor, not a cast alone: -0.25 belongs to day -1, at 18:00.
  CivilFromDays(int64_t(std::floor(value)) - kUnixToDayZero, year, month, day);
}

std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second, int msec) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
      msec > 999)
    return std::nullopt;
  return (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec) {
  // Rounding is needed because most fractions are inexact, and cutting could lose a millisecond.
  int64_t ms = std::llround((value - std::floor(value)) * 86400000.0);
  // A fraction that rounds up to midnight is held at 23:59:59.999, since DecodeDate would still
  // give the old day.
  if (ms >= 86400000) ms = 86399999;
  hour = int(ms / 3600000);
  minute = int(ms / 60000 % 60);
  second = int(ms / 1000 % 60);
  msec = int(ms % 1000);
}

int DayOfWeek(TDateTime value) {
  // Day 0 (1899-12-30) was a Saturday.
  const int64_t d = int64_t(std::floor(value));
  // The added 7 lifts negative remainders: day 0 gives 6 + 1 = 7, day -1 gives 6, Friday.
  return int(((d % 7) + 7 + 6) % 7) + 1;
}

int ToYyyymmdd(TDateTime value) {
  int y, m, d;
  DecodeDate(value, y, m, d);
  return y * 10000 + m * 100 + d;
}

std::optional<TDateTime> FromYyyymmdd(std::string_view digits) {
  if (digits.size() != 8) return std::nullopt;
  int v[8];
  for (int i = 0; i < 8; ++i) {
    if (digits[i] < '0' || digits[i] > '9') return std::nullopt;
    v[i] = digits[i] - '0';
  }
  const int year = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
  // Eight digits may still name no day: "20240230" is refused here.
  return TryEncodeDate(year, v[4] * 10 + v[5], v[6] * 10 + v[7]);
}

std::optional<TDateTime> ParseTimeOfDay(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  int parts[3] = {0, 0, 0};
  int count = 0;
  std::size_t i = 0;
  while (count < 3) {
    std::size_t start = i;
    int value = 0;
    // At most two digits a part, so "123:00" fails at the 3, where a colon is due.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 2)
      value = value * 10 + (text[i++] - '0');
    if (i == start) return std::nullopt;
    parts[count++] = value;
    if (i == text.size()) break;
    if (text[i] != ':') return std::nullopt;
    ++i;
  }
  // An hour alone, such as "12", is refused; missing seconds stay 0.
  if (i != text.size() || count < 2) return std::nullopt;
  return TryEncodeTime(parts[0], parts[1], parts[2]);
}

}  // namespace vx
