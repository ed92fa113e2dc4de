// An analysis's view of its price pane: the chart and its real bar count now, the visible bars,
// the x values of bars and dates, the pen moves to price points in the pane's scale, and the
// chart's price texts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/studies/Analysis.h"
#include "charts/panes/ui/VxChartBox.h"
#include "core/chart/Charts.h"

namespace vx {

class TChartBoxAnalysisView : public IAnalysisView {
 public:
  explicit TChartBoxAnalysisView(TVxChartBox& box) : box_(box) {}
  int RealBarCount() const override { return box_.Chart ? box_.Chart->RealBarCount() : 0; }
  int BarOfDate(double date) const override { return box_.View.BarOfDate(date); }
  std::string FormatPrice(float price) const override {
    if (PriceText) return PriceText(price);
    if (const vx::TChart* chart = box_.GetChart()) return chart->FormatPrice(false, false, price);
    return std::to_string(price);
  }
  const vx::TChart* Chart() const override { return box_.GetChart(); }
  int FirstVisibleBar() const override { return box_.View.FirstBar; }
  int LastVisibleBar() const override { return box_.View.LastBar; }
  double XOfBar(int bar) const override { return box_.View.XOfBar(bar); }
  void XOfBars(int first, int last, double* out) const override {
    box_.View.XOfBars(first, last, out);
  }
  double XOfDate(double date) const override { return box_.View.XOfDate(date); }
  bool IsCalendarDays() const override { return box_.IsCalendarDays(); }
  int PlotLeft() const override { return box_.PlotLeft(); }
  int PlotTop() const override { return box_.PlotTop(); }
  // Through the pane's guarded conversion: points without a pixel are not drawn.
  bool MoveToPoint(TCanvas& canvas, double x, float price) override {
    return box_.MoveToValue(canvas, x, price);
  }
  bool LineToPoint(TCanvas& canvas, double x, float price) override {
    return box_.LineToValue(canvas, x, price);
  }
  void LineThroughPoints(TCanvas& canvas, const double* xs, const double* prices,
                         int count) override {
    // The prices as singles, as a move to each point takes them.
    thread_local std::vector<double> singles;
    singles.resize(std::size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) singles[std::size_t(i)] = static_cast<float>(prices[i]);
    box_.LineThroughValues(canvas, xs, singles.data(), count);
  }
  // Price texts in place of the chart's own (for panes whose bars are not a chart of the table).
  std::function<std::string(double)> PriceText;

 private:
  TVxChartBox& box_;
};

}  // namespace vx
