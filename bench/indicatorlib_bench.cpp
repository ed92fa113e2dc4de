// Speed of the indicator library over 1,000,000 single-float bars; RSI, Wilder's ATR and CCI
// against plain loops of the same formulas in the same run ("x_floor").
#include "indicatorlib/include/Pennix4.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bench/Floor.h"

namespace vx {

namespace {

constexpr int Bars = 1000000;

struct Series {
  std::vector<float> high, low, close;
  std::vector<float> out1, out2, out3, out4, out5;
  Series() : out1(Bars), out2(Bars), out3(Bars), out4(Bars), out5(Bars) {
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

void PlainCci(const float* h, const float* l, const float* c, float* out, int n) {
  std::vector<float> tps(std::size_t(n), 0.0f), devs(std::size_t(n), 0.0f);
  float tpSum = 0, devSum = 0;
  for (int i = n - 1; i < Bars; ++i) {
    float hh = h[i], ll = l[i];
    for (int k = i - n + 1; k < i; ++k) hh = std::max(hh, h[k]), ll = std::min(ll, l[k]);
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

void BM_Bollinger20_2(benchmark::State& state) {
  Series& d = data();
  for (auto _ : state) {
    check(state, MktBollinger(d.high.data(), d.low.data(), d.close.data(), d.out1.data(),
                              d.out2.data(), d.out3.data(), d.out4.data(), d.out5.data(), Bars, 0,
                              MKT_MA_SIMPLE, 20, 2.0f, 2.0f, 20, 0));
    benchmark::DoNotOptimize(d.out1.data());
  }
}

void BM_Stochastic14_3_3(benchmark::State& state) {
  Series& d = data();
  for (auto _ : state) {
    check(state, MktIndicatorD(d.high.data(), d.low.data(), d.close.data(), d.out1.data(),
                               d.out2.data(), Bars, MKT_ID_SLOW_STOCH, 14, 3, 3, 0, 0));
    benchmark::DoNotOptimize(d.out1.data());
  }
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
        PlainCci(d.high.data(), d.low.data(), d.close.data(), d.out2.data(), 20);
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
