// The formula language on the last 2,520 daily bars of the demo chart (ten years): binding a
// parsed formula to the chart and evaluating it at the last bar (the alerts' case), and running
// it over every bar (the formula study's case).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/formulas/FormulaEval.h"
#include "analysis/formulas/Formulas.h"
#include "core/chart/Charts.h"
#include "core/studies/Studies.h"
#include "studies/setups/SetupFormulaStudies.h"

namespace {

constexpr int kBars = 2520;
const char* const kFormula =
    "(CL>OP) AND (CL>HH(20,1)) AND (CL>Sum(Close,20,1)/20) AND (CL>MA(50,Close,0,0)) AND "
    "(RSI(14,0)<70) AND (HI-LO>ATR(14,0)) AND (CL(1)<CL) AND (Not(IB)) AND "
    "(PCTRange(Close)>50) AND (DT>1/1/2000)";

// The demo data ("yyyy-mm-dd,open,high,low,close,adjclose,volume") as the formula tool reads it.
std::unique_ptr<vx::TChart> DemoChart() {
  std::ifstream in(std::string(VX_DEMO_DIR) + "/sp500-daily.csv");
  std::string line;
  std::vector<std::string> rows;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::string date, open, high, low, close, adj, volume;
    std::getline(s, date, ',');
    std::getline(s, open, ',');
    std::getline(s, high, ',');
    std::getline(s, low, ',');
    std::getline(s, close, ',');
    std::getline(s, adj, ',');
    std::getline(s, volume, ',');
    if (date.size() != 10) continue;
    rows.push_back(std::to_string(std::stoi(date.substr(5, 2))) + "/" +
                   std::to_string(std::stoi(date.substr(8, 2))) + "/" + date.substr(0, 4) +
                   ",00:00," + open + "," + high + "," + low + "," + close + "," + volume + ",0");
  }
  if (rows.size() < kBars) throw std::runtime_error("the demo data is too short");
  std::string text = "Date,Time,Open,High,Low,Close,Volume,OpenInt\n";
  for (size_t i = rows.size() - kBars; i < rows.size(); ++i) text += rows[i] + "\n";
  return vx::ReadChartCsv(text);
}

void BM_BindAndEvaluateLastBar(benchmark::State& state) {
  auto chart = DemoChart();
  vx::TVariables table(vx::SetupFormulaStudies());
  table.SetChart(chart.get());
  vx::TFormula* f = table.DefineFormula(std::string("ff = ") + kFormula);
  for (auto _ : state) {
    table.SetChart(chart.get());
    benchmark::DoNotOptimize(f->Evaluate());
  }
}
BENCHMARK(BM_BindAndEvaluateLastBar)->Unit(benchmark::kMicrosecond);

void BM_EvaluateLastBarBound(benchmark::State& state) {
  auto chart = DemoChart();
  vx::TVariables table(vx::SetupFormulaStudies());
  table.SetChart(chart.get());
  vx::TFormula* f = table.DefineFormula(std::string("ff = ") + kFormula);
  f->Evaluate();
  for (auto _ : state) benchmark::DoNotOptimize(f->Evaluate());
}
BENCHMARK(BM_EvaluateLastBarBound)->Unit(benchmark::kMicrosecond);

void BM_RunOverEveryBar(benchmark::State& state) {
  auto chart = DemoChart();
  vx::TVariables table(vx::SetupFormulaStudies());
  table.SetChart(chart.get());
  vx::TFormula* f = table.DefineFormula(std::string("ff = ") + kFormula);
  f->Evaluate();
  vx::THits hits;
  for (auto _ : state) {
    hits.Clear();
    benchmark::DoNotOptimize(vx::RunFormulaOverChart(*f, hits));
  }
  state.counters["hits"] = hits.Count();
  state.counters["bars"] = kBars;
}
BENCHMARK(BM_RunOverEveryBar)->Unit(benchmark::kMicrosecond);

void BM_Parse(benchmark::State& state) {
  auto chart = DemoChart();
  vx::TVariables table(vx::SetupFormulaStudies());
  table.SetChart(chart.get());
  for (auto _ : state) benchmark::DoNotOptimize(table.DefineFormula(std::string("ff = ") + kFormula));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
