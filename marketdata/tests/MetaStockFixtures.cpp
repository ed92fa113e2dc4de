/*
 * Builds the bytes of master and data files in memory as strings and leaves writing them to the
 * caller. MasterFile puts a header before the entries MasterRecord packs, and DataFile does the
 * same for rows of numbers encoded by Mbf. No state is kept between calls.
 */
#include "marketdata/tests/MetaStockFixtures.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vx::mkttest {

std::string Le16(uint16_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string Mbf(double value) {
  const float f = static_cast<float>(value);
  // Zero needs its own case, since the exponent adjustment below would give it a nonzero exponent
  // byte.
  if (f == 0.0f) return std::string(4, '\0');
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  const uint32_t sign = bits >> 31;
  const uint32_t exponent = ((bits >> 23) & 0xFF) + 2;  // IEEE bias 127 -> MBF bias 129
  const uint32_t mantissa = bits & 0x7FFFFF;
  // The sign takes the bit above the mantissa's top seven, so 1.0 becomes 00 00 00 81 and -1.0
  // becomes 00 00 80 81.
  return std::string{static_cast<char>(mantissa & 0xFF), static_cast<char>((mantissa >> 8) & 0xFF),
                     static_cast<char>((sign << 7) | (mantissa >> 16)),
                     static_cast<char>(exponent)};
}

std::string Padded(const std::string& text, std::size_t size, char fill) {
  std::string s = text.substr(0, size);
  s.resize(size, fill);
  return s;
}

std::string MasterRecord(const MasterEntry& e) {
  std::string r;
  r += static_cast<char>(e.fileNumber);
  r += Hex("65 00");  // file type
  r += static_cast<char>(e.recordLength);
  r += static_cast<char>(e.fields);
  r += Hex("00 00");
  r += Padded(e.name, 16);
  r += Hex("00 00");
  r += Mbf(e.firstDate);
  r += Mbf(e.lastDate);
  r += e.periodicity;
  r += static_cast<char>(e.interval);
  r += '\0';
  r += Padded(e.symbol, 16);
  r += '\0';
  // Catches a field added or resized above, which would shift every later entry.
  if (r.size() != 53) throw std::logic_error("master entry size");
  return r;
}

std::string MasterFile(const std::vector<MasterEntry>& entries) {
  uint8_t highest = 0;
  for (const auto& e : entries) highest = std::max(highest, e.fileNumber);
  std::string out = Le16(static_cast<uint16_t>(entries.size())) + Le16(highest);
  // The header fills one entry's space, so entry i, from 0, starts at 53 * (i + 1).
  out.resize(53, '\0');
  for (const auto& e : entries) out += MasterRecord(e);
  return out;
}

std::string DataFile(int fields, const std::vector<std::vector<double>>& rows, int countOverride) {
  const int count = countOverride >= 0 ? countOverride : static_cast<int>(rows.size()) + 1;
  std::string out = Le16(0) + Le16(static_cast<uint16_t>(count));
  out.resize(std::size_t(4 * fields), '\0');
  // Short rows are filled with zeros and longer ones cut, keeping each record 4 * fields bytes.
  for (const auto& row : rows)
    for (int c = 0; c < fields; ++c) out += Mbf(c < int(row.size()) ? row[c] : 0.0);
  return out;
}

}  // namespace mkttest
