/*
 * Supplies the bar tests and trend codes that set-up studies build on. The Fill functions compute
 * codes for bars 1 to count in one pass, which suits a scan; the functions ending in At fill an
 * array up to one bar and read its last code. An indicator that fails makes a Fill function return
 * false, which the At functions turn into "no trend". Bars before an array's FirstValid get no
 * code, so callers must check it before reading.
 */
#include "studies/setups/StudyAux.h"

#include <algorithm>

#include "core/chart/Charts.h"
#include "core/indicators/ChartSeries.h"
#include "core/indicators/IndicatorCalls.h"
#include "indicatorlib/include/Pennix4.h"

namespace vx {

namespace {

// Zero gives no trend, and so does NaN, since both comparisons fail.
TTrendCode CodeOfState(float state) { return state > 0 ? tcUp : state < 0 ? tcDown : tcNoTrend; }

// Bars before the first read the first bar again: the visit ends at bar 0 (the first bar once
// more, for bar 1 itself), which answers for them all, however long Length is.
int32_t LookBackEnd(int32_t bar, int32_t length) {
  // Bar 20 with length 5 ends at 16, so bars 19 to 16 are visited; bar 3 with length 10 ends at 0.
  // The 64-bit arithmetic keeps extreme lengths from overflowing.
  return static_cast<int32_t>(std::max<int64_t>(int64_t(bar) - length + 1, 0));
}

}  // namespace

// Walks back from the bar before, so the first obstacle found is the nearest. An equal high counts
// as an obstacle: 12 after an earlier 12 is not new. Bar 1 with a length of 2 or more meets itself
// as bar 0 and gives false with index 0.
bool IsNewHigh(const TChart& chart, int32_t bar, int32_t length, int32_t& index) {
  const float x = chart.GetHigh(bar);
  if (length <= 1) return true;
  for (int32_t i = bar - 1; i >= LookBackEnd(bar, length); --i)
    if (chart.GetHigh(i) >= x) {
      index = i;
      return false;
    }
  return true;
}

// Works like IsNewHigh, with an equal low also standing in the way.
bool IsNewLow(const TChart& chart, int32_t bar, int32_t length, int32_t& index) {
  const float x = chart.GetLow(bar);
  if (length <= 1) return true;
  for (int32_t i = bar - 1; i >= LookBackEnd(bar, length); --i)
    if (chart.GetLow(i) <= x) {
      index = i;
      return false;
    }
  return true;
}

bool IsLowVolatilityRatio(const TChart& chart, int32_t bar, int32_t shortLength,
                          int32_t longLength, int32_t percent) {
  // Tested here as well as in the overload, so no closes are copied for a bar that cannot qualify.
  if (longLength >= bar) return false;
  TPriceArray closes(chart, bar, 1, ptClose);
  return IsLowVolatilityRatio(closes, bar, shortLength, longLength, percent);
}

bool IsLowVolatilityRatio(TPriceArray& closes, int32_t bar, int32_t shortLength,
                          int32_t longLength, int32_t percent) {
  // With longLength 100, bar 101 is the first that can pass: 100 changes between closes need 101
  // closes.
  if (longLength >= bar) return false;
  const float hvLong = SeriesHistoricalVolatility(closes, bar, longLength);
  const float hvShort = SeriesHistoricalVolatility(closes, bar, shortLength);
  // With percent 50 and a long volatility of 0.30, the short one must be below 0.15; equality does
  // not pass, so two zero volatilities do not either. The cast keeps the comparison in single
  // precision.
  return static_cast<float>(percent / 100.0 * hvLong) > hvShort;
}

bool FillTrendFilterCodes(const TChart& chart, TTrendArray& codes, int32_t count,
                          bool useTrendState, int32_t length, int32_t minUpDn, float scaler) {
  // Never writes past the array the caller supplied.
  count = std::min(count, codes.Count);
  if (count <= 0) return false;
  TPriceArray average(count), state(count);
  if (!TrendFilterSeries(chart, average, state, count, length, minUpDn, scaler, useTrendState))
    return false;
  // If the first valid bar lies beyond count, the loop writes nothing and the function still
  // returns true.
  codes.SetFirstValid(state.FirstValid);
  for (int32_t i = state.FirstValid; i <= count; ++i)
    codes.SetTrend(i, CodeOfState(state.GetValue(i)));
  return true;
}

// Takes scaler, minUpDn, length, the reverse of FillTrendFilterCodes. Arguments in the wrong order
// would still compile through number conversions.
bool FillTrendFilterStateCodes(const TChart& chart, TTrendArray& codes, int32_t count,
                               float scaler, int32_t minUpDn, int32_t length) {
  return FillTrendFilterCodes(chart, codes, count, true, length, minUpDn, scaler);
}

TTrendCode TrendFilterCodeAt(const TChart& chart, int32_t bar, int32_t length, int32_t minUpDn,
                             float scaler) {
  if (bar < 1) return tcNoTrend;
  TTrendArray codes(bar);
  // Success alone is not enough: with too few bars the fill succeeds but has no code at this bar.
  if (!FillTrendFilterStateCodes(chart, codes, bar, scaler, minUpDn, length) ||
      bar < codes.FirstValid)
    return tcNoTrend;
  return codes.GetTrend(bar);
}

bool FillADXTrendCodes(const TChart& chart, TTrendArray& codes, int32_t count, int32_t length,
                       int32_t ref) {
  count = std::min(count, codes.Count);
  if (count <= 0) return false;
  THLCArray bars(chart, count, 1);
  TPriceArray adx(count), plusDI(count), minusDI(count);
  // ADX measures how strong a trend is but not its direction, so the DI pair is computed as well
  // to tell up from down.
  if (!CallIndicatorC(bars.ValuePtr(ptHigh, 1), bars.ValuePtr(ptLow, 1),
                      bars.ValuePtr(ptClose, 1), adx.ValuePtr(1), count, MKT_IC_ADX, length,
                      length, 0, 1))
    return false;
  if (!CallIndicatorD(bars.ValuePtr(ptHigh, 1), bars.ValuePtr(ptLow, 1),
                      bars.ValuePtr(ptClose, 1), plusDI.ValuePtr(1), minusDI.ValuePtr(1), count,
                      MKT_ID_DIRECTIONAL, length, 0, 0, 0, 1))
    return false;
  // ADX has a value from 2 x Length + 1, DI from Length + 1: the codes from the later.
  codes.SetFirstValid(std::max(2 * length + 1, length + 1));
  const auto refValue = static_cast<float>(ref);
  // The lower limit of 1 matters for a negative length, which would put the first valid bar before
  // the array.
  for (int32_t i = std::max(codes.FirstValid, 1); i <= count; ++i) {
    TTrendCode code = tcNoTrend;
    // With ref 30, an ADX of exactly 30 is no trend; at 35 with DI+ 28 and DI- 12 the code is up.
    if (adx.GetValue(i) > refValue) {
      const float plus = plusDI.GetValue(i), minus = minusDI.GetValue(i);
      code = plus > minus ? tcUp : minus > plus ? tcDown : tcNoTrend;
    }
    codes.SetTrend(i, code);
  }
  return true;
}

TTrendCode ADXTrendCodeAt(const TChart& chart, int32_t bar, int32_t length, int32_t ref) {
  if (bar < 1) return tcNoTrend;
  TTrendArray codes(bar);
  // The second check catches a bar too early for ADX: with length 14 the first code is at bar 29.
  if (!FillADXTrendCodes(chart, codes, bar, length, ref) || bar < codes.FirstValid)
    return tcNoTrend;
  return codes.GetTrend(bar);
}

float RangePosition(float low, float range, float price) {
  // Low 10, range 4 and price 13 give 0.75; a zero range skips the division.
  return range != 0 ? (price - low) / range : price - low;
}

bool CloseInTopPercent(int32_t percent, float low, float range, float price) {
  // Percent 25 needs a position of at least 0.75, so a close exactly on the limit counts.
  return range != 0 &&
         RangePosition(low, range, price) >= static_cast<float>((100 - percent) * 0.01);
}

bool CloseInBottomPercent(int32_t percent, float low, float range, float price) {
  // Percent 20 accepts positions up to 0.2. Without the range test, a bar with no range closing at
  // its low would have position 0 and count as the bottom.
  return range != 0 && RangePosition(low, range, price) <= static_cast<float>(percent * 0.01);
}

bool TwoMovingAverages(const TChart& chart, int32_t bar, int32_t kind, int32_t length1,
                       int32_t length2, float& average1, float& average2) {
  const float close = chart.GetClose(bar);
  // Set before the checks, so the outputs hold a price even when the answer is false.
  average1 = average2 = close;
  // Before the longer average's first value the library leaves zeros, which are no averages.
  if (bar < 1 || bar < std::max(length1, length2)) return false;
  TPriceArray closes(chart, bar, 1, ptClose), out(bar);
  if (!CallIndicatorA(closes.ValuePtr(1), out.ValuePtr(1), bar, static_cast<uint8_t>(kind),
                      length1, 0, 0, 1))
    return false;
  // Must be read before the second call, which writes into the same buffer.
  average1 = out.GetValue(bar);
  if (!CallIndicatorA(closes.ValuePtr(1), out.ValuePtr(1), bar, static_cast<uint8_t>(kind),
                      length2, 0, 0, 1))
    return false;
  average2 = out.GetValue(bar);
  return true;
}

}  // namespace vx
