#include "platform/quotes/SeriesSteps.h"

#include <cmath>

namespace vx::quotes {

int64_t MillisOf(double time) { return std::llround(time * double(kMillisPerDay)); }

double TimeOfMillis(int64_t millis) {
  const int64_t ofDay = MillisOfDay(millis);
  return double((millis - ofDay) / kMillisPerDay) + double(ofDay) / double(kMillisPerDay);
}

int64_t MillisOfDay(int64_t millis) {
  const int64_t rest = millis % kMillisPerDay;
  return rest < 0 ? rest + kMillisPerDay : rest;
}

}  // namespace vx::quotes
