#pragma once
// Small text and number helpers shared by many units, the floating-point settings convention
// and ECreateError.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vx {
class IniFile;
}

namespace vx {

// Raised by a report or study window that cannot be built for the current chart.
class ECreateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raised when a text is not a number.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string RemoveChar(std::string Text, char Ch);
std::string ReplaceChar(std::string Text, char Old, char New);

// A decimal number with '.' or ',' as its separator: when the text holds a '.', that is the
// separator (and a ',' makes the text invalid); else a ',' is. Blanks around are allowed.
// Throws EConvertError when the text is not a number. Never depends on the locale.
double StrToFloatAnySep(const std::string& Text);
bool TryStrToFloatAnySep(const std::string& Text, double& Value);

std::string BoolToIntStr(bool Flag);
int32_t StrToIntOrZero(const std::string& Text);
// The file name of Path up to its first '.'.
std::string FileNameWithoutExt(const std::string& Path);
// The first N characters of UTF-8 text.
std::string CutText(const std::string& Text, size_t N);

// Floats in settings files: fixed-point with 3 decimals and '.' as the separator (at most 10
// significant digits). Reading accepts '.' or ','; a missing, empty or unreadable value gives
// Default.
void WriteFloatToIni(vx::IniFile& Ini, const std::string& Section, const std::string& Key,
                     double Value);
double ReadFloatFromIni(vx::IniFile& Ini, const std::string& Section, const std::string& Key,
                        double Default);
// The text WriteFloatToIni writes.
std::string FloatToIniText(double Value);

}  // namespace vx
