// The trend-line tool in the chart window over a 1,000,000-bar chart showing 10,000 bars in a
// 1920 x 1080 price pane with 1,000 trend lines drawn: a rubber-band move after the first click
// (target under 1 ms: the line moves in the pane's overlay, the contents are not rendered
// again), the same with the overlay composed for the screen, and the second click among the
// 1,000 objects (undo snapshot of the window's objects, the line added, the pane rendered again;
// target under 30 ms).
#include <benchmark/benchmark.h>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/settings/Folders.h"
#include "tools/LineTools.h"
#include "bench/BigChartWindow.h"
#include "bench/ShortRun.h"
#include "objects/Trend.h"
#include "core/chart/UndoManager.h"

namespace vx {

namespace {

const int kBars = bench::Sized(1000000, 12000), kShown = 10000, kObjects = 1000;

TBigMinuteRoot& Root() {
  static TBigMinuteRoot r(kBars);
  return r;
}

void Send(QWidget& w, QEvent::Type type, int x, int y) { SendMouse(w, type, x, y); }
void Click(QWidget& w, int x, int y) { ClickMouse(w, x, y); }

// The window with its 1,000 trend lines over the last 10,000 bars, and a trend tool current.
struct Drawing : TBigChartWindow {
  Drawing() : TBigChartWindow(Root().chart, kShown) {
    const int real = pane->Chart->RealBarCount();
    for (int i = 0; i < kObjects; ++i) {
      const int a = real - kShown + 1 + (i * 7919) % (kShown - 50);
      const auto b1 = pane->Chart->Bar(a), b2 = pane->Chart->Bar(a + 40);
      auto t = vx::TTrend::CreateAt(&pane->Objects, {b1.Date, b1.Low, 0, 0});
      t->Point2 = {b2.Date, b2.High, 0, 0};
      pane->RootSet().Add(std::move(t));
    }
    pane->Refresh();
    pane->RenderContent();
    CurrentLineTool() = std::make_unique<TTrendTool>(window->ToolPane());
    pane->State.MouseMode = vx::mmDrawingTool;
  }
  ~Drawing() { CurrentLineTool().reset(); }
};

void RubberBand(benchmark::State& state, bool compose) {
  Drawing d;
  vx::TVxChartBox& pane = *d.pane;
  Click(pane, 300, 500);
  benchmark::DoNotOptimize(pane.ShownImage().constBits());
  const qint64 before = pane.ContentImage().cacheKey();
  int x = 310;
  for (auto _ : state) {
    x = x >= 1900 ? 310 : x + 7;
    Send(pane, QEvent::MouseMove, x, 200 + x % 600);
    if (compose) benchmark::DoNotOptimize(pane.ShownImage().constBits());
  }
  state.counters["objects"] = pane.RootSet().Count();
  state.counters["overlay"] = static_cast<double>(pane.Objects.XorObjects().size());
  // 0: the moves changed the overlay only.
  state.counters["rerendered"] = pane.ContentImage().cacheKey() != before;
}

void BM_RubberBandMove(benchmark::State& state) { RubberBand(state, false); }
void BM_RubberBandMoveComposed(benchmark::State& state) { RubberBand(state, true); }

void BM_CommitAmongObjects(benchmark::State& state) {
  Drawing d;
  vx::TVxChartBox& pane = *d.pane;
  for (auto _ : state) {
    state.PauseTiming();
    Click(pane, 400, 500);
    Send(pane, QEvent::MouseMove, 900, 300);
    state.ResumeTiming();
    Click(pane, 900, 300);  // snapshot, add
    pane.RenderContent();   // the repaint that follows
    state.PauseTiming();
    if (pane.RootSet().Count() != kObjects + 1) std::abort();
    pane.RootSet().Remove(pane.RootSet().GetItem(kObjects));
    d.window->UndoManager->Clear();
    state.ResumeTiming();
  }
  state.counters["objects"] = kObjects;
}

// The two parts of a commit apart.
void BM_UndoSnapshot(benchmark::State& state) {
  Drawing d;
  for (auto _ : state) {
    d.window->SaveUndoSnapshot();
    state.PauseTiming();
    d.window->UndoManager->Clear();
    state.ResumeTiming();
  }
}

void BM_RenderWithObjects(benchmark::State& state) {
  Drawing d;
  for (auto _ : state) {
    d.pane->Refresh();
    d.pane->RenderContent();
  }
}

}  // namespace

BENCHMARK(BM_UndoSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderWithObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RubberBandMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RubberBandMoveComposed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommitAmongObjects)->Unit(benchmark::kMillisecond);

}  // namespace vx
