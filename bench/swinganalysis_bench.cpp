// Cost of the swing studies: the end-of-wave scan over 200 daily TXT charts of 5,000 bars (each
// loaded as the scan loads it, automatic swings of degrees 1 to 4 and an "Ed1" swing file, every
// wave, and with every bar pattern); and the swing table's work on 10,000 pivots: the pivot list, a sort by
// a measure, 20 bins and the advance and decline statistics. Per chart under 10 ms and the
// table's work under 20 ms are the aims.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/MinuteRoot.h"
#include "bench/ShortRun.h"
#include "core/chart/Charts.h"
#include "core/dates/HolidayList.h"
#include "core/indicators/SwingsATR.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/settings/RootLayout.h"
#include "core/settings/Vxdb.h"
#include "core/settings/Vxrstate.h"
#include "core/studies/SwingParams.h"
#include "core/swings/ATRSwings.h"
#include "core/swings/PivotInfo.h"
#include "core/swings/SwingFile.h"
#include "platform/datetime/VxDateTime.h"
#include "studies/swinganalysis/SwingTable.h"
#include "studies/swinganalysis/WaveScan.h"

namespace vx {

namespace {

const int kCharts = bench::Sized(200, 4), kBars = bench::Sized(5000, 1000);

// Random walks on weekdays from 3 January 2000, one TXT file each, with an "Ed1" swing file of
// the 5 % finder; written once, removed at the end of the program.
struct TScanRoot {
  std::string root, data;
  std::vector<int> charts;
  TIndicatorATRSeries atr;

  TScanRoot() {
    root = NewBenchRoot();
    data = root + "data";
    LoadHolidayList();
    std::mt19937 rng(5);
    std::normal_distribution<double> step(0, 1);
    for (int n = 0; n < kCharts; ++n) {
      const std::string file = "C" + std::to_string(n);
      std::ofstream inf(data + "/" + file + ".inf", std::ios::binary);
      inf << "delimit = ,\r\nskip = 0\r\ndt = 1\r\nti = 0\r\nop = 2\r\nhi = 3\r\nlo = 4\r\n"
             "cl = 5\r\nvol = 6\r\noi = 0\r\ndtformat = CCYYMMDD\r\next = txt\r\ncf = 2\r\n";
      std::ofstream txt(data + "/" + file + ".txt", std::ios::binary);
      double day = EncodeDate(2000, 1, 3), c = 1000;
      for (int written = 0; written < kBars; day += 1) {
        const int w = DayOfWeek(day);
        if (w == 1 || w == 7) continue;
        const double o = c;
        c = std::max(10.0, c + 8 * step(rng));
        txt << ToYyyymmdd(day) << ',' << o << ',' << std::max(o, c) + 3 << ','
            << std::min(o, c) - 3 << ',' << c << ",1000\n";
        ++written;
      }
      txt.close();
      TChartRec rec;
      rec.SetName(file);
      rec.Type = 'D';
      rec.Vendor = "TXT";
      rec.Dir = data;
      rec.File = file;
      rec.Append();
      charts.push_back(rec.Key);
      bool ok = false;
      TChart chart(rec.Key, Options(), ok);
      TSwingParams p;
      p.MinBars = 3;
      p.SwingPct = 5;
      p.UpdateMinBars = 3;
      p.UpdatePct = 5;
      TSwings::CreateFromTool(&chart, rec.Key, 'D', p, &atr)->SaveAs(rec.Key, "Ed1");
    }
  }
  ~TScanRoot() { std::filesystem::remove_all(root); }
  static TBarListOptions Options() {
    TBarListOptions options;
    options.RequestedPeriodicity = 'D';
    options.LoadMode = lmLastBars;
    options.MaxBars = 15700;
    return options;
  }
};

TScanRoot& ScanRoot() {
  static TScanRoot root;
  return root;
}

void BM_WaveScan200Charts(benchmark::State& state) {
  TScanRoot& root = ScanRoot();
  TServices services;
  services.ATRSeries = &root.atr;
  TWaveScanChoices choices;
  for (bool& b : choices.Auto) b = true;
  choices.Manual[0] = true;
  choices.Price = choices.Time = true;
  for (bool& b : choices.Waves) b = true;
  if (state.range(0)) choices.Patterns = WavePatternKinds();
  std::size_t rows = 0;
  for (auto _ : state) {
    const TSwingFileIndex files = ReadSwingFileIndex();
    TWaveScanner scanner(choices, TWaveBounds{}, services);
    std::vector<TWaveScanRow> found;
    for (int chartNo : root.charts) {
      bool ok = false;
      TChart chart(chartNo, TScanRoot::Options(), ok);
      if (ok) scanner.ScanChart(chart, files, found);
    }
    rows = found.size();
    benchmark::DoNotOptimize(found.data());
  }
  state.counters["rows"] = double(rows);
  state.counters["per_chart"] = benchmark::Counter(
      double(kCharts), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WaveScan200Charts)->Arg(0)->Arg(1)->ArgName("pattern")->Unit(benchmark::kMillisecond);

// Pivots of the automatic degree 1 over a long random walk, enough for 10,000 in a list.
struct TPivotChart {
  std::unique_ptr<TChart> chart = TChart::CreateEmpty();
  TIndicatorATRSeries atr;
  TServices services;
  TVxState state;
  std::unique_ptr<TATRSwings> swings;

  TPivotChart() {
    chart->BarList = std::make_unique<TBarList>();
    std::mt19937 rng(11);
    std::normal_distribution<float> step(0, 1);
    float c = 1000;
    const int bars = 200000;
    for (int i = 0; i < bars; ++i) {
      const float o = c;
      c = std::max(10.0f, c + 6 * step(rng));
      auto bar = std::make_unique<TBar>();
      bar->Number = i + 1;
      bar->Date = 36526.0 + i;
      bar->Open = o;
      bar->Close = c;
      bar->High = std::max(o, c) + 2;
      bar->Low = std::min(o, c) - 2;
      chart->BarList->AddBar(std::move(bar));
    }
    chart->BarList->RealCount = chart->BarList->TotalCount = bars;
    chart->BarList->Periodicity = 'D';
    services.ATRSeries = &atr;
    swings = std::make_unique<TATRSwings>(nullptr, &state, services);
    swings->AttachChart(chart.get());
  }
};

void BM_SwingTable10000Pivots(benchmark::State& state) {
  static TPivotChart pivots;
  TSwingsManager& swings = *pivots.swings;
  const int32_t first = swings.GetFirstPivotIndex(1);
  if (swings.GetLastPivotIndex(1) - first < 10001) {
    state.SkipWithError(("fewer than 10,000 pivots: " +
                         std::to_string(swings.GetLastPivotIndex(1) - first)).c_str());
    return;
  }
  for (auto _ : state) {
    TPivotInfoList list = TPivotInfoList::Create(first, 1, swings, first + 10000);
    SortPivotsByColumn(list, 7);
    const TSwingBins bins = ComputeBins(list, 7, 20, true);
    const TSwingStatistics stats = ComputeSwingStatistics(list, 10);
    benchmark::DoNotOptimize(bins.Count);
    benchmark::DoNotOptimize(stats.Advances.Count);
  }
  state.counters["pivots"] = 10000;
}
BENCHMARK(BM_SwingTable10000Pivots)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vx
