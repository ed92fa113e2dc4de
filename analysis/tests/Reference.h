// Indicator definitions written out as plain loops in double precision, independent of the
// library: the expectations of the indicator tests. Index 0 is bar 1; an entry without a value
// is NaN. Averages start at index s like the library's (exponential seeded with the first value,
// simple and Wilder after their warm-up).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace vx::ref {

using Series = std::vector<double>;
// NaN compares unequal to everything, itself included, so missing entries have to be found with
// std::isnan. It also spreads through arithmetic, which keeps a gap visible in derived series.
constexpr double None = NAN;

// Keeps the length of the input, so that an index means the same bar in every series derived from
// it.
inline Series Blank(size_t n) { return Series(n, None); }

// The first value is at index s + n - 1; with n = 3 and s = 0 that is index 2, bar 3. Each window
// is summed afresh, so no rounding error is carried along. A series too short for one window stays
// blank.
inline Series Sma(const Series& x, int n, int s = 0) {
  Series out = Blank(x.size());
  for (int i = s + n - 1; i < int(x.size()); ++i) {
    double sum = 0;
    for (int j = i - n + 1; j <= i; ++j) sum += x[j];
    out[i] = sum / n;
  }
  return out;
}

// Has a value from index s itself, without a warm-up. With n = 3 the weight is 0.5, so 10 followed
// by 12 gives 11. Since each value builds on the one before, a NaN at s would blank the whole
// result; s must point at the first real entry.
inline Series Ema(const Series& x, int n, int s = 0) {
  Series out = Blank(x.size());
  if (s >= int(x.size())) return out;
  const double a = 2.0 / (n + 1);
  out[s] = x[s];
  for (int i = s + 1; i < int(x.size()); ++i) out[i] = out[i - 1] * (1 - a) + a * x[i];
  return out;
}

// Seeds with the simple mean of the first n entries, then gives each new entry a weight of 1 / n.
// For n = 3 the entries 1, 2, 3 give 2, and a following 5 gives (5 + 2 * 2) / 3 = 3.
inline Series Wilder(const Series& x, int n, int s = 0) {
  Series out = Blank(x.size());
  const int first = s + n - 1;
  if (first >= int(x.size())) return out;
  double sum = 0;
  for (int j = s; j <= first; ++j) sum += x[j];
  out[first] = sum / n;
  for (int i = first + 1; i < int(x.size()); ++i) out[i] = (x[i] + out[i - 1] * (n - 1)) / n;
  return out;
}

// kind 0 simple, 1 exponential (the programs' choice).
inline Series Ma(int kind, const Series& x, int n, int s = 0) {
  return kind == 1 ? Ema(x, n, s) : Sma(x, n, s);
}

// x with the entries before s (and NaN entries) read as the zeros the library's warm-up leaves.
inline Series ZeroFilled(Series x) {
  // Works on a copy, so the caller's series keeps its gaps.
  for (double& v : x)
    if (std::isnan(v)) v = 0;
  return x;
}

inline Series Rsi(const Series& c, int n) {
  Series up(c.size(), 0), down(c.size(), 0), out = Blank(c.size());
  for (size_t i = 1; i < c.size(); ++i) {
    up[i] = std::max(c[i] - c[i - 1], 0.0);
    down[i] = std::max(c[i - 1] - c[i], 0.0);
  }
  // Index 0 has no previous close, so smoothing starts at 1 and the first value falls at index n.
  const Series u = Wilder(up, n, 1), d = Wilder(down, n, 1);
  // An average gain of 2 against a loss of 1 gives 100 - 100 / 3 = 66.67. Without losses the ratio
  // has no finite value and 100 is used, for an unchanged price as well.
  for (size_t i = n; i < c.size(); ++i) out[i] = d[i] == 0 ? 100 : 100 - 100 / (u[i] / d[i] + 1);
  return out;
}

