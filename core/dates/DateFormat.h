// Date-time texts by a picture of the kind the windows and reports use ("dd-mmm-yy",
// "ddd hh:mm dmmmyy ", "mmm-d-yy  h:mm am/pm"), with fixed English day and month names so a
// text never depends on the process locale.
//
//   d dd        day of the month, without and with a leading zero
//   ddd dddd    "Sun".."Sat", "Sunday".."Saturday"
//   m mm        month number; right after an hour (h, hh) the minutes instead
//   mmm mmmm    "Jan".."Dec", "January".."December"
//   yy yyyy     year in two and four digits
//   h hh        hour (0-23; 1-12 when the picture holds "am/pm")
//   n nn        minutes; s ss seconds
//   am/pm       "am" or "pm"
// Any other character stands as it is; text between single or double quotes is copied.
#pragma once

#include <string>
#include <string_view>

namespace vx {

std::string FormatDateTime(std::string_view picture, double dateTime);

// "Sun".."Sat" for 1..7 and "Jan".."Dec" for 1..12; empty outside.
std::string ShortDayName(int dayOfWeek);
std::string ShortMonthName(int month);

}  // namespace vx
