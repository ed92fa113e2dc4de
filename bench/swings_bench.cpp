// Cost of the swing finders over 1,000,000 bars: the ATR finder (length 10, factor 2, min bars 5,
// the average true range computed in the run) and the percent finder (5 %), over a random walk,
// over a series that rises without a swing, and over a plateau under a spike (every bar passes
// the size test and is then checked against the bars since the pivot). Linear time is the aim.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "bench/ShortRun.h"
#include "core/chart/Charts.h"
#include "core/swings/SwingFile.h"
#include "core/studies/SwingParams.h"
#include "core/indicators/SwingsATR.h"

namespace vx {

namespace {

const int kBars = bench::Sized(1000000, 20000);

std::unique_ptr<TChart> MakeChart(int kind) {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  std::mt19937 rng(17);
  std::normal_distribution<float> step(0, 1);
  float c = 1000;
  for (int i = 0; i < kBars; ++i) {
    float h, l;
    if (kind == 0) {  // random walk
      const float o = c;
      c = std::max(10.0f, c + step(rng));
      h = std::max(o, c) + 0.5f;
      l = std::min(o, c) - 0.5f;
    } else if (kind == 1) {  // from 100 to 104: less than 5 % and less than twice the range
      c = 100.0f + 4.0f * float(i) / kBars;
      h = c + 1.5f;
      l = c - 1.5f;
    } else {  // a low, a spike at bar 3, then a plateau above the move but below the spike
      c = i == 0 ? 100.0f : i == 2 ? 200.0f : 150.0f + float(i % 7) * 0.1f;
      h = c + 0.5f;
      l = i == 0 ? c - 0.5f : c - 0.25f;
    }
    auto bar = std::make_unique<TBar>();
    bar->Number = i + 1;
    bar->Date = 36526.0 + i;
    bar->Open = bar->Close = c;
    bar->High = h;
    bar->Low = l;
    chart->BarList->AddBar(std::move(bar));
  }
  chart->BarList->RealCount = chart->BarList->TotalCount = kBars;
  chart->BarList->Periodicity = 'D';
  return chart;
}

TChart& Chart(int kind) {
  static std::unique_ptr<TChart> charts[3];
  if (!charts[kind]) charts[kind] = MakeChart(kind);
  return *charts[kind];
}

void Run(benchmark::State& state, const TSwingParams& params) {
  TIndicatorATRSeries atr;
  TChart& chart = Chart(int(state.range(0)));
  int64_t pivots = 0;
  for (auto _ : state) {
    auto file = TSwings::CreateFromTool(&chart, 1, 'D', params, &atr);
    pivots = file->GetPivotCount();
    benchmark::DoNotOptimize(pivots);
  }
  state.counters["pivots"] = double(pivots);
  state.SetItemsProcessed(state.iterations() * kBars);
}

void BM_ATRFinder(benchmark::State& state) {
  TSwingParams p;
  p.isATR = true;
  p.ATRLength = 10;
  p.ATRFactor = 2;
  p.MinBars = 5;
  Run(state, p);
}

void BM_PercentFinder(benchmark::State& state) {
  TSwingParams p;
  p.SwingPct = 5;
  p.MinBars = 1;
  Run(state, p);
}

// 0 random walk, 1 rising without a swing, 2 plateau under a spike.
BENCHMARK(BM_ATRFinder)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PercentFinder)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vx
