/*
 * Measures how widely a price series spreads: a fitted line with its error, the deviation of log
 * returns and of prices, and bands around a moving average. The rolling deviations come from a
 * helper that carries sums from one index to the next, so its callers step through the indices in
 * order. The Bollinger path fills the middle line first, then the deviations, and derives the
 * bands from both. Most series functions zero the entries before the first full window, but the
 * volatility ratio leaves them unwritten.
 */
#include "indicatorlib/src/Volatility.h"

#include "indicatorlib/src/MovingAverages.h"
#include "indicatorlib/src/Operators.h"
#include "indicatorlib/src/Series.h"

#include <cmath>

namespace vx::pennix {

// Works from five sums gathered in one pass. For {1, 3, 2}: sx = 6, sy = 6, sxy = 13 and sxx = 14,
// so d = 42 - 36 = 6, the slope is (39 - 36) / 6 = 0.5 and the intercept is 2 - 2 * 0.5 = 1.
int leastSquares(const float* in, int n, RegressionLine& line) {
  double sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
  for (int k = 0; k < n; ++k) {
    const double x = k + 1;
    const double y = in[k];
    sx += x;
    sy += y;
    sxy += x * y;
    sxx += x * x;
    syy += y * y;
  }
  const double d = n * sxx - sx * sx;
  // On this return the caller's line keeps its previous contents, so the result must be checked
  // before the line is read.
  if (n < 2 || d == 0) return -1;
  line.slope = (n * sxy - sx * sy) / d;
  line.intercept = sy / n - (sx / n) * line.slope;
  if (n > 2) {
    // Rounding can leave a tiny negative residual on (nearly) collinear data.
    const double residual = (syy - line.slope * sxy - line.intercept * sy) / (n - 2);
    line.stdError = residual > 0 ? std::sqrt(residual) : 0;
  } else {
    // Two points fix the line exactly, and the divisor n - 2 would be zero.
    line.stdError = 0;
  }
  return 0;
}

// Needs i >= 1. The fallback of 1.0 is not neutral: it enters the sums below like a rise by the
// factor e.
double logReturn(const float* in, int i) {
  const double before = in[i - 1];
  if (before == 0) return 1.0;
  const double ratio = in[i] / before;
  return ratio > 0 ? std::log(ratio) : 1.0;
}

// Scans the window twice, first for the mean and then for the squares. n must be at least 2
// because the divisor is n - 1.
double historicalVolatility(const float* in, int i, int n) {
  double sum = 0;
  for (int j = i - n + 1; j <= i; ++j) sum += logReturn(in, j);
  const double mean = sum / n;
  double squares = 0;
  for (int j = i - n + 1; j <= i; ++j) {
    const double d = logReturn(in, j) - mean;
    squares += d * d;
  }
  return std::sqrt(squares / (n - 1));
}

namespace {

// Standard deviation of the windows of n values ending at each index, from running sums of
// the values less a reference. The sums are rebuilt from the window every few windows so
// rounding cannot pile up, and a window of equal values answers exactly 0. Double sums of
// the shifted values lose nothing that survives the rounding of the result to float.
template <class T>
class RollingDeviation {
 public:
  // A divisorLess of 1 gives the sample deviation, 0 the population one. Only the pointer is kept,
  // so the array must outlive this object.
  RollingDeviation(const T* x, int n, int divisorLess)
      : x_(x),
        n_(n),
        inverseN_(1.0 / n),
        inverseDivisor_(1.0 / (n - divisorLess)),
        rebuildEvery_(n < 64 ? 4 * n : n) {}

