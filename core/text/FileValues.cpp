/*
 * Turns dates and numbers into file text and back without consulting the locale. A date is split
 * into a day number and a rounded second count for writing; for reading, ParseFileDateTime cuts
 * the text into three numbers, settles which is the year, month and day, and hands the rest to
 * ReadTime. Parsers return an empty optional on bad input, and the FileTextTo functions put the
 * caller's default in its place. The scanning helpers share one index, which each moves past what
 * it has read.
 */
#include "core/text/FileValues.h"

#include <charconv>
#include <cstdio>
#include <cmath>

#include "core/text/ComUtils.h"
#include "core/dates/DateParts.h"
#include "platform/datetime/TwoDigitYear.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {

namespace {

constexpr int64_t kMsPerDay = 86'400'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanks(std::string_view t, size_t& i) {
  while (i < t.size() && IsBlank(t[i])) ++i;
}

// Reads up to MaxDigits digits at i; the number of digits read is returned in Digits.
bool ReadNumber(std::string_view t, size_t& i, int maxDigits, int& value, int& digits) {
  value = 0;
  digits = 0;
  // Stopping at maxDigits keeps value small and leaves surplus digits in place, where the caller's
  // next check refuses them.
  while (i < t.size() && IsDigit(t[i]) && digits < maxDigits) {
    value = value * 10 + (t[i] - '0');
    ++i;
    ++digits;
  }
  return digits > 0;
}

// "h:nn[:ss[.zzz]][ AM|PM]" from i to the end (blanks around allowed); the day fraction.
std::optional<double> ReadTime(std::string_view t, size_t i) {
  int h, m, s = 0, ms = 0, digits;
  SkipBlanks(t, i);
  // The minutes and seconds need exactly two digits, the hour may have one.
  if (!ReadNumber(t, i, 2, h, digits) || i >= t.size() || t[i] != ':') return std::nullopt;
  ++i;
  if (!ReadNumber(t, i, 2, m, digits) || digits != 2) return std::nullopt;
  if (i < t.size() && t[i] == ':') {
    ++i;
    if (!ReadNumber(t, i, 2, s, digits) || digits != 2) return std::nullopt;
    if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
      ++i;
      if (!ReadNumber(t, i, 3, ms, digits)) return std::nullopt;
      // Scales a short fraction to milliseconds: .5 is read as 5 with one digit and becomes 500.
      for (; digits < 3; ++digits) ms *= 10;
    }
  }
  SkipBlanks(t, i);
  if (i + 2 <= t.size()) {
    // Setting this bit turns ASCII capitals into small letters, so AM and am both match.
    const char a = static_cast<char>(t[i] | 0x20), b = static_cast<char>(t[i + 1] | 0x20);
    if ((a == 'a' || a == 'p') && b == 'm') {
      if (h < 1 || h > 12) return std::nullopt;
      // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13. Hours 0 and 13 with a suffix were
      // refused above.
      h = h % 12 + (a == 'p' ? 12 : 0);
      i += 2;
      SkipBlanks(t, i);
    }
  }
  // Anything left over makes the whole time invalid.
  if (i != t.size()) return std::nullopt;
  return TryEncodeTime(h, m, s, ms);
}

}  // namespace

std::string DateTimeToFileText(double dateTime) {
  if (!std::isfinite(dateTime)) dateTime = 0;
  int32_t day = DatePart(dateTime);
  int64_t ms = std::llround(TimePart(dateTime) * static_cast<double>(kMsPerDay));
  int64_t seconds = (ms + 500) / 1000;  // 9:29:59.97 from a stored 9:30 is 9:30:00
  if (seconds >= 86'400) {  // a hair below the next midnight: that midnight
    seconds = 0;
    day += dateTime >= 0 ? 1 : -1;
  }
  int y, mo, d;
  CivilFromDayNumber(day, y, mo, d);
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%d/%d/%04d", mo, d, y);
  if (seconds != 0) {
    const int h = static_cast<int>(seconds / 3600), mi = static_cast<int>(seconds / 60 % 60),
              s = static_cast<int>(seconds % 60);
    // Hours 0 and 12 both show as 12, and the suffix tells them apart.
    std::snprintf(buf + n, sizeof buf - n, " %d:%02d:%02d %s", h % 12 == 0 ? 12 : h % 12, mi, s,
                  h < 12 ? "AM" : "PM");
  }
  return buf;
}

