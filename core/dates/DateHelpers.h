// Date and time helpers of the windows: months, serial weeks, year formats, minute texts.
#pragma once

#include <string>
#include <string_view>

namespace vx {

int MonthOfDate(double date);
// The whole day number divided by 7: a serial week counted from day 0.
int WeekIndexOfDate(double date);
// The first 'y' (any case) becomes "yyyy", later ones are dropped: "dd/mm/yy" -> "dd/mm/yyyy".
std::string ExpandYearFormat(std::string_view format);
// "h:mm" of the time Minutes after midnight (Minutes below 1440): 605 -> "10:05".
std::string MinutesToTimeText(int minutes);

}  // namespace vx
