#include "core/chart/BarPeriods.h"

#include <algorithm>
#include <cmath>

#include "platform/datetime/VxDateTime.h"

namespace vx {

bool StartsNewWeek(const TBar& current, const TBar& next) {
  return DayOfWeek(next.Date) <= DayOfWeek(current.Date) ||
         std::floor(next.Date) - std::floor(current.Date) >= 7;
}

bool StartsNewMonth(const TBar& current, const TBar& next) {
  int y1, m1, d1, y2, m2, d2;
  DecodeDate(current.Date, y1, m1, d1);
  DecodeDate(next.Date, y2, m2, d2);
  return y1 != y2 || m1 != m2;
}

void FoldIntoPeriod(TBar& period, const TBar& day) {
  period.Date = day.Date;
  period.Close = day.Close;
  period.High = std::max(period.High, day.High);
  period.Low = std::min(period.Low, day.Low);
  period.Volume += day.Volume;
}

}  // namespace vx
