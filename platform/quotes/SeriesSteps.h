// Where the records of a series of minutes fall in a day. Times of day are counted in whole
// milliseconds: a fraction of a day is no exact number of minutes, and a period's start worked out
// in fractions of days lands a minute early now and then.
#pragma once

#include <cstdint>

#include "platform/quotes/QuoteBook.h"

namespace vx::quotes {

inline constexpr int64_t kMillisPerDay = 86400000;

// A date-time (days since 1899-12-30) as milliseconds since that day, to the nearest one.
int64_t MillisOf(double time);
// The date-time of such a count, as a date and a time of day encode it.
double TimeOfMillis(int64_t millis);
// The time of day of such a count: milliseconds after its midnight.
int64_t MillisOfDay(int64_t millis);

}  // namespace vx::quotes
