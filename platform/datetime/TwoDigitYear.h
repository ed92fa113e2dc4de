// The one reading of a year written with two digits, for every reader of dates from outside the
// program (vendor text files, date files, typed dates, files written under a short-year locale).
// Header only: the data library, which keeps its internals hidden, reads years by it too.
#pragma once

#include <ctime>

namespace vx {

// The year of today's date on this machine: the reference the readers take. Tests pass fixed
// years to the functions that take a reference instead.
inline int YearOfToday() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts.tm_year + 1900;
}

// The year a two-digit year (0 to 99) stands for: the latest year ending in those digits that is
// not after the year after ReferenceYear (0: this year). With the reference 2026: 24 is 2024, 27
// is 2027, 28 is 1928, 95 is 1995, 05 is 2005. A file dated next year (a contract's expiry, a
// holiday list) reads as next year, and a history back into the century before reads as it was
// written. Any other year is returned as it is.
inline int WidenTwoDigitYear(int year, int referenceYear) {
  if (year < 0 || year > 99) return year;
  const long long last =
      static_cast<long long>(referenceYear != 0 ? referenceYear : YearOfToday()) + 1;
  // How far the latest year with these two digits lies before the last year allowed.
  const long long back = ((last - year) % 100 + 100) % 100;
  return static_cast<int>(last - back);
}

}  // namespace vx
