// Bytes typed by hand as hex pairs, for the readers' fixtures.
#pragma once

#include <string>

namespace vx::mkttest {

// Bytes from a text of hex pairs ("01 0A ff"); blanks and line ends are ignored. Any other
// character, or an odd number of digits, throws std::invalid_argument.
std::string Hex(const std::string& text);

}  // namespace mkttest