inline Series Momentum(const Series& c, int n) {
  Series out = Blank(c.size());
  for (size_t i = n; i < c.size(); ++i) out[i] = c[i] - c[i - n];
  return out;
}

// A ratio in percent rather than a change: 110 after 100 gives 110, and an unchanged price gives
// 100.
inline Series Roc(const Series& c, int n) {
  Series out = Blank(c.size());
  for (size_t i = n; i < c.size(); ++i) out[i] = 100 * c[i] / c[i - n];
  return out;
}

// The first bar has no previous close and uses high minus low. Later bars include the gap: after a
// close of 10, a bar from 13 to 15 has a range of 5, not 2.
inline Series TrueRange(const Series& h, const Series& l, const Series& c) {
  Series tr(c.size());
  for (size_t i = 0; i < c.size(); ++i)
    tr[i] = i == 0
                ? h[i] - l[i]
                : std::max({h[i] - l[i], std::fabs(h[i] - c[i - 1]), std::fabs(l[i] - c[i - 1])});
  return tr;
}

struct DI {
  Series Plus, Minus;
};

inline DI Directional(const Series& h, const Series& l, const Series& c, int n) {
  const size_t count = c.size();
  Series pdm(count, 0), mdm(count, 0), tr(count, 0);
  for (size_t i = 1; i < count; ++i) {
    const double up = h[i] - h[i - 1], down = l[i - 1] - l[i];
    // When both moves are negative, an inside bar, neither side counts; without this test the
    // larger negative number would be stored. Equal moves count for neither side.
    if (up >= 0 || down >= 0) {
      if (up > down) pdm[i] = up;
      if (down > up) mdm[i] = down;
    }
    tr[i] = std::max({h[i] - l[i], std::fabs(h[i] - c[i - 1]), std::fabs(l[i] - c[i - 1])});
  }
  // Wilder sums: the first n entries summed, then sum = x + sum - sum / n.
  auto smooth = [&](const Series& x) {
    Series out = Blank(count);
    double sum = 0;
    // Entry 0 of the inputs is a zero, as it has no previous bar, so the seed holds n - 1 real
    // moves.
    for (int j = 0; j < n && j < int(count); ++j) sum += x[j];
    if (n - 1 < int(count)) out[n - 1] = sum;
    // With n = 3, a sum of 30 and a new entry of 4 this gives 4 + 20 = 24. These are sums and not
    // averages, but the factor n cancels in the ratios below.
    for (size_t i = n; i < count; ++i) out[i] = sum = x[i] + (sum - sum / n);
    return out;
  };
  const Series sp = smooth(pdm), sm = smooth(mdm), st = smooth(tr);
  DI di{Blank(count), Blank(count)};
  for (size_t i = n; i < count; ++i) {
    // Without any range both sides are set to 1, which makes their difference 0 and keeps the
    // divisor in Adx at 2.
    di.Plus[i] = st[i] == 0 ? 1 : 100 * sp[i] / st[i];
    di.Minus[i] = st[i] == 0 ? 1 : 100 * sm[i] / st[i];
  }
  return di;
}

inline Series Adx(const Series& h, const Series& l, const Series& c, int p1, int p2) {
  const DI di = Directional(h, l, c, p1);
  Series dx = Blank(c.size());
  for (size_t i = p1; i < c.size(); ++i)
    dx[i] = std::fabs(di.Plus[i] - di.Minus[i]) * 100 / (di.Plus[i] + di.Minus[i]);
  // dx begins at index p1, so smoothing starts there and the first result is at p1 + p2 - 1: index
  // 27 for 14 and 14.
  return Wilder(dx, p2, p1);
}

// Highest and lowest of x over the n entries ending at i.
inline double Highest(const Series& x, int i, int n) {
  // The end iterator is one past i, so entry i is included. The window must lie inside the series,
  // which needs i >= n - 1.
  return *std::max_element(x.begin() + (i - n + 1), x.begin() + i + 1);
}
inline double Lowest(const Series& x, int i, int n) {
  return *std::min_element(x.begin() + (i - n + 1), x.begin() + i + 1);
}

