#include "platform/sharebar/SharedBarCheck.h"

#include <cmath>

#include "platform/datetime/VxDateTime.h"

namespace vx::sharebar {

std::string BarValuesFault(const float v[6]) {
  // A single is a double exactly: the bar is judged, and named, as it stands.
  const double values[6] = {v[0], v[1], v[2], v[3], v[4], v[5]};
  return ChartBarFault(values);
}

bool PackedDateTime(int32_t date, int32_t time, double& out) {
  if (date <= 0 || time < 0) return false;
  const auto day = TryEncodeDate(date / 10000 + 1900, date % 10000 / 100, date % 100);
  const auto clock = TryEncodeTime(time / 100, time % 100);
  if (!day || !clock) return false;
  out = *day + *clock;
  return true;
}

bool CalendarDateTime(double value) {
  return std::isfinite(value) && value >= -657434.0 && value < 2958466.0;
}

}  // namespace vx::sharebar
