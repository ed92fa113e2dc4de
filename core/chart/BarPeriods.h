// Weeks and months of daily bars: where a new period's bar starts and how a day goes into its
// period's bar. The conversions of a daily chart to weeks or months build their bars by these
// rules, and a daily bar of the feed goes into a chart of weeks or months by the same.
#pragma once

#include <utility>

#include "core/chart/Bars.h"

namespace vx {

// A new week bar starts when the weekday does not rise, or a week or more has passed, so bars
// of different weeks never merge.
bool StartsNewWeek(const TBar& current, const TBar& next);
// A new month bar starts when the month or the year differs.
bool StartsNewMonth(const TBar& current, const TBar& next);

// Whether the two dates fall in one bar of a chart of the periodicity: one week ('W') or month
// ('M') as the conversions cut them, else one day.
bool InOnePeriod(char periodicity, double a, double b);

// The first and the last day of the bar of a chart of the periodicity that holds the date: its
// week (Sunday to Saturday, as the conversions cut them) or month, else the date's own day.
std::pair<double, double> PeriodDays(char periodicity, double date);

// Whether a bar of the periodicity spans several bars of the other: weeks and months over days
// and minutes, months over weeks, days over minutes. False for a letter of no known length.
bool HoldsBarsOf(char periodicity, char other);

// The day's bar taken into its period's bar: the period ends on the day's date and close, its
// high and low stretched to the day's, the day's volume added (the open and open interest stay
// the period's).
void FoldIntoPeriod(TBar& period, const TBar& day);

}  // namespace vx
