#include "marketdata/include/TextFormats.h"

#include <cmath>
#include <cstring>

#include "marketdata/src/Conversions.h"
#include "marketdata/src/PathRules.h"
#include "marketdata/src/TextHelpers.h"
#include "platform/datetime/TwoDigitYear.h"

namespace vx::mkt {

namespace {

enum Part : int8_t { kNone = -1, kYear, kMonth, kDay, kCentury };

// A separated layout reads three numbers in `order`; a fixed layout reads digit runs at fixed
// positions (`pos`, `len` per part, century position -1 when the layout has none).
struct DateLayout {
  const char* name;
  int32_t length;
  bool separated;
  bool century;   // the year carries its century (separated) or a century part (fixed)
  bool twoDigits;  // the year is written with two digits (of a century the layout leaves out)
  Part order[3];  // separated layouts
  int8_t pos[4];  // fixed layouts, indexed by Part
  int8_t len[4];
  // A fixed layout with a century: the layout without it, which reads a token too short to hold
  // the century (the year written with two digits).
  int8_t withoutCentury = -1;
};

constexpr DateLayout kDates[kDateFormatCount] = {
    {"N/A", 0, false, false, false, {kNone, kNone, kNone}, {-1, -1, -1, -1}, {0, 0, 0, 0}},
    {"YY_MM_DD", 8, true, false, true, {kYear, kMonth, kDay}, {}, {}},
    {"CCYY_MM_DD", 10, true, true, false, {kYear, kMonth, kDay}, {}, {}},
    {"MM_DD_YY", 8, true, false, true, {kMonth, kDay, kYear}, {}, {}},
    {"MM_DD_CCYY", 10, true, true, false, {kMonth, kDay, kYear}, {}, {}},
    {"DD_MM_YY", 8, true, false, true, {kDay, kMonth, kYear}, {}, {}},
    {"DD_MM_CCYY", 10, true, true, false, {kDay, kMonth, kYear}, {}, {}},
    {"YYMMDD", 6, false, false, true, {}, {0, 2, 4, -1}, {2, 2, 2, 0}},
    {"CCYYMMDD", 8, false, true, false, {}, {2, 4, 6, 0}, {2, 2, 2, 2}, 7},
    {"MMDDYY", 6, false, false, true, {}, {4, 0, 2, -1}, {2, 2, 2, 0}},
    {"MMDDCCYY", 8, false, true, false, {}, {6, 0, 2, 4}, {2, 2, 2, 2}, 9},
    {"DDMMYY", 6, false, false, true, {}, {4, 2, 0, -1}, {2, 2, 2, 0}},
    {"DDMMCCYY", 8, false, true, false, {}, {6, 2, 0, 4}, {2, 2, 2, 2}, 11},
    // Years since 1900 in three digits: 124 is 2024, and 24 is 1924.
    {"YYYMMDD", 7, false, false, false, {}, {0, 3, 5, -1}, {3, 2, 2, 0}},
};

struct TimeLayout {
  const char* name;
  int32_t length;
  int32_t numbers;  // separated parts; 0 for one HHMM or HHMMSS number
  bool seconds;     // the single number carries seconds
};

constexpr TimeLayout kTimes[kTimeFormatCount] = {
    {"N/A", 0, 0, false},   {"HH_MM_SS", 8, 3, false}, {"HH_MM", 5, 2, false},
    {"HHMMSS", 6, 0, true}, {"HHMM", 4, 0, false},
};

// Reads a decimal integer the way the C scanner's "%d" does: blanks skipped, an optional sign,
// at least one digit. Values are capped so a long digit run cannot overflow. `digits`, when
// given, takes how many digits were written.
bool ScanNumber(const char*& p, int64_t& out, int* digits = nullptr) {
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  const char* const first = p;
  int64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (v < 1000000000) v = v * 10 + (*p - '0');
  out = negative ? -v : v;
  if (digits) *digits = static_cast<int>(p - first);
  return true;
}

// Reads up to three numbers, each after one separator character of any kind; `digits`, when
// given, takes how many digits each was written with.
int ScanSeparated(const char* p, int count, int64_t out[3], int* digits = nullptr) {
  int read = 0;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (*p == '\0') break;
      ++p;
    }
    if (!ScanNumber(p, out[i], digits ? digits + i : nullptr)) break;
    ++read;
  }
  return read;
}

// A fixed-position digit run of the lined-up text: blanks count as 0 digits, any other
// non-digit ends the run. `shift` is 1 while the blank in front is kept.
int64_t DigitRun(const char* text, std::size_t size, int shift, int pos, int len) {
  int64_t v = 0;
  for (int i = 0; i < len; ++i) {
    const int at = pos + i - shift;
    if (at >= static_cast<int>(size)) break;
    const char c = at < 0 ? ' ' : text[at];
    if (c == ' ')
      v *= 10;
    else if (c >= '0' && c <= '9')
      v = v * 10 + (c - '0');
    else
      break;
  }
  return v;
}

