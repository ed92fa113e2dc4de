#include "marketdata/tests/HexText.h"

#include <cctype>
#include <stdexcept>

namespace vx::mkttest {

std::string Hex(const std::string& text) {
  std::string digits;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isspace(u)) continue;
    if (!std::isxdigit(u)) throw std::invalid_argument("not a hex digit in \"" + text + "\"");
    digits += c;
  }
  if (digits.size() % 2) throw std::invalid_argument("odd hex text \"" + text + "\"");
  std::string out;
  for (std::size_t i = 0; i < digits.size(); i += 2)
    out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
  return out;
}

}  // namespace mkttest
