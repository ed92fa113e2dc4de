// A held Left key in the main window: each repeat is dispatched by the application's keyboard
// hook, scrolls the chart one bar and paints the price pane and both axes again (1920 x 1080
// price pane, 300 bars in view with 150 more on either side, so that Left and Right each scroll
// a bar). Target under 5 ms, so 30 repeats a second never queue.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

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
// Qt sends the override itself ahead of a press sent by a program, as it does ahead of one the
// window system delivers; sent here as well, it would be dispatched twice (two bars a key).
void KeyDown(QWidget& focus, Qt::Key key, bool repeat) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
  QApplication::sendEvent(&focus, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
  QApplication::sendEvent(&focus, &release);
}

// A check that failed: said, and the benchmark's root removed before the run ends.
[[noreturn]] void Fail(const TMinuteRoot& root, const std::string& why) {
  std::fprintf(stderr, "bench_key_dispatch: %s\n", why.c_str());
  std::error_code ignored;
  std::filesystem::remove_all(root.root, ignored);
  std::abort();
}

std::string RangeText(const TChartView& view) {
  return std::to_string(view.FirstBar) + ".." + std::to_string(view.LastBar);
}

void BM_HeldLeftKey(benchmark::State& state) {
  constexpr int kBars = 600, kFirst = 151, kLast = 450;
  TWholeMinuteRoot root(kBars);
  vx::TServices services;
  vx::TVexorMainForm main(services);
  main.show();
  main.ScreenManager().OpenChartNumber(root.chart, 0);
  vx::TChartChildWindow* w = main.ActiveChartWindow();
  if (!w) Fail(root, "the chart did not open");
  vx::TVxChartBox& box = *w->ChartBox;
  w->Frame()->showMaximized();
  box.setFocus();
  QApplication::setActiveWindow(&main);
  QApplication::processEvents();
  // A maximised chart window whose price pane is 1920 x 1080: the main window is sized once the
  // window is active and holds the keyboard, and again while its panels settle around the pane.
  const QSize wanted(1920, 1080);
  for (int pass = 0; pass < 3 && box.size() != wanted; ++pass) {
    main.resize(main.size() + wanted - box.size());
    QApplication::processEvents();
  }
  if (box.size() != wanted)
    Fail(root, "the price pane is " + std::to_string(box.width()) + " x " +
                   std::to_string(box.height()) + ", not 1920 x 1080");
  box.View.SetRange(kFirst, kLast);
  QApplication::processEvents();
  if (box.size() != wanted || box.Chart->RealBarCount() != kBars || box.View.FirstBar != kFirst ||
      box.View.LastBar != kLast)
    Fail(root, "the chart shows " + RangeText(box.View) + " of " +
                   std::to_string(box.Chart->RealBarCount()) + " bars, not " +
                   std::to_string(kFirst) + ".." + std::to_string(kLast));
  bool left = true;
  int first = box.View.FirstBar;
  qint64 picture = box.ContentImage().cacheKey();
  for (auto _ : state) {
    // Back and forth, so every repeat scrolls: Left brings the next bar in, Right the one before.
    KeyDown(box, left ? Qt::Key_Left : Qt::Key_Right, true);
    QApplication::processEvents();  // the pane and the axes paint
    state.PauseTiming();
    if (box.View.FirstBar != first + (left ? 1 : -1))
      Fail(root, std::string(left ? "Left" : "Right") + " did not scroll a bar from " +
                     std::to_string(first) + ": the chart shows " + RangeText(box.View));
    if (box.ContentImage().cacheKey() == picture) Fail(root, "the key did not paint the pane");
    first = box.View.FirstBar;
    picture = box.ContentImage().cacheKey();
    left = !left;
    state.ResumeTiming();
  }
  state.counters["pane_w"] = box.width();
  state.counters["pane_h"] = box.height();
  state.counters["bars"] = box.Chart->RealBarCount();
  state.counters["shown"] = box.View.LastBar - box.View.FirstBar + 1;
}

}  // namespace

BENCHMARK(BM_HeldLeftKey)->Unit(benchmark::kMillisecond);

}  // namespace vx
