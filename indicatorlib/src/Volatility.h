// Least squares, historical volatility, rolling deviation, Bollinger bands and envelopes.
#pragma once

namespace vx::pennix {

struct RegressionLine {
  double slope = 0;
  double intercept = 0;  // value at x = 0, with x = 1 at the first entry
  double stdError = 0;
};

// Least-squares line of in[0 .. n-1] against x = 1 .. n; -1 when n is below 2.
int leastSquares(const float* in, int n, RegressionLine& line);

// ln(in[i] / in[i-1]); 1 where the ratio is not positive (a zero previous value included).
double logReturn(const float* in, int i);

// Sample standard deviation of the n log returns ending at i (reads in[i-n] .. in[i]).
double historicalVolatility(const float* in, int i, int n);

void historicalVolatilityRatio(float* out, const float* in, int count, int shortLength,
                               int longLength);
// Zeros s .. s+n-2, then sqrt of the mean absolute log return of the n-1 returns ending at i.
void rootMeanAbsLogReturn(float* out, const float* in, int count, int s, int n);
// Zeros s .. s+n-2, then the population standard deviation of the n entries ending at i.
void rollingStdDev(float* out, const float* in, int count, int s, int n);

struct BollingerOut {
  float* upper;
  float* middle;
  float* lower;
  float* percentB;
  float* width;
};
int bollinger(const float* high, const float* low, const float* close, const BollingerOut& o,
              int count, bool typical, int maType, int maLength, float upMult, float downMult,
              int sdLength, int s);

void envelope(const float* in, float* upper, float* lower, int count, float upFactor,
              float downFactor, int s);
int maEnvelope(const float* high, const float* low, const float* close, float* ma, float* upper,
               float* lower, float upPct, float downPct, int count, bool typical, int maLength,
               int maType, int s);

}  // namespace pennix
