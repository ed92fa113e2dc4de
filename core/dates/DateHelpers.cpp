/*
 * Small conversions for date and time display: month and week numbers from a serial date, and
 * texts for year formats and minutes.
 */
#include "core/dates/DateHelpers.h"

#include <cmath>

#include "platform/datetime/VxDateTime.h"

namespace vx {

int MonthOfDate(double date) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  return m;
}

// Both steps round towards zero, so days -6 to 6 all share week 0.
int WeekIndexOfDate(double date) { return static_cast<int>(std::trunc(date)) / 7; }

std::string ExpandYearFormat(std::string_view format) {
  std::string out;
  bool expanded = false;
  for (char c : format) {
    if (c == 'y' || c == 'Y') {
      if (!expanded) out += "yyyy";
      expanded = true;
      continue;
    }
    out += c;
  }
  return out;
}

std::string MinutesToTimeText(int minutes) {
  if (minutes < 0) minutes = 0;
  // Whole days are dropped: 1445 becomes 5 and shows as "0:05".
  minutes %= 1440;
  return std::to_string(minutes / 60) + ":" + (minutes % 60 < 10 ? "0" : "") +
         std::to_string(minutes % 60);
}

}  // namespace vx
