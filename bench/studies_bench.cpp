// Cost of the set-up studies on the last 2,520 daily bars of the demo S&P 500 data (ten years):
// each study's Scan over every bar, as the price pane runs it, and its Evaluate at the last bar,
// as the portfolio scanner does for each chart (EvaluateFit: at the last bar the study marks,
// where the whole test runs). Targets: a Scan under 3 ms (the volatility
// studies and the candles under 8 ms), an Evaluate under 0.1 ms. The studies are made as the
// scanner makes them, with their options in an ini file of their own; the day studies read
// their degree from it before every evaluation and work on the chart's automatic swings.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/chart/Charts.h"
#include "core/indicators/SwingsATR.h"
#include "core/settings/Vxdb.h"
#include "core/settings/Vxini.h"
#include "core/studies/StudyCatalogue.h"
#include "core/swings/ATRSwings.h"
#include "platform/datetime/VxDateTime.h"
#include "studies/setups/SetupStudyClasses.h"

namespace vx {

namespace {

constexpr int kBars = 2520;

// The last kBars bars of the demo data file (date, open, high, low, close, volume).
std::unique_ptr<TChart> DemoChart() {
  std::ifstream in(std::string(VX_DEMO_DIR) + "/SP500.txt");
  std::string line;
  std::getline(in, line);  // the column names
  struct Row {
    double date;
    float o, h, l, c;
  };
  std::vector<Row> rows;
  while (std::getline(in, line)) {
    int m = 0, d = 0, y = 0;
    Row r{};
    if (std::sscanf(line.c_str(), "%d/%d/%d,%f,%f,%f,%f", &m, &d, &y, &r.o, &r.h, &r.l, &r.c) != 7)
      continue;
    r.date = EncodeDate(y, m, d);
    rows.push_back(r);
  }
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  chart->BarList->PriceFormat = 2;
  chart->BarList->Periodicity = 'D';
  chart->ChartRec = std::make_unique<TChartRec>();
  chart->ChartRec->SetName("S&P 500");
  for (std::size_t i = rows.size() - kBars; i < rows.size(); ++i)
    chart->AppendBar(rows[i].o, rows[i].h, rows[i].l, rows[i].c, 0, 0, rows[i].date);
  return chart;
}

struct Demo {
  std::unique_ptr<TChart> chart = DemoChart();
  std::unique_ptr<TATRSwings> swings;
  std::string iniPath;
  std::unique_ptr<TVxIniFile> ini;
  TStudyCatalogue catalogue;
  TIndicatorATRSeries atr;
  TServices services = [this] {
    TServices s;
    s.ATRSeries = &atr;
    return s;
  }();

  Demo() {
    swings = std::make_unique<TATRSwings>(nullptr, nullptr, services);
    swings->AttachChart(chart.get());
    char dir[] = "/tmp/vxstudiesbenchXXXXXX";
    iniPath = std::string(mkdtemp(dir)) + "/VxDesk.Ini";
    std::ofstream(iniPath) << "[ScanOptions]\n";
    ini = std::make_unique<TVxIniFile>("ScanOptions", iniPath);
    RegisterSetupStudies(catalogue, {});
  }
  ~Demo() {
    swings.reset();
    std::filesystem::remove_all(std::filesystem::path(iniPath).parent_path());
  }
};

Demo& TheDemo() {
  static Demo demo;
  return demo;
}

void Scan(benchmark::State& state, int tag) {
  Demo& demo = TheDemo();
  auto study = demo.catalogue.Create(tag, demo.ini.get());
  THits hits;
  for (auto _ : state) benchmark::DoNotOptimize(study->Scan(*demo.chart, 1, kBars, hits));
  state.counters["hits"] = hits.Count();
}

void Evaluate(benchmark::State& state, int tag) {
  Demo& demo = TheDemo();
  auto study = demo.catalogue.Create(tag, demo.ini.get());
  for (auto _ : state) benchmark::DoNotOptimize(study->Evaluate(*demo.chart, kBars));
}

// Evaluate at the last bar that fits: the whole test runs there, indicators included. A study
// that marks no bar of the chart is timed at the last bar and its "bar" is 0: by the library's
// thresholds a "normal" candle body (above 1 % of the price, not above the average body) is rare
// on an index, and the demo data has no shooting star, evening star or morning star.
void EvaluateFit(benchmark::State& state, int tag) {
  Demo& demo = TheDemo();
  auto study = demo.catalogue.Create(tag, demo.ini.get());
  int bar = kBars;
  while (bar > 0 && !study->Evaluate(*demo.chart, bar)) --bar;
  const int at = bar > 0 ? bar : kBars;
  for (auto _ : state) benchmark::DoNotOptimize(study->Evaluate(*demo.chart, at));
  state.counters["bar"] = bar;
}

const bool registered = [] {
  for (const TStudyCatalogueRow& row : TStudyCatalogue::Rows()) {
    if (row.ClassName == kFormulaStudyClass) continue;
    const std::string name = row.ClassName + (row.Argument == TStudyArgument::CandleKind
                                                  ? "/" + std::to_string(row.CandleKind)
                                                  : std::string());
    benchmark::RegisterBenchmark(("Scan/" + name).c_str(), Scan, row.Tag)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Evaluate/" + name).c_str(), Evaluate, row.Tag)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("EvaluateFit/" + name).c_str(), EvaluateFit, row.Tag)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace

}  // namespace vx
