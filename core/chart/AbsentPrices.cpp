/*
 * Works out which prices a file gives and fills the others in a bar from its close.
 */
#include "core/chart/AbsentPrices.h"

#include <algorithm>

#include "core/chart/Bars.h"
#include "marketdata/include/ostrel4.h"

namespace vx {

TGivenPrices GivenPricesOf(const uint8_t fields[8]) {
  if (!fields[mfClose]) return {};
  return {fields[mfOpen] != 0, fields[mfHigh] != 0, fields[mfLow] != 0, true};
}

void FillAbsentPrices(TBar& bar, const TGivenPrices& given) {
  // Open comes first because the high and low below read it.
  if (!given.Open) bar.Open = bar.Close;
  if (!given.High) {
    bar.High = std::max(bar.Open, bar.Close);
    // Keeps the high from falling under a given low that lies above open and close.
    if (given.Low) bar.High = std::max(bar.High, bar.Low);
  }
  if (!given.Low) {
    bar.Low = std::min(bar.Open, bar.Close);
    if (given.High) bar.Low = std::min(bar.Low, bar.High);
  }
}

}  // namespace vx
