#include "core/chart/Bars.h"

#include <cmath>

#include "core/dates/DateParts.h"

namespace vx {

namespace {
// A time within half a millisecond of the next midnight is that midnight: the calendar day,
// weekday and minutes read from it belong to the next day (never minute 1440 of this one).
double CalendarDate(double dateTime) {
  if (DecodeDateTime(dateTime).Hour < 24) return dateTime;
  return JoinDateTime(DatePart(dateTime) + 1, 0.0);
}
}  // namespace

int32_t TBar::GetDay() const { return DecodeDateTime(CalendarDate(Date)).Day; }
int32_t TBar::GetMonth() const { return DecodeDateTime(CalendarDate(Date)).Month; }
int32_t TBar::GetYear() const { return DecodeDateTime(CalendarDate(Date)).Year; }
int32_t TBar::GetDayOfWeek() const { return DayOfWeekOf(CalendarDate(Date)); }

void TBar::SetNumberAndRoundTime(int32_t number) {
  Number = number;
  // The time of day to the millisecond, as DecodeDateTime takes it; the calendar date is not
  // needed. Half a minute or more rounds up; 24:00 is midnight of the next day.
  const int64_t ms = std::llround(TimePart(Date) * 86'400'000.0);
  int32_t minutes = static_cast<int32_t>(ms / 60'000);
  if (ms % 60'000 >= 30'000) ++minutes;
  int32_t day = DatePart(Date);
  if (minutes >= 24 * 60) {
    minutes = 0;
    ++day;
  }
  Date = JoinDateTime(day, EncodeTime(minutes / 60, minutes % 60, 0, 0));
}

int32_t MinutesOfDay(double dateTime) {
  const TDateParts p = DecodeDateTime(CalendarDate(dateTime));
  return p.Hour * 60 + p.Minute;
}

int32_t DayOfDate(double dateTime) { return DecodeDateTime(CalendarDate(dateTime)).Day; }

}  // namespace vx
