// Small text helpers of the readers: file-name parts and periodicity letters.
#pragma once

#include <optional>
#include <string>

namespace vx::mkt {

// The text up to (not including) its first '.'.
std::string StripExtension(const std::string& src);
// The text up to its last '.'; the whole text when there is none.
std::string CutAtLastDot(const std::string& text);
// The characters after the last '.', or none when there is no dot or they are more than 3.
std::optional<std::string> Extension(const std::string& text);
// The last character in upper case ('\0' for an empty text): a file's periodicity letter.
char LastLetter(const std::string& text);
// Adds the path separator unless the text is empty or already ends in one.
void AddBackslash(std::string& text);

// Locale-independent number parsing of vendor texts: leading blanks skipped, '.' decimals.
// `end` receives the number of characters used (0 when nothing parsed).
double ParseDouble(const char* text, std::size_t* end = nullptr);
long long ParseInt(const char* text, std::size_t* end = nullptr);

}  // namespace mkt
