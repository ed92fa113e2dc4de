// Cost of the market data library's calls.
#include <benchmark/benchmark.h>

#include "marketdata/include/ostrel4.h"

namespace vx {

static void BM_ReadBarEmptySlot(benchmark::State& state) {
  // The close comes before the timed loop, so the reads run with no file opened by this benchmark.
  MktFileClose();
  TMktBarRec bar{};
  for (auto _ : state) benchmark::DoNotOptimize(MktReadBar(&bar));
}
BENCHMARK(BM_ReadBarEmptySlot);

static void BM_CreateAndCloseReader(benchmark::State& state) {
  TMktInfoRec info{};
  for (auto _ : state) {
    // The path is meant to match no folder, and the close follows whatever the open returns.
    benchmark::DoNotOptimize(MktFileOpen("CAN", "/nonexistent", "x", &info));
    MktFileClose();
  }
}
BENCHMARK(BM_CreateAndCloseReader);

}  // namespace vx
