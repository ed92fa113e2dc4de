// Speed of the indicator library over 1,000,000 single-float bars.
#include "indicatorlib/include/Pennix4.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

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

void BM_RSI14(benchmark::State& state) {
  Series& d = data();
  for (auto _ : state) {
    check(state, MktIndicatorA(d.close.data(), d.out1.data(), Bars, MKT_IA_RSI, 14, 0, 0, 0));
    benchmark::DoNotOptimize(d.out1.data());
  }
}

// The programs average the true range with the simple average; Wilder's for comparison.
void BM_ATR14(benchmark::State& state) {
  Series& d = data();
  const int maType = static_cast<int>(state.range(0));
  for (auto _ : state) {
    check(state, MktIndicatorC(d.high.data(), d.low.data(), d.close.data(), d.out1.data(), Bars,
                               MKT_IC_ATR, maType, 14, 0, 0));
    benchmark::DoNotOptimize(d.out1.data());
  }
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
  for (auto _ : state) {
    check(state, MktIndicatorC(d.high.data(), d.low.data(), d.close.data(), d.out1.data(), Bars,
                               MKT_IC_CCI, 20, 0, 0, 0));
    benchmark::DoNotOptimize(d.out1.data());
  }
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
