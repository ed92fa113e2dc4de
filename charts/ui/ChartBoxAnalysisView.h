// An analysis's view of its price pane: the chart's real bar count now, the bar of a date, and
// the chart's price texts.
#pragma once

#include <functional>
#include <string>

#include "Analysis.h"
#include "ChartBox.h"
#include "Charts.h"

namespace vx {

class TChartBoxAnalysisView : public IAnalysisView {
 public:
  explicit TChartBoxAnalysisView(TVxChartBox& box) : box_(box) {}
  int RealBarCount() const override { return box_.Chart ? box_.Chart->RealBarCount() : 0; }
  int BarOfDate(double date) const override { return box_.View.BarOfDate(date); }
  std::string FormatPrice(float price) const override {
    if (PriceText) return PriceText(price);
    if (const ::TChart* chart = box_.GetChart()) return chart->FormatPrice(false, false, price);
    return std::to_string(price);
  }
  // Price texts in place of the chart's own (for panes whose bars are not a chart of the table).
  std::function<std::string(double)> PriceText;

 private:
  TVxChartBox& box_;
};

}  // namespace vx
