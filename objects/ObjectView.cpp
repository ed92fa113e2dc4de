#include "objects/ObjectView.h"

#include <algorithm>

#include "core/chart/Charts.h"
#include "core/text/FileValues.h"
#include "core/text/PriceFormatting.h"

namespace vx {

bool TObjectView::UseSnap() const { return Services().Settings.UseSnap; }

void TObjectView::BeginBatch() {
  const IChartBars* bars = Bars();
  const int total = bars ? bars->TotalBarCount() : 0;
  const TScaleInterface& scale = Scale();
  const PlotGeometry g = scale.Geometry();
  ViewKey key{bars,
              total,
              total > 0 ? bars->Bar(1).Date : 0,
              total > 0 ? bars->Bar(total).Date : 0,
              ChartView.XOrigin,
              ChartView.XSpan,
              ChartView.TopValue,
              ChartView.ValueSpan,
              ChartView.LogTopValue,
              ChartView.LogValueSpan,
              g.PlotLeft,
              g.PlotTop,
              g.PlotWidth,
              g.PlotHeight,
              g.ControlWidth,
              g.ControlHeight,
              IsCalendarDays(),
              scale.IsLogScale()};
  if (!(key == key_) || generations_ == 0) {
    key_ = key;
    ++generations_;
  }
  generation_ = generations_;
  const size_t held = dates_.size();
  if (bars != indexed_ || total < static_cast<int>(held) ||
      (held > 0 && (bars->Bar(1).Date != dates_.front() ||
                    bars->Bar(static_cast<int>(held)).Date != dates_.back()))) {
    dates_.clear();
  } else if (held > 0 && total == static_cast<int>(held)) {
    batch_ = true;  // unchanged
    return;
  }
  // New bars (or another chart): the dates from the first one not held.
  indexed_ = bars;
  dates_.reserve(static_cast<size_t>(total));
  for (int n = static_cast<int>(dates_.size()) + 1; n <= total; ++n)
    dates_.push_back(bars->Bar(n).Date);
  batch_ = true;
}

int TObjectView::BarIndexOf(double date) const {
  if (batch_ && !dates_.empty()) {
    const auto at = std::lower_bound(dates_.begin(), dates_.end(), date);
    // Only a date held by exactly one bar is answered here; the chart's own search decides
    // between neighbours and among equal dates.
    if (at != dates_.end() && *at == date && (at + 1 == dates_.end() || *(at + 1) != date))
      return static_cast<int>(at - dates_.begin()) + 1;
  }
  return ChartView.BarOfDate(date);
}

TBarValues TObjectView::Bar(int n) const {
  const IChartBars* b = Bars();
  return b ? b->Bar(n) : TBarValues{};
}

int TObjectView::RealBarCount() const {
  const IChartBars* b = Bars();
  return b ? b->RealBarCount() : 0;
}

int TObjectView::TotalBarCount() const {
  const IChartBars* b = Bars();
  return b ? b->TotalBarCount() : 0;
}

char TObjectView::Periodicity() const {
  const IChartBars* b = Bars();
  return b ? b->Periodicity() : 'D';
}

int TObjectView::PriceFormat() const {
  if (const TChart* c = Chart()) return c->GetPriceFormat();
  const IChartBars* b = Bars();
  return b ? b->PriceFormat() : 2;
}

bool TObjectView::IsFineFraction() const { return IsFineFractionFormat(PriceFormat()); }

std::string TObjectView::FormatPrice(bool keepLeadingBlanks, bool ticksOnly, float price) const {
  if (const TChart* c = Chart()) return c->FormatPrice(keepLeadingBlanks, ticksOnly, price);
  return vx::FormatPrice(PriceFormat(), keepLeadingBlanks, ticksOnly, price);
}

std::string TObjectView::DateToText(double date) const {
  if (const TChart* c = Chart()) return c->DateToText(date);
  return DateTimeToFileText(date);
}

int TObjectView::ColumnOf(double date) const {
  return IsCalendarDays() ? ChartView.ColumnOfX(date) : ChartView.ColumnOfBar(BarIndexOf(date));
}

double TObjectView::ColumnOfF(double date) const {
  return IsCalendarDays() ? Scale().XToColumnF(date).value_or(0.0)
                          : ChartView.ColumnFOfBar(BarIndexOf(date));
}

}  // namespace vx
