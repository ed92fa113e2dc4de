#include "core/chart/Bars.h"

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
  const TDateParts p = DecodeDateTime(Date);
  int32_t hour = p.Hour;
  int32_t minute = p.Minute;
  if (p.Second >= 30) ++minute;
  if (minute == 60) {
    minute = 0;
    ++hour;
  }
  int32_t day = DatePart(Date);
  if (hour >= 24) {
    hour = 0;
    ++day;
  }
  Date = JoinDateTime(day, EncodeTime(hour, minute, 0, 0));
}

int32_t MinutesOfDay(double dateTime) {
  const TDateParts p = DecodeDateTime(CalendarDate(dateTime));
  return p.Hour * 60 + p.Minute;
}

int32_t DayOfDate(double dateTime) { return DecodeDateTime(CalendarDate(dateTime)).Day; }

}  // namespace vx
