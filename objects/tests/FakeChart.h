// In-memory bars and a price-pane stand-in for the view's tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "objects/view/ChartBars.h"
#include "objects/view/ChartView.h"

namespace vx::test {

// Feeds a TChartView from a plain vector, so its column, row and range arithmetic can be checked
// without a window. The view asks the host for bars and a scale, and the scale answers from the
// fields the view has just computed, so both work on the same numbers. The host's bars pointer and
// its scale's view pointer must be set before a range is; neither object is owned.
class FakeBars : public IChartBars {
 public:
  std::vector<TBarValues> bars;  // bars[0] is bar 1
  // Bars after this number are future slots; raising it turns them into real bars with their dates
  // already in place.
  int real = 0;
  char periodicity = 'D';
  bool provisional = false;
  int format = 2;  // price-format code

  // n daily bars from the serial date start, weekdays only when skipWeekends; close 100 + 0.5 i.
  static FakeBars Daily(int n, double start = 45293, bool skipWeekends = true, int future = 0) {
    FakeBars f;
    double d = start;
    for (int i = 1; i <= n + future; ++i) {
      // A whole date divisible by 7 is a Saturday and remainder 1 a Sunday: after Friday 45296,
      // 45297 and 45298 are skipped and Monday 45299 is used.
      if (skipWeekends)
        while (static_cast<long long>(d) % 7 == 0 || static_cast<long long>(d) % 7 == 1) d += 1;
      const float c = 100 + 0.5f * i;
      f.bars.push_back({i, d, c - 0.25f, c + 1, c - 1, c, 1000, 0});
      d += 1;
    }
    f.real = n;
    return f;
  }

  int RealBarCount() const override { return real; }
  int TotalBarCount() const override { return static_cast<int>(bars.size()); }
  TBarValues Bar(int n) const override {
    // Must come before the clamp, whose upper bound would be 0, below its lower bound of 1.
    if (bars.empty()) return {};
    n = std::clamp(n, 1, TotalBarCount());
    return bars[n - 1];
  }
  int IndexOfDate(double date) const override {
    // On a tie the earlier bar stays: 45297.5 lies 1.5 days from both 45296 and 45299 and gives
    // the former.
    int best = 1;
    for (int i = 1; i <= TotalBarCount(); ++i)
      if (std::fabs(bars[i - 1].Date - date) < std::fabs(bars[best - 1].Date - date)) best = i;
    return best;
  }
  char Periodicity() const override { return periodicity; }
  bool HasProvisionalBar() const override { return provisional; }
  int PriceFormat() const override { return format; }
};

// The scale answered from the view's fields, as the price pane does.
class ViewScale : public TScaleInterface {
 public:
  const TChartView* view = nullptr;
  bool log = false;
  double TopValue() const override { return view->TopValue; }
  double ValueSpan() const override { return view->ValueSpan; }
  double LogTopValue() const override { return view->LogTopValue; }
  double LogValueSpan() const override { return view->LogValueSpan; }
  double XOrigin() const override { return view->XOrigin; }
  double XSpan() const override { return view->XSpan; }
  bool IsLogScale() const override { return log; }
  void SetLogScale(bool v) override { log = v; }
};

class FakeHost : public IChartViewHost {
 public:
  FakeBars* bars = nullptr;
  ViewScale scale;
  bool calendar = false;
  int hot = 0, marker = 0, beeps = 0;
  bool zoomed = false;

  FakeHost(int width, int height) { SetSize(width, height); }
  // Changes the pixel size only; the view's range stays until FitToWidth is called.
  void SetSize(int width, int height) { scale.SetGeometry({width, height, 0, 0, width, height}); }
  const IChartBars* Bars() const override { return bars; }
  const TScaleInterface& Scale() const override { return scale; }
  bool IsCalendarDays() const override { return calendar; }
  // From the first bar's own prices, as the price pane does (prices of any size).
  void VisiblePriceRange(int first, int last, float& high, float& low) override {
    // Bar clamps its number, so a range past either end repeats the end bar's prices.
    high = bars->Bar(first).High;
    low = bars->Bar(first).Low;
    for (int n = first + 1; n <= last; ++n) {
      const TBarValues b = bars->Bar(n);
      high = std::max(high, b.High);
      low = std::min(low, b.Low);
    }
  }
  int HotBarNumber() const override { return hot; }
  void SetHotBarNumber(int n) override { hot = n; }
  int MarkerBarNumber() const override { return marker; }
  void SetZoomed(bool z) override { zoomed = z; }
  void Beep() override { ++beeps; }
};

}  // namespace vx::test
