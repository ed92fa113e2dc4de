#include "platform/quotes/SeriesSteps.h"

#include <algorithm>
#include <cmath>
#include <map>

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

std::vector<int64_t> DaySteps(const TBookSeries& series) {
  std::vector<int64_t> steps;
  const int64_t step = int64_t(series.Minutes) * 60000;
  // How many records lie on each offset from a whole number of steps after midnight.
  std::map<int64_t, std::size_t> offsets;
  for (const TBookRecord& r : series.Records) {
    const int64_t ofDay = MillisOfDay(MillisOf(r.Time));
    steps.push_back(ofDay);
    if (step > 0) ++offsets[ofDay % step];
  }
  if (!offsets.empty()) {
    const auto most =
        std::max_element(offsets.begin(), offsets.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    for (int64_t at = most->first; at < kMillisPerDay; at += step) steps.push_back(at);
  }
  std::sort(steps.begin(), steps.end());
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
  return steps;
}

std::pair<int64_t, int64_t> StepsAround(const std::vector<int64_t>& steps, int64_t timeOfDay) {
  if (steps.empty()) return {timeOfDay, timeOfDay};
  const auto after = std::upper_bound(steps.begin(), steps.end(), timeOfDay);
  return {after == steps.begin() ? steps.back() - kMillisPerDay : *std::prev(after),
          after == steps.end() ? steps.front() + kMillisPerDay : *after};
}

}  // namespace vx::quotes