// The token with a blank in front, less that blank when the whole is longer than the layout.
const char* LineUp(const char* token, int32_t length, char* buf, std::size_t bufSize) {
  const std::size_t n = std::strlen(token);
  if (static_cast<int64_t>(n) + 1 > length) return token;
  buf[0] = ' ';
  const std::size_t copy = n < bufSize - 2 ? n : bufSize - 2;
  std::memcpy(buf + 1, token, copy);
  buf[copy + 1] = '\0';
  return buf;
}

int32_t Lookup(std::string_view name, const char* const* names, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (SameName(name, names[i])) return i;
  return -1;
}

int32_t ToInt(int64_t v) { return static_cast<int32_t>(v); }

}  // namespace

int32_t LookupDateFormat(std::string_view name) {
  const char* names[kDateFormatCount];
  for (int32_t i = 0; i < kDateFormatCount; ++i) names[i] = kDates[i].name;
  return Lookup(name, names, kDateFormatCount);
}

int32_t LookupTimeFormat(std::string_view name) {
  const char* names[kTimeFormatCount];
  for (int32_t i = 0; i < kTimeFormatCount; ++i) names[i] = kTimes[i].name;
  return Lookup(name, names, kTimeFormatCount);
}

const char* DateFormatName(int32_t format) {
  return format >= 0 && format < kDateFormatCount ? kDates[format].name : "";
}

const char* TimeFormatName(int32_t format) {
  return format >= 0 && format < kTimeFormatCount ? kTimes[format].name : "";
}

int32_t ParseTextDate(const char* token, int32_t format, int32_t referenceYear) {
  return token ? ParseTextDate(token, std::strlen(token), format, referenceYear) : 0;
}

