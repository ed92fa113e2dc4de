// The bar tests the set-up studies share: inside, outside, narrow- and wide-range bars and the
// extremes of a run of bars (BarTests.h, shared with the formula language), new highs and lows,
// the volatility-ratio test, the two trend classifiers (trend filter, ADX with DI) that give one
// trend code per bar, the position of a price in a bar's range and a pair of moving averages at
// one bar.
//
// Bar numbers are 1-based; the chart clamps a number below 1 to the first bar and one past the
// end to the last, so bar 1 is compared with itself. Prices and every comparison are in single
// precision. Indicators are computed only through the library wrappers, whose failures go to
// their sink; a helper then answers false or its neutral value (trend code 1, the close for an
// average).
#pragma once

#include <cstdint>

#include "core/chart/Prices.h"
#include "core/studies/BarTests.h"

namespace vx {

class TChart;

// One byte per bar: 0 down trend, 1 no trend (or not computable), 2 up trend.
using TTrendCode = uint8_t;
enum : TTrendCode { tcDown = 0, tcNoTrend = 1, tcUp = 2 };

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
