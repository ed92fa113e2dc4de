// Number texts of the chart objects' labels and alert formulas, in the C forms ("%6.3f", "%.7f")
// with '.' whatever the process locale.
#pragma once

#include <string>

namespace vx {

// Fixed-point with the given decimals, padded on the left with blanks to Width characters.
std::string FixedText(double value, int decimals, int width = 0);
std::string TrimBlanks(const std::string& text);

}  // namespace vx
