// The one tie rule of price texts: a value exactly half-way between two neighbours goes to the
// even one, both when a value is rounded to an integer and when it is written with a fixed
// number of decimals. Texts always use '.' as the decimal point, whatever the process locale.
#pragma once

#include <string>

namespace vx {

// Nearest integer (as a double); a tie goes to the even neighbour.
double RoundHalfEven(double value);

// The text of printf's "%<width>.<decimals>f" in the C locale: right-aligned in width
// characters, '.' as the point, ties (judged on the exact binary value) to the even last digit.
// A value that rounds to zero is written without a minus sign.
std::string FormatFixed(double value, int width, int decimals);

}  // namespace vx
