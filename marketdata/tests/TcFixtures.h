// Writers of TC ".ndx" fixtures: Microsoft Binary Format singles and the 48-byte header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx::mkttest {

// The four stored bytes of a value as a Microsoft Binary Format single.
std::string Mbf(float value);
// A header: the description blank padded to 22 bytes, the 16-bit version at 24, byte 26.
std::string NdxHeader(const std::string& description, uint16_t version, uint8_t byte26);
// One record of MBF fields in file order (date, high, low, close, volume, open, open interest).
std::string NdxRecord(const std::vector<float>& fields);

}  // namespace mkttest
