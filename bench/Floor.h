// A benchmark against its floor: the least any code can spend on the same result, measured in the
// same run. Each iteration of the benchmark loop times the work and its floor; the counters give
// the medians ("ms", "floor_ms") and their ratio ("x_floor").
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace vx {

template <typename Fn>
double MedianMs(int runs, Fn fn) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  std::nth_element(ms.begin(), ms.begin() + std::ptrdiff_t(ms.size() / 2), ms.end());
  return ms[ms.size() / 2];
}

template <typename Work, typename FloorFn>
void AgainstFloor(benchmark::State& state, Work work, FloorFn floor) {
  // Both run in every iteration, the floor outside the benchmark's own timing, so a machine
  // busy with other work slows both alike.
  std::vector<double> ms, floorMs;
  auto now = [] { return std::chrono::steady_clock::now(); };
  auto since = [&](auto start) {
    return std::chrono::duration<double, std::milli>(now() - start).count();
  };
  for (auto _ : state) {
    state.PauseTiming();
    const auto floorStart = now();
    floor();
    floorMs.push_back(since(floorStart));
    state.ResumeTiming();
    const auto start = now();
    work();
    ms.push_back(since(start));
  }
  if (ms.empty()) return;
  auto median = [](std::vector<double>& v) {
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double workMedian = median(ms), floorMedian = median(floorMs);
  state.counters["ms"] = workMedian;
  state.counters["floor_ms"] = floorMedian;
  state.counters["x_floor"] = floorMedian > 0 ? workMedian / floorMedian : 0;
}

}  // namespace vx
