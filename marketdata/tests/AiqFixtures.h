// Writers of AIQ ".DTA" fixtures: header block, empty second block, record blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "marketdata/tests/HexText.h"

namespace vx::mkttest {

std::string Le16(uint32_t v);
std::string Le32(uint32_t v);

struct AiqFixture {
  std::string symbol = "IBM";
  std::string name = "INTL BUSINESS MACHINES";
  char layout = 'I';
  char display = 'D';
  int32_t first = 0;
  int32_t last = 0;
  // Raw records from the first day's slot on, one per weekday slot (holidays included).
  std::vector<std::string> records;
  // The whole file: block 1, block 2 of zeros, the records packed per block.
  std::string Bytes() const;
};

// The two header bytes of a day index in the file's 16-bit encoding (typed from the table).
std::string AiqDayBytes(int32_t day);

}  // namespace mkttest
