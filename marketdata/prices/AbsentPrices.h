// The prices a data file does not give, as every program takes them (a chart, vxrender, the
// scanner, mktdump): one rule for all. A reader leaves 0 where a file has no field; a price of
// 0 shown or computed on would plunge the bar to 0 and every study on its closes with it.
#pragma once

#include <cstdint>
#include <string>

#include "marketdata/include/ostrel4.h"

namespace vx {

// Which of the four prices the bars of a file carry.
struct TGivenPrices {
  bool Open = true, High = true, Low = true, Close = true;
};

// From the reader's eight field flags of an opened file, and the flag bytes as the caller set
// them before the open (its tick-bar inputs share them). A reader that left them as they were,
// or flags nothing, says nothing of its prices: they count as given, as it delivers them.
//
// A reader that says a file gives no close (highs and lows alone, volumes alone) gives nothing
// a chart stands on: a chart and its studies stand on closes. The file's bars are not taken,
// whatever other prices it gives.
TGivenPrices GivenPricesOf(const uint8_t fields[8], const uint8_t before[8]);

// The load result of such a file, below every result code of the library.
inline constexpr int32_t kNoClosesResult = -100;

// Why the file at Path is not taken: "The data file "/d/HL" gives no closes (its fields are the
// date, high and low): a chart stands on its closes, so its bars are not read."
std::string NoClosesText(const std::string& path, const uint8_t fields[8]);

// A missing open is the close, a missing high or low the highest or lowest of the bar's prices,
// so a bar of a close alone stands at its close.
void FillAbsentPrices(TMktBarRec& bar, const TGivenPrices& given);

}  // namespace vx
