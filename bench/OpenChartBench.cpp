// Opening chart windows as a trader opens them, each against the floor of reading its data: the
// demo S&P 500 chart (5,105 daily bars) against parsing its file, and a file of 1,000,000 minute
// bars at the default load cut-off (its last 15,700 bars) against parsing those lines. A window
// is open when its chart is loaded and the window's first picture is painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "bench/Floor.h"
#include "bench/MinuteRoot.h"
#include "bench/ShortRun.h"
#include "bench/TextFloor.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/settings/Vxdb.h"

namespace vx {

namespace {

const int kMinuteBars = bench::Sized(1000000, 20000);
constexpr int kCutoff = 15700;  // the load cut-off of a settings file that names none

// The minute chart's root, with the demo chart's file and row added.
struct TRoots : TMinuteRoot {
  int demo = 0;
  TRoots() : TMinuteRoot(kMinuteBars) {
    namespace fs = std::filesystem;
    for (const char* name : {"SP500.txt", "SP500.inf"})
      fs::copy_file(fs::path(VX_DEMO_DIR) / name, fs::path(data) / name);
    TChartRec rec;
    rec.SetName("S&P 500");
    rec.Type = 'D';
    rec.Vendor = "TXT";
    rec.Dir = data;
    rec.File = "SP500";
    rec.Append();
    demo = rec.Key;
  }
};

TRoots& Roots() {
  static TRoots r;
  return r;
}

void OpenAndPaint(int chart, char periodicity) {
  TChartChildWindow w;
  w.resize(1100, 700);
  w.show();
  TChartChildWindow::TOpenRequest r;
  r.ChartNumber = chart;
  r.Periodicity = periodicity;
  if (!w.OpenChart(r)) std::abort();
  benchmark::DoNotOptimize(w.grab().toImage().constBits());
}

void BM_OpenDemoChartWindow(benchmark::State& state) {
  const std::string file = Roots().data + "/SP500.txt";
  AgainstFloor(
      state, [] { OpenAndPaint(Roots().demo, 'D'); },
      [&] { benchmark::DoNotOptimize(ParseNumbers(FileBytes(file))); });
}

void BM_OpenMinuteChartWindowAtTheCutoff(benchmark::State& state) {
  const std::string file = Roots().data + "/MIN.txt";
  const long tail = TailOffset(file, kCutoff);
  AgainstFloor(
      state, [] { OpenAndPaint(Roots().chart, 'I'); },
      [&] { benchmark::DoNotOptimize(ParseNumbers(FileBytes(file, tail))); });
}

}  // namespace

BENCHMARK(BM_OpenDemoChartWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMinuteChartWindowAtTheCutoff)->Unit(benchmark::kMillisecond);

}  // namespace vx
