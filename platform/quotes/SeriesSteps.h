// Where the records of a series of minutes fall in a day. Times of day are counted in whole
// milliseconds: a fraction of a day is no exact number of minutes, and a period's start worked out
// in fractions of days lands a minute early now and then.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/quotes/QuoteBook.h"

namespace vx::quotes {

inline constexpr int64_t kMillisPerDay = 86400000;

// A date-time (days since 1899-12-30) as milliseconds since that day, to the nearest one.
int64_t MillisOf(double time);
// The date-time of such a count, as a date and a time of day encode it.
double TimeOfMillis(int64_t millis);
// The time of day of such a count: milliseconds after its midnight.
int64_t MillisOfDay(int64_t millis);

// The times of day (milliseconds after midnight, in order, each once) a series of minutes has its
// records at: every time of day a record of it has, and every whole number of its minutes before
// and after the time of day most of its records are counted from, over the whole day. A record off
// its interval (a 16:00 close after hourly records at half past) is a step of its own and moves
// none of the others. Empty without records. Kept in the series' memo, brought up to date with
// the records added since it was last asked: what it returns stands until the series changes.
const std::vector<int64_t>& DaySteps(const TBookSeries& series);

// The steps on either side of a time of day that is none of them: the latest before it and the
// earliest after it; the day's last step less a day, or its first step plus a day, where the day
// has none on that side.
std::pair<int64_t, int64_t> StepsAround(const std::vector<int64_t>& steps, int64_t timeOfDay);

}  // namespace vx::quotes
