// The chart window's outputs over a chart of 1,000,000 one-minute bars: the CSV export of every
// real bar (target under 1 s), opening the bar list on 100,000 visible bars (under 50 ms), and
// the capture of a 1920 x 1080 window written as a GIF file (under 200 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>

#include "charts/window/ui/BrowseBarListForm.h"
#include "charts/window/BarsCsv.h"
#include "charts/panes/ui/VxChartBox.h"
#include "charts/window/ui/ChartChildWindow.h"
#include "core/ui/ControlHelpers.h"
#include "core/settings/Folders.h"
#include "bench/MinuteRoot.h"
#include "bench/ShortRun.h"

namespace vx {

namespace {

const int kBars = bench::Sized(1000000, 12000), kListed = bench::Sized(100000, 5000);

// One-minute bars read through the chart table and the data library, every one of them loaded.
TWholeMinuteRoot& Root() {
  static TWholeMinuteRoot r(kBars);
  return r;
}

// The chart window, its client area width x height, the whole chart loaded.
std::unique_ptr<vx::TChartChildWindow> OpenWindow(int width, int height) {
  auto w = std::make_unique<vx::TChartChildWindow>();
  w->resize(width, height);
  w->show();
  vx::TChartChildWindow::TOpenRequest r;
  r.ChartNumber = Root().chart;
  r.Periodicity = 'I';
  if (!w->OpenChart(r) || w->RealBarCount() != kBars) std::abort();
  return w;
}

void BM_ExportCsvMillionBars(benchmark::State& state) {
  auto w = OpenWindow(1000, 640);
  const std::string file = Root().root + "bars.csv";
  for (auto _ : state) {
    if (!vx::SaveBarsCsv(*w->ChartOf(), -1, -1, file)) std::abort();
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

// The text alone, without the file.
void BM_CsvTextMillionBars(benchmark::State& state) {
  auto w = OpenWindow(1000, 640);
  for (auto _ : state) benchmark::DoNotOptimize(vx::BarsCsvText(*w->ChartOf(), -1, -1).size());
}

void BM_OpenBarListHundredThousand(benchmark::State& state) {
  auto w = OpenWindow(1000, 640);
  vx::TVxChartBox& pane = *w->ChartBox;
  pane.View.SetRange(kBars - kListed + 1, kBars);
  for (auto _ : state) {
    vx::TBrowseBarListForm form(w.get());
    form.ChartBox = &pane;
    form.show();
    QApplication::processEvents();  // the grid paints its first rows
    if (form.GridModel->rowCount() != kListed) std::abort();
    form.hide();
  }
}

void BM_CaptureGif1920x1080(benchmark::State& state) {
  auto w = OpenWindow(1920, 1080);
  w->SetTopPanelVisible(true);
  const QString file = QString::fromStdString(Root().root + "capture.gif");
  for (auto _ : state) {
    const QImage picture = w->CapturePicture();
    if (!SaveBitmapAsGif(picture, file)) std::abort();
  }
  state.counters["width"] = w->width();
  state.counters["height"] = w->height();
}

}  // namespace

BENCHMARK(BM_ExportCsvMillionBars)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(3));
BENCHMARK(BM_CsvTextMillionBars)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(3));
BENCHMARK(BM_OpenBarListHundredThousand)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(10));
BENCHMARK(BM_CaptureGif1920x1080)->Unit(benchmark::kMillisecond)->Iterations(bench::Runs(10));

}  // namespace vx
