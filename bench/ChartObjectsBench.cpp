// Chart objects on the price pane: a root group of 10,000 mixed objects (trend lines, levels,
// time lines, texts, pivot labels, bar labels and groups of them) painted into a 1920 x 1080
// pane, and the chart window's hit test of the group (targets: under 16 ms and under 1 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>
#include <random>

#include "objects/BarLabel.h"
#include "charts/panes/ui/VxChartBox.h"
#include "objects/view/ChartLoad.h"
#include "core/chart/Charts.h"
#include "platform/canvas/GdiCanvas.h"
#include "objects/PriceLevel.h"
#include "objects/PriceTimeSquare.h"
#include "objects/TextObjects.h"
#include "objects/TimeLine.h"

namespace vx {

namespace {

// Times three operations on one shared pane: painting the objects alone, rendering the whole pane,
// and finding the object under a random pixel. The bars are computed in memory, and the objects
// are anchored to them by date and price. The pane is built by the first benchmark that asks for
// it, before its timing loop starts, and the later ones reuse it. None of the timed loops adds or
// changes an object, so each can run alone.
constexpr int kBars = 5000, kObjects = 10000;

// Prices come from sines and cosines of the bar number, with no random input, so every run draws
// the same curve. Dates are consecutive, 30001 to 35000.
std::unique_ptr<vx::IChartBars> MakeChart() {
  auto chart = TChart::CreateEmpty();
  chart->BarList = std::make_unique<TBarList>();
  double price = 1000;
  for (int i = 1; i <= kBars; ++i) {
    price += std::sin(i * 0.01) * 2 + std::cos(i * 0.37);
    auto bar = std::make_unique<TBar>();
    bar->Number = i;
    bar->Date = 30000 + i;
    bar->Open = static_cast<float>(price);
    bar->Close = static_cast<float>(price + std::sin(i) * 3);
    // Taken from the larger of open and close, so the high stays above both whichever way the bar
    // went; the low mirrors this.
    bar->High = std::max(bar->Open, bar->Close) + 2;
    bar->Low = std::min(bar->Open, bar->Close) - 2;
    chart->BarList->AddBar(std::move(bar));
  }
  chart->BarList->RealCount = chart->BarList->TotalCount = kBars;
  chart->BarList->Periodicity = 'D';
  chart->BarList->PriceFormat = 2;
  return std::make_unique<vx::TChartBars>(std::move(chart));
}

// A pane showing bars 3001 to 4000 with 10,000 objects spread over bars 2500 to 4500.
struct ObjectsPane {
  vx::TVxChartBox box;
  ObjectsPane() {
    box.resize(1920, 1080);
    // The chart must be in place before the objects are made: at() reads each anchor's date and
    // close from it.
    box.Chart = MakeChart();
    box.AttachLoadedChart();
    box.View.SetRange(3001, 4000);
    std::mt19937 random(7);
    // The furthest bar asked for is 4500 + 40 = 4540, still inside the 5000. About half of the
    // anchors fall outside the visible 1000 bars.
    auto bar = [&] { return std::uniform_int_distribution<int>(2500, 4500)(random); };
    auto at = [&](int n, float shift = 0) {
      const auto b = box.Chart->Bar(n);
      return vx::TChartPoint{b.Date, b.Close + shift, 0, 0};
    };
    vx::TObjectView* view = &box.Objects;
    vx::TLineSet& root = box.RootSet();
    int made = 0;
    while (made < kObjects) {
      const int n = bar();
      switch (made % 8) {
        case 0: {
          auto t = vx::TTrend::CreateAt(view, at(n));
          t->Point2 = at(n + 40, 25);
          // Trends are made at 0, 8, 16 and so on, so the extension runs through 0, 2, 1 and
          // repeats.
          t->Extension = made % 3;
          root.Add(std::move(t));
          ++made;
          break;
        }
        case 1: {
          auto p = vx::TPrice::CreateAt(view, at(n, 10));
          p->LabelType = 21;
          p->LevelValue = 0.618f;
          root.Add(std::move(p));
          ++made;
          break;
        }
        case 2: {
          auto t = vx::TTime::CreateAt(view, at(n, -20));
          t->Point2.Price += 15;
          t->LabelType = vx::ltRatioDate;
          t->Value = 1.618f;
          root.Add(std::move(t));
          ++made;
          break;
        }
        case 3:
          root.Add(vx::TText::Create(view, at(n, 30), 60, 30, {"note", "two"}, vx::TFont{}));
          ++made;
          break;
        case 4:
          root.Add(vx::TPivotLabel::Create(view, at(n, -30), "W3", vx::TFont{}));
          ++made;
          break;
        case 5: {
          auto fib = std::make_unique<vx::TFibRetLineSet>(view);
          for (float r : {0.382f, 0.5f, 0.618f}) {
            // The levels share one bar and differ in price: 0.382, 0.5 and 0.618 lie 15.28, 20 and
            // 24.72 above its close.
            auto p = vx::TPrice::CreateAt(view, at(n, 40 * r));
            p->LabelType = 21;
            p->LevelValue = r;
            fib->Add(std::move(p));
          }
          root.Add(std::move(fib));
          // A group counts as its three levels, though the root gains one member.
          made += 3;
          break;
        }
        case 6: {
          auto square = vx::TPTSqrLineSet::Create(view, 0);
          square->Point1 = at(n, 20);
          square->Point2 = at(n + 30, -20);
          root.Add(std::move(square));
          ++made;
          break;
        }
        default: {
          auto labels = std::make_unique<vx::TBarLabelSet>(view);
          labels->Add(vx::TBarLabel::CreateAtHigh(view, at(n)));
          labels->Add(vx::TBarLabel::CreateAtLow(view, at(n + 5)));
          root.Add(std::move(labels));
          made += 2;
          break;
        }
      }
    }
    box.RenderContent();  // settles the margins the bar labels ask for
  }
};

ObjectsPane& Pane() {
  // Never deleted, so the widget is not destroyed at program exit, when the QApplication may
  // already be gone.
  static ObjectsPane* pane = new ObjectsPane;
  return *pane;
}

void PaintObjects(benchmark::State& state) {
  ObjectsPane& p = Pane();
  QImage image(1920, 1080, QImage::Format_RGB32);
  for (auto _ : state) {
    // Clearing the image is part of the measured time.
    image.fill(Qt::white);
    vx::GdiCanvas canvas(image);
    vx::RenderContext ctx = p.box.ScreenContext(canvas);
    p.box.Objects.Paint(ctx);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(PaintObjects)->Unit(benchmark::kMillisecond);

// The whole pane: bars and objects.
void RenderPaneWithObjects(benchmark::State& state) {
  ObjectsPane& p = Pane();
  for (auto _ : state) {
    // The constructor has already rendered the contents; they are invalidated so that each pass
    // renders them again.
    p.box.InvalidateContent();
    p.box.RenderContent();
    benchmark::DoNotOptimize(p.box.ContentImage().constBits());
  }
}
BENCHMARK(RenderPaneWithObjects)->Unit(benchmark::kMillisecond);

void HitTestObjects(benchmark::State& state) {
  ObjectsPane& p = Pane();
  std::mt19937 random(11);
  std::uniform_int_distribution<int> x(0, 1919), y(0, 1079);
  // Both bounds are inclusive, so points cover the whole pane. Drawing the two random numbers is
  // timed too.
  for (auto _ : state) benchmark::DoNotOptimize(p.box.Objects.ObjectAt(x(random), y(random)));
}
BENCHMARK(HitTestObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace vx