inline Series StochK(const Series& h, const Series& l, const Series& c, int n) {
  Series out = Blank(c.size());
  for (int i = n - 1; i < int(c.size()); ++i) {
    const double hh = Highest(h, i, n), ll = Lowest(l, i, n);
    // A close of 17 in a range from 10 to 20 gives 70; a window without range gives 0 instead of
    // dividing by zero.
    out[i] = hh == ll ? 0 : (c[i] - ll) * 100 / (hh - ll);
  }
  return out;
}

struct Pair {
  Series A, B;
};

// Slow stochastic: %K over n smoothed exponentially over k (A), that over d (B).
inline Pair SlowStoch(const Series& h, const Series& l, const Series& c, int n, int k, int d) {
  const Series raw = StochK(h, l, c, n);
  const Series kk = Ema(raw, k, n - 1);
  // The first smoothing already has a value at n - 1, so the second can start there too, and both
  // lines are equal at that index.
  return {kk, Ema(kk, d, n - 1)};
}

// Places x within its own recent range. s is the first index where x has a value, so that no
// window includes a NaN, which would upset the search for the extremes.
inline Series RawStoch(const Series& x, int n, int s) {
  Series out = Blank(x.size());
  for (int i = s + n - 1; i < int(x.size()); ++i) {
    const double lo = Lowest(x, i, n), hi = Highest(x, i, n);
    out[i] = hi == lo ? 0 : 100 * (x[i] - lo) / (hi - lo);
  }
  return out;
}

inline Series DoubleSmoothedStoch(const Series& h, const Series& l, const Series& c, int w, int s1,
                                  int s2) {
  Series num = Blank(c.size()), den = Blank(c.size()), out = Blank(c.size());
  for (int i = w - 1; i < int(c.size()); ++i) {
    num[i] = c[i] - Lowest(l, i, w);
    den[i] = Highest(h, i, w) - Lowest(l, i, w);
  }
  // Numerator and denominator are smoothed twice on their own and divided afterwards, which
  // differs from smoothing the finished ratio.
  const Series n2 = Ema(Ema(num, s1, w - 1), s2, w - 1), d2 = Ema(Ema(den, s1, w - 1), s2, w - 1);
  for (int i = w - 1; i < int(c.size()); ++i) out[i] = d2[i] == 0 ? 0 : 100 * n2[i] / d2[i];
  return out;
}

// Sample standard deviation of the n log returns ending at i.
inline double HistVol(const Series& c, int i, int n) {
  std::vector<double> r;
  // n returns need n + 1 closes, so i must be at least n. A previous close of zero counts as a
  // return of 1.0.
  for (int j = i - n + 1; j <= i; ++j) r.push_back(c[j - 1] == 0 ? 1.0 : std::log(c[j] / c[j - 1]));
  double mean = 0;
  for (double v : r) mean += v;
  mean /= n;
  double ss = 0;
  for (double v : r) ss += (v - mean) * (v - mean);
  return std::sqrt(ss / (n - 1));
}

inline Series Hvr(const Series& c, int shortN, int longN) {
  Series out = Blank(c.size());
  // Starts where the longer of the two windows has its extra earlier close.
  for (int i = std::max(shortN, longN); i < int(c.size()); ++i) {
    const double lv = HistVol(c, i, longN);
    out[i] = lv == 0 ? 100 : 100 * HistVol(c, i, shortN) / lv;
  }
  return out;
}

// Divides by n, where HistVol divides by n - 1: the entries 1, 2, 3 give 0.816 here and would give
// 1 there.
inline double PopStdDev(const Series& x, int i, int n) {
  double mean = 0;
  for (int j = i - n + 1; j <= i; ++j) mean += x[j];
  mean /= n;
  double ss = 0;
  for (int j = i - n + 1; j <= i; ++j) ss += (x[j] - mean) * (x[j] - mean);
  return std::sqrt(ss / n);
}

