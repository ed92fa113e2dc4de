/*
 * Works out the dates of future bars from times of day held as whole minutes and from a calendar
 * that steps over weekends and holidays. NextBarTime reads and advances Index, so successive
 * calls, each given the date last returned, walk through the template's times and then on to the
 * next trading day. IndexAfterTime finds the position from which such a walk can start.
 */
#include "core/chart/BarTemplates.h"

#include <algorithm>
#include <cmath>

#include "platform/datetime/VxDateTime.h"
#include "core/dates/HolidayList.h"

namespace vx {

namespace {
bool IsWeekday(double date) {
  const int d = vx::DayOfWeek(date);
  return d >= 2 && d <= 6;
}
}  // namespace

int32_t TVirBarTemplate::MinutesOfTime(double time) {
  int h, m, s, ms;
  vx::DecodeTime(time, h, m, s, ms);
  return h * 60 + m;
}

void TBarListHisto::AddSample(double time) { AddMinutes(TVirBarTemplate::MinutesOfTime(time)); }

void TBarListHisto::AddMinutes(int32_t minutes) {
  auto it = bins_.try_emplace(minutes, minutes).first;
  it->second.Increment();
}

// The map runs from the earliest minute and only a strictly higher count replaces the best, which
// settles ties. An empty histogram gives 0, the same as midnight; Empty tells the two apart.
int32_t TBarListHisto::GetMostFrequent() const {
  int32_t best = 0, count = -1;
  for (const auto& [minutes, bin] : bins_)
    if (bin.Count > count) {
      best = minutes;
      count = bin.Count;
    }
  return best;
}

void TVirBarTemplate::AddMinutes(int32_t minutes) {
  auto it = std::lower_bound(minutes_.begin(), minutes_.end(), minutes);
  if (it == minutes_.end() || *it != minutes) minutes_.insert(it, minutes);
}

int32_t TVirBarTemplate::IndexAfterTime(double time) const {
  const double frac = time - std::floor(time);
  // Both sides are rounded to a millionth of a day (under 0.1 second), so a bar at 9:30 does not
  // find the template's own 9:30 (570 / 1440 = 0.395833) later than itself.
  const double t = std::round(frac * 1e6) / 1e6;
  for (std::size_t i = 0; i < minutes_.size(); ++i)
    if (std::round(minutes_[i] / 1440.0 * 1e6) / 1e6 > t) return int32_t(i);
  return 0;
}

double TVirBarTemplate::NextBarTime(double date) {
  double day = std::floor(date);
  if (minutes_.empty()) return day;
  // Index 0 means the day's times are used up: with 9:30 and 16:00, a Friday 16:00 leads to 9:30
  // on Monday, or later if Monday is a holiday.
  if (Index == 0) day = NextTradingDay(day);
  const double result = day + minutes_[std::size_t(Index)] / 1440.0;
  if (++Index >= Count()) Index = 0;
  return result;
}

bool IsTradingDay(double date) { return IsWeekday(date) && !vx::HolidayList().IsHoliday(date); }

double NextTradingDay(double date) {
  double day = std::floor(date) + 1;
  // A holiday list can hold at most a few consecutive weekdays; the bound only guards a damaged
  // list that marks every day.
  for (int i = 0; i < 3660 && !IsTradingDay(day); ++i) day += 1;
  return day;
}

double LastTradingDayOfMonth(int32_t month, int32_t year) {
  double lastWeekday = 0;
  for (int day = 31; day >= 1; --day) {
    const auto date = vx::TryEncodeDate(year, month, day);
    // Days the month lacks, such as 31 April, are skipped, so no month length is needed.
    if (!date) continue;
    if (IsTradingDay(*date)) return *date;
    if (lastWeekday == 0 && IsWeekday(*date)) lastWeekday = *date;
  }
  return lastWeekday;
}

}  // namespace vx
