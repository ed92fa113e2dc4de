#include "core/text/AxisTicks.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace vx {

TWholeTicks WholeTicks(double top, int maxIntervals) {
  TWholeTicks t;
  if (!(top > 0) || maxIntervals < 1) return t;
  // Beyond this no axis of counts goes; the steps stay within an int.
  if (top > 1e9) top = 1e9;
  for (long long power = 1;; power *= 10)
    for (int factor : {1, 2, 5}) {
      const long long step = factor * power;
      const long long intervals = static_cast<long long>(std::ceil(top / double(step)));
      if (intervals <= maxIntervals) {
        t.Step = int(step);
        t.Max = int(intervals * step);
        t.Count = int(intervals) + 1;
        return t;
      }
    }
}

TDayTicks DayTicks(double first, double last, int maxIntervals) {
  TDayTicks t;
  if (!std::isfinite(first) || !std::isfinite(last)) return t;
  t.First = std::floor(first);
  // At least a day; at most the days a date can hold (to 9999), far below an int's end.
  const double span = std::clamp(std::ceil(last) - t.First, 1.0, 3e6);
  maxIntervals = std::max(maxIntervals, 1);
  long long step = 1;
  for (const long long s : {1, 2, 3, 5, 7, 14}) {
    step = s;
    if (std::ceil(span / double(step)) <= maxIntervals) break;
  }
  while (std::ceil(span / double(step)) > maxIntervals) step = step == 14 ? 28 : step * 2;
  const long long intervals = static_cast<long long>(std::ceil(span / double(step)));
  t.Step = int(step);
  t.Count = int(intervals) + 1;
  t.Last = t.First + double(intervals * step);
  return t;
}

}  // namespace vx
