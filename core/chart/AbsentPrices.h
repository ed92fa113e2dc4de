// The prices of a bar that its data file does not give, taken from those it gives.
#pragma once

#include <cstdint>

namespace vx {

class TBar;

// Which of the four prices the bars of a file carry.
struct TGivenPrices {
  bool Open = true, High = true, Low = true, Close = true;
};

// From the library's eight field flags of an opened file. A file without a close (volumes
// alone) or a reader that flags nothing has nothing to stand the other prices on: its prices
// count as given, as the reader delivers them.
TGivenPrices GivenPricesOf(const uint8_t fields[8]);

// A reader leaves 0 where a file has no field; a bar standing on it would plunge to 0 and
// draw nothing where its price is. A missing open is the close, a missing high or low the
// highest or lowest of the bar's prices, so a bar of a close alone stands at its close.
void FillAbsentPrices(TBar& bar, const TGivenPrices& given);

}  // namespace vx