  // First call for the window ending at i, then one call per following index.
  double at(int i) {
    if (sinceRebuild_ == 0) {
      // Sums of differences from a value in the window stay small even when the values are large,
      // which preserves digits in the subtraction that forms the variance. The reference must stay
      // fixed until the next rebuild, since both sums depend on it.
      ref_ = x_[i - n_ + 1];
      sum_ = 0;
      squares_ = 0;
      equalRun_ = 1;
      for (int j = i - n_ + 1; j <= i; ++j) {
        const Wide d = x_[j] - ref_;
        sum_ += d;
        squares_ += d * d;
        if (j > i - n_ + 1) equalRun_ = x_[j] == x_[j - 1] ? equalRun_ + 1 : 1;
      }
    } else {
      // Slides by one: the entry leaving is the one just before the new window. Skipping or
      // repeating an index would leave the sums describing no real window.
      const Wide in = x_[i] - ref_, out = x_[i - n_] - ref_;
      sum_ += in - out;
      squares_ += in * in - out * out;
      equalRun_ = x_[i] == x_[i - 1] ? equalRun_ + 1 : 1;
    }
    // Wrapping to 0 makes the next call rebuild: n = 20 rebuilds every 80 calls, n = 100 every
    // 100. This comes before the early return so that equal windows are counted too.
    if (++sinceRebuild_ == rebuildEvery_) sinceRebuild_ = 0;
    if (equalRun_ >= n_) return 0;
    // The reference cancels out here. For the window {2, 4} with reference 2, the sum is 2 and the
    // squares 4, so the population variance is (4 - 4 / 2) / 2 = 1.
    const Wide variance = (squares_ - sum_ * sum_ * inverseN_) * inverseDivisor_;
    return variance > 0 ? std::sqrt(variance) : 0;
  }

