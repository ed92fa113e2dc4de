// Date-times as the programs keep them: days since 1899-12-30 as a double, the time of day as
// the fraction. Conversions never depend on the process locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

using TDateTime = double;

// The date of a civil day; nullopt for a day that does not exist (31 February, month 13).
std::optional<TDateTime> TryEncodeDate(int year, int month, int day);
// As TryEncodeDate, 0 for a day that does not exist.
TDateTime EncodeDate(int year, int month, int day);
void DecodeDate(TDateTime value, int& year, int& month, int& day);

// The time of day as a fraction; nullopt outside 0:00:00.000 to 23:59:59.999.
std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second = 0, int msec = 0);
// Splits the fraction of the value, rounded to the millisecond.
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);

// Day number (days since 1899-12-30) of a civil date and back, proleptic Gregorian, no checks.
int64_t DayNumberFromCivil(int64_t year, int64_t month, int64_t day);
void CivilFromDayNumber(int64_t dayNumber, int& year, int& month, int& day);

// Weekday of the date: 1 Sunday up to 7 Saturday.
int DayOfWeek(TDateTime value);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The date as an eight-digit yyyymmdd number and back (nullopt when not eight digits or no day).
int ToYyyymmdd(TDateTime value);
std::optional<TDateTime> FromYyyymmdd(std::string_view digits);

// "H:MM" or "H:MM:SS" (hours 0-23, blanks around ignored) as a day fraction.
std::optional<TDateTime> ParseTimeOfDay(std::string_view text);

}  // namespace vx
