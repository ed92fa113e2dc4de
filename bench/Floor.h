// A benchmark against its floor: the least any code can spend on the same result, measured in the
// same run. Each iteration of the benchmark loop is timed; the floor is timed a few times before
// the loop; the counters give the medians ("ms", "floor_ms") and their ratio ("x_floor").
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
void AgainstFloor(benchmark::State& state, Work work, FloorFn floor, int floorRuns = 7) {
  const double floorMs = MedianMs(floorRuns, floor);
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    work();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  if (ms.empty()) return;
  std::nth_element(ms.begin(), ms.begin() + std::ptrdiff_t(ms.size() / 2), ms.end());
  const double median = ms[ms.size() / 2];
  state.counters["ms"] = median;
  state.counters["floor_ms"] = floorMs;
  state.counters["x_floor"] = floorMs > 0 ? median / floorMs : 0;
}

}  // namespace vx
