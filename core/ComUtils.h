#pragma once
// Small text and number helpers shared by many units, the floating-point settings convention,
// the program's message boxes (shown through the current message prompt) and ECreateError.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vx {
class IniFile;
}

// Put between the lines of a message of several lines: line feed, then carriage return.
extern const std::string MessageLineBreak;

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

// Buttons of ShowMessageDialog (bit mask) and the results of the message windows.
enum : int { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The message box: Text and an "Ok" button.
void ShowMessageBox(const std::string& Text);
// The message dialog with the buttons of the mask; returns the button's result (mrCancel when the
// window is closed otherwise). DialogType and HelpContext are accepted and not used.
int ShowMessageDialog(const std::string& Text, TMsgDlgType DialogType, int Buttons,
                      int HelpContext = 0);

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
