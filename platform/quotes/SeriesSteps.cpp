/*
 * Works in whole milliseconds to tell at which times of day a series has records. DaySteps folds
 * the records not yet counted into the memo held by the series and rebuilds its sorted list only
 * when a new record changed it; StepsAround searches such a list. The memo is written through a
 * const series without a lock here, so two threads must not ask for the same series at once.
 */
#include "platform/quotes/SeriesSteps.h"

#include <algorithm>
#include <cmath>

namespace vx::quotes {

int64_t MillisOf(double time) { return std::llround(time * double(kMillisPerDay)); }

double TimeOfMillis(int64_t millis) {
  const int64_t ofDay = MillisOfDay(millis);
  // The time of day is taken off first, so the division by a day is exact before the epoch too: -1
  // gives 86399999 and day -1.
  return double((millis - ofDay) / kMillisPerDay) + double(ofDay) / double(kMillisPerDay);
}

int64_t MillisOfDay(int64_t millis) {
  const int64_t rest = millis % kMillisPerDay;
  return rest < 0 ? rest + kMillisPerDay : rest;
}

const std::vector<int64_t>& DaySteps(const TBookSeries& series) {
  TDayStepsMemo& memo = series.StepsMemo;
  const std::vector<TBookRecord>& records = series.Records;
  // Records are only ever added after the newest; a series whose counted records are no longer
  // its first ones (replaced or cut) is counted afresh.
  if (memo.Minutes != series.Minutes || memo.Counted > records.size() ||
      (memo.Counted > 0 && (records.front().Time != memo.FirstTime ||
                            records[memo.Counted - 1].Time != memo.LastTime))) {
    memo = TDayStepsMemo{};
    memo.Minutes = series.Minutes;
  }
  const int64_t step = int64_t(series.Minutes) * 60000;
  for (; memo.Counted < records.size(); ++memo.Counted) {
    const int64_t ofDay = MillisOfDay(MillisOf(records[memo.Counted].Time));
    if (memo.TimesOfDay.insert(ofDay).second) memo.Stale = true;
    if (step <= 0) continue;
    const int64_t offset = ofDay % step;
    const std::size_t n = ++memo.Offsets[offset];
    // On a tie the smaller offset wins, so the result does not hang on the order of the records:
    // two at half past and two on the hour give offset 0.
    if (n > memo.MostCount || (n == memo.MostCount && offset < memo.Most)) {
      if (offset != memo.Most || memo.MostCount == 0) memo.Stale = true;
      memo.Most = offset;
      memo.MostCount = n;
    }
  }
  if (!records.empty()) {
    memo.FirstTime = records.front().Time;
    memo.LastTime = records.back().Time;
  }
  if (memo.Stale) {
    memo.Steps.assign(memo.TimesOfDay.begin(), memo.TimesOfDay.end());
    // Most is below one step, so it is itself the first time of the day: hourly records at half
    // past give 00:30, 01:30 and so on to 23:30.
    if (memo.MostCount > 0)
      for (int64_t at = memo.Most; at < kMillisPerDay; at += step) memo.Steps.push_back(at);
    std::sort(memo.Steps.begin(), memo.Steps.end());
    memo.Steps.erase(std::unique(memo.Steps.begin(), memo.Steps.end()), memo.Steps.end());
    memo.Stale = false;
  }
  return memo.Steps;
}

std::pair<int64_t, int64_t> StepsAround(const std::vector<int64_t>& steps, int64_t timeOfDay) {
  if (steps.empty()) return {timeOfDay, timeOfDay};
  const auto after = std::upper_bound(steps.begin(), steps.end(), timeOfDay);
  // With steps 09:30 and 16:00, 08:00 gives -28800000 (16:00 the day before) and 09:30.
  return {after == steps.begin() ? steps.back() - kMillisPerDay : *std::prev(after),
          after == steps.end() ? steps.front() + kMillisPerDay : *after};
}

}  // namespace vx::quotes
