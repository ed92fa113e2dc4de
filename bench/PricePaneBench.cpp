// Rendering the price pane: a 1,000,000-bar chart showing 10,000 bars and 300 bars in a
// 1920 x 1080 pane (targets: under 16 ms and under 2 ms a frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <vector>

#include "bench/ShortRun.h"
#include "charts/panes/ui/VxChartBox.h"

namespace vx {

namespace {

// Times repeated drawing of the price pane in three bar styles over a synthetic chart held in
// memory. RenderPane does the work for all the benchmarks: it sets up a pane over the shared
// chart, shows a stretch from the middle, then invalidates and renders in the timed loop. The bars
// come from sines, so every run draws the same prices.
class BigChart : public vx::IChartBars {
 public:
  explicit BigChart(int n) {
    bars_.reserve(n);
    double price = 1000;
    for (int i = 1; i <= n; ++i) {
      price += std::sin(i * 0.01) * 2 + std::cos(i * 0.37);
      const float o = static_cast<float>(price), c = static_cast<float>(price + std::sin(i) * 3);
      bars_.push_back({i, 30000.0 + i, o, std::max(o, c) + 2, std::min(o, c) - 2, c, 100, 0});
    }
  }
  int RealBarCount() const override { return static_cast<int>(bars_.size()); }
  int TotalBarCount() const override { return static_cast<int>(bars_.size()); }
  // Bar numbers start at 1 and are clamped, so 0 gives the first bar. The chart must not be empty,
  // as clamp needs an upper bound of at least 1.
  vx::TBarValues Bar(int n) const override {
    n = std::clamp(n, 1, TotalBarCount());
    return bars_[n - 1];
  }
  // Inverts the dates given in the constructor: bar 5 is dated 30005, and 30005.5 also gives 5.
  int IndexOfDate(double date) const override {
    return std::clamp(static_cast<int>(date - 30000.0), 1, TotalBarCount());
  }
  char Periodicity() const override { return 'D'; }

 private:
  std::vector<vx::TBarValues> bars_;
};

void RenderPane(benchmark::State& state, int style) {
  // Built on the first call and kept for the whole process, so later runs don't repeat the costly
  // setup.
  static BigChart* chart = new BigChart(bench::Sized(1000000, 30000));
  vx::TVxChartBox box;
  box.resize(1920, 1080);
  // The pane owns its chart through a unique_ptr, so it gets this forwarding wrapper to destroy
  // while the shared bars live on.
  struct Borrowed : vx::IChartBars {
    const vx::IChartBars& c;
    explicit Borrowed(const vx::IChartBars& c) : c(c) {}
    int RealBarCount() const override { return c.RealBarCount(); }
    int TotalBarCount() const override { return c.TotalBarCount(); }
    vx::TBarValues Bar(int n) const override { return c.Bar(n); }
    int IndexOfDate(double d) const override { return c.IndexOfDate(d); }
    char Periodicity() const override { return c.Periodicity(); }
  };
  box.Chart = std::make_unique<Borrowed>(*chart);
  box.State.SetBarType(style);
  const int shown = static_cast<int>(state.range(0));
  const int middle = chart->RealBarCount() / 2;
  // Both ends are included, hence the -1: with 1,000,000 bars and 300 shown, the range is 500000
  // to 500299.
  box.View.SetRange(middle, middle + shown - 1);
  for (auto _ : state) {
    // Done inside the loop so that each pass has content to draw anew.
    box.InvalidateContent();
    box.RenderContent();
    benchmark::DoNotOptimize(box.ContentImage().constBits());
  }
}

void BM_PricePaneOHLC(benchmark::State& state) { RenderPane(state, 2); }
void BM_PricePaneCandles(benchmark::State& state) { RenderPane(state, 0); }
void BM_PricePaneColourBars(benchmark::State& state) { RenderPane(state, 3); }

}  // namespace

BENCHMARK(BM_PricePaneOHLC)->Arg(10000)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PricePaneCandles)->Arg(10000)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PricePaneColourBars)->Arg(10000)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace vx
