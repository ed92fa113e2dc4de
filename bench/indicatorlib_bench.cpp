// Speed of the indicator library over 1,000,000 single-float bars; RSI, Wilder's ATR, CCI, the
// slow stochastic and the Bollinger bands against plain loops of the same formulas in the same
// run ("x_floor"). The floors take a window's extremes in linear time, by blocks.
#include "indicatorlib/include/Pennix4.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bench/Floor.h"
#include "bench/ShortRun.h"

namespace vx {

namespace {

const int Bars = bench::Sized(1000000, 20000);

struct Series {
  std::vector<float> high, low, close;
  std::vector<float> out1, out2, out3, out4, out5;
  std::vector<float> forward, backward, highest, lowest;  // the floors' own buffers
  Series()
      : out1(Bars), out2(Bars), out3(Bars), out4(Bars), out5(Bars), forward(Bars), backward(Bars),
        highest(Bars), lowest(Bars) {
    std::mt19937 rng(42);
    std::normal_distribution<float> step(0.0f, 0.5f);
    std::uniform_real_distribution<float> spread(0.0f, 1.0f);
    float price = 100.0f;
    for (int i = 0; i < Bars; ++i) {
      price = std::fmax(1.0f, price + step(rng));
      close.push_back(price);
      high.push_back(price + spread(rng));
      low.push_back(price - spread(rng));
    }
  }
};

Series& data() {
  static Series s;
  return s;
}

void check(benchmark::State& state, int result) {
  if (result < 0) state.SkipWithError("call failed");
}

void BM_SMA20(benchmark::State& state) {
  Series& d = data();
  for (auto _ : state) {
    check(state, MktIndicatorA(d.close.data(), d.out1.data(), Bars, MKT_IA_SIMPLE, 20, 0, 0, 0));
    benchmark::DoNotOptimize(d.out1.data());
  }
}

void BM_EMA20(benchmark::State& state) {
  Series& d = data();
  for (auto _ : state) {
    check(state,
          MktIndicatorA(d.close.data(), d.out1.data(), Bars, MKT_IA_EXPONENTIAL, 20, 0, 0, 0));
    benchmark::DoNotOptimize(d.out1.data());
  }
}

// The floors: the formulas as plain loops in double over float averages, without the library's
// checks of its arguments, its start index or its rounding.
void PlainRsi(const float* in, float* out, int n) {
  double upSum = 0, downSum = 0;
  for (int i = 1; i <= n; ++i) {
    const double m = double(in[i]) - in[i - 1];
    upSum += m > 0 ? m : 0;
    downSum += m < 0 ? -m : 0;
  }
  float up = float(upSum / n), down = float(downSum / n);
  const double keep = n - 1, inverse = 1.0 / n;
  for (int i = n + 1; i < Bars; ++i) {
    const double m = double(in[i]) - in[i - 1];
    up = float((up * keep + (m > 0 ? m : 0)) * inverse);
    down = float((down * keep + (m < 0 ? -m : 0)) * inverse);
    out[i] = down != 0 ? float(100 - 100 / (double(up) / down + 1)) : 100.0f;
  }
}

void PlainWilderAtr(const float* h, const float* l, const float* c, float* out, int n) {
  auto tr = [&](int i) {
    return std::max({std::fabs(h[i] - l[i]), std::fabs(h[i] - c[i - 1]), std::fabs(l[i] - c[i - 1])});
  };
  double sum = std::fabs(h[0] - l[0]);
  for (int i = 1; i < n; ++i) sum += tr(i);
  float prev = float(sum / n);
  const float keep = float(n - 1);
  const double inverse = 1.0 / n;
  for (int i = n; i < Bars; ++i) {
    prev = float((double(tr(i)) + prev * keep) * inverse);
    out[i] = prev;
  }
}

// The highest (or lowest) of the n values ending at each index from n - 1, without a branch on
// the data: the series in blocks of n, each block's running extreme from its start (forward)
// and to its end (backward); a window is the end of one block and the start of the next. The
// buffers are the caller's, made once.
template <bool Max>
void PlainWindowExtremes(const float* x, int n, float* forward, float* backward, float* out) {
  auto pick = [](float a, float b) { return Max ? std::max(a, b) : std::min(a, b); };
  for (int start = 0; start < Bars; start += n) {
    const int end = std::min(start + n, Bars) - 1;
    forward[start] = x[start];
    for (int i = start + 1; i <= end; ++i) forward[i] = pick(forward[i - 1], x[i]);
    backward[end] = x[end];
    for (int i = end - 1; i >= start; --i) backward[i] = pick(backward[i + 1], x[i]);
  }
  for (int i = n - 1; i < Bars; ++i) out[i] = pick(backward[i - n + 1], forward[i]);
}

void PlainCci(Series& d, float* out, int n) {
  const float *h = d.high.data(), *l = d.low.data(), *c = d.close.data();
  PlainWindowExtremes<true>(h, n, d.forward.data(), d.backward.data(), d.highest.data());
  PlainWindowExtremes<false>(l, n, d.forward.data(), d.backward.data(), d.lowest.data());
  std::vector<float> tps(std::size_t(n), 0.0f), devs(std::size_t(n), 0.0f);
  float tpSum = 0, devSum = 0;
  for (int i = n - 1; i < Bars; ++i) {
    const float hh = d.highest[std::size_t(i)], ll = d.lowest[std::size_t(i)];
    const float tp = float((double(hh) + ll + c[i]) / 3);
    float& oldTp = tps[std::size_t(i % n)];
    tpSum += tp - oldTp;
    oldTp = tp;
    const float avg = tpSum / float(n);
    const float dev = std::fabs(tp - avg);
    float& oldDev = devs[std::size_t(i % n)];
    devSum += dev - oldDev;
    oldDev = dev;
    const double md = 0.015 * (devSum / float(n));
    out[i] = md != 0 ? float((double(tp) - avg) / md) : 0.0f;
  }
}

// %K = (close - lowest low) / (highest high - lowest low) x 100 over n bars, then its exponential
// average over k and that one's over d.
void PlainSlowStochastic(Series& s, float* outK, float* outD, int n, int k, int d) {
  const float* c = s.close.data();
  PlainWindowExtremes<true>(s.high.data(), n, s.forward.data(), s.backward.data(),
                            s.highest.data());
  PlainWindowExtremes<false>(s.low.data(), n, s.forward.data(), s.backward.data(),
                             s.lowest.data());
  const double a = 2.0 / (k + 1), b = 2.0 / (d + 1);
  double slowK = 0, slowD = 0;
  for (int i = n - 1; i < Bars; ++i) {
    const double hh = s.highest[std::size_t(i)], ll = s.lowest[std::size_t(i)];
    const double raw = hh != ll ? (c[i] - ll) * 100 / (hh - ll) : 0;
    slowK = i == n - 1 ? raw : slowK + a * (raw - slowK);
    slowD = i == n - 1 ? slowK : slowD + b * (slowK - slowD);
    outK[i] = float(slowK);
    outD[i] = float(slowD);
  }
}

// The middle band the simple average of n closes, the bands `mult` standard deviations of the
// same n closes away; %b and the width from them.
void PlainBollinger(const float* c, float* upper, float* middle, float* lower, float* percentB,
                    float* width, int n, double mult) {
  double sum = 0, squares = 0;
  for (int i = 0; i < Bars; ++i) {
    sum += c[i];
    squares += double(c[i]) * c[i];
    if (i >= n) sum -= c[i - n], squares -= double(c[i - n]) * c[i - n];
    if (i < n - 1) continue;
    const double mean = sum / n, variance = squares / n - mean * mean;
    const double sd = variance > 0 ? std::sqrt(variance) : 0;
    const double up = mean + mult * sd, down = mean - mult * sd, w = up - down;
    upper[i] = float(up);
    middle[i] = float(mean);
    lower[i] = float(down);
    percentB[i] = w != 0 ? float((c[i] - down) * 100 / w) : 0.0f;
    width[i] = mean != 0 ? float(w * 100 / mean) : 0.0f;
  }
}

void BM_RSI14(benchmark::State& state) {
  Series& d = data();
  AgainstFloor(
      state,
      [&] {
        check(state, MktIndicatorA(d.close.data(), d.out1.data(), Bars, MKT_IA_RSI, 14, 0, 0, 0));
        benchmark::DoNotOptimize(d.out1.data());
      },
      [&] {
        PlainRsi(d.close.data(), d.out2.data(), 14);
        benchmark::DoNotOptimize(d.out2.data());
      });
}

// The programs average the true range with the simple average; Wilder's against its floor.
void BM_ATR14(benchmark::State& state) {
  Series& d = data();
  const int maType = static_cast<int>(state.range(0));
  auto atr = [&] {
    check(state, MktIndicatorC(d.high.data(), d.low.data(), d.close.data(), d.out1.data(), Bars,
                               MKT_IC_ATR, maType, 14, 0, 0));
    benchmark::DoNotOptimize(d.out1.data());
  };
  if (maType != MKT_MA_WILDER) {
    for (auto _ : state) atr();
    return;
  }
  AgainstFloor(state, atr, [&] {
    PlainWilderAtr(d.high.data(), d.low.data(), d.close.data(), d.out2.data(), 14);
    benchmark::DoNotOptimize(d.out2.data());
  });
}

// The floor's five outputs are the library's five, written again.
void BM_Bollinger20_2(benchmark::State& state) {
  Series& d = data();
  AgainstFloor(
      state,
      [&] {
        check(state, MktBollinger(d.high.data(), d.low.data(), d.close.data(), d.out1.data(),
                                  d.out2.data(), d.out3.data(), d.out4.data(), d.out5.data(), Bars,
                                  0, MKT_MA_SIMPLE, 20, 2.0f, 2.0f, 20, 0));
        benchmark::DoNotOptimize(d.out1.data());
      },
      [&] {
        PlainBollinger(d.close.data(), d.out1.data(), d.out2.data(), d.out3.data(), d.out4.data(),
                       d.out5.data(), 20, 2.0);
        benchmark::DoNotOptimize(d.out1.data());
      });
}

void BM_Stochastic14_3_3(benchmark::State& state) {
  Series& d = data();
  AgainstFloor(
      state,
      [&] {
        check(state, MktIndicatorD(d.high.data(), d.low.data(), d.close.data(), d.out1.data(),
                                   d.out2.data(), Bars, MKT_ID_SLOW_STOCH, 14, 3, 3, 0, 0));
        benchmark::DoNotOptimize(d.out1.data());
      },
      [&] {
        PlainSlowStochastic(d, d.out3.data(), d.out4.data(), 14, 3, 3);
        benchmark::DoNotOptimize(d.out3.data());
      });
}

void BM_CCI20(benchmark::State& state) {
  Series& d = data();
  AgainstFloor(
      state,
      [&] {
        check(state, MktIndicatorC(d.high.data(), d.low.data(), d.close.data(), d.out1.data(),
                                   Bars, MKT_IC_CCI, 20, 0, 0, 0));
        benchmark::DoNotOptimize(d.out1.data());
      },
      [&] {
        PlainCci(d, d.out2.data(), 20);
        benchmark::DoNotOptimize(d.out2.data());
      });
}

}  // namespace

BENCHMARK(BM_SMA20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EMA20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RSI14)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ATR14)->Arg(MKT_MA_SIMPLE)->Arg(MKT_MA_WILDER)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bollinger20_2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stochastic14_3_3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CCI20)->Unit(benchmark::kMillisecond);

}  // namespace vx
