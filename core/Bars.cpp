/*
 * Reads calendar fields and minutes out of a bar's date-time and, as a bar gets its number, rounds
 * its time to the whole minute.
 */
#include "Bars.h"

#include "DateParts.h"

int32_t TBar::GetDay() const { return DecodeDateTime(Date).Day; }
int32_t TBar::GetMonth() const { return DecodeDateTime(Date).Month; }
int32_t TBar::GetYear() const { return DecodeDateTime(Date).Year; }
int32_t TBar::GetDayOfWeek() const { return DayOfWeekOf(Date); }

void TBar::SetNumberAndRoundTime(int32_t number) {
  Number = number;
  const TDateParts p = DecodeDateTime(Date);
  int32_t hour = p.Hour;
  int32_t minute = p.Minute;
  // Half a minute or more rounds up, and the carry can run through the hour into the day: 23:59:30
  // becomes 00:00 of the next day.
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
  const TDateParts p = DecodeDateTime(dateTime);
  return p.Hour * 60 + p.Minute;
}

int32_t DayOfDate(double dateTime) { return DecodeDateTime(dateTime).Day; }
