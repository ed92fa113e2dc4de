// Date-times as days since 1899-12-30 with the time of day as the fraction: splitting and joining.
#pragma once

#include <cstdint>

#include "platform/datetime/VxDateTime.h"

namespace vx {

struct TDateParts {
  int32_t Year = 1899, Month = 12, Day = 30;
  int32_t Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;  // Hour is 24 when the time rounds up
};

// The whole days of a date-time (towards zero) and its time of day as a positive fraction.
int32_t DatePart(double dateTime);
double TimePart(double dateTime);

// Splits a date-time. The time of day is taken to the nearest millisecond, so a fraction a hair
// below a whole second counts as that second; a fraction that rounds to a whole day gives hour 24
// of the same date.
TDateParts DecodeDateTime(double dateTime);

double EncodeTime(int32_t hour, int32_t minute, int32_t second, int32_t milliSecond);
// Joins a day number and a time of day; before 1899-12-30 the time counts backwards, as in the
// date-time numbering itself.
double JoinDateTime(int32_t day, double time);

// 1 = Sunday .. 7 = Saturday.
int32_t DayOfWeekOf(double dateTime);

}  // namespace vx