 private:
  const T* x_;
  int n_;
  Wide inverseN_;
  Wide inverseDivisor_;
  int rebuildEvery_;
  int sinceRebuild_ = 0;
  Wide ref_ = 0;
  Wide sum_ = 0;
  Wide squares_ = 0;
  int equalRun_ = 1;
};

}  // namespace

void historicalVolatilityRatio(float* out, const float* in, int count, int shortLength,
                               int longLength) {
  // returns[0] is only a filler, so the first window must start at index 1 or later. With lengths
  // 5 and 20 the first result is at 20, where the long window covers returns 1 to 20.
  const int first = maxInt(shortLength, longLength);
  if (first >= count) return;
  Work<double> returns = work<double>(count);
  returns[0] = 0;
  for (int i = 1; i < count; ++i) returns[i] = logReturn(in, i);
  RollingDeviation<double> shortHv(returns.get(), shortLength, 1);
  RollingDeviation<double> longHv(returns.get(), longLength, 1);
  for (int i = first; i < count; ++i) {
    const double s = shortHv.at(i), l = longHv.at(i);
    out[i] = l != 0 ? static_cast<float>(100 * s / l) : 100.0f;
  }
}

void rootMeanAbsLogReturn(float* out, const float* in, int count, int s, int n) {
  if (s < 0 || s >= count) return;
  const int first = s + n - 1;
  clearRange(out, s, first, count);
  const int returns = n - 1;
  Ext sum = 0;
  for (int i = first; i < count; ++i) {
    // Starts the sum afresh once per window length, the first bar included, to limit rounding
    // drift. n must be at least 2, or this divides by zero.
    if ((i - first) % returns == 0) {
      sum = 0;
      for (int j = i - returns + 1; j <= i; ++j) sum += std::fabs(logReturn(in, j));
    } else {
      sum += std::fabs(logReturn(in, i)) - std::fabs(logReturn(in, i - returns));
    }
    const Ext mean = sum / returns;
    out[i] = mean > 0 ? static_cast<float>(std::sqrt(static_cast<double>(mean))) : 0.0f;
  }
}

void rollingStdDev(float* out, const float* in, int count, int s, int n) {
  if (s < 0 || s >= count) return;
  const int first = s + n - 1;
  clearRange(out, s, first, count);
  if (first >= count) return;
  RollingDeviation<float> deviation(in, n, 0);
  for (int i = first; i < count; ++i) out[i] = static_cast<float>(deviation.at(i));
}

namespace {

// The band loops carry no state from bar to bar and have no branches, so they vectorise.
void bands(const BollingerOut& o, const float* __restrict close, const float* __restrict sd,
           int from, int count, float upMult, float downMult) {
  // The __restrict qualifiers promise that these arrays do not overlap, so each output needs its
  // own storage.
  float* __restrict upper = o.upper;
  float* __restrict lower = o.lower;
  float* __restrict percentB = o.percentB;
  float* __restrict width = o.width;
  const float* __restrict middle = o.middle;
  for (int i = from; i < count; ++i) {
    upper[i] = static_cast<float>(static_cast<Wide>(sd[i]) * upMult + middle[i]);
    lower[i] = static_cast<float>(middle[i] - static_cast<Wide>(sd[i]) * downMult);
  }
  for (int i = from; i < count; ++i) {
    const float w = upper[i] - lower[i];
    const float m = middle[i];
    // Dividing by 1 when the bands coincide avoids a division by zero, and the selection below
    // then stores 0. With bands 110 and 90 and a close of 105, the result is 15 * 100 / 20 = 75.
    const Wide pb = (static_cast<Wide>(close[i]) - lower[i]) * 100 / (w != 0 ? w : 1.0f);
    const Wide wd = static_cast<Wide>(w) * 100 / (m != 0 ? m : 1.0f);
    percentB[i] = w != 0 ? static_cast<float>(pb) : 0.0f;
    width[i] = m != 0 ? static_cast<float>(wd) : 0.0f;
  }
}

}  // namespace

int bollinger(const float* high, const float* low, const float* close, const BollingerOut& o,
              int count, bool typical, int maType, int maLength, float upMult, float downMult,
              int sdLength, int s) {
  if (!validMAType(maType)) return -1;
  Work<> typicalPrice = typical ? work(count) : Work<>(), deviation = work(count);
  const int warm = minInt(s + sdLength, count);
  for (int i = s; i < warm; ++i) {
    o.upper[i] = o.middle[i] = o.lower[i] = 0;
    o.percentB[i] = o.width[i] = 0;
  }
  // The bands are built on the close itself or on ((close + high) + low) / 3 in floats.
  const float* price = close;
  if (typical) {
    add(typicalPrice.get(), close, high, count, s);
    add(typicalPrice.get(), typicalPrice.get(), low, count, s);
    divideBy(typicalPrice.get(), typicalPrice.get(), 3.0f, count, s, count - s);
    price = typicalPrice.get();
  }
  // This must precede the bands call, which reads the middle line as its centre.
  movingAverage(maType, o.middle, price, count, s, maLength);
  rollingStdDev(deviation.get(), price, count, s, sdLength);
  bands(o, close, deviation.get(), s + sdLength - 1, count, upMult, downMult);
  return 0;
}

void envelope(const float* in, float* upper, float* lower, int count, float upFactor,
              float downFactor, int s) {
  clearRange(upper, 0, s, count);
  clearRange(lower, 0, s, count);
  // The factors are passed on as they are, whereas maEnvelope takes fractions and adds them to or
  // subtracts them from 1.
  scale(upper, in, upFactor, count, s, count - s);
  scale(lower, in, downFactor, count, s, count - s);
}

int maEnvelope(const float* high, const float* low, const float* close, float* ma, float* upper,
               float* lower, float upPct, float downPct, int count, bool typical, int maLength,
               int maType, int s) {
  if (!validMAType(maType)) return -1;
  // Declared outside the branch so that the buffer lives as long as source points into it.
  Work<> tp;
  const float* source = close;
  if (typical) {
    tp = work(count);
    typicalPrice(tp.get(), high, low, close, count, s);
    source = tp.get();
  }
  movingAverage(maType, ma, source, count, s, maLength);
  const int k = minInt(s + maLength - 1, count);
  clearRange(upper, 0, k, count);
  clearRange(lower, 0, k, count);
  for (int i = k; i < count; ++i) {
    // With an average of 100 and both fractions 0.05, the lines are 105 and 95.
    upper[i] = static_cast<float>(static_cast<Ext>(ma[i]) * (1 + static_cast<Ext>(upPct)));
    lower[i] = static_cast<float>(static_cast<Ext>(ma[i]) * (1 - static_cast<Ext>(downPct)));
  }
  return 0;
}

}  // namespace pennix
