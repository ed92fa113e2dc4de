/*
 * Answers what chart objects ask of their pane, mostly by forwarding to the chart view, its bars
 * source or the chart model, with fallbacks when the bars or the chart are missing. A batch opened
 * around a walk over many objects does two things: it gives the view's state a generation number,
 * and it lets date look-ups try a binary search before the chart's own.
 */
#include "objects/ObjectView.h"

#include <algorithm>

#include "core/chart/Charts.h"
#include "core/text/FileValues.h"
#include "core/text/PriceFormatting.h"

namespace vx {

bool TObjectView::UseSnap() const { return Services().Settings.UseSnap; }

// Batches do not nest: the end of an inner one would switch the outer one off as well.
void TObjectView::BeginBatch() {
  const IChartBars* bars = Bars();
  const int total = bars ? bars->TotalBarCount() : 0;
  const TScaleInterface& scale = Scale();
  const PlotGeometry g = scale.Geometry();
  // Whatever the objects' kept pixels depend on belongs in this key; a value left out could change
  // and leave them at old positions.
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
  // The first batch gets 1 even if its key equals the blank one, since 0 means no batch. An
  // unchanged view keeps its number; a scroll that moves XOrigin raises it to 2.
  if (!(key == key_) || generations_ == 0) {
    key_ = key;
    ++generations_;
  }
  generation_ = generations_;
  batch_ = true;
}

int TObjectView::BarIndexOf(double date) const {
  // A binary search over the bars' own dates: a copy of them would be 8 bytes a bar.
  const IChartBars* bars = batch_ ? Bars() : nullptr;
  // Outside a batch this stays 0 and the chart's search answers alone.
  const int total = bars ? bars->TotalBarCount() : 0;
  if (total > 0) {
    int lo = 1, hi = total + 1;  // the first bar dated on or after the date, in lo..hi
    // Needs dates in ascending order. With dates 10, 20, 30 and 20 sought, lo..hi goes 1..4, 1..2,
    // 2..2 and bar 2 is returned; 25 ends at bar 3, whose date differs, so the chart decides.
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (bars->Bar(mid).Date < date)
        lo = mid + 1;
      else
        hi = mid;
    }
    // Only a date held by exactly one bar is answered here; the chart's own search decides
    // between neighbours and among equal dates.
    if (lo <= total && bars->Bar(lo).Date == date && (lo == total || bars->Bar(lo + 1).Date != date))
      return lo;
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
  // A date the scale cannot place gives column 0.
  return IsCalendarDays() ? Scale().XToColumnF(date).value_or(0.0)
                          : ChartView.ColumnFOfBar(BarIndexOf(date));
}

}  // namespace vx
