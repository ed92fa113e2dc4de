// Time projections at the sizes a trader reaches: ten years of daily bars with 50 primary
// pivots. Every pair of pivots with 20 ratios at distribution 4 (24,500 projections) scored over
// the whole chart, sorted and filtered (under 20 ms); a Vexic report run with its sets read from
// the sets folder (under 5 ms); a rerun after the marker moves (under 50 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/ScratchFolder.h"
#include "core/settings/Folders.h"
#include "platform/datetime/VxDateTime.h"
#include "tools/reports/DefaultSets.h"
#include "tools/reports/RunReportModel.h"
#include "tools/reports/TimeProjection.h"

namespace vx {
namespace {

// Weekdays from 2014 with a month of future bars; pivots every 52 bars, high and low in turn.
TProjectionChart TenYears() {
  TProjectionChart c;
  c.CalendarDays = true;
  double d = EncodeDate(2014, 1, 2);
  while (c.Dates.size() < 2610 + 66) {
    const int dow = DayOfWeek(d);
    if (dow != 1 && dow != 7) c.Dates.push_back(d);
    ++d;
  }
  c.RealBars = 2610;
  for (int i = 0; i < 50; ++i) {
    const int bar = 30 + i * 52;
    c.Pivots.push_back({bar, c.Dates[static_cast<size_t>(bar - 1)], i % 2 ? 'L' : 'H'});
  }
  return c;
}

void BM_EveryPairTwentyRatios(benchmark::State& state) {
  const TProjectionChart chart = TenYears();
  const TProjectionRange range = ProjectionRange(chart, 1, 0, chart.TotalBars());
  size_t rows = 0;
  for (auto _ : state) {
    TProjectionTable table(chart, range);
    table.Rows.reserve(24500);
    for (size_t a = 0; a < chart.Pivots.size(); ++a)
      for (size_t b = a + 1; b < chart.Pivots.size(); ++b)
        for (int r = 1; r <= 20; ++r)
          ProjectRatioFromBars(table, "TR.1", 2, 0.1f * static_cast<float>(r), chart.Pivots[a].Bar,
                               chart.Pivots[b].Bar, chart.Pivots[b].Bar, 4);
    std::stable_sort(table.Rows.begin(), table.Rows.end(),
                     [](const TProjectionRow& x, const TProjectionRow& y) { return x.Target < y.Target; });
    TScoreHistogram histogram(chart);
    histogram.Build(table.Rows);
    histogram.RemoveScoresAtOrBelow(5);
    rows = table.Rows.size();
    benchmark::DoNotOptimize(histogram.Rows().data());
  }
  state.counters["projections_in_range"] = static_cast<double>(rows);
}
BENCHMARK(BM_EveryPairTwentyRatios)->Unit(benchmark::kMillisecond);

struct SetsRoot : bench::TScratchFolder {
  SetsRoot() : TScratchFolder(bench::NewTempFolder("vx-reports-bench")) {
    SetRootFolder(path);
    std::filesystem::create_directories(GetSetsFolder());
    EnsureDefaultSets();
  }
};

void BM_VexicRunWithItsSets(benchmark::State& state) {
  SetsRoot root;
  TRunReportModel report;
  report.SetProjectionChart(TenYears(), 2600);
  for (auto _ : state) benchmark::DoNotOptimize(report.RunReport());
  state.counters["rows"] = static_cast<double>(report.Table().size());
}
BENCHMARK(BM_VexicRunWithItsSets)->Unit(benchmark::kMillisecond);

void BM_RerunAfterAMarkerMove(benchmark::State& state) {
  SetsRoot root;
  TRunReportModel report;
  report.SetProjectionChart(TenYears(), 2600);
  int32_t marker = 2400;
  for (auto _ : state) {
    marker = marker == 2600 ? 2400 : marker + 1;
    report.SetMarker(marker);
    benchmark::DoNotOptimize(report.RunReport());
  }
}
BENCHMARK(BM_RerunAfterAMarkerMove)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vx

BENCHMARK_MAIN();
