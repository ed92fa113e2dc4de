// Indicators on a 1,000,000-bar chart in a 1920 x 1080 price pane: adding an RSI pane, a MACD
// pane (compute, fit the pane's scale, first paint of 10,000 bars) and the Bollinger overlay
// (compute its eight sets, paint); a page scroll with both overlays and two panes repainting
// 10,000 and 300 bars. Targets: 30, 40 and 150 ms; 25 and 4 ms.
//
// The indicator panes are the chart window's time-study panes, made by its pane manager, each
// 1920 x 200 pixels.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <memory>

#include "bench/ShortRun.h"
#include "charts/panes/ui/VxChartBox.h"
#include "objects/view/ChartLoad.h"
#include "core/chart/Charts.h"
#include "platform/canvas/GdiCanvas.h"
#include "analysis/indicators/PaneIndicators.h"
#include "analysis/ui/PriceOverlaySlots.h"
#include "analysis/indicators/PriceOverlays.h"
#include "charts/panes/ui/VxTimeStudyBox.h"
#include "charts/window/ui/TimeStudyManager.h"

namespace vx {

namespace {

const int kBars = bench::Sized(1000000, 30000);

std::unique_ptr<TChart> BigChart() {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  chart->BarList->Periodicity = 'D';
  chart->BarList->PriceFormat = 2;
  double price = 1000;
  for (int i = 1; i <= kBars; ++i) {
    price += std::sin(i * 0.01) * 2 + std::cos(i * 0.37);
    auto bar = std::make_unique<TBar>();
    bar->Number = i;
    bar->Date = 30000.0 + i;
    bar->Open = float(price);
    bar->Close = float(price + std::sin(i) * 3);
    bar->High = std::max(bar->Open, bar->Close) + 2;
    bar->Low = std::min(bar->Open, bar->Close) - 2;
    bar->Volume = 1000 + i % 500;
    chart->BarList->AddBar(std::move(bar));
  }
  chart->BarList->RealCount = chart->BarList->TotalCount = kBars;
  return chart;
}

struct Fixture {
  QWidget window;
  vx::TVxChartBox& box = *new vx::TVxChartBox(&window);
  vx::TTimeStudyManager panes{&window, nullptr, nullptr, &box, vx::TTimeStudyManager::kLarge};
  Fixture() {
    static vx::TChartBars* const chart = new vx::TChartBars(BigChart());
    window.resize(1920, 1480);
    box.resize(1920, 1080);
    box.Chart.reset(chart);
  }
  // The one chart, made once, outlives every fixture: the pane lets it go, not frees it.
  ~Fixture() { (void)box.Chart.release(); }
  void Show(int shown) { box.View.SetRange(kBars - shown + 1, kBars); }
  // A new pane 1920 x 200 with the analysis Make gives for it.
  template <class Make>
  vx::TVxTimeStudyBox* AddPane(Make make) {
    vx::TVxTimeStudyBox* pane = panes.GetPane(0);
    pane->resize(1920, 200);
    pane->SetAnalysis(make(*pane));
    return pane;
  }
};

TRSIParams Rsi() { return {14, 5, 70, 30, true, false}; }
TMACDParams Macd() { return {12, 26, 9, 0, 1}; }

std::unique_ptr<TVxAnalysis> RsiIn(Fixture& f, vx::TVxTimeStudyBox& pane) {
  return std::make_unique<TTiRSIAnalysis>(f.panes.View(), &pane, Rsi());
}
std::unique_ptr<TVxAnalysis> MacdIn(Fixture& f, vx::TVxTimeStudyBox& pane) {
  return std::make_unique<TTiMACDAnalysis>(f.panes.View(), &pane, Macd());
}

// A pane added, its indicator computed, its scale fitted and its first picture painted.
template <std::unique_ptr<TVxAnalysis> (*Make)(Fixture&, vx::TVxTimeStudyBox&)>
void BM_AddPane(benchmark::State& state) {
  Fixture f;
  f.Show(10000);
  for (auto _ : state) {
    vx::TVxTimeStudyBox* pane = f.AddPane([&](vx::TVxTimeStudyBox& p) { return Make(f, p); });
    pane->RenderContent();
    benchmark::DoNotOptimize(pane->ContentImage().constBits());
    state.PauseTiming();
    f.panes.ClosePane(pane);
    state.ResumeTiming();
  }
}
void BM_AddRsiPane(benchmark::State& state) { BM_AddPane<RsiIn>(state); }
void BM_AddMacdPane(benchmark::State& state) { BM_AddPane<MacdIn>(state); }

TTiBollingerAnalysis::Sets BollingerSets() {
  TTiBollingerAnalysis::Sets sets;
  for (int i = 0; i < 8; ++i) {
    sets[i].Length = 21;
    sets[i].Std = 2;
  }
  sets[0].DrawBand = sets[0].DrawMiddle = true;
  return sets;
}

void BM_AddBollingerOverlay(benchmark::State& state) {
  Fixture f;
  f.Show(10000);
  for (auto _ : state) {
    vx::PutOverlay<TTiBollingerAnalysis>(f.box, BollingerSets());
    f.box.RenderContent();
    benchmark::DoNotOptimize(f.box.ContentImage().constBits());
  }
}

// A page back and forth with the moving-average lines and the Bollinger bands over the bars and
// an RSI and a MACD pane below: every repaint, no calculation.
void BM_ScrollPage(benchmark::State& state) {
  Fixture f;
  const int shown = int(state.range(0));
  f.Show(shown);
  TTiMovingAverageLineAnalysis::Sets lines;
  const int lengths[4] = {34, 21, 13, 5};
  for (int i = 0; i < 4; ++i) {
    lines[i].DrawLine = true;
    lines[i].Length = lengths[i];
    lines[i].Offset = 0;
  }
  vx::PutOverlay<TTiMovingAverageLineAnalysis>(f.box, lines);
  vx::PutOverlay<TTiBollingerAnalysis>(f.box, BollingerSets());
  vx::TVxTimeStudyBox* rsi = f.AddPane([&](vx::TVxTimeStudyBox& p) { return RsiIn(f, p); });
  vx::TVxTimeStudyBox* macd = f.AddPane([&](vx::TVxTimeStudyBox& p) { return MacdIn(f, p); });
  int direction = -1;
  for (auto _ : state) {
    f.box.View.ScrollTo(f.box.View.FirstBar + direction * shown);
    direction = -direction;
    f.box.InvalidateContent();
    f.box.RenderContent();
    f.panes.RepaintPanes();
    rsi->RenderContent();
    macd->RenderContent();
    benchmark::DoNotOptimize(f.box.ContentImage().constBits());
    benchmark::DoNotOptimize(macd->ContentImage().constBits());
  }
}

}  // namespace

BENCHMARK(BM_AddRsiPane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddMacdPane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddBollingerOverlay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPage)->Arg(10000)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace vx
