// The bar tests the set-up studies and the formula language share (the formula functions IB, OB,
// NR(, WR(, HH(, LL(, HC( and LC(): inside, outside, narrow- and wide-range bars and the first
// extreme of a run of bars. Bar numbers are 1-based; the chart clamps a number below 1 to the
// first bar and one past the end to the last, so bar 1 is compared with itself. Prices and every
// comparison are in single precision.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace vx {

class TChart;

// Raised by the four extreme scans for a first bar below 1. The texts say "Index > 1" for an
// index below 1; they are kept as they have always read ("Index > 1 called from MaxPrice", ...
// "MinClose").
class TIndexLT1 : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// High at most and low at least those of the bar before (ties count).
bool IsInsideBar(const TChart& chart, int32_t bar);
// High at least and low at most those of the bar before (ties count).
bool IsOutsideBar(const TChart& chart, int32_t bar);
// False when N >= Bar or the bar's range is not positive; true for N <= 1; otherwise the range
// is strictly below that of each of the N - 1 bars before.
bool IsNarrowRangeBar(const TChart& chart, int32_t bar, int32_t n);
// As IsNarrowRangeBar, but no earlier range may be strictly wider (ties count as widest).
bool IsWideRangeBar(const TChart& chart, int32_t bar, int32_t n);

// The extreme of Count bars from First and the first bar holding it (a later equal value does
// not replace it); Count <= 1 gives bar First. TIndexLT1 for First below 1.
float MaxPrice(const TChart& chart, int32_t first, int32_t count, int32_t& index);
float MinPrice(const TChart& chart, int32_t first, int32_t count, int32_t& index);
float MaxClose(const TChart& chart, int32_t first, int32_t count, int32_t& index);
float MinClose(const TChart& chart, int32_t first, int32_t count, int32_t& index);
// The same for ranges, without the check of First.
float MaxRange(const TChart& chart, int32_t first, int32_t count, int32_t& index);

}  // namespace vx
