// Writers of master-file folders and CSI folders for the tests: explicit little-endian packing
// and an IEEE-to-Microsoft-Binary-Format encoder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "marketdata/tests/HexText.h"

namespace vx::mkttest {

std::string Le16(uint16_t v);
// A value as a Microsoft Binary Format single (0 as four zero bytes).
std::string Mbf(double value);
// `text` cut or padded with `fill` to `size` bytes.
std::string Padded(const std::string& text, std::size_t size, char fill = ' ');

struct MasterEntry {
  uint8_t fileNumber = 1;
  uint8_t recordLength = 0;  // 0: 4 x fields
  int8_t fields = 7;
  std::string name;      // 16 bytes, blank padded
  double firstDate = 0;  // YYMMDD or YYYMMDD
  double lastDate = 0;
  char periodicity = 'D';
  uint8_t interval = 0;
  std::string symbol;  // 16 bytes, blank padded
};
// A 53-byte master entry.
std::string MasterRecord(const MasterEntry& e);
// A "master" file: the header (entry count) and the entries.
std::string MasterFile(const std::vector<MasterEntry>& entries);
// A data file of MBF columns: a header record (record count with itself, or `countOverride`
// when not negative) and one record per row.
std::string DataFile(int fields, const std::vector<std::vector<double>>& rows,
                     int countOverride = -1);

}  // namespace mkttest
