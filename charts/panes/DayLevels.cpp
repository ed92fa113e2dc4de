/*
 * Scans bars backwards from the last real one, comparing whole dates, to find the day before and
 * its extremes; a separate function without state turns such prices into pivot levels.
 */
#include "charts/panes/DayLevels.h"

#include <cmath>

namespace vx {

bool PreviousDayRange(const IChartBars& bars, TPreviousDayRange& range) {
  const int real = bars.RealBarCount();
  if (real < 2) return false;
  // The floor drops the time of day: 45000.4 and 45000.7 are both day 45000.
  auto day = [&](int n) { return std::floor(bars.Bar(n).Date); };
  const double lastDay = day(real);
  int last = real - 1;
  while (last >= 1 && day(last) == lastDay) --last;
  if (last < 1) return false;  // one day only
  const double previousDay = day(last);
  const TBarValues lastBar = bars.Bar(last);
  TPreviousDayRange r;
  r.LastBar = r.FirstBar = r.HighBar = r.LowBar = last;
  r.High = lastBar.High;
  r.Low = lastBar.Low;
  for (int n = last - 1; n >= 1 && day(n) == previousDay; --n) {
    const TBarValues b = bars.Bar(n);
    // The scan runs backwards, so the strict comparison keeps the later bar on a tie.
    if (b.High > r.High) r.High = b.High, r.HighBar = n;
    if (b.Low < r.Low) r.Low = b.Low, r.LowBar = n;
    r.FirstBar = n;
  }
  // Written only on success; a false return leaves the caller's range untouched.
  range = r;
  return true;
}

TDailyPivotLevels DailyPivotLevels(double high, double low, double close, double open) {
  TDailyPivotLevels l;
  if (close > open)
    l.X = 2 * high + low + close;
  else if (close < open)
    l.X = high + 2 * low + close;
  else
    l.X = high + low + 2 * close;
  // High 12, low 8, close 11 and open 9 give X = 43, P = 10.75, R1 = 13.5, S1 = 9.5, R2 = 14.75
  // and S2 = 6.75.
  l.P = l.X / 4;
  l.R1 = 2 * l.P - low;
  l.S1 = 2 * l.P - high;
  l.R2 = l.P + (high - low);
  l.S2 = l.P - (high - low);
  return l;
}

}  // namespace vx
