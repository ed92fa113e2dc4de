// A tick file typed byte by byte from the layout in ../README.md, shared by the library's tests
// and the tick-bar reader's: it agrees with the layout only if both readings of it are right.
#pragma once

#include <sstream>
#include <string>

namespace vx::gticktest {

// Bytes from hex text ("E6 D6 34 01 ..."), blanks ignored.
inline std::string HexBytes(const std::string& text) {
  std::istringstream in(text);
  std::string out, byte;
  while (in >> byte) out += char(std::stoi(byte, nullptr, 16));
  return out;
}

// Header: first date 20240102, last date 20240103, day session 09:30-16:15, no evening
// session, price code 2 (hundredths).
inline std::string HandHeader() {
  std::string h(146, '\0');
  h.replace(90, 8, HexBytes("E6 D6 34 01  E7 D6 34 01"));
  h.replace(128, 4, HexBytes("A2 03  4F 06"));
  h.replace(138, 2, HexBytes("02 00"));
  return h;
}

// date, time HHMMSS, price (single), volume
inline constexpr const char* kHandTicks =
    "E6 D6 34 01  48 6B 01 00  00 08 1D 46  64 00 00 00 "  // 20240102 09:30:00 10050 x100
    "E6 D6 34 01  A0 86 01 00  00 6C 1D 46  32 00 00 00 "  // 10:00:00 10075 x50
    "E6 D6 34 01  7C 8C 01 00  00 A4 1C 46  1E 00 00 00 "  // 10:15:00 10025 x30
    "E6 D6 34 01  DC 76 02 00  00 40 1C 46  0A 00 00 00 "  // 16:15:00 10000 x10 (the close)
    "E6 D6 34 01  10 98 02 00  00 3C 1C 46  05 00 00 00 "  // 17:00:00 9999 x5 (no session)
    "E7 D6 34 01  AC 6B 01 00  00 D0 1D 46  07 00 00 00";  // 20240103 09:31:00 10100 x7

}  // namespace gticktest
