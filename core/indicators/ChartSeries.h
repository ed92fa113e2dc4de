// Indicator series of a chart: each function builds the price series of bars 1..Count, makes its
// library calls through the wrappers into series the caller owns (element i belongs to bar i), and
// marks from which element each output is valid. Each answers true only when every call
// succeeded and its outputs hold valid data; an output whose warm-up is longer than the chart
// makes the function answer false without a message.
#pragma once

#include <cstdint>

#include "core/chart/Prices.h"

namespace vx {

// The programs' moving-average choice.
enum TMAKind : uint8_t { makSimple = 0, makExponential = 1 };
// The price of the moving-average oscillator: close, (high + low) / 2, (high + low + close) / 3.
enum TOscillatorPrice : uint8_t { opClose = 0, opMidpoint = 1, opTypical = 2 };

// The library's average type of a kind (simple 2, exponential 0); -1, which the library
// refuses, for any other value.
int32_t LibraryMAType(int32_t maKind);
// The price type of an oscillator price (3, 6, 7); the close for any other value.
TPriceType OscillatorPriceType(int32_t price);

// The historical volatility of the Length entries of the series ending at Bar (the first return
// reads entry Bar - Length); 1.0 when Length is below 2, Bar is not above Length or the call fails.
float SeriesHistoricalVolatility(TPriceArray& prices, int32_t bar, int32_t length);

bool BollingerSeries(const TChart& chart, TPriceArray& upper, TPriceArray& middle,
                     TPriceArray& lower, TPriceArray& percentB, TPriceArray& width, int32_t count,
                     int32_t maLength, int32_t sdLength, bool useTypical, int32_t maKind,
                     float upMult, float downMult);
// The same over price series built already (bars 1..Count), so several sets share them; the high
// and the low are read only for the typical price, and %B and the width may be one series when
// neither is wanted.
bool BollingerSeries(TPriceArray& high, TPriceArray& low, TPriceArray& close, TPriceArray& upper,
                     TPriceArray& middle, TPriceArray& lower, TPriceArray& percentB,
                     TPriceArray& width, int32_t count, int32_t maLength, int32_t sdLength,
                     bool useTypical, int32_t maKind, float upMult, float downMult);
bool ADXSeries(const TChart& chart, TPriceArray& out, int32_t count, int32_t diLength,
               int32_t smoothing);
bool AverageTrueRangeSeries(const TChart& chart, TPriceArray& out, int32_t count, int32_t length);
bool DISeries(const TChart& chart, TPriceArray& plusDI, TPriceArray& minusDI, int32_t count,
              int32_t length);
bool HVRSeries(const TChart& chart, TPriceArray& out, int32_t count, int32_t shortLength,
               int32_t longLength);
bool RSISeries(const TChart& chart, TPriceArray& out, int32_t count, int32_t length);
bool RSIWithAverageSeries(const TChart& chart, TPriceArray& rsi, TPriceArray& average,
                          int32_t count, int32_t rsiLength, int32_t averageLength);
// The simple average of the RSI over AverageLength, taken from the RSI's first valid bar on;
// valid from AverageLength + the RSI's first valid index.
bool RSIWithSimpleAverageSeries(const TChart& chart, TPriceArray& rsi, TPriceArray& average,
                                int32_t count, int32_t rsiLength, int32_t averageLength);
bool MomentumAndROCSeries(const TChart& chart, TPriceArray& momentum, TPriceArray& roc,
                          int32_t count, int32_t length);
bool SlowStochasticSeries(const TChart& chart, TPriceArray& k, TPriceArray& d, int32_t count,
                          int32_t kLength, int32_t kSmoothing, int32_t dSmoothing);
bool DoubleSmoothedStochasticSeries(const TChart& chart, TPriceArray& k, TPriceArray& signal,
                                    int32_t count, int32_t window, int32_t smooth1, int32_t smooth2,
                                    int32_t signalLength);
// Average2 is computed (and must then hold valid data) only when Average2Length is above 0.
bool StochRSIOscillatorSeries(const TChart& chart, TPriceArray& stochRSI, TPriceArray& average1,
                              TPriceArray& average2, int32_t count, int32_t rsiLength,
                              int32_t stochLength, int32_t average1Length, int32_t average2Length);
bool TrendFilterSeries(const TChart& chart, TPriceArray& average, TPriceArray& trend, int32_t count,
                       int32_t efficiencyLength, int32_t persistence, float factor,
                       bool useTrendState);
bool TrendStateFilterSeries(const TChart& chart, TPriceArray& average, TPriceArray& trend,
                            int32_t count, int32_t efficiencyLength, int32_t persistence,
                            float factor);
bool MovingAverageSeries(const TChart& chart, TPriceArray& out, int32_t count, int32_t length,
                         TPriceType priceType, int32_t maKind);
bool DoubleMovingAverageSeries(const TChart& chart, TPriceArray& out, int32_t count,
                               int32_t length1, int32_t length2, TPriceType priceType,
                               int32_t maKind);
bool MAOscillatorSeries(const TChart& chart, TPriceArray& osc, TPriceArray& signal, int32_t count,
                        int32_t maKind, int32_t price, int32_t length1, int32_t length2,
                        int32_t signalLength);
bool MACDHistogramSeries(const TChart& chart, TPriceArray& out, int32_t count, int32_t maKind,
                         int32_t price, int32_t length1, int32_t length2, int32_t signalLength);
// Upper = In x UpFactor and Lower = In x DownFactor from In's first valid element, over In's count.
bool EnvelopeSeries(const TPriceArray& in, TPriceArray& upper, TPriceArray& lower, float upFactor,
                    float downFactor);
bool MAPercentBandsSeries(const TChart& chart, TPriceArray& average, TPriceArray& upper,
                          TPriceArray& lower, int32_t count, int32_t length, TPriceType priceType,
                          int32_t maKind, float upFactor, float downFactor);
bool KeltnerBandsSeries(const TChart& chart, TPriceArray& average, TPriceArray& upper,
                        TPriceArray& lower, int32_t count, int32_t atrLength, int32_t maLength,
                        int32_t maKind, float upFactor, float downFactor);
bool VexicMABandsSeries(const TChart& chart, TPriceArray& average, TPriceArray& upper,
                        TPriceArray& lower, int32_t count, int32_t length, float factor,
                        float upFactor, float downFactor);
bool OpenInterestSeries(const TChart& chart, TPriceArray& values, TPriceArray& average,
                        int32_t count, int32_t length);
bool VolumeSeries(const TChart& chart, TPriceArray& values, TPriceArray& average, int32_t count,
                  int32_t length);

}  // namespace vx
