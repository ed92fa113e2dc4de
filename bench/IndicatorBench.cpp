// Indicators on a 1,000,000-bar chart in a 1920 x 1080 price pane: adding an RSI pane, a MACD
// pane (compute, fit the pane's scale, first paint of 10,000 bars) and the Bollinger overlay
// (compute its eight sets, paint); a page scroll with both overlays and two panes repainting
// 10,000 and 300 bars. Targets: 30, 40 and 150 ms; 25 and 4 ms.
//
// The indicator panes are painted here by a small stand-in pane: the price pane's x scale, a
// value scale fitted to the indicator as the time-study pane fits it, 1920 x 200 pixels.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "ChartBox.h"
#include "ChartLoad.h"
#include "Charts.h"
#include "GdiCanvas.h"
#include "PaneIndicators.h"
#include "PriceOverlaySlots.h"
#include "PriceOverlays.h"

namespace {

constexpr int kBars = 1000000;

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

// A pane below the price pane: its x scale, its own value scale and picture.
class BenchPane : public IAnalysisPane {
 public:
  explicit BenchPane(vx::TVxChartBox& box) : box_(box), image_(1920, 200, QImage::Format_RGB32) {}

  int PlotLeft() const override { return 0; }
  int PlotTop() const override { return 0; }
  int PlotWidth() const override { return image_.width(); }
  int PlotHeight() const override { return image_.height(); }
  bool MoveToValue(vx::TCanvas& c, double x, double y) override {
    int col, row;
    if (!Pixel(x, y, col, row)) return false;
    c.MoveTo(col, row);
    return true;
  }
  bool LineToValue(vx::TCanvas& c, double x, double y) override {
    int col, row;
    if (!Pixel(x, y, col, row)) return false;
    c.LineTo(col, row);
    return true;
  }
  int PaneNumber() const override { return 1; }
  void SetCaption(const std::string&) override {}
  void ShowProperties(const std::string&) override {}
  void Invalidate() override {}

  // The scale fitted to the analysis over the visible bars, then the analysis painted.
  void Paint(TVxAnalysis& analysis) {
    float max = 0, min = 0;
    if (analysis.GetValueRange(box_.View.FirstBar, box_.View.LastBar, max, min)) {
      if (max == min) min = 0, max = 100;
      const double d = (max - min) / (PlotHeight() - 6.0);
      top_ = max + 3 * d;
      span_ = d * PlotHeight();
    }
    image_.fill(Qt::white);
    vx::GdiCanvas canvas(image_);
    analysis.Draw(canvas);
  }
  const QImage& Image() const { return image_; }

 private:
  bool Pixel(double x, double y, int& col, int& row) const {
    const auto c = box_.XToColumnF(x);
    if (!c || !std::isfinite(y) || span_ == 0) return false;
    col = int(std::nearbyint(*c));
    row = int(std::nearbyint(PlotHeight() * (top_ - y) / span_)) - 1;
    return std::abs(col) < 32000;
  }
  vx::TVxChartBox& box_;
  QImage image_;
  double top_ = 105, span_ = 210;
};

struct Fixture {
  vx::TVxChartBox box;
  std::unique_ptr<vx::TChartBoxAnalysisView> view;
  Fixture() {
    static TChart* chart = BigChart().release();
    box.resize(1920, 1080);
    box.Chart.reset(new vx::TChartBars(std::unique_ptr<TChart>(chart)));
    view = std::make_unique<vx::TChartBoxAnalysisView>(box);
  }
  // The one chart outlives every fixture: its small wrapper is let go, not freed.
  ~Fixture() { (void)box.Chart.release(); }
  void Show(int shown) { box.View.SetRange(kBars - shown + 1, kBars); }
};

TRSIParams Rsi() { return {14, 5, 70, 30, true, false}; }
TMACDParams Macd() { return {12, 26, 9, 0, 1}; }

void BM_AddRsiPane(benchmark::State& state) {
  Fixture f;
  f.Show(10000);
  BenchPane pane(f.box);
  for (auto _ : state) {
    TTiRSIAnalysis rsi(*f.view, &pane, Rsi());
    pane.Paint(rsi);
    benchmark::DoNotOptimize(pane.Image().constBits());
  }
}

void BM_AddMacdPane(benchmark::State& state) {
  Fixture f;
  f.Show(10000);
  BenchPane pane(f.box);
  for (auto _ : state) {
    TTiMACDAnalysis macd(*f.view, &pane, Macd());
    pane.Paint(macd);
    benchmark::DoNotOptimize(pane.Image().constBits());
  }
}

TTIBollingerAnalysis::Sets BollingerSets() {
  TTIBollingerAnalysis::Sets sets;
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
    vx::PutOverlay<TTIBollingerAnalysis>(f.box, BollingerSets());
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
  TTIMovingAverageLineAnalysis::Sets lines;
  const int lengths[4] = {34, 21, 13, 5};
  for (int i = 0; i < 4; ++i) {
    lines[i].DrawLine = true;
    lines[i].Length = lengths[i];
    lines[i].Offset = 0;
  }
  vx::PutOverlay<TTIMovingAverageLineAnalysis>(f.box, lines);
  vx::PutOverlay<TTIBollingerAnalysis>(f.box, BollingerSets());
  BenchPane rsiPane(f.box), macdPane(f.box);
  TTiRSIAnalysis rsi(*f.view, &rsiPane, Rsi());
  TTiMACDAnalysis macd(*f.view, &macdPane, Macd());
  int direction = -1;
  for (auto _ : state) {
    f.box.View.ScrollTo(f.box.View.FirstBar + direction * shown);
    direction = -direction;
    f.box.InvalidateContent();
    f.box.RenderContent();
    rsiPane.Paint(rsi);
    macdPane.Paint(macd);
    benchmark::DoNotOptimize(f.box.ContentImage().constBits());
  }
}

}  // namespace

BENCHMARK(BM_AddRsiPane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddMacdPane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddBollingerOverlay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPage)->Arg(10000)->Arg(300)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
