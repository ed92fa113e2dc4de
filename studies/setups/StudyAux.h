// The bar tests the set-up studies share: inside, outside, narrow- and wide-range bars, the
// extremes of a run of bars, new highs and lows, the volatility-ratio test, the two trend
// classifiers (trend filter, ADX with DI) that give one trend code per bar, the position of a
// price in a bar's range and a pair of moving averages at one bar. The formula language calls
// the first eight as its functions IB, OB, NR(, WR(, HH(, LL(, HC( and LC(.
//
// Bar numbers are 1-based; the chart clamps a number below 1 to the first bar and one past the
// end to the last, so bar 1 is compared with itself. Prices and every comparison are in single
// precision. Indicators are computed only through the library wrappers, whose failures go to
// their sink; a helper then answers false or its neutral value (trend code 1, the close for an
// average).
#pragma once

#include <cstdint>
#include <stdexcept>

#include "core/chart/Prices.h"

namespace vx {

class TChart;

// One byte per bar: 0 down trend, 1 no trend (or not computable), 2 up trend.
using TTrendCode = uint8_t;
enum : TTrendCode { tcDown = 0, tcNoTrend = 1, tcUp = 2 };

// Raised by the four extreme scans for a first bar below 1. The texts say "Index > 1" for an
// index below 1; they are kept as they have always read.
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
// not replace it); Count <= 1 gives bar First. The first four raise TIndexLT1 for First < 1.
float MaxPrice(const TChart& chart, int32_t first, int32_t count, int32_t& index);
float MinPrice(const TChart& chart, int32_t first, int32_t count, int32_t& index);
float MaxClose(const TChart& chart, int32_t first, int32_t count, int32_t& index);
float MinClose(const TChart& chart, int32_t first, int32_t count, int32_t& index);
float MaxRange(const TChart& chart, int32_t first, int32_t count, int32_t& index);

// True when no bar of the Length - 1 before has a high at least the bar's (Length <= 1: true);
// otherwise false with Index the nearest such bar (untouched when true).
bool IsNewHigh(const TChart& chart, int32_t bar, int32_t length, int32_t& index);
// The mirror with lows.
bool IsNewLow(const TChart& chart, int32_t bar, int32_t length, int32_t& index);

// The historical volatility of the closes over ShortLength is below Percent % of that over
// LongLength at the bar; false when LongLength >= Bar.
bool IsLowVolatilityRatio(const TChart& chart, int32_t bar, int32_t shortLength,
                          int32_t longLength, int32_t percent);
// The same over closes built already for bars 1..Count (Count >= Bar), as a scan holds them.
bool IsLowVolatilityRatio(TPriceArray& closes, int32_t bar, int32_t shortLength,
                          int32_t longLength, int32_t percent);

// Codes of bars 1..Count from the trend filter's state (UseTrendState) or direction: above 0 up,
// 0 none, below 0 down, from the filter's first valid bar, which becomes that of Codes. False
// (Codes untouched) when the filter fails.
bool FillTrendFilterCodes(const TChart& chart, TTrendArray& codes, int32_t count,
                          bool useTrendState, int32_t length, int32_t minUpDn, float scaler);
bool FillTrendFilterStateCodes(const TChart& chart, TTrendArray& codes, int32_t count,
                               float scaler, int32_t minUpDn, int32_t length);
// The state code of one bar; 1 when the filter fails or has no value there yet.
TTrendCode TrendFilterCodeAt(const TChart& chart, int32_t bar, int32_t length, int32_t minUpDn,
                             float scaler);

// Codes of bars 1..Count from ADX and DI over Length: 1 while ADX <= Ref, else 2 when DI+ is
// above DI-, 0 when below, 1 when equal; valid from 2 x Length + 1. False when an indicator fails.
bool FillADXTrendCodes(const TChart& chart, TTrendArray& codes, int32_t count, int32_t length,
                       int32_t ref);
TTrendCode ADXTrendCodeAt(const TChart& chart, int32_t bar, int32_t length, int32_t ref);

// (Price - Low) / Range, or Price - Low for a range of 0.
float RangePosition(float low, float range, float price);
// A positive range and the price in its top (bottom) Percent %.
bool CloseInTopPercent(int32_t percent, float low, float range, float price);
bool CloseInBottomPercent(int32_t percent, float low, float range, float price);

// The averages of kind Kind (the library's one-series kind; 13 is the simple average) of the
// closes over Length1 and Length2 at the bar. False, with both averages the close, while the bar
// is before either average's first value or when an average fails.
bool TwoMovingAverages(const TChart& chart, int32_t bar, int32_t kind, int32_t length1,
                       int32_t length2, float& average1, float& average2);

}  // namespace vx
