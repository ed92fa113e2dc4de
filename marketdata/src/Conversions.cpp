#include "marketdata/src/Conversions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace vx::mkt {

namespace {
constexpr int64_t kDayZeroJdn = 2415019;         // 1899-12-30
constexpr int64_t kGregorianStartJdn = 2331255;  // first day counted in the Gregorian calendar

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

int32_t DateToDayNumber(int32_t year, int32_t month, int32_t day) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
  if (year < 1700) year += 1900;
  const int64_t a = (14 - month) / 12;
  const int64_t y = int64_t(year) + 4800 - a;
  const int64_t m = month + 12 * a - 3;
  const int64_t common = day + (153 * m + 2) / 5 + 365 * y;
  int64_t jdn = common + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400) - 32045;
  if (jdn < kGregorianStartJdn) jdn = common + FloorDiv(y, 4) - 32083;
  return static_cast<int32_t>(jdn - kDayZeroJdn);
}

void DayNumberToDate(int32_t dayNumber, int32_t& year, int32_t& month, int32_t& day) {
  // Gregorian calendar throughout (the readers' dates all lie after 1700).
  const int64_t jdn = int64_t(dayNumber) + kDayZeroJdn;
  const int64_t a = jdn + 32044;
  const int64_t b = FloorDiv(4 * a + 3, 146097);
  const int64_t c = a - FloorDiv(146097 * b, 4);
  const int64_t d = FloorDiv(4 * c + 3, 1461);
  const int64_t e = c - FloorDiv(1461 * d, 4);
  const int64_t m = FloorDiv(5 * e + 2, 153);
  day = static_cast<int32_t>(e - FloorDiv(153 * m + 2, 5) + 1);
  month = static_cast<int32_t>(m + 3 - 12 * FloorDiv(m, 10));
  year = static_cast<int32_t>(100 * b + d - 4800 + FloorDiv(m, 10));
}

namespace {
// Date and time numbers beyond their digits are damaged: they convert to no date (or midnight)
// without ever being cast out of an integer's range.
bool WithinDigits(double value, double limit) { return value > -limit && value < limit; }

void SplitYMD(double value, int64_t& year, int64_t& month, int64_t& day) {
  if (!WithinDigits(value, 1e9)) {
    year = month = day = 0;
    return;
  }
  const int64_t v = static_cast<int64_t>(value);
  year = v / 10000;
  const int64_t rest = v % 10000;
  month = rest / 100;
  day = rest % 100;
}
}  // namespace

int32_t DateFromYMD(double value) {
  int64_t y, m, d;
  SplitYMD(value, y, m, d);
  return DateToDayNumber(static_cast<int32_t>(y), static_cast<int32_t>(m), static_cast<int32_t>(d));
}

int32_t DateFromYMD2000(double value) {
  int64_t y, m, d;
  SplitYMD(value, y, m, d);
  if (y % 100 < 10 && (y < 100 || (y >= 1900 && y <= 1999))) y += 100;
  return DateToDayNumber(static_cast<int32_t>(y), static_cast<int32_t>(m), static_cast<int32_t>(d));
}

int32_t TwoSecondUnits(int32_t hours, int32_t minutes, int32_t seconds) {
  return hours * 1800 + minutes * 30 + (seconds + 1) / 2;
}

double DayFraction(int32_t units) { return units / 43200.0 + 1.0 / 864000.0; }

double TimeFromHHMM(int32_t value) {
  return DayFraction(TwoSecondUnits(value / 100, value % 100, 0));
}

int32_t TimeFromHHMMSS(double value) {
  if (!WithinDigits(value, 1e6)) return 0;
  const int64_t v = static_cast<int64_t>(value);
  const int64_t rest = v % 10000;
  return TwoSecondUnits(static_cast<int32_t>(v / 10000), static_cast<int32_t>(rest / 100),
                        static_cast<int32_t>(rest % 100));
}

DateAndTime SplitDateTime(double value) {
  const double days = std::floor(value);
  return {static_cast<float>(days), static_cast<float>(value - days)};
}

double VendorPrice(double value, int32_t code) {
  if (code == 0) return value;
  if (code >= 1 && code <= 99) return value / std::pow(10.0, code);
  const int64_t e = code < 0 ? -int64_t(code) : int64_t(code);
  const double divisor = e == 1 ? 10.0 : (e <= 4 ? 100.0 : 1000.0);
  const double whole = std::trunc(value / divisor);
  // The tick digits are taken as the difference, not from the floating fraction, so that a
  // stored 12304 does not become 3.9999 ticks.
  const double ticks = value - whole * divisor;
  if (ticks == 0) return whole;
  return whole + ticks / std::ldexp(8.0, static_cast<int>(std::min<int64_t>(e - 1, 1000)));
}

int32_t ProgramFormat(int32_t vendorCode) {
  // No code a reader passes comes near the lowest integer; one that did would keep its value.
  return vendorCode < 0 && vendorCode > INT32_MIN + 1 ? vendorCode - 2 : vendorCode;
}

int32_t FormatFromMaxPrice(int32_t code, double maxPrice) {
  if (code < 0) return code;
  if (maxPrice > 10000) return 1;
  if (maxPrice > 1000) return 2;
  if (maxPrice > 10) return 3;
  return 4;
}

}  // namespace mkt