std::optional<double> ParseFileDateTime(std::string_view text, int currentYear) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  const std::string_view t = text.substr(b, e - b);
  if (t.empty()) return std::nullopt;

  size_t i = 0;
  int f[3], digits[3];
  if (!ReadNumber(t, i, 4, f[0], digits[0])) return std::nullopt;
  // The number just read was the hour, so ReadTime starts again from the front.
  if (i < t.size() && t[i] == ':') return ReadTime(t, 0);  // a time alone, on day 0
  if (i >= t.size() || (t[i] != '/' && t[i] != '.' && t[i] != '-')) return std::nullopt;
  const char sep = t[i++];
  // Both separators must be the same: 1/2-2024 is refused.
  if (!ReadNumber(t, i, 2, f[1], digits[1]) || i >= t.size() || t[i] != sep) return std::nullopt;
  ++i;
  if (!ReadNumber(t, i, 4, f[2], digits[2])) return std::nullopt;

  int y, m, d, yearDigits;
  // A first number of three or four digits can only be a year. With one or two digits the year is
  // taken from the end, where three digits are refused.
  if (digits[0] > 2) {  // year first
    y = f[0], yearDigits = digits[0], m = f[1], d = f[2];
    if (digits[2] > 2) return std::nullopt;
  } else {
    if (digits[2] == 3) return std::nullopt;
    y = f[2], yearDigits = digits[2];
    // A slash puts the month first, a point or hyphen the day: 3/4/2024 is March 4 and 3.4.2024 is
    // April 3.
    if (sep == '/')
      m = f[0], d = f[1];
    else
      d = f[0], m = f[1];
    // This works for either separator: 25/12/2024 and 12.25.2024 both give December 25. When both
    // numbers could be months, the order set above stands.
    if (m > 12 && d <= 12) std::swap(m, d);  // the other order: the month cannot pass 12
  }
  if (yearDigits <= 2) y = WidenTwoDigitYear(y, currentYear);
  const std::optional<double> date = TryEncodeDate(y, m, d);
  if (!date) return std::nullopt;

  if (i == t.size()) return date;
  // One blank or T must part date and time; ReadTime skips further blanks itself.
  if (t[i] != 'T' && !IsBlank(t[i])) return std::nullopt;
  const std::optional<double> time = ReadTime(t, i + 1);
  if (!time) return std::nullopt;
  return JoinDateTime(static_cast<int32_t>(*date), *time);
}

double FileTextToDateTime(std::string_view text, double Default) {
  return ParseFileDateTime(text).value_or(Default);
}

std::string FloatToFileText(double value) {
  if (!std::isfinite(value) || value == 0) return "0";
  char buf[64];
  // Fifteen digits drop binary noise: the sum of 0.1 and 0.2 is written as 0.3. A value read back
  // can therefore differ from the original in its last bits.
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  return std::string(buf, r.ptr);
}

double SingleAsDecimal(float value) {
  if (!std::isfinite(value)) return value;
  // Scientific: the plain and fixed forms write every digit before the point, the widened ones.
  char buf[64];
  // The argument must stay a float here: its overload writes the fewest digits that give back the
  // same single, while a double would bring out the widened ones.
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  // Starts from the plain widening, which stays if the text does not parse.
  double d = value;
  std::from_chars(buf, r.ptr, d);
  return d;
}

std::optional<double> ParseFileFloat(std::string_view text) {
  double v;
  if (!TryStrToFloatAnySep(std::string(text), v) || !std::isfinite(v)) return std::nullopt;
  return v;
}

double FileTextToFloat(std::string_view text, double Default) {
  return ParseFileFloat(text).value_or(Default);
}

}  // namespace vx
