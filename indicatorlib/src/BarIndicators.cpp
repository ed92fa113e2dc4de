#include "indicatorlib/src/BarIndicators.h"

#include "indicatorlib/src/MovingAverages.h"
#include "indicatorlib/src/Operators.h"

#include <cmath>

namespace vx::pennix {

namespace {

inline float trueHigh(const MktBars& b, int i) {
  return i > 0 && b.close[i - 1] >= b.high[i] ? b.close[i - 1] : b.high[i];
}

inline float trueLow(const MktBars& b, int i) {
  return i > 0 && b.close[i - 1] <= b.low[i] ? b.close[i - 1] : b.low[i];
}

// Sum of the last n entries of x ending at each index i >= first (x from first - n + 1),
// re-summed every n steps so the running sum cannot drift.
class RollingSum {
 public:
  RollingSum(const float* x, int n) : x_(x), n_(n) {}
  Ext at(int i) {
    if (steps_++ % n_ == 0) {
      sum_ = 0;
      for (int j = i - n_ + 1; j <= i; ++j) sum_ += x_[j];
    } else {
      sum_ += static_cast<Ext>(x_[i]) - x_[i - n_];
    }
    return sum_;
  }

 private:
  const float* x_;
  int n_;
  long steps_ = 0;
  Ext sum_ = 0;
};

}  // namespace

namespace {

// The larger of two values, a NaN giving way to the other, as std::fmax gives it; the common case
// is a single maximum instruction.
inline float largerOf(float a, float b) {
  if (__builtin_expect(a != a || b != b, 0)) return std::fmax(a, b);
  return a > b ? a : b;
}

// The true range at i > s: the largest of the bar's range and its distances from the close before.
inline float trueRangeAt(const MktBars& b, int i) {
  const float range = std::fabs(b.high[i] - b.low[i]);
  const float up = std::fabs(b.high[i] - b.close[i - 1]);
  const float down = std::fabs(b.low[i] - b.close[i - 1]);
  return largerOf(range, largerOf(up, down));
}

// Whether out shares memory with a price series of the bars: a kernel that writes out while it
// still reads the prices must then read them whole first.
bool overlapsBars(const float* out, const MktBars& b) {
  auto overlaps = [&](const float* x) { return x < out + b.count && out < x + b.count; };
  return overlaps(b.high) || overlaps(b.low) || overlaps(b.close);
}

}  // namespace

void trueRange(float* out, const MktBars& b, int s) {
  if (s < 0 || s >= b.count) return;
  out[s] = std::fabs(b.high[s] - b.low[s]);
  for (int i = s + 1; i < b.count; ++i) out[i] = trueRangeAt(b, i);
}

int averageTrueRange(float* out, const MktBars& b, int maType, int n, int s) {
  if (!validMAType(maType)) return -1;
  const int count = b.count;
  if ((maType != MASimple && maType != MAWilder) || overlapsBars(out, b)) {
    Work<> tr = work(count);
    trueRange(tr.get(), b, s);
    return movingAverage(maType, out, tr.get(), count, s, n);
  }
  if (s < 0 || s >= count) return 0;
  // The simple and Wilder averages of the true range as they average a series of it, the true
  // range taken at each bar as it is needed.
  auto tr = [&b, s](int i) { return i == s ? std::fabs(b.high[s] - b.low[s]) : trueRangeAt(b, i); };
  const int first = s + n - 1;
  if (maType == MASimple) {
    const float len = static_cast<float>(n);
    float sum = 0.0f;
    for (int i = s; i <= first && i < count; ++i) {
      sum += tr(i);
      out[i] = 0.0f;
    }
    if (first >= count) return 0;
    out[first] = sum / len;
    for (int i = first + 1; i < count; ++i) {
      sum = (sum + trueRangeAt(b, i)) - tr(i - n);
      out[i] = sum / len;
    }
    return 0;
  }
  Ext sum = 0;
  for (int i = s; i <= first && i < count; ++i) {
    sum += tr(i);
    out[i] = 0.0f;
  }
  float prev = static_cast<float>(sum / n);
  out[minInt(first, count - 1)] = prev;
  const WilderAverageStep step(n);
  for (int i = first + 1; i < count; ++i) {
    prev = step(prev, trueRangeAt(b, i));
    out[i] = prev;
  }
  return 0;
}

void directional(float* plusDi, float* minusDi, const MktBars& b, int n, int s) {
  const int count = b.count;
  if (s < 0 || s >= count) return;
  Work<> plusDm = work(count), minusDm = work(count), tr = work(count);
  Work<> plusSum = work(count), minusSum = work(count), trSum = work(count);
  plusDm[s] = minusDm[s] = 0;
  trueRange(tr.get(), b, s);
  tr[s] = 0;
  for (int i = s + 1; i < count; ++i) {
    const float up = b.high[i] - b.high[i - 1];
    const float down = b.low[i - 1] - b.low[i];
    plusDm[i] = minusDm[i] = 0;
    if (up < 0 && down < 0) continue;
    if (up > down)
      plusDm[i] = up;
    else if (down > up)
      minusDm[i] = down;
  }
  wilderSum(plusSum.get(), plusDm.get(), count, s, n);
  wilderSum(minusSum.get(), minusDm.get(), count, s, n);
  wilderSum(trSum.get(), tr.get(), count, s, n);
  for (int i = s + n; i < count; ++i) {
    const float range = trSum[i];
    if (range == 0) {
      plusDi[i] = minusDi[i] = 1.0f;
    } else {
      plusDi[i] = static_cast<float>(100 * static_cast<Wide>(plusSum[i]) / range);
      minusDi[i] = static_cast<float>(100 * static_cast<Wide>(minusSum[i]) / range);
    }
  }
}

void adx(float* out, const MktBars& b, int n, int smoothing, int s) {
  const int count = b.count;
  if (s < 0 || s >= count) return;
  Work<> plusDi = work(count), minusDi = work(count), dx = work(count);
  directional(plusDi.get(), minusDi.get(), b, n, s);
  clearRange(out, s, s + n, count);
  for (int i = s + n; i < count; ++i) {
    const Wide sum = static_cast<Wide>(plusDi[i]) + minusDi[i];
    // Both directions 0 means no directional movement at all: DX 0.
    dx[i] =
        sum != 0
            ? static_cast<float>(std::fabs(static_cast<Wide>(plusDi[i]) - minusDi[i]) * 100 / sum)
            : 0.0f;
  }
  wilderAverage(out, dx.get(), count, s + n, smoothing);
}

void stochasticK(float* out, const MktBars& b, int n, int s) {
  const int count = b.count;
  if (s < 0 || s >= count) return;
  WindowMax highest(b.high, n, s, count);
  WindowMin lowest(b.low, n, s, count);
  for (int i = s; i < b.count; ++i) {
    highest.push(i);
    lowest.push(i);
    if (i < s + n - 1) continue;
    const float hh = highest.value(), ll = lowest.value();
    out[i] = hh == ll ? 0.0f
                      : static_cast<float>((static_cast<Wide>(b.close[i]) - ll) * 100 /
                                           (static_cast<Wide>(hh) - ll));
  }
}

void slowStochastic(float* second, float* first, const MktBars& b, int n, int smoothK, int smoothD,
                    int s) {
  if (s < 0 || s >= b.count) return;
  // %K goes where its average goes, which the average then replaces in place, unless that
  // memory is also read as a price.
  Work<> k = overlapsBars(first, b) ? work(b.count) : Work<>();
  float* raw = k ? k.get() : first;
  stochasticK(raw, b, n, s);
  ema(first, raw, b.count, s + n - 1, smoothK);
  ema(second, first, b.count, s + n - 1, smoothD);
}

void rawStochastic(float* out, const float* in, int count, int n, int s) {
  if (s < 0 || s >= count) return;
  WindowMax highest(in, n, s, count);
  WindowMin lowest(in, n, s, count);
  clearRange(out, s, s + n - 1, count);
  for (int i = s; i < count; ++i) {
    highest.push(i);
    lowest.push(i);
    if (i < s + n - 1) continue;
    const Wide num = static_cast<Wide>(in[i]) - lowest.value();
    const Wide den = static_cast<Wide>(highest.value()) - lowest.value();
    out[i] = den != 0 ? static_cast<float>(100 * num / den) : 0.0f;
  }
}

void doubleSmoothedStochastic(float* out, const MktBars& b, int n, int first, int second, int s) {
  const int count = b.count;
  if (s < 0 || s >= count) return;
  Work<> num = work(count), den = work(count);
  WindowMax highest(b.high, n, s, count);
  WindowMin lowest(b.low, n, s, count);
  const int from = s + n - 1;
  clearRange(out, s, from, count);
  for (int i = s; i < count; ++i) {
    highest.push(i);
    lowest.push(i);
    if (i < from) continue;
    num[i] = b.close[i] - lowest.value();
    den[i] = highest.value() - lowest.value();
  }
  ema(num.get(), num.get(), count, from, first);
  ema(num.get(), num.get(), count, from, second);
  ema(den.get(), den.get(), count, from, first);
  ema(den.get(), den.get(), count, from, second);
  for (int i = from; i < count; ++i)
    out[i] = den[i] != 0 ? static_cast<float>(100 * static_cast<Wide>(num[i]) / den[i]) : 0.0f;
}

void midpointStochastic(float* out, float* signal, const MktBars& b, int n, int sum, int average,
                        int s) {
  const int count = b.count;
  if (s < 0 || s >= count) return;
  Work<> avgHigh = work(count), avgLow = work(count), num = work(count), den = work(count);
  sma(avgHigh.get(), b.high, count, s, average);
  sma(avgLow.get(), b.low, count, s, average);
  const int valueFrom = s + n + sum - 2;
  WindowMax highest(avgHigh.get(), n, s, count);
  WindowMin lowest(avgLow.get(), n, s, count);
  clearRange(out, s, valueFrom, count);
  for (int i = s; i < count; ++i) {
    highest.push(i);
    lowest.push(i);
    if (i < s + n - 1) continue;
    const Wide mid = (static_cast<Wide>(avgHigh[i]) + avgLow[i]) / 2;
    num[i] = static_cast<float>(mid - lowest.value());
    den[i] = highest.value() - lowest.value();
  }
  RollingSum nums(num.get(), sum), dens(den.get(), sum);
  for (int i = valueFrom; i < count; ++i) {
    const Ext top = nums.at(i), bottom = dens.at(i);
    out[i] = bottom != 0 ? static_cast<float>(100 * top / bottom) : 0.0f;
  }
  ema(signal, out, count, s, average);
}

void cci(float* out, const MktBars& b, int n, int s) {
  const int count = b.count;
  if (s < 0 || s >= count) return;
  const int tpFrom = s + n - 1, devFrom = s + 2 * n - 2, valueFrom = s + 3 * n - 3;
  if (overlapsBars(out, b)) {
    // Out is also read as a price: the typical prices and their averages go first.
    Work<> tp = work(count), avg = work(count), dev = work(count), meanDev = work(count);
    WindowMax highest(b.high, n, s, count);
    WindowMin lowest(b.low, n, s, count);
    clearRange(out, s, valueFrom, count);
    for (int i = s; i < count; ++i) {
      highest.push(i);
      lowest.push(i);
      if (i >= tpFrom)
        tp[i] = static_cast<float>(
            (static_cast<Wide>(highest.value()) + lowest.value() + b.close[i]) / 3);
    }
    sma(avg.get(), tp.get(), count, tpFrom, n);
    for (int i = devFrom; i < count; ++i) dev[i] = std::fabs(tp[i] - avg[i]);
    sma(meanDev.get(), dev.get(), count, devFrom, n);
    for (int i = valueFrom; i < count; ++i) {
      const Wide md = static_cast<Wide>(0.015) * meanDev[i];
      out[i] = md != 0 ? static_cast<float>((static_cast<Wide>(tp[i]) - avg[i]) / md) : 0.0f;
    }
    return;
  }
  // One pass: the window's extremes, the typical price, its simple average and the average of
  // the deviations from it, each average a single-precision running sum over a ring of the last
  // n values, in the order of the averages' own loops. The rings are taken only once a window
  // of n fits in the series.
  WindowMax highest(b.high, n, s, count);
  WindowMin lowest(b.low, n, s, count);
  const int ring = windowReach(n, s, count);
  Work<> tpRing = work(ring), devRing = work(ring);
  clearRange(out, s, valueFrom, count);
  const float len = static_cast<float>(n);
  float tpSum = 0.0f, devSum = 0.0f;
  int tpSlot = 0, devSlot = 0;  // the ring entries of the values n back
  for (int i = s; i < count; ++i) {
    highest.push(i);
    lowest.push(i);
    if (i < tpFrom) continue;
    const float tp = static_cast<float>(
        (static_cast<Wide>(highest.value()) + lowest.value() + b.close[i]) / 3);
    if (i - tpFrom < n)
      tpSum += tp;
    else
      tpSum = (tpSum + tp) - tpRing[tpSlot];
    tpRing[tpSlot] = tp;
    if (++tpSlot == n) tpSlot = 0;
    if (i < devFrom) continue;
    const float avg = tpSum / len;
    const float dev = std::fabs(tp - avg);
    if (i - devFrom < n)
      devSum += dev;
    else
      devSum = (devSum + dev) - devRing[devSlot];
    devRing[devSlot] = dev;
    if (++devSlot == n) devSlot = 0;
    if (i < valueFrom) continue;
    const Wide md = static_cast<Wide>(0.015) * (devSum / len);
    // A window without deviation has no cycle to measure: 0.
    out[i] = md != 0 ? static_cast<float>((static_cast<Wide>(tp) - avg) / md) : 0.0f;
  }
}

int priceAverage(float* out, const MktBars& b, bool typical, int maType, int n, int s) {
  if (!validMAType(maType)) return -1;
  if (!typical) return movingAverage(maType, out, b.close, b.count, s, n);
  Work<> tp = work(b.count);
  typicalPrice(tp.get(), b.high, b.low, b.close, b.count, s);
  return movingAverage(maType, out, tp.get(), b.count, s, n);
}

void ultimateOscillator(float* out, const MktBars& b, int n1, int n2, int n3, int s) {
  const int count = b.count;
  if (s < 0 || s >= count) return;
  Work<> bp = work(count), range = work(count), avgBp = work(count), avgRange = work(count);
  Work<Ext> acc = work<Ext>(count);
  for (int i = s; i < count; ++i) {
    const float low = trueLow(b, i);
    bp[i] = b.close[i] - low;
    range[i] = trueHigh(b, i) - low;
    acc[i] = 0;
  }
  const int lengths[3] = {n1, n2, n3};
  const Ext weights[3] = {static_cast<Ext>(n3) / n1, static_cast<Ext>(n3) / n2, 1};
  for (int k = 0; k < 3; ++k) {
    sma(avgBp.get(), bp.get(), count, s, lengths[k]);
    sma(avgRange.get(), range.get(), count, s, lengths[k]);
    for (int i = s + lengths[k] - 1; i < count; ++i)
      if (avgRange[i] != 0) acc[i] += weights[k] * (static_cast<Ext>(avgBp[i]) / avgRange[i]);
  }
  const int valueFrom = s + maxInt(n1, maxInt(n2, n3));
  clearRange(out, s, valueFrom, count);
  const Ext total = weights[0] + weights[1] + weights[2];
  for (int i = valueFrom; i < count; ++i) out[i] = static_cast<float>(100 * acc[i] / total);
}

void compositeRatio(const float* s1, const float* s2, const float* s3, const float* s4, float* s5,
                    float* s6, int count, int first, int second, int signal, int s) {
  if (s < 0 || s >= count) return;
  Work<> w = work(count);
  subtract(s5, s1, s4, count, s);
  subtract(s6, s2, s3, count, s);
  ema(w.get(), s5, count, s, first);
  ema(s5, w.get(), count, s, second);
  ema(w.get(), s6, count, s, first);
  ema(s6, w.get(), count, s, second);
  const int valueFrom = s + first + second;
  clearRange(s5, s, valueFrom, count);
  for (int i = valueFrom; i < count; ++i)
    s5[i] = s6[i] != 0 ? static_cast<float>(100 * static_cast<Wide>(s5[i]) / s6[i]) : 0.0f;
  ema(s6, s5, count, s, signal);
}

}  // namespace pennix
