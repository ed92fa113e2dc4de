// Date and time layouts of text price files: the format tables of the descriptors and the
// parsing of one date or time token by them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vx::mkt {

inline constexpr int32_t kDateFormatCount = 14;  // index 0 is "N/A"
inline constexpr int32_t kTimeFormatCount = 5;   // index 0 is "N/A"

// The index of a format name (any case, "_" where the layout shows '/' or ':'), -1 when unknown.
int32_t LookupDateFormat(std::string_view name);
int32_t LookupTimeFormat(std::string_view name);
const char* DateFormatName(int32_t format);
const char* TimeFormatName(int32_t format);

// The day number of a date token read by a format; 0 when the format is none or unknown, when
// every part is 0 or when the date does not exist. The token gets a blank in front, which is
// dropped again when the text is longer than the format, so a date that lost its leading zero
// still lines up; then a leading '"' is skipped. A year the format writes with two digits is the
// latest such year not after the year after ReferenceYear (the reader passes this year); so is a
// year written with one or two digits in a format of four-digit years, and a date of a fixed
// four-digit format no longer than the format without the century is read by that format.
// "YYYMMDD" counts its years from 1900.
int32_t ParseTextDate(const char* token, int32_t format, int32_t referenceYear);
// The same for a token of known length (no terminating NUL needed).
int32_t ParseTextDate(const char* token, std::size_t size, int32_t format, int32_t referenceYear);

// The day fraction of a time token read by a format; 0 when the format is none or unknown or
// every part is 0.
double ParseTextTime(const char* token, int32_t format);

// A price or count token (NUL-terminated, `size` characters) read the way the C library's
// decimal conversion reads it, without regard to the process locale.
double ParseTextNumber(const char* token, std::size_t size);

// The same for a field that must be a number through and through: blanks and one pair of
// double quotes around it are allowed, anything else (a letter, a second point, nothing at all,
// a value too large for a price) makes it no number and the result false.
bool ReadTextNumber(const char* token, std::size_t size, double& value);
// Whether the field reads as ReadTextNumber reads it, for a field whose value is not wanted.
bool TextNumberReads(const char* token, std::size_t size);

// Whether a time token holds what its format needs: hours and minutes (and for "HHMMSS" the
// seconds) as numbers, minutes and seconds below 60. Midnight reads; "abc" or "9:" does not.
bool TextTimeReads(const char* token, int32_t format);

}  // namespace mkt
