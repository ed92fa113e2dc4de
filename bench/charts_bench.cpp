// Cost of loading a large chart into a bar list (template and future bars included), against the
// data library's raw read of the same file, and of compressing daily bars to weeks and months.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/chart/Charts.h"
#include "bench/Floor.h"
#include "bench/MinuteRoot.h"
#include "bench/ShortRun.h"
#include "bench/TextFloor.h"
#include "core/settings/Folders.h"
#include "core/settings/RootLayout.h"
#include "platform/datetime/VxDateTime.h"
#include "core/settings/Vxdb.h"
#include "marketdata/include/ostrel4.h"

namespace vx {

namespace {
const int kBars = bench::Sized(1000000, 20000);

struct Fixture : TMinuteRoot {
  int intradayChart = 0;
  Fixture() : TMinuteRoot(kBars) { intradayChart = chart; }
};

Fixture& Data() {
  static Fixture f;
  return f;
}
}  // namespace

static void BM_RawLibraryRead(benchmark::State& state) {
  Data();  // the file is written once, outside the timing
  for (auto _ : state) {
    TMktInfoRec info{};
    const int n = MktFileOpen("TXT", Data().data.c_str(), "MIN", &info);
    TMktBarRec bar;
    int read = 0;
    while (read < n && MktReadBar(&bar)) ++read;
    MktFileClose();
    benchmark::DoNotOptimize(read);
  }
}
BENCHMARK(BM_RawLibraryRead)->Unit(benchmark::kMillisecond);

// Every bar of the file loaded, against the floor of reading its bytes and parsing every number
// ("x_floor"), and the heap the loaded chart holds a bar ("bytes_per_bar").
static void BM_LoadIntradayChart(benchmark::State& state) {
  TBarListOptions o;
  o.MaxBars = kBars;
  const std::string file = Data().data + "/MIN.txt";
  double perBar = 0;
  AgainstFloor(
      state,
      [&] {
        // Large blocks are mapped on their own, outside the arena's count.
        auto held = [] {
          const auto m = ::mallinfo2();
          return double(m.uordblks) + double(m.hblkhd);
        };
        const double before = held();
        bool ok = false;
        TChart chart(Data().intradayChart, o, ok);
        if (!ok) state.SkipWithError("load failed");
        perBar = (held() - before) / chart.GetTotalBarCount();
        benchmark::DoNotOptimize(chart.GetTotalBarCount());
      },
      [&] { benchmark::DoNotOptimize(ParseNumbers(FileBytes(file))); });
  state.counters["bytes_per_bar"] = perBar;
}
BENCHMARK(BM_LoadIntradayChart)->Unit(benchmark::kMillisecond);

static void BM_CompressDaily(benchmark::State& state) {
  const bool monthly = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    TBarList list;
    double day = vx::EncodeDate(1900, 1, 1);
    for (int i = 0; i < kBars; ++i, day += 1) {
      auto bar = std::make_unique<TBar>();
      bar->Number = i + 1;
      bar->Date = day;
      bar->Open = bar->High = bar->Low = bar->Close = 100;
      list.AddBar(std::move(bar));
    }
    state.ResumeTiming();
    if (monthly)
      list.CompressMonthly();
    else
      list.CompressWeekly();
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_CompressDaily)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace vx
