// Conversions shared by the vendor formats: day numbers (days since 1899-12-30), times of day,
// Microsoft Binary Format singles and fraction-coded prices.
#pragma once

#include <cstdint>

#include "platform/bytes/Mbf.h"

namespace vx::mkt {

// Day number of a civil date. A year below 1700 is taken as 1900 + year (two-digit years).
// A month outside 1..12 or a day outside 1..31 gives 0, which the readers treat as no date.
int32_t DateToDayNumber(int32_t year, int32_t month, int32_t day);
// The day number of a YYYYMMDD or YYMMDD number; 0 for a value that is no such number (not
// finite, or beyond nine digits).
int32_t DateFromYMD(double value);
// As DateFromYMD, but the years 00..09 and 1900..1909 both mean 2000..2009.
int32_t DateFromYMD2000(double value);

// Civil date of a day number (for printing and tests).
void DayNumberToDate(int32_t dayNumber, int32_t& year, int32_t& month, int32_t& day);

// Time of day counted in units of two seconds (seconds rounded up).
int32_t TwoSecondUnits(int32_t hours, int32_t minutes, int32_t seconds);
// A day fraction from two-second units, a tenth of a second above the whole second.
double DayFraction(int32_t units);
// A day fraction from an HHMM number.
double TimeFromHHMM(int32_t value);
// Two-second units from an HHMMSS number; 0 (midnight) for a value that is no such number (not
// finite, or of more than six digits).
int32_t TimeFromHHMMSS(double value);

struct DateAndTime {
  float date;
  float time;
};
// Splits a date-time into its whole days and the fraction.
DateAndTime SplitDateTime(double value);

// A Microsoft Binary Format single (4 bytes as stored) as an IEEE single.
inline float MbfToIeee(const unsigned char bytes[4]) { return vx::mbf::ToIeee(bytes); }

// Decodes a fraction-coded vendor price: 0 the value, 1..99 value / 10^code, any other code
// counts ticks of 1/(8 x 2^(|code|-1)) in the digits below 10, 100 or 1000.
double VendorPrice(double value, int32_t code);
// The vendor codes the price decoding knows: a code outside takes a reader's unknown-code path.
inline constexpr int32_t kLowestVendorCode = -99;
inline constexpr int32_t kHighestVendorCode = 99;
inline bool IsVendorCode(int64_t code) {
  return code >= kLowestVendorCode && code <= kHighestVendorCode;
}
// The program's price-format code of a vendor code: negative codes c become c - 2.
int32_t ProgramFormat(int32_t vendorCode);
// Decimals from the highest price, for data that carries no format: negative codes stay.
int32_t FormatFromMaxPrice(int32_t code, double maxPrice);

}  // namespace mkt