struct Bands {
  Series Upper, Middle, Lower, PercentB, Width;
};

inline Bands Bollinger(const Series& h, const Series& l, const Series& c, int n, double mult,
                       bool typical, int maKind) {
  Series p = c;
  if (typical)
    for (size_t i = 0; i < c.size(); ++i) p[i] = (c[i] + h[i] + l[i]) / 3;
  Bands b{Blank(c.size()), Ma(maKind, p, n), Blank(c.size()), Blank(c.size()), Blank(c.size())};
  for (int i = n - 1; i < int(c.size()); ++i) {
    // The deviation is taken around the plain mean of the window, even when the middle line is
    // exponential.
    const double sd = PopStdDev(p, i, n), m = b.Middle[i];
    b.Upper[i] = m + sd * mult;
    b.Lower[i] = m - sd * mult;
    const double w = b.Upper[i] - b.Lower[i];
    // Places the close in the band, also when the band is built on the typical price: 105 between
    // 90 and 110 gives 75.
    b.PercentB[i] = w == 0 ? 0 : (c[i] - b.Lower[i]) * 100 / w;
    b.Width[i] = m == 0 ? 0 : w * 100 / m;
  }
  return b;
}

// Adaptive average: efficiency of the last n moves times the factor sets the step toward x.
inline Series Adaptive(const Series& x, int n, double factor) {
  Series out(x.size());
  out[0] = x[0];
  for (size_t i = 1; i < x.size(); ++i) {
    double up = 0, down = 0;
    // Before index n there are not enough moves, the step is zero and the result stays at x[0].
    if (int(i) >= n)
      for (size_t j = i - n + 1; j <= i; ++j) {
        up += std::max(x[j] - x[j - 1], 0.0);
        down += std::max(x[j - 1] - x[j], 0.0);
      }
    const double total = std::fabs(up + down);
    // Moves of 3 up and 1 down give an efficiency of 2 / 4 = 0.5, and a factor of 0.2 makes the
    // step 0.1. A steady move in either direction gives the full factor.
    const double k = std::fabs(total > 0 ? (up - down) / total : 0) * factor;
    out[i] = out[i - 1] * (1 - k) + x[i] * k;
  }
  return out;
}

// +1/-1 state that flips after n moves against it (from index s).
inline Series TrendState(const Series& x, int n, int s) {
  Series out = Blank(x.size());
  int state = x[s] >= 0 ? 1 : -1, run = 0;
  out[s] = state;
  for (size_t i = s + 1; i < x.size(); ++i) {
    // An unchanged entry counts as a move up.
    const int dir = x[i - 1] > x[i] ? -1 : 1;
    if (dir == state) {
      // A move with the state clears the count, so the n opposing moves must be consecutive. With
      // n = 2 and state 1, the entries 5, 4, 3 flip it at the 3.
      run = 0;
    } else if (++run >= n) {
      state = dir;
      run = 0;
    }
    out[i] = state;
  }
  return out;
}

// Types other than 1, 2, 6 and 7 read as the close, which includes type 3.
inline Series Price(const Series& h, const Series& l, const Series& c, int type) {
  Series p(c.size());
  for (size_t i = 0; i < c.size(); ++i)
    p[i] = type == 1   ? h[i]
           : type == 2 ? l[i]
           : type == 6 ? (h[i] + l[i]) / 2
           : type == 7 ? (h[i] + l[i] + c[i]) / 3
                       : c[i];
  return p;
}

// The result is NaN wherever either input has no value; b must be at least as long as a.
inline Series Minus(const Series& a, const Series& b) {
  Series out(a.size());
  for (size_t i = 0; i < a.size(); ++i) out[i] = a[i] - b[i];
  return out;
}

}  // namespace ref
