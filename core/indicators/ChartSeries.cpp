/*
 * Computes indicator series over a chart's bars by handing price arrays and the caller's output
 * arrays to the indicator library. The functions follow one path: check that the outputs are long
 * enough, take the prices from the chart, make the library call, then record with MarkFrom the
 * first element past the warm-up. Elements count from 1, and true means that the call worked and
 * at least one valid element exists. Chained indicators read FirstValid of the series before them,
 * so each series must be marked before the next step uses it. After false, outputs may already be
 * partly written or marked.
 */
#include "core/indicators/ChartSeries.h"

#include <algorithm>
#include <initializer_list>

#include "core/indicators/IndicatorCalls.h"
#include "indicatorlib/include/Pennix4.h"

namespace vx {

namespace {

// Every output can hold Count elements (the library writes that many).
bool Sized(int32_t count, std::initializer_list<const TPriceArray*> outputs) {
  // A count of zero or less is refused here, so the code after this check can rely on an element
  // 1.
  if (count <= 0) return false;
  for (const TPriceArray* s : outputs)
    if (s->Count < count) return false;
  return true;
}

// Valid from element First, which may lie past Count (no valid element).
void MarkFrom(TPriceArray& series, int32_t first, int32_t count) {
  // The cap gives "nothing valid" a single form: with count 10 and first 15 the mark becomes 11,
  // which Valid then finds to be past the end.
  series.SetFirstValid(std::min(first, count + 1));
}

// The smaller of the two lengths is used, so a mark beyond either the request or the array itself
// counts as no valid element.
bool Valid(const TPriceArray& series, int32_t count) {
  return series.FirstValid <= std::min(count, series.Count);
}

// Element i := the price type of bar i, for bars 1..Count.
void FillFromBars(const TChart& chart, TPriceArray& series, int32_t count, TPriceType type) {
  for (int32_t i = 1; i <= count; ++i) series.SetValue(i, PriceOfBar(chart, i, type));
  series.SetFirstValid(1);
}

// The library takes plain float pointers, so a series is passed as the address of its element 1
// unless another index is given.
float* At(TPriceArray& series, int32_t index = 1) { return series.ValuePtr(index); }
float* At(THLCArray& bars, TPriceType type) { return bars.ValuePtr(type, 1); }

}  // namespace

// A kind other than these two becomes -1, which the callers below pass on to the library call as
// it is.
int32_t LibraryMAType(int32_t maKind) {
  switch (maKind) {
    case makSimple:
      return MKT_MA_SIMPLE;
    case makExponential:
      return MKT_MA_EXPONENTIAL;
    default:
      return -1;
  }
}

// An unknown price code falls back to the close, so this cannot fail.
TPriceType OscillatorPriceType(int32_t price) {
  switch (price) {
    case opMidpoint:
      return ptMidpoint;
    case opTypical:
      return ptTypical;
    default:
      return ptClose;
  }
}

// Gives one value for the window that ends at bar: with bar 21 and length 20 the window is
// elements 2 to 21, while bar 20 is still too early. The result is 1 when the window does not fit
// or the call fails, so a caller cannot tell that case from a computed 1.
float SeriesHistoricalVolatility(TPriceArray& prices, int32_t bar, int32_t length) {
  if (length < 2 || bar <= length || bar > prices.Count) return 1.0f;
  float value = 1.0f;
  if (!CallIndicatorA(prices.ValuePtr(bar - length + 1), &value, length, MKT_IA_HIST_VOLATILITY,
                      length, 0, 0, 1))
    return 1.0f;
  return value;
}

bool BollingerSeries(const TChart& chart, TPriceArray& upper, TPriceArray& middle,
                     TPriceArray& lower, TPriceArray& percentB, TPriceArray& width, int32_t count,
                     int32_t maLength, int32_t sdLength, bool useTypical, int32_t maKind,
                     float upMult, float downMult) {
  // The outputs are checked before the bars are built, so arrays that are too short cost no work;
  // the other overload checks them again together with its inputs.
  if (!Sized(count, {&upper, &middle, &lower, &percentB, &width})) return false;
  THLCArray bars(chart, count, 1);
  return BollingerSeries(bars.Series(ptHigh), bars.Series(ptLow), bars.Series(ptClose), upper,
                         middle, lower, percentB, width, count, maLength, sdLength, useTypical,
                         maKind, upMult, downMult);
}

bool BollingerSeries(TPriceArray& high, TPriceArray& low, TPriceArray& close, TPriceArray& upper,
                     TPriceArray& middle, TPriceArray& lower, TPriceArray& percentB,
                     TPriceArray& width, int32_t count, int32_t maLength, int32_t sdLength,
                     bool useTypical, int32_t maKind, float upMult, float downMult) {
  if (!Sized(count, {&high, &low, &close, &upper, &middle, &lower, &percentB, &width}))
    return false;
  if (!CallBollinger(At(high), At(low), At(close), At(upper), At(middle), At(lower), At(percentB),
                     At(width), count, useTypical, LibraryMAType(maKind), maLength, upMult,
                     downMult, sdLength, 1))
    return false;
  // A band needs both the average and the deviation, so the longer window decides: lengths 20 and
  // 10 make element 20 the first valid one. All five outputs share that mark, which is why testing
  // upper alone is enough.
  const int32_t first = std::max(maLength, sdLength);
  for (TPriceArray* s : {&upper, &middle, &lower, &percentB, &width}) MarkFrom(*s, first, count);
  return Valid(upper, count);
}

// The warm-ups of the two stages add up: diLength 14 and smoothing 14 make element 29 the first
// valid one, so fewer than 29 bars give false.
bool ADXSeries(const TChart& chart, TPriceArray& out, int32_t count, int32_t diLength,
               int32_t smoothing) {
  if (!Sized(count, {&out})) return false;
  THLCArray bars(chart, count, 1);
  if (!CallIndicatorC(At(bars, ptHigh), At(bars, ptLow), At(bars, ptClose), At(out), count,
                      MKT_IC_ADX, diLength, smoothing, 0, 1))
    return false;
  MarkFrom(out, diLength + smoothing + 1, count);
  return Valid(out, count);
}

// A true range looks at the close of the bar before, so length ranges take length + 1 bars: 14
// gives a first valid element of 15.
bool AverageTrueRangeSeries(const TChart& chart, TPriceArray& out, int32_t count, int32_t length) {
  if (!Sized(count, {&out})) return false;
  THLCArray bars(chart, count, 1);
  if (!CallIndicatorC(At(bars, ptHigh), At(bars, ptLow), At(bars, ptClose), At(out), count,
                      MKT_IC_ATR, MKT_MA_SIMPLE, length, 0, 1))
    return false;
  MarkFrom(out, length + 1, count);
  return Valid(out, count);
}

bool DISeries(const TChart& chart, TPriceArray& plusDI, TPriceArray& minusDI, int32_t count,
              int32_t length) {
  if (!Sized(count, {&plusDI, &minusDI})) return false;
  THLCArray bars(chart, count, 1);
  if (!CallIndicatorD(At(bars, ptHigh), At(bars, ptLow), At(bars, ptClose), At(plusDI), At(minusDI),
                      count, MKT_ID_DIRECTIONAL, length, 0, 0, 0, 1))
    return false;
  MarkFrom(plusDI, length + 1, count);
  MarkFrom(minusDI, length + 1, count);
  // Both lines carry the same mark, so one test answers for both.
  return Valid(plusDI, count);
}

bool HVRSeries(const TChart& chart, TPriceArray& out, int32_t count, int32_t shortLength,
               int32_t longLength) {
  if (!Sized(count, {&out})) return false;
  TPriceArray closes(chart, count, 1, ptClose);
  if (!CallHVR(At(closes), At(out), count, shortLength, longLength, 1)) return false;
  // The ratio is written from the longer of the two windows on, whichever that is.
  MarkFrom(out, std::max(shortLength, longLength) + 1, count);
  return Valid(out, count);
}

// The index is built from changes between closes, and length changes need length + 1 closes: 14
// makes element 15 the first valid one. The functions below that build on the RSI take their start
// from this mark.
bool RSISeries(const TChart& chart, TPriceArray& out, int32_t count, int32_t length) {
  if (!Sized(count, {&out})) return false;
  TPriceArray closes(chart, count, 1, ptClose);
  if (!CallIndicatorA(At(closes), At(out), count, MKT_IA_RSI, length, 0, 0, 1)) return false;
  MarkFrom(out, length + 1, count);
  return Valid(out, count);
}

// The average must not take in the RSI's warm-up, so its call is given rsi.FirstValid where calls
// on chart prices pass 1. With lengths 14 and 9 the RSI is valid from 15 and the average from 24.
// When only the average lacks bars the result is false, although rsi is filled and marked.
bool RSIWithAverageSeries(const TChart& chart, TPriceArray& rsi, TPriceArray& average,
                          int32_t count, int32_t rsiLength, int32_t averageLength) {
  if (!Sized(count, {&rsi, &average})) return false;
  if (!RSISeries(chart, rsi, count, rsiLength)) return false;
  if (!CallIndicatorA(At(rsi), At(average), count, MKT_IA_MOVING_AVERAGE, MKT_MA_EXPONENTIAL,
                      averageLength, 0, rsi.FirstValid))
    return false;
  MarkFrom(average, averageLength + rsi.FirstValid, count);
  return Valid(average, count);
}

// Differs from RSIWithAverageSeries only in the kind of average, so a change to the start or the
// mark belongs in both.
bool RSIWithSimpleAverageSeries(const TChart& chart, TPriceArray& rsi, TPriceArray& average,
                                int32_t count, int32_t rsiLength, int32_t averageLength) {
  if (!Sized(count, {&rsi, &average})) return false;
  if (!RSISeries(chart, rsi, count, rsiLength)) return false;
  if (!CallIndicatorA(At(rsi), At(average), count, MKT_IA_MOVING_AVERAGE, MKT_MA_SIMPLE,
                      averageLength, 0, rsi.FirstValid))
    return false;
  MarkFrom(average, averageLength + rsi.FirstValid, count);
  return Valid(average, count);
}

// Each value compares a close with the one length bars earlier, so length 10 gives a first valid
// element of 11. The two results come from separate calls on the same closes; if the second fails,
// momentum is already written and marked.
bool MomentumAndROCSeries(const TChart& chart, TPriceArray& momentum, TPriceArray& roc,
                          int32_t count, int32_t length) {
  if (!Sized(count, {&momentum, &roc})) return false;
  TPriceArray closes(chart, count, 1, ptClose);
  if (!CallIndicatorA(At(closes), At(momentum), count, MKT_IA_MOMENTUM, length, 0, 0, 1))
    return false;
  MarkFrom(momentum, length + 1, count);
  if (!CallIndicatorA(At(closes), At(roc), count, MKT_IA_RATE_OF_CHANGE, length, 0, 0, 1))
    return false;
  MarkFrom(roc, length + 1, count);
  return Valid(momentum, count) && Valid(roc, count);
}

bool SlowStochasticSeries(const TChart& chart, TPriceArray& k, TPriceArray& d, int32_t count,
                          int32_t kLength, int32_t kSmoothing, int32_t dSmoothing) {
  if (!Sized(count, {&k, &d})) return false;
  THLCArray bars(chart, count, 1);
  // The call takes the buffer of d before that of k, the reverse of this function's own
  // parameters. Swapping them would still compile, with each result in the other's series.
  if (!CallIndicatorD(At(bars, ptHigh), At(bars, ptLow), At(bars, ptClose), At(d), At(k), count,
                      MKT_ID_SLOW_STOCH, kLength, kSmoothing, dSmoothing, 0, 1))
    return false;
  MarkFrom(k, kLength + kSmoothing, count);
  // Built on the mark of k, which must therefore be set first: lengths 14, 3 and 3 give 17 for k
  // and 20 for d.
  MarkFrom(d, dSmoothing + k.FirstValid, count);
  return Valid(k, count) && Valid(d, count);
}

// The three lengths of k add up, so 10, 3 and 3 make element 16 its first valid one, and a signal
// of 3 is marked from 19. The signal call starts at element 1 and so runs over the warm-up of k as
// well; the later mark keeps those elements out of the valid range.
bool DoubleSmoothedStochasticSeries(const TChart& chart, TPriceArray& k, TPriceArray& signal,
                                    int32_t count, int32_t window, int32_t smooth1, int32_t smooth2,
                                    int32_t signalLength) {
  if (!Sized(count, {&k, &signal})) return false;
  THLCArray bars(chart, count, 1);
  if (!CallIndicatorC(At(bars, ptHigh), At(bars, ptLow), At(bars, ptClose), At(k), count,
                      MKT_IC_DOUBLE_SMOOTHED_STOCH, window, smooth1, smooth2, 1))
    return false;
  MarkFrom(k, window + smooth1 + smooth2, count);
  if (!Valid(k, count)) return false;
  if (!CallIndicatorA(At(k), At(signal), count, MKT_IA_EXPONENTIAL, signalLength, 0, 0, 1))
    return false;
  MarkFrom(signal, signalLength + k.FirstValid, count);
  return Valid(signal, count);
}

// Four stages, each marked after the one before: with lengths 14, 14, 3 and 3 the RSI is valid
// from 15, stochRSI from 28, average1 from 31 and average2 from 34. The RSI itself is kept in a
// local array and not returned. The chain stops with false at the first stage that has no valid
// element.
bool StochRSIOscillatorSeries(const TChart& chart, TPriceArray& stochRSI, TPriceArray& average1,
                              TPriceArray& average2, int32_t count, int32_t rsiLength,
                              int32_t stochLength, int32_t average1Length, int32_t average2Length) {
  if (!Sized(count, {&stochRSI, &average1})) return false;
  // The second average is optional: with a length of zero or less its array is neither checked nor
  // written, so it may be of any size.
  if (average2Length > 0 && !Sized(count, {&average2})) return false;
  TPriceArray rsi(count);
  if (!RSISeries(chart, rsi, count, rsiLength)) return false;
  if (!CallIndicatorA(At(rsi), At(stochRSI), count, MKT_IA_RAW_STOCH, stochLength, 0, 0,
                      rsi.FirstValid))
    return false;
  MarkFrom(stochRSI, rsiLength + stochLength, count);
  if (!Valid(stochRSI, count)) return false;
  if (!CallIndicatorA(At(stochRSI), At(average1), count, MKT_IA_MOVING_AVERAGE, MKT_MA_SIMPLE,
                      average1Length, 0, 1))
    return false;
  MarkFrom(average1, average1Length + stochRSI.FirstValid, count);
  if (!Valid(average1, count)) return false;
  if (average2Length <= 0) return true;
  if (!CallIndicatorA(At(average1), At(average2), count, MKT_IA_MOVING_AVERAGE, MKT_MA_SIMPLE,
                      average2Length, 0, 1))
    return false;
  MarkFrom(average2, average2Length + average1.FirstValid, count);
  return Valid(average2, count);
}

bool TrendFilterSeries(const TChart& chart, TPriceArray& average, TPriceArray& trend, int32_t count,
                       int32_t efficiencyLength, int32_t persistence, float factor,
                       bool useTrendState) {
  if (!Sized(count, {&average, &trend})) return false;
  TPriceArray closes(chart, count, 1, ptClose);
  // The library takes this factor through a pointer, hence the array of one element.
  float factorBox[1] = {factor};
  if (!CallIndicatorB(At(closes), At(average), factorBox, count, MKT_IB_ADAPTIVE, efficiencyLength,
                      0, 0, 0, 1))
    return false;
  MarkFrom(average, efficiencyLength + 1, count);
  if (!Valid(average, count)) return false;
  // The trend is read from the adaptive average and not from the closes, starting at the average's
  // first valid element; trend then takes over the same mark.
  if (!CallIndicatorA(At(average), At(trend), count,
                      useTrendState ? MKT_IA_TREND_STATE : MKT_IA_DIRECTION, persistence, 0, 0,
                      average.FirstValid))
    return false;
  MarkFrom(trend, average.FirstValid, count);
  return Valid(trend, count);
}

bool TrendStateFilterSeries(const TChart& chart, TPriceArray& average, TPriceArray& trend,
                            int32_t count, int32_t efficiencyLength, int32_t persistence,
                            float factor) {
  return TrendFilterSeries(chart, average, trend, count, efficiencyLength, persistence, factor,
                           true);
}

bool MovingAverageSeries(const TChart& chart, TPriceArray& out, int32_t count, int32_t length,
                         TPriceType priceType, int32_t maKind) {
  if (!Sized(count, {&out})) return false;
  TPriceArray prices(chart, count, 1, priceType);
  if (!CallIndicatorA(At(prices), At(out), count, MKT_IA_MOVING_AVERAGE, LibraryMAType(maKind),
                      length, 0, 1))
    return false;
  // The first full window is elements 1 to length, so no extra bar is needed here, unlike in the
  // indicators built on changes.
  MarkFrom(out, length, count);
  return Valid(out, count);
}

// With lengths 5 and 3 the first average is valid from 5, the second needs elements 5 to 7, and
// out is marked from 7.
bool DoubleMovingAverageSeries(const TChart& chart, TPriceArray& out, int32_t count,
                               int32_t length1, int32_t length2, TPriceType priceType,
                               int32_t maKind) {
  if (!Sized(count, {&out})) return false;
  // The second average reads the first from a series of its own: an average computed in place
  // would read back the values it has just overwritten.
  TPriceArray first(count);
  if (!MovingAverageSeries(chart, first, count, length1, priceType, maKind)) return false;
  if (!CallIndicatorA(At(first), At(out), count, MKT_IA_MOVING_AVERAGE, LibraryMAType(maKind),
                      length2, 0, 1))
    return false;
  // The second window is clean of the first's warm-up from here on.
  MarkFrom(out, length1 + length2 - 1, count);
  return Valid(out, count);
}

// One kind of average serves both the difference and the signal. The mark of osc is the sum of the
// two lengths, whichever is longer: 12 and 26 give 38, and a signal of 9 is then marked from 47.
bool MAOscillatorSeries(const TChart& chart, TPriceArray& osc, TPriceArray& signal, int32_t count,
                        int32_t maKind, int32_t price, int32_t length1, int32_t length2,
                        int32_t signalLength) {
  if (!Sized(count, {&osc, &signal})) return false;
  TPriceArray prices(chart, count, 1, OscillatorPriceType(price));
  const int32_t type = LibraryMAType(maKind);
  if (!CallIndicatorA(At(prices), At(osc), count, MKT_IA_MA_DIFFERENCE, type, length1, length2, 1))
    return false;
  MarkFrom(osc, length1 + length2, count);
  if (!Valid(osc, count)) return false;
  if (!CallIndicatorA(At(osc), At(signal), count, MKT_IA_MOVING_AVERAGE, type, signalLength, 0,
                      osc.FirstValid))
    return false;
  MarkFrom(signal, signalLength + osc.FirstValid, count);
  return Valid(signal, count);
}

bool MACDHistogramSeries(const TChart& chart, TPriceArray& out, int32_t count, int32_t maKind,
                         int32_t price, int32_t length1, int32_t length2, int32_t signalLength) {
  if (!Sized(count, {&out})) return false;
  // Both lines are only steps towards the histogram, so they live in local arrays sized to count,
  // which is what MAOscillatorSeries asks of its outputs.
  TPriceArray osc(count), signal(count);
  if (!MAOscillatorSeries(chart, osc, signal, count, maKind, price, length1, length2, signalLength))
    return false;
  if (!CallOperatorA(At(osc), At(signal), At(out), count, MKT_OPA_SUBTRACT, 1)) return false;
  // A histogram bar is a difference with the signal, so it is valid where the signal is.
  MarkFrom(out, signal.FirstValid, count);
  return Valid(out, count);
}

bool EnvelopeSeries(const TPriceArray& in, TPriceArray& upper, TPriceArray& lower, float upFactor,
                    float downFactor) {
  // The length comes from the input array and not from a caller's count, so both bands must hold
  // at least in.Count elements. An input of 500 with bands of 300 gives false, even if the caller
  // works with 300 bars.
  const int32_t count = in.Count;
  if (!Sized(count, {&upper, &lower}) || !Valid(in, count)) return false;
  float up[1] = {upFactor}, down[1] = {downFactor};
  // The envelope reads its input only.
  float* source = const_cast<TPriceArray&>(in).ValuePtr(1);
  if (!CallIndicatorD(source, At(upper), At(lower), up, down, count, MKT_ID_ENVELOPE, 0, 0, 0, 0,
                      in.FirstValid))
    return false;
  MarkFrom(upper, in.FirstValid, count);
  MarkFrom(lower, in.FirstValid, count);
  return Valid(upper, count);
}

// The bands are computed over the whole of average, as EnvelopeSeries goes by the array's own
// length. With count 300 and an average array of 500, upper and lower must hold 500 too.
bool MAPercentBandsSeries(const TChart& chart, TPriceArray& average, TPriceArray& upper,
                          TPriceArray& lower, int32_t count, int32_t length, TPriceType priceType,
                          int32_t maKind, float upFactor, float downFactor) {
  if (!Sized(count, {&average, &upper, &lower})) return false;
  if (!MovingAverageSeries(chart, average, count, length, priceType, maKind)) return false;
  return EnvelopeSeries(average, upper, lower, upFactor, downFactor);
}

bool KeltnerBandsSeries(const TChart& chart, TPriceArray& average, TPriceArray& upper,
                        TPriceArray& lower, int32_t count, int32_t atrLength, int32_t maLength,
                        int32_t maKind, float upFactor, float downFactor) {
  if (!Sized(count, {&average, &upper, &lower})) return false;
  THLCArray bars(chart, count, 1);
  const int32_t type = LibraryMAType(maKind);
  if (!CallIndicatorA(At(bars, ptClose), At(average), count, MKT_IA_MOVING_AVERAGE, type, maLength,
                      0, 1))
    return false;
  MarkFrom(average, maLength, count);
  if (!Valid(average, count)) return false;
  TPriceArray atr(count);
  if (!CallIndicatorC(At(bars, ptHigh), At(bars, ptLow), At(bars, ptClose), At(atr), count,
                      MKT_IC_ATR, type, atrLength, 0, 1))
    return false;
  MarkFrom(atr, atrLength, count);
  // The envelope is taken of the range and not of the average, so upper and lower hold only
  // offsets at this point. The down factor goes in negated because the lower offset is added below
  // just like the upper one.
  if (!EnvelopeSeries(atr, upper, lower, upFactor, -downFactor)) return false;
  // Adding in place works here because each element depends only on the same element of the two
  // inputs, unlike in a moving average.
  if (!CallOperatorA(At(upper), At(average), At(upper), count, MKT_OPA_ADD, 1) ||
      !CallOperatorA(At(lower), At(average), At(lower), count, MKT_OPA_ADD, 1))
    return false;
  // Replaces the marks that EnvelopeSeries set from the range alone. A band needs the average too,
  // so atrLength 10 and maLength 20 make element 20 the first valid one.
  const int32_t first = std::max(atrLength, maLength);
  MarkFrom(upper, first, count);
  MarkFrom(lower, first, count);
  return Valid(upper, count);
}

bool VexicMABandsSeries(const TChart& chart, TPriceArray& average, TPriceArray& upper,
                        TPriceArray& lower, int32_t count, int32_t length, float factor,
                        float upFactor, float downFactor) {
  if (!Sized(count, {&average, &upper, &lower})) return false;
  TPriceArray closes(chart, count, 1, ptClose);
  float factorBox[1] = {factor};
  if (!CallIndicatorB(At(closes), At(average), factorBox, count, MKT_IB_ADAPTIVE, length, 0, 0, 0,
                      1))
    return false;
  MarkFrom(average, length, count);
  // Needs no validity test of its own before this, since EnvelopeSeries refuses an input without a
  // valid element.
  return EnvelopeSeries(average, upper, lower, upFactor, downFactor);
}

namespace {

// The values come straight from the bars and have no warm-up, so they are valid from 1 and the
// average from length. The result speaks for the average: with 10 bars and length 20 it is false,
// although values holds 10 valid elements that can still be drawn.
bool ValuesWithAverage(const TChart& chart, TPriceArray& values, TPriceArray& average,
                       int32_t count, int32_t length, TPriceType type) {
  if (!Sized(count, {&values, &average})) return false;
  FillFromBars(chart, values, count, type);
  if (!CallIndicatorA(At(values), At(average), count, MKT_IA_MOVING_AVERAGE, MKT_MA_SIMPLE, length,
                      0, 1))
    return false;
  MarkFrom(average, length, count);
  return Valid(average, count);
}

}  // namespace

bool OpenInterestSeries(const TChart& chart, TPriceArray& values, TPriceArray& average,
                        int32_t count, int32_t length) {
  return ValuesWithAverage(chart, values, average, count, length, ptOpenInterest);
}

bool VolumeSeries(const TChart& chart, TPriceArray& values, TPriceArray& average, int32_t count,
                  int32_t length) {
  return ValuesWithAverage(chart, values, average, count, length, ptVolume);
}

}  // namespace vx
