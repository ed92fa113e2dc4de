// Day indexes of the AIQ files and the market holiday calendar that says which weekdays trade.
//
// A day index counts days since 1979-12-31 (a Monday), so 1980-01-01 is day 1 and the program's
// day number is the index + 29220.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vx::mkt {

inline constexpr int32_t kAiqDayOffset = 29220;

// The weekday of a day index: 0 Monday .. 6 Sunday (also for negative indexes).
int32_t AiqWeekday(int32_t day);
// The record slot of a day when only weekdays are counted; Saturday and Sunday share the slot of
// the following Monday.
int32_t AiqWeekdaySlot(int32_t day);
// The calendar year of a day index.
int32_t AiqYearOfDay(int32_t day);
// The day index of a civil date.
int32_t AiqDayIndex(int32_t year, int32_t month, int32_t day);

// The 16-bit day-index field of the header (bytes lo, hi) and its exact inverse.
int32_t AiqDecodeDay(uint8_t lo, uint8_t hi);
void AiqEncodeDay(int32_t day, uint8_t& lo, uint8_t& hi);

// Ten holidays of one year: day indexes (0 where there is none) and their names.
struct HolidayTable {
  int32_t year = 0;
  std::array<int32_t, 10> days{};
  std::array<std::string, 10> names;
};

// The US exchange holidays of a year, a holiday on a weekend observed on the nearest weekday.
HolidayTable ComputeHolidays(int32_t year);

// The calendar of the year in use: loaded from "holiday.idx" in the current folder when that
// file holds the year, computed otherwise. A year is looked up once for the calendar's life (a
// reader's scan crosses the same years again and again).
class HolidayCalendar {
 public:
  // 7 when the day is a holiday, else its weekday 0..6.
  int32_t DayCode(int32_t day);
  const HolidayTable& Table() const { return table_; }

 private:
  void LoadYear(int32_t year);
  HolidayTable ReadYear(int32_t year);
  HolidayTable table_;
  std::map<int32_t, HolidayTable> years_;
  std::optional<std::string> indexPath_;  // the index file's name as found, once looked for
};

}  // namespace mkt
