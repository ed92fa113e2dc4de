// The Fibonacci price tools in the chart window over a 1,000,000-bar chart showing 10,000 bars
// in a 1920 x 1080 price pane: an alternate projection's move after its second click with 16
// ratio lines (target under 1 ms: the levels move in the pane's overlay, the contents are not
// rendered again), the same with the overlay composed for the screen, and the end of wave 5's
// first click, which reads its four ratio sections from the desk file and builds their levels
// (target under 5 ms).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/BigChartWindow.h"
#include "bench/ShortRun.h"
#include "objects/LineSet.h"
#include "objects/tests/FakeSwings.h"
#include "tools/fibprice/FibPriceTools.h"
#include "tools/fibprice/WaveTools.h"

namespace vx {

namespace {

const int kBars = bench::Sized(1000000, 12000), kShown = 10000;

// 16 ticked rows in each section the tools read, and the other sections of a used desk file.
std::string DeskFile() {
  std::string text;
  for (const char* section : {"FibPriceAppRatios", "FibPriceRetRatios", "FibPriceExpRatios",
                              "FibWave5AppW1", "FibWave5AppW1_3", "FibWave5RetW4",
                              "FibWave3_5RetW2", "Time2Ratios", "GannOptions", "PriceCounts"}) {
    text += std::string("[") + section + "]\n";
    for (int n = 1; n <= 16; ++n)
      text += "R" + std::to_string(n) + "=1," + std::to_string(n * 0.125).substr(0, 5) +
              "\nWidth" + std::to_string(n) + "=1\nColor" + std::to_string(n) + "=255\n";
    text += "Option=Range\nPrices=HiLo\nCurrentSet=Bench\nShowLabels=1\nShowAllProjections=1\n";
  }
  return text;
}

// The root with its desk file, made once.
TBigMinuteRoot& Root() { return BigRootWithDesk(kBars, DeskFile()); }

void Send(QWidget& w, QEvent::Type type, int x, int y) { SendMouse(w, type, x, y); }
void Click(QWidget& w, int x, int y) { ClickMouse(w, x, y); }

// The window over the last 10,000 bars.
struct Drawing : TBigChartWindow {
  Drawing() : TBigChartWindow(Root().chart, kShown) {
    pane->Refresh();
    pane->RenderContent();
  }
  ~Drawing() { CurrentLineTool().reset(); }
};

void AppMove(benchmark::State& state, bool compose) {
  Drawing d;
  vx::TVxChartBox& pane = *d.pane;
  CurrentLineTool() = std::make_unique<TFibAppDnTool>(d.window->ToolPane(), nullptr, 255, false);
  pane.State.MouseMode = vx::mmDrawingTool;
  Click(pane, 300, 200);
  Send(pane, QEvent::MouseMove, 700, 900);
  Click(pane, 700, 900);
  benchmark::DoNotOptimize(pane.ShownImage().constBits());
  const qint64 before = pane.ContentImage().cacheKey();
  int x = 710;
  for (auto _ : state) {
    x = x >= 1900 ? 710 : x + 7;
    Send(pane, QEvent::MouseMove, x, 100 + x % 500);
    if (compose) benchmark::DoNotOptimize(pane.ShownImage().constBits());
  }
  state.counters["overlay"] = static_cast<double>(pane.Objects.XorObjects().size());
  state.counters["levels"] = static_cast<double>(CurrentLineTool()->OwnSet()->Count() - 3);
  // 0: the moves changed the overlay only.
  state.counters["rerendered"] = pane.ContentImage().cacheKey() != before;
}

void BM_AppMoveSixteenLevels(benchmark::State& state) { AppMove(state, false); }
void BM_AppMoveSixteenLevelsComposed(benchmark::State& state) { AppMove(state, true); }

// Six primary pivots over the shown bars; the click lands on the last.
void BM_Wave5FirstClick(benchmark::State& state) {
  Drawing d;
  vx::TVxChartBox& pane = *d.pane;
  const int real = pane.Chart->RealBarCount();
  test::FakeSwings swings;
  for (int i = 0; i < 6; ++i) {
    const int bar = real - kShown + 1000 + i * 1500;
    const auto b = pane.Chart->Bar(bar);
    swings.Pivots.push_back({bar, i % 2 ? 'H' : 'L', i % 2 ? b.High : b.Low, b.Date});
  }
  TPaneObjects& objects = d.window->ToolPane().Objects();
  const auto own = objects.SwingsManagerSource;
  objects.SwingsManagerSource = [&swings] { return &swings; };
  const auto last = pane.Chart->Bar(swings.Pivots.back().Bar);
  const TChartPoint at{last.Date, last.Low, 0, 0};
  int levels = 0;
  for (auto _ : state) {
    TFibWave5Tool tool(d.window->ToolPane(), nullptr, 255, 16711680, false, false, true, false);
    if (tool.FirstClick(at) != tsSecondClick) std::abort();
    levels = tool.OwnSet()->Count();
  }
  objects.SwingsManagerSource = own;
  state.counters["levels"] = levels;
}

}  // namespace

BENCHMARK(BM_AppMoveSixteenLevels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppMoveSixteenLevelsComposed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Wave5FirstClick)->Unit(benchmark::kMillisecond);

}  // namespace vx
