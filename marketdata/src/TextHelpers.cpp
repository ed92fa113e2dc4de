/*
 * Splits file names at their dots and parses numbers without regard to the locale. The name
 * helpers differ in which dot they use; the two parsers share the blank skipping and the way they
 * report how far they read.
 */
#include "marketdata/src/TextHelpers.h"

#include <cctype>
#include <charconv>
#include <cstring>

#include "marketdata/src/PathRules.h"

namespace vx::mkt {

// "A.B.DTA" gives "A" here, but "A.B" from CutAtLastDot.
std::string StripExtension(const std::string& src) {
  const auto pos = src.find('.');
  return pos == std::string::npos ? src : src.substr(0, pos);
}

std::string CutAtLastDot(const std::string& text) {
  const auto pos = text.rfind('.');
  return pos == std::string::npos ? text : text.substr(0, pos);
}

// A trailing dot gives an empty extension, which is not the same as none.
std::optional<std::string> Extension(const std::string& text) {
  const auto pos = text.rfind('.');
  if (pos == std::string::npos) return std::nullopt;
  std::string ext = text.substr(pos + 1);
  if (ext.size() > 3) return std::nullopt;
  return ext;
}

char LastLetter(const std::string& text) {
  if (text.empty()) return '\0';
  // toupper is undefined for negative values, so a char above 127 must pass through unsigned char.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
}

void AddBackslash(std::string& text) {
  if (!text.empty() && text.back() != kPathSep) text += kPathSep;
}

namespace {
const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}
}  // namespace

double ParseDouble(const char* text, std::size_t* end) {
  const char* p = SkipBlanks(text);
  const char* last = p + std::strlen(p);
  // from_chars does not accept a leading plus sign.
  if (*p == '+') ++p;
  double value = 0;
  auto res = std::from_chars(p, last, value, std::chars_format::general);
  if (res.ec != std::errc()) {
    if (end) *end = 0;
    return 0;
  }
  // Counted from text, not from p: " +1.5x" gives 5, blank and sign included.
  if (end) *end = static_cast<std::size_t>(res.ptr - text);
  return value;
}

long long ParseInt(const char* text, std::size_t* end) {
  const char* p = SkipBlanks(text);
  const char* last = p + std::strlen(p);
  if (*p == '+') ++p;
  long long value = 0;
  auto res = std::from_chars(p, last, value);
  // A number too large for the type also ends here, with 0 and an end of 0.
  if (res.ec != std::errc()) {
    if (end) *end = 0;
    return 0;
  }
  if (end) *end = static_cast<std::size_t>(res.ptr - text);
  return value;
}

}  // namespace mkt
