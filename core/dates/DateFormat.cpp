/*
 * Builds a date text by walking a picture from left to right, replacing runs of format letters and
 * copying the rest. The date-time is decoded once up front, and the whole picture is searched for
 * "am/pm" before any output, because the hour usually comes before that mark. The one state
 * carried along the walk, besides the position, is whether an hour was just written, which decides
 * if "m" means minutes or month.
 */
#include "core/dates/DateFormat.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/datetime/VxDateTime.h"

namespace vx {

namespace {

constexpr const char* kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kLongDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kLongMonths[] = {"January", "February", "March",     "April",
                                       "May",     "June",     "July",      "August",
                                       "September", "October", "November", "December"};

std::string Digits(int value, int width) {
  // Pads but never cuts: 7 at width 2 gives "07", while 2024 at width 2 would stay "2024".
  std::string s = std::to_string(value);
  while (int(s.size()) < width) s.insert(s.begin(), '0');
  return s;
}

// How many times the character (any case) repeats from position i.
size_t Run(std::string_view p, size_t i) {
  // The position must lie inside the text. The run is then at least 1 long, so the caller's index
  // moves on after each format letter.
  const char c = char(std::tolower(static_cast<unsigned char>(p[i])));
  size_t n = 0;
  while (i + n < p.size() && std::tolower(static_cast<unsigned char>(p[i + n])) == c) ++n;
  return n;
}

bool StartsWithNoCase(std::string_view p, size_t i, std::string_view what) {
  // The text to find must be given in lower case, since just the picture's side is lowered. The
  // position must not be past the end, or the unsigned difference would wrap.
  if (p.size() - i < what.size()) return false;
  for (size_t k = 0; k < what.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(p[i + k])) != what[k]) return false;
  return true;
}

}  // namespace

std::string ShortDayName(int dayOfWeek) {
  return dayOfWeek >= 1 && dayOfWeek <= 7 ? kShortDays[dayOfWeek - 1] : "";
}

std::string ShortMonthName(int month) {
  return month >= 1 && month <= 12 ? kShortMonths[month - 1] : "";
}

std::string FormatDateTime(std::string_view p, double dateTime) {
  // Infinity and NaN have no calendar date, so they give an empty text before anything is decoded.
  if (!std::isfinite(dateTime)) return {};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  DecodeTime(dateTime, hour, minute, second, msec);
  const double whole = std::floor(dateTime);
  DecodeDate(whole, year, month, day);
  const int weekday = DayOfWeek(whole);
  const bool twelveHour = [&] {
    for (size_t i = 0; i < p.size(); ++i)
      if (StartsWithNoCase(p, i, "am/pm")) return true;
    return false;
  }();
  // On the twelve-hour clock 0 and 12 both show as 12, and 13 shows as 1.
  const int shownHour = twelveHour ? (hour % 12 == 0 ? 12 : hour % 12) : hour;

  std::string out;
  bool afterHour = false;
  size_t i = 0;
  while (i < p.size()) {
    const char c = char(std::tolower(static_cast<unsigned char>(p[i])));
    if (p[i] == '\'' || p[i] == '"') {
      const char quote = p[i];
      // Quoted text is copied without its quotes; if the closing quote is missing, the rest of the
      // picture is copied.
      size_t j = i + 1;
      while (j < p.size() && p[j] != quote) out += p[j++];
      i = j < p.size() ? j + 1 : j;
      continue;
    }
    // This has to come before the switch: otherwise the "a" would be copied and the "m" after it
    // replaced by a month or minutes.
    if (StartsWithNoCase(p, i, "am/pm")) {
      out += hour < 12 ? "am" : "pm";
      i += 5;
      continue;
    }
    const size_t n = Run(p, i);
    switch (c) {
      case 'd':
        if (n == 1) out += std::to_string(day);
        else if (n == 2) out += Digits(day, 2);
        else if (n == 3) out += kShortDays[weekday - 1];
        else out += kLongDays[weekday - 1];
        // At most four letters are used up at a time, so "ddddd" gives the long day name followed
        // by the day number.
        i += std::min<size_t>(n, 4);
        continue;
      case 'm':
        // In "hh:mm dmmmyy" the first run follows an hour and gives minutes, which clears the
        // flag. Three or more letters mean a month name even right after an hour.
        if (afterHour && n <= 2) {
          out += n == 1 ? std::to_string(minute) : Digits(minute, 2);
          afterHour = false;
        } else if (n == 1) {
          out += std::to_string(month);
        } else if (n == 2) {
          out += Digits(month, 2);
        } else if (n == 3) {
          out += kShortMonths[month - 1];
        } else {
          out += kLongMonths[month - 1];
        }
        i += std::min<size_t>(n, 4);
        continue;
      case 'y':
        // The whole run is used up, whatever its length: for 2005, "y" and "yy" give "05", and
        // three or more letters give "2005".
        out += n <= 2 ? Digits(year % 100, 2) : Digits(year, 4);
        i += n;
        continue;
      case 'h':
        out += n == 1 ? std::to_string(shownHour) : Digits(shownHour, 2);
        afterHour = true;
        i += std::min<size_t>(n, 2);
        continue;
      case 'n':
        out += n == 1 ? std::to_string(minute) : Digits(minute, 2);
        afterHour = false;
        i += std::min<size_t>(n, 2);
        continue;
      case 's':
        out += n == 1 ? std::to_string(second) : Digits(second, 2);
        i += std::min<size_t>(n, 2);
        continue;
      default:
        out += p[i];
        ++i;
    }
  }
  return out;
}

}  // namespace vx
