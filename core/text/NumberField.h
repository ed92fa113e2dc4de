// What a number field of a dialog or table accepts, and the message that refuses anything else:
// the message names the field, quotes what was typed and gives the range, so the user knows which
// field to mend and with what ("Length: 500 is out of range; enter a whole number from 1 to
// 266."). Texts use '.' or ',' as the decimal point, never the locale's.
#pragma once

#include <optional>
#include <string>

namespace vx {

struct TNumberFieldRange {
  double Min = 0, Max = 0;
  int Decimals = 0;          // 0: whole numbers only; else the decimals a range end is shown with
  bool MinExcluded = false;  // the lower end itself is refused (a ratio lies above 0)
};

// "a whole number from 1 to 266", "a number above 0 up to 9.999".
std::string NumberRangeText(const TNumberFieldRange& range);

// Nothing when the text is a number within the range; else the message. The field is named as
// its label reads, without its accelerator '&' and its closing ':'.
std::optional<std::string> NumberFieldRefusal(const std::string& field, const std::string& text,
                                              const TNumberFieldRange& range);

// The number of a text the refusal above let pass.
double NumberFieldValue(const std::string& text);

}  // namespace vx
