#include "core/text/AxisTicks.h"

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

}  // namespace vx
