// A price pane for the chart objects' tests: an in-memory chart of daily bars on weekdays (from
// Tuesday 2 January 2024, serial 45293) behind a view of a given plot size, and the pane's
// objects over it. Snapping to bars is off while it lives.
#pragma once

#include <algorithm>
#include <memory>

#include "objects/view/ChartLoad.h"
#include "core/chart/Charts.h"
#include "objects/tests/FakeChart.h"
#include "objects/PaneObjects.h"
#include "core/services/Services.h"

namespace vx::objtest {

using namespace vx;

constexpr double kFirstDate = 45293;  // Tuesday 2 January 2024

class Pane : public IChartViewHost {
 public:
  // Real bars, then Future bars; every bar: open 104, high 110, low 100, close 105.
  explicit Pane(int real, int future = 0, int width = 400, int height = 300,
                char periodicity = 'D') {
    auto chart = TChart::CreateEmpty();
    chart->BarList = std::make_unique<TBarList>();
    double d = kFirstDate;
    for (int i = 1; i <= real + future; ++i) {
      while (static_cast<long long>(d) % 7 == 0 || static_cast<long long>(d) % 7 == 1) d += 1;
      auto bar = std::make_unique<TBar>();
      bar->Number = i;
      bar->Date = d;
      bar->Open = 104;
      bar->High = 110;
      bar->Low = 100;
      bar->Close = 105;
      chart->BarList->AddBar(std::move(bar));
      d += 1;
    }
    chart->BarList->RealCount = real;
    chart->BarList->TotalCount = real + future;
    chart->BarList->Periodicity = periodicity;
    chart->BarList->PriceFormat = 2;
    bars = std::make_unique<TChartBars>(std::move(chart));
    scale.view = &view;
    SetSize(width, height);
    objects.ChartSource = [this] { return &bars->Chart(); };
    objects.SnapWeight = 5;
    services.Settings.UseSnap = false;
    objects.SetServices(&services);
    Show(1, real);
  }

  TChart& Chart() { return bars->Chart(); }
  TBar& Bar(int n) { return Chart().GetBar(n); }
  double Date(int n) { return Bar(n).Date; }
  void SetSize(int width, int height) {
    scale.SetGeometry({width, height, 0, 0, width, height});
  }
  void Show(int first, int last) { view.SetRange(first, last); }
  TChartPoint At(int bar, float price) { return {Date(bar), price, 0, 0}; }

  // View host.
  const IChartBars* Bars() const override { return bars.get(); }
  const TScaleInterface& Scale() const override { return scale; }
  bool IsCalendarDays() const override { return calendar; }
  void VisiblePriceRange(int first, int last, float& high, float& low) override {
    high = -100000000.0f;
    low = 100000000.0f;
    const int total = bars->TotalBarCount();
    for (int n = std::clamp(first, 1, total); n <= std::clamp(last, 1, total); ++n) {
      high = std::max(high, bars->Bar(n).High);
      low = std::min(low, bars->Bar(n).Low);
    }
  }

  TServices services;  // "Snap to bar" off
  std::unique_ptr<TChartBars> bars;
  test::ViewScale scale;
  bool calendar = false;
  TChartView view{*this};
  TPaneObjects objects{view};
  TObjectView* View() { return &objects; }
};

}  // namespace objtest
