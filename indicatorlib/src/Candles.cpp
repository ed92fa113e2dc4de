#include "indicatorlib/src/Candles.h"

#include "indicatorlib/src/Series.h"
#include "indicatorlib/src/Volatility.h"

#include <cmath>

namespace vx::pennix {

namespace {

inline float bodyLow(const CandleBars& b, int i) { return std::fmin(b.open[i], b.close[i]); }
inline float bodyHigh(const CandleBars& b, int i) { return std::fmax(b.open[i], b.close[i]); }

inline std::uint8_t shadowClass(Ext shadow, Ext ref, float longFactor, float mediumFactor) {
  if (shadow > ref * longFactor) return 1;
  if (shadow >= ref * mediumFactor) return 2;
  return 3;
}

// The classifications of bars from .. count-1, read by bar number.
struct Candles {
  const Candle* data;
  int from;
  const Candle& operator[](int i) const { return data[i - from]; }
};

bool oneBar(const Candle& c, int colour, bool longBodyAllowed, int size, int upper, int lower) {
  if (c.colour != colour || c.upper != upper || c.lower != lower) return false;
  return size >= 0 ? c.size == size : (longBodyAllowed || c.size != 1);
}

bool hammer(const Candles& c, const CandleBars&, int a) { return oneBar(c[a], 1, false, -1, 3, 1); }
bool hangingMan(const Candles& c, const CandleBars&, int a) {
  return oneBar(c[a], 2, false, -1, 3, 1);
}
bool invertedHammer(const Candles& c, const CandleBars&, int a) {
  return oneBar(c[a], 2, false, -1, 1, 3);
}
bool shootingStar(const Candles& c, const CandleBars&, int a) {
  return oneBar(c[a], 2, false, 3, 1, 3);
}

bool eveningStar(const Candles& c, const CandleBars& b, int a) {
  if (a < 2) return false;
  const Ext mid = (static_cast<Ext>(b.open[a - 2]) + b.close[a - 2]) / 2;
  return c[a].colour == 1 && c[a - 2].colour == 2 && c[a - 1].size == 3 && c[a - 2].size == 1 &&
         bodyLow(b, a - 1) > bodyHigh(b, a - 2) && b.close[a] < mid;
}

bool morningStar(const Candles& c, const CandleBars& b, int a) {
  if (a < 2) return false;
  const Ext mid = (static_cast<Ext>(b.open[a - 2]) + b.close[a - 2]) / 2;
  return c[a].colour == 2 && c[a - 2].colour == 1 && c[a].size != 0 && c[a - 1].size == 3 &&
         c[a - 2].size == 1 && bodyHigh(b, a - 1) < bodyLow(b, a - 2) &&
         b.open[a] > b.open[a - 1] && b.close[a] > mid;
}

using PatternTest = bool (*)(const Candles&, const CandleBars&, int);
const PatternTest oneBarTests[4] = {hammer, hangingMan, invertedHammer, shootingStar};
const PatternTest threeBarTests[2] = {eveningStar, morningStar};

bool testPattern(int pattern, const Candles& c, const CandleBars& bars, int a) {
  if (pattern < 0 || pattern > 5) return false;
  return pattern < 4 ? oneBarTests[pattern](c, bars, a) : threeBarTests[pattern - 4](c, bars, a);
}

}  // namespace

void classifyCandles(Candle* out, const CandleBars& b, int longShadow, int mediumShadow,
                     int smallBody) {
  classifyCandles(out, b, 0, longShadow, mediumShadow, smallBody);
}

void classifyCandles(Candle* out, const CandleBars& b, int from, int longShadow,
                     int mediumShadow, int smallBody) {
  from = maxInt(from, 0);
  const float x = static_cast<float>(longShadow * 0.01L);
  const float y = static_cast<float>(mediumShadow * 0.01L);
  const float z = static_cast<float>(smallBody * 0.01L);
  Ext total = 0;
  for (int i = 0; i < b.count; ++i) total += std::fabs(static_cast<Ext>(b.open[i]) - b.close[i]);
  // The measures and their products with the thresholds stay wide: a body of exactly 1 %
  // of its price must not turn small because 0.01 x price rounded up to the body.
  const Ext averageBody = b.count > 0 ? total / b.count : 0;
  for (int i = from; i < b.count; ++i) {
    Candle& c = out[i - from];
    const Ext lowEnd = bodyLow(b, i), highEnd = bodyHigh(b, i);
    const Ext body = std::fabs(static_cast<Ext>(b.open[i]) - b.close[i]);
    c.colour = b.open[i] < b.close[i] ? 2 : (b.open[i] > b.close[i] ? 1 : 0);
    if (body > averageBody)
      c.size = 1;
    else if (body <= lowEnd * z)
      c.size = 0;
    else
      c.size = 3;
    // An unchanged bar measures its shadows against a small body at its price.
    const Ext ref = c.colour == 0 ? z * highEnd : body;
    c.upper = shadowClass(b.high[i] - highEnd, ref, x, y);
    c.lower = shadowClass(lowEnd - b.low[i], ref, x, y);
  }
}

bool candlePattern(int pattern, const Candle* c, const CandleBars& bars, int a) {
  return testPattern(pattern, Candles{c, 0}, bars, a);
}

int candleScan(float* out, const CandleBars& bars, int pattern, int longShadow, int mediumShadow,
               int smallBody, int s) {
  if (pattern < 0 || pattern > 5) return -1;
  // The three-bar patterns read two bars before the first flagged one; a short run (a scan
  // asking for one bar at a time) is classified on the stack.
  const int from = maxInt(maxInt(s, 0) - 2, 0);
  const int n = bars.count - from;
  Candle few[8];
  Work<Candle> many;
  Candle* run = few;
  if (n > 8) {
    many = work<Candle>(n);
    run = many.get();
  }
  classifyCandles(run, bars, from, longShadow, mediumShadow, smallBody);
  const Candles candles{run, from};
  int matches = 0;
  for (int a = maxInt(s, 0); a < bars.count; ++a) {
    const bool hit = testPattern(pattern, candles, bars, a);
    out[a] = hit ? 1.0f : 0.0f;
    matches += hit;
  }
  return matches;
}

bool insideBar(const float* high, const float* low, int i) {
  return i > 0 && high[i] < high[i - 1] && low[i] > low[i - 1];
}

void insideBarFlags(float* out, const float* high, const float* low, int count, int s) {
  for (int i = maxInt(s, 0); i < count; ++i) out[i] = insideBar(high, low, i) ? 1.0f : 0.0f;
}

void narrowRangeFlags(float* out, const float* high, const float* low, int count, int n, int s) {
  if (s < 0 || s >= count) return;
  const int first = s + n - 1;
  if (first >= count) {
    clearRange(out, s, count, count);
    return;
  }
  Work<> range = work(count);
  for (int i = s; i < count; ++i) range[i] = high[i] - low[i];
  // Smallest range of the n - 1 bars before i, pushed one bar behind.
  SlidingMin before(range.get(), maxInt(n - 1, 1), count);
  clearRange(out, s, first, count);
  if (n <= 1) {
    // No earlier bar to compare with: every bar is the narrowest of its window of one.
    for (int i = first; i < count; ++i) out[i] = 1.0f;
    return;
  }
  for (int i = s; i < first; ++i) before.push(i);
  for (int i = first; i < count; ++i) {
    out[i] = range[i] < before.value() ? 1.0f : 0.0f;
    before.push(i);
  }
}

void volatilityFlags(const float* measured, const float* high, const float* low, float* s5,
                     float* s6, int count, int nrWindow, int shortLength, int longLength, int s) {
  // The flags go into work arrays first, so a failed allocation leaves s5 and s6 alone.
  Work<> narrow = work(count), inside = work(count);
  narrowRangeFlags(narrow.get(), high, low, count, nrWindow, 0);
  insideBarFlags(inside.get(), high, low, count, 0);
  rootMeanAbsLogReturn(s5, measured, count, s, shortLength);
  rootMeanAbsLogReturn(s6, measured, count, s, longLength);
  for (int i = s; i < count; ++i)
    s5[i] = s6[i] != 0 ? static_cast<float>(static_cast<Wide>(s5[i]) / s6[i]) : 0.0f;
  for (int i = 0; i < count; ++i) s6[i] = (narrow[i] != 0 || inside[i] != 0) ? 1.0f : 0.0f;
}

}  // namespace pennix