int32_t ParseTextDate(const char* token, std::size_t size, int32_t format, int32_t referenceYear) {
  if (format <= 0 || format >= kDateFormatCount || !token) return 0;
  const DateLayout& f = kDates[format];
  // Too short for its century, the date is read as the layout without one reads it.
  if (f.withoutCentury > 0 && static_cast<int64_t>(size) <= kDates[f.withoutCentury].length)
    return ParseTextDate(token, size, f.withoutCentury, referenceYear);
  // The blank in front stays when the token is not longer than the layout.
  int shift = static_cast<int64_t>(size) + 1 > f.length ? 0 : 1;
  const char* text = token;
  if (shift == 0 && size > 0 && text[0] == '"') {
    ++text;
    --size;
  }

  int64_t part[4] = {0, 0, 0, 0};
  bool twoDigits = f.twoDigits;  // the year as written leaves out its century
  if (f.separated) {
    char buf[64];
    const std::size_t n = size < sizeof buf - 1 ? size : sizeof buf - 1;
    std::memcpy(buf, text, n);
    buf[n] = '\0';
    int64_t v[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    ScanSeparated(buf, 3, v, digits);
    for (int i = 0; i < 3; ++i) {
      part[f.order[i]] = v[i];
      // A layout of four-digit years given one or two reads them as the two-digit layouts do.
      if (f.order[i] == kYear && digits[i] >= 1 && digits[i] <= 2) twoDigits = true;
    }
  } else {
    for (int p = kYear; p <= kCentury; ++p)
      if (f.pos[p] >= 0) part[p] = DigitRun(text, size, shift, f.pos[p], f.len[p]);
  }
  if (part[kYear] == 0 && part[kMonth] == 0 && part[kDay] == 0 && part[kCentury] == 0) return 0;
  int64_t year = part[kYear];
  if (!f.separated && f.century) year += part[kCentury] * 100;
  if (twoDigits && year >= 0 && year <= 99)
    year = WidenTwoDigitYear(ToInt(year), referenceYear);
  else if (!f.century && year < 10)
    year += 100;
  if (year > 100000 || year < -100000) return 0;
  return DateToDayNumber(ToInt(year), ToInt(part[kMonth]), ToInt(part[kDay]));
}

double ParseTextTime(const char* token, int32_t format) {
  if (format <= 0 || format >= kTimeFormatCount || !token) return 0.0;
  const TimeLayout& f = kTimes[format];
  char buf[64];
  const char* text = LineUp(token, f.length, buf, sizeof buf);
  int64_t h = 0, m = 0, s = 0;
  if (f.numbers > 0) {
    int64_t n[3] = {0, 0, 0};
    ScanSeparated(text, f.numbers, n);
    h = n[0];
    m = n[1];
    s = n[2];
  } else {
    int64_t v = 0;
    ScanNumber(text, v);
    if (f.seconds) {
      s = v % 100;
      v /= 100;
    }
    h = v / 100;
    m = v % 100;
  }
  if (h == 0 && m == 0 && s == 0) return 0.0;
  // Nonsense times stay nonsense but cannot overflow the unit count.
  auto clamp = [](int64_t v) { return v > 1000000 ? 1000000 : v < -1000000 ? -1000000 : v; };
  h = clamp(h);
  m = clamp(m);
  s = clamp(s);
  return DayFraction(TwoSecondUnits(ToInt(h), ToInt(m), ToInt(s)));
}

double ParseTextNumber(const char* token, std::size_t size) {
  // Plain decimals of up to 15 digits: the digits and a power of ten are exact doubles, so
  // one division gives the correctly rounded value. Anything else takes the general path.
  static constexpr double kPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* p = token;
  const char* end = token + size;
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  const char* digitsStart = p;
  uint64_t mantissa = 0;  // wraps beyond 19 digits, which take the general path anyway
  while (p < end && static_cast<unsigned>(*p - '0') < 10) mantissa = mantissa * 10 + (*p++ - '0');
  std::ptrdiff_t decimals = 0;
  bool dot = false;
  if (p < end && *p == '.') {
    dot = true;
    const char* fraction = ++p;
    while (p < end && static_cast<unsigned>(*p - '0') < 10) mantissa = mantissa * 10 + (*p++ - '0');
    decimals = p - fraction;
  }
  const std::ptrdiff_t digits = (p - digitsStart) - (dot ? 1 : 0);
  if (p != end || digits <= 0 || digits > 15) return ParseDouble(token);
  const double v = static_cast<double>(mantissa) / kPow10[decimals];
  return negative ? -v : v;
}

namespace {

// The one scan of a number field: whether it reads, and its value where wanted. A plain decimal
// of up to 15 digits is its digits over a power of ten, as ParseTextNumber takes it (a value that
// size is always a price), found as the field is checked; anything else converts as it does.
bool ScanTextNumber(const char* token, std::size_t size, double* value) {
  static constexpr double kPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* p = token;
  const char* end = token + size;
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (p < end && blank(*p)) ++p;
  while (end > p && blank(end[-1])) --end;
  if (end - p >= 2 && *p == '"' && end[-1] == '"') {
    ++p;
    --end;
  }
  const char* const start = p;
  const bool negative = p < end && *p == '-';
  if (p < end && (*p == '+' || *p == '-')) ++p;
  uint64_t mantissa = 0;  // wraps beyond 19 digits, which take the general path anyway
  std::ptrdiff_t digits = 0, decimals = 0;
  while (p < end && static_cast<unsigned>(*p - '0') < 10) mantissa = mantissa * 10 + (*p++ - '0'), ++digits;
  if (p < end && *p == '.') {
    ++p;
    while (p < end && static_cast<unsigned>(*p - '0') < 10)
      mantissa = mantissa * 10 + (*p++ - '0'), ++digits, ++decimals;
  }
  if (digits == 0) return false;
  bool plain = true;
  if (p < end && (*p == 'e' || *p == 'E')) {
    plain = false;
    ++p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    bool exponent = false;
    while (p < end && static_cast<unsigned>(*p - '0') < 10) p++, exponent = true;
    if (!exponent) return false;
  }
  if (p != end) return false;
  if (plain && digits <= 15) {
    if (value) {
      const double v = static_cast<double>(mantissa) / kPow10[decimals];
      *value = negative ? -v : v;
    }
    return true;
  }
  // The number is followed by NUL, a blank or a quote, where either conversion stops.
  const double v = ParseTextNumber(start, static_cast<std::size_t>(end - start));
  if (value) *value = v;
  return std::isfinite(v) && std::fabs(v) <= 3.4e38;
}

}  // namespace

bool ReadTextNumber(const char* token, std::size_t size, double& value) {
  return ScanTextNumber(token, size, &value);
}

bool TextNumberReads(const char* token, std::size_t size) {
  return ScanTextNumber(token, size, nullptr);
}

bool TextTimeReads(const char* token, int32_t format) {
  if (format <= 0 || format >= kTimeFormatCount || !token) return true;
  const TimeLayout& f = kTimes[format];
  const char* p = token;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '"') ++p;
  if (*p < '0' || *p > '9') return false;
  int64_t h = 0, m = 0, s = 0;
  if (f.numbers > 0) {
    int64_t n[3] = {0, 0, 0};
    // Hours and minutes at least; a file described with seconds that has none still reads.
    if (ScanSeparated(p, f.numbers, n) < 2) return false;
    h = n[0], m = n[1], s = n[2];
  } else {
    const char* q = p;
    int64_t v = 0;
    if (!ScanNumber(q, v)) return false;
    if (f.seconds) {
      s = v % 100;
      v /= 100;
    }
    h = v / 100;
    m = v % 100;
  }
  return h >= 0 && m >= 0 && m < 60 && s >= 0 && s < 60;
}

}  // namespace mkt
