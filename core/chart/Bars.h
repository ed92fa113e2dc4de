// One price bar and the small time helpers of the bar lists.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace vx {

// The date of a packed bar: a double kept on the bar's 4-byte boundary. A double there may be
// copied but no double& or double* may point at it, so the date is read and written by value
// only; a reference taken to it is one to this 4-byte aligned holder, and code that would bind a
// double& to it (or take its address as a double*) does not compile.
class TBarDate {
 public:
  constexpr TBarDate() = default;
  constexpr explicit TBarDate(double value) : bytes_(std::bit_cast<Bytes>(value)) {}
  constexpr TBarDate& operator=(double value) {
    bytes_ = std::bit_cast<Bytes>(value);
    return *this;
  }
  constexpr operator double() const { return std::bit_cast<double>(bytes_); }
  constexpr TBarDate& operator+=(double days) { return *this = double(*this) + days; }
  constexpr TBarDate& operator-=(double days) { return *this = double(*this) - days; }

 private:
  using Bytes = std::array<unsigned char, sizeof(double)>;
  alignas(4) Bytes bytes_{};
};

// A bar of a bar list. A new bar is all zeros. The record keeps no invariant of its own
// (High may be below Low); the lists and the loader keep theirs. Packed to 4 bytes: 36 bytes a
// bar in place of 40, a tenth of a long chart's memory (the processors read a double on any
// boundary).
#pragma pack(push, 4)
class TBar {
 public:
  int32_t Number = 0;  // 1-based position in its list
  TBarDate Date;       // days since 1899-12-30, time of day as the fraction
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
static_assert(sizeof(TBar) == 36 && offsetof(TBar, Date) == 4 && alignof(TBar) == 4 &&
              std::is_trivially_copyable_v<TBar>);

// Minutes since midnight (hour x 60 + minute; seconds ignored).
int32_t MinutesOfDay(double dateTime);
// Day of the month.
int32_t DayOfDate(double dateTime);

}  // namespace vx
