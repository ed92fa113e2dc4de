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
#include "bench/DemoChart.h"
#include "analysis/formulas/Formulas.h"
#include "core/chart/Charts.h"
#include "core/studies/Studies.h"
#include "studies/setups/SetupFormulaStudies.h"

namespace {

// Times one formula in separate stages, so that their costs can be told apart: defining it from
// text, evaluating it with the chart set again, evaluating it repeatedly, and running it over the
// chart. Each benchmark builds its own chart and table outside the timed loop. The chart is set on
// the table before the formula is defined.
constexpr int kBars = 2520;
const char* const kFormula =
    "(CL>OP) AND (CL>HH(20,1)) AND (CL>Sum(Close,20,1)/20) AND (CL>MA(50,Close,0,0)) AND "
    "(RSI(14,0)<70) AND (HI-LO>ATR(14,0)) AND (CL(1)<CL) AND (Not(IB)) AND "
    "(PCTRange(Close)>50) AND (DT>1/1/2000)";

void BM_BindAndEvaluateLastBar(benchmark::State& state) {
  // Declared before the table, which gets a bare pointer to it: locals are destroyed in reverse
  // order, so the chart outlives the table.
  auto chart = vx::bench::DemoChart(kBars);
  vx::TVariables table(vx::SetupFormulaStudies());
  table.SetChart(chart.get());
  vx::TFormula* f = table.DefineFormula(std::string("ff = ") + kFormula);
  for (auto _ : state) {
    // This call is the only difference from the loop of BM_EvaluateLastBarBound, so the gap
    // between the two results is its cost.
    table.SetChart(chart.get());
    benchmark::DoNotOptimize(f->Evaluate());
  }
}
BENCHMARK(BM_BindAndEvaluateLastBar)->Unit(benchmark::kMicrosecond);

void BM_EvaluateLastBarBound(benchmark::State& state) {
  auto chart = vx::bench::DemoChart(kBars);
  vx::TVariables table(vx::SetupFormulaStudies());
  table.SetChart(chart.get());
  vx::TFormula* f = table.DefineFormula(std::string("ff = ") + kFormula);
  // One untimed evaluation first, so that work done only on the first one stays out of the
  // figures.
  f->Evaluate();
  for (auto _ : state) benchmark::DoNotOptimize(f->Evaluate());
}
BENCHMARK(BM_EvaluateLastBarBound)->Unit(benchmark::kMicrosecond);

void BM_RunOverEveryBar(benchmark::State& state) {
  auto chart = vx::bench::DemoChart(kBars);
  vx::TVariables table(vx::SetupFormulaStudies());
  table.SetChart(chart.get());
  vx::TFormula* f = table.DefineFormula(std::string("ff = ") + kFormula);
  f->Evaluate();
  vx::THits hits;
  for (auto _ : state) {
    // Emptied on each pass, so the counter below reports one run's hits and not the sum of all
    // iterations.
    hits.Clear();
    benchmark::DoNotOptimize(vx::RunFormulaOverChart(*f, hits));
  }
  state.counters["hits"] = hits.Count();
  state.counters["bars"] = kBars;
}
BENCHMARK(BM_RunOverEveryBar)->Unit(benchmark::kMicrosecond);

void BM_Parse(benchmark::State& state) {
  auto chart = vx::bench::DemoChart(kBars);
  vx::TVariables table(vx::SetupFormulaStudies());
  table.SetChart(chart.get());
  // Each pass defines the same name again in the same table; joining the text is timed as well.
  for (auto _ : state) benchmark::DoNotOptimize(table.DefineFormula(std::string("ff = ") + kFormula));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
