// Moving averages and the kernels that read one input series. Each kernel writes out from
// index start (s) up to count - 1 as its comment says; lengths are checked by the exports.
#pragma once

#include "indicatorlib/src/Series.h"

namespace vx::pennix {

enum MAType { MAExponential = 0, MALsqForecast = 1, MASimple = 2, MAWeighted = 3, MAWilder = 4 };

bool validMAType(int type);
// Smallest length the average of this type accepts (2 for the least-squares forecast).
int minMALength(int type);

// out[s] = in[s]; out[i] = out[i-1] (1 - a) + a in[i] with a = 2 / (n + 1). out may be in.
void ema(float* out, const float* in, int count, int s, int n);
// Zeros s .. s+n-2, then the single-precision running sum divided by n.
void sma(float* out, const float* in, int count, int s, int n);
void wma(float* out, const float* in, int count, int s, int n);
void wilderAverage(float* out, const float* in, int count, int s, int n);
// One step after the first of the Wilder average of a series: (In + the previous average x
// (n - 1), rounded to single) / n, with the Ext result.
class WilderAverageStep {
 public:
  explicit WilderAverageStep(int n);
  float operator()(float prev, float in) const {
    const float product = prev * keep_;  // rounded to single
    const double value = (double(in) + product) * inverse_;
    return __builtin_expect(roundsLikeExt(value), 1) ? static_cast<float>(value) : inExt(in, product);
  }

 private:
  float inExt(float in, float product) const;
  float keep_;
  double inverse_;
  Ext inverseExt_;
};
void lsqForecast(float* out, const float* in, int count, int s, int n);
// Any of the five; -1 for an unknown type.
int movingAverage(int type, float* out, const float* in, int count, int s, int n);

// Wilder smoothed sum: zeros s .. s+n-2, the sum of n at s+n-1, then sum = in + sum - sum/n.
void wilderSum(float* out, const float* in, int count, int s, int n);

// Rolling sums (Wilder = false) or Wilder averages (Wilder = true) of up or down moves:
// zeros s .. s+n-1, first value at s+n.
void upMoves(float* out, const float* in, int count, int s, int n, bool wilder);
void downMoves(float* out, const float* in, int count, int s, int n, bool wilder);

// RSI from s+n; s .. s+n-1 not written.
void rsi(float* out, const float* in, int count, int s, int n);
void momentum(float* out, const float* in, int count, int s, int n);
void rateOfChange(float* out, const float* in, int count, int s, int n);
void trendState(float* out, const float* in, int count, int s, int n);
void direction(float* out, const float* in, int count, int s, int n);
void adaptiveAverage(float* out, const float* in, int count, int s, int n, float factor);
// out = MA(type, n1) - MA(type, n2) from s.
int maDifference(float* out, const float* in, int count, int s, int type, int n1, int n2);

}  // namespace pennix
