// The texts of the libraries' result codes.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

// The text of a result code: 0 "Successful" down to -20 "Max Grids Exceeded"; "Unknown" for
// every other value (the whole 32-bit code counts).
std::string MktErrorText(int32_t code);

}  // namespace vx
