/*
 * Decides from bar dates where a weekly or monthly bar ends, and merges daily bars into the period
 * being built. InOnePeriod wraps two loose dates in bars and puts them to the same boundary tests,
 * so both ways of asking agree. PeriodDays goes the other way, from one date to the limits of its
 * period. The whole part of a date is its day, so times are floored away before days are compared.
 */
#include "core/chart/BarPeriods.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "platform/datetime/VxDateTime.h"

namespace vx {

bool StartsNewWeek(const TBar& current, const TBar& next) {
  // Friday (6) to Monday (2) falls, so a week starts; Monday to the Wednesday nine days later
  // rises from 2 to 4, and only the seven-day test catches it.
  return DayOfWeek(next.Date) <= DayOfWeek(current.Date) ||
         std::floor(next.Date) - std::floor(current.Date) >= 7;
}

bool StartsNewMonth(const TBar& current, const TBar& next) {
  int y1, m1, d1, y2, m2, d2;
  DecodeDate(current.Date, y1, m1, d1);
  DecodeDate(next.Date, y2, m2, d2);
  return y1 != y2 || m1 != m2;
}

bool InOnePeriod(char periodicity, double a, double b) {
  // Has to come first: StartsNewWeek takes an equal weekday for a new week, so two times of one
  // day would be split.
  if (std::floor(a) == std::floor(b)) return true;
  TBar first, second;
  first.Date = std::min(a, b);
  second.Date = std::max(a, b);
  if (periodicity == 'W') return !StartsNewWeek(first, second);
  if (periodicity == 'M') return !StartsNewMonth(first, second);
  return false;
}

std::pair<double, double> PeriodDays(char periodicity, double date) {
  const double day = std::floor(date);
  if (periodicity == 'W') {
    const int weekday = DayOfWeek(day);  // 1 Sunday to 7 Saturday
    // A Wednesday is 4, which gives day - 3 to day + 3.
    return {day - (weekday - 1), day + (7 - weekday)};
  }
  if (periodicity == 'M') {
    int y, m, d;
    DecodeDate(day, y, m, d);
    return {EncodeDate(y, m, 1), EncodeDate(y, m, DaysInMonth(y, m))};
  }
  return {day, day};
}

bool HoldsBarsOf(char periodicity, char other) {
  // Bar lengths from the shortest; a tick bar is as short as a minute bar here.
  constexpr std::string_view kLengths[] = {"IT", "D", "W", "M", "Q", "A"};
  const auto length = [&](char letter) {
    for (int i = 0; i < int(std::size(kLengths)); ++i)
      if (kLengths[i].find(letter) != std::string_view::npos) return i;
    return -1;
  };
  const int mine = length(periodicity), theirs = length(other);
  return mine >= 0 && theirs >= 0 && mine > theirs;
}

// Days must come in date order, because the date and close are those of the last day folded in.
void FoldIntoPeriod(TBar& period, const TBar& day) {
  period.Date = day.Date;
  period.Close = day.Close;
  period.High = std::max(period.High, day.High);
  period.Low = std::min(period.Low, day.Low);
  period.Volume += day.Volume;
}

}  // namespace vx
