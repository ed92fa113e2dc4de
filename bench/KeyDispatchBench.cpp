// A held Left key in the main window: each repeat is dispatched by the application's keyboard
// hook, scrolls the chart one bar and paints the price pane and both axes again (1920 x 1080
// price pane, 300 bars). Target under 5 ms, so 30 repeats a second never queue.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include "charts/shell/ui/AppMessage.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "charts/shell/ui/VexorMainForm.h"
#include "core/services/Services.h"
#include "bench/MinuteRoot.h"
#include "charts/panes/ui/PriceAxes.h"
#include "charts/shell/ui/ScreenManager.h"
#include "charts/panes/ui/VxTimeBox.h"

namespace vx {

namespace {

// One key-down as the window system delivers it: the shortcut override, then the key press.
void KeyDown(QWidget& focus, Qt::Key key, bool repeat) {
  QKeyEvent over(QEvent::ShortcutOverride, key, Qt::NoModifier, QString(), repeat);
  QApplication::sendEvent(&focus, &over);
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
  QApplication::sendEvent(&focus, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
  QApplication::sendEvent(&focus, &release);
}

void BM_HeldLeftKey(benchmark::State& state) {
  TWholeMinuteRoot root(300);
  vx::TServices services;
  vx::TVexorMainForm main(services);
  main.show();
  main.ScreenManager().OpenChartNumber(root.chart, 0);
  vx::TChartChildWindow* w = main.ActiveChartWindow();
  if (!w) std::abort();
  // A maximised chart window whose price pane is 1920 x 1080.
  w->Frame()->showMaximized();
  QApplication::processEvents();
  const QSize pane = w->ChartBox->size();
  main.resize(main.size() + QSize(1920, 1080) - pane);
  QApplication::processEvents();
  vx::TVxChartBox& box = *w->ChartBox;
  box.View.SetRange(1, 300);
  box.setFocus();
  QApplication::setActiveWindow(&main);
  QApplication::processEvents();
  bool left = true;
  int first = box.View.FirstBar;
  qint64 picture = box.ContentImage().cacheKey();
  for (auto _ : state) {
    // Back and forth, so every repeat scrolls.
    KeyDown(box, left ? Qt::Key_Left : Qt::Key_Right, true);
    QApplication::processEvents();  // the pane and the axes paint
    state.PauseTiming();
    if (box.View.FirstBar == first) std::abort();                // the key did not scroll
    if (box.ContentImage().cacheKey() == picture) std::abort();  // nor paint the pane again
    first = box.View.FirstBar;
    picture = box.ContentImage().cacheKey();
    left = !left;
    state.ResumeTiming();
  }
  state.counters["pane_w"] = box.width();
  state.counters["pane_h"] = box.height();
  state.counters["bars"] = box.Chart->RealBarCount();
}

}  // namespace

BENCHMARK(BM_HeldLeftKey)->Unit(benchmark::kMillisecond);

}  // namespace vx
