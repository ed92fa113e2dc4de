// One price bar and the small time helpers of the bar lists.
#pragma once

#include <cstdint>

namespace vx {

// A bar of a bar list. A new bar is all zeros. The record keeps no invariant of its own
// (High may be below Low); the lists and the loader keep theirs. Packed to 4 bytes: 36 bytes a
// bar in place of 40, a tenth of a long chart's memory (the processors read a double on any
// boundary).
#pragma pack(push, 4)
class TBar {
 public:
  int32_t Number = 0;  // 1-based position in its list
  double Date = 0.0;   // days since 1899-12-30, time of day as the fraction
  float Open = 0.0f;
  float High = 0.0f;
  float Low = 0.0f;
  float Close = 0.0f;
  float Volume = 0.0f;
  float OpenInterest = 0.0f;

  float GetOpen() const { return Open; }
  float GetHigh() const { return High; }
  float GetLow() const { return Low; }
  float GetClose() const { return Close; }
  // High - Low in single precision; negative when the values are out of order.
  float GetRange() const { return High - Low; }
  int32_t GetDay() const;
  int32_t GetMonth() const;
  int32_t GetYear() const;
  int32_t GetDayOfWeek() const;  // 1 = Sunday .. 7 = Saturday

  // Copies everything, the number included: whoever appends the copy renumbers it.
  void Assign(const TBar& source) { *this = source; }
  // Sets the number and rounds the time to the whole minute (30 seconds and more round up;
  // 24:00 becomes midnight of the next day).
  void SetNumberAndRoundTime(int32_t number);
};
#pragma pack(pop)

// Minutes since midnight (hour x 60 + minute; seconds ignored).
int32_t MinutesOfDay(double dateTime);
// Day of the month.
int32_t DayOfDate(double dateTime);

}  // namespace vx
