// The chart window over a 1,000,000-bar chart showing 10,000 bars in a 1920 x 1080 price pane:
// a mouse move with the cross-hair on (hot bar, status panels, cross-hair; target under 1 ms,
// no new rendering of the pane's contents), the same with the pane's overlays composed for the
// screen, and opening the window (load through the chart table and the data library, first
// picture; target under 500 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/settings/Folders.h"
#include "bench/MinuteRoot.h"
#include "bench/ShortRun.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/window/ui/ShellHost.h"

namespace vx {

namespace {

const int kBars = bench::Sized(1000000, 12000);

// One-minute bars read through the chart table and the data library, every one of them loaded.
TWholeMinuteRoot& Root() {
  static TWholeMinuteRoot r(kBars);
  return r;
}

vx::TChartChildWindow::TOpenRequest Request() {
  vx::TChartChildWindow::TOpenRequest r;
  r.ChartNumber = Root().chart;
  r.Periodicity = 'I';
  return r;
}

// A window whose price pane is 1920 x 1080 (with the top panel and the time axis around it).
std::unique_ptr<vx::TChartChildWindow> OpenWindow() {
  auto w = std::make_unique<vx::TChartChildWindow>();
  w->resize(1920 + 80, 1080 + 36);
  w->show();
  if (!w->OpenChart(Request())) std::abort();
  w->resize(1920 + w->PriceAxis->width(), 1080 + 36);
  return w;
}

void MouseMoves(benchmark::State& state, bool compose) {
  auto w = OpenWindow();
  vx::TVxChartBox& pane = *w->ChartBox;
  const int real = pane.Chart->RealBarCount();
  pane.View.SetRange(real - 10000 + 1, real);
  pane.Refresh();
  pane.RenderContent();
  w->ToggleCrosshair();
  benchmark::DoNotOptimize(pane.ShownImage().constBits());  // the picture the moves start on
  const qint64 before = pane.ContentImage().cacheKey();
  int x = 10;
  for (auto _ : state) {
    x = x >= 1900 ? 10 : x + 7;
    QMouseEvent e(QEvent::MouseMove, QPointF(x, 300 + x % 200), QPointF(x, 300), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&pane, &e);
    if (compose) benchmark::DoNotOptimize(pane.ShownImage().constBits());
  }
  state.counters["bars"] = real;
  state.counters["pane_w"] = pane.width();
  state.counters["pane_h"] = pane.height();
  // 0: the moves changed overlays only, the contents were not rendered again.
  state.counters["rerendered"] = pane.ContentImage().cacheKey() != before;
}

void BM_MouseMoveCrosshair(benchmark::State& state) { MouseMoves(state, false); }
void BM_MouseMoveCrosshairComposed(benchmark::State& state) { MouseMoves(state, true); }

void BM_OpenWindow(benchmark::State& state) {
  Root();  // the file is written once, outside the timing
  for (auto _ : state) {
    auto w = OpenWindow();
    w->ChartBox->RenderContent();
    benchmark::DoNotOptimize(w->grab().toImage().constBits());
    state.PauseTiming();
    if (w->RealBarCount() != kBars) std::abort();
    w.reset();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(BM_MouseMoveCrosshair)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MouseMoveCrosshairComposed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(5));

}  // namespace vx
