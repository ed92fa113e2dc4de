/*
 * Answers what chart objects ask of their view, with or without a chart attached. Prices and dates
 * are formatted by the chart when there is one, else by free functions, and bar questions go to
 * Bars(), with fixed defaults when that is null. A date becomes a column by one of two routes:
 * straight from the date when calendar days are counted, else through its bar index.
 */
#include "ObjectView.h"

#include "Charts.h"
#include "FileValues.h"
#include "VxGlobals.h"
#include "priceFormatingU.h"

namespace vx {

// The leading :: reads the global; a bare UseSnap here would name this member function.
bool TObjectView::UseSnap() const { return ::UseSnap; }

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

// The chart's format wins over that of the bars; with neither, the format is 2.
int TObjectView::PriceFormat() const {
  if (const TChart* c = Chart()) return c->GetPriceFormat();
  const IChartBars* b = Bars();
  return b ? b->PriceFormat() : 2;
}

bool TObjectView::IsFineFraction() const { return IsFineFractionFormat(PriceFormat()); }

std::string TObjectView::FormatPrice(bool keepLeadingBlanks, bool ticksOnly, float price) const {
  if (const TChart* c = Chart()) return c->FormatPrice(keepLeadingBlanks, ticksOnly, price);
  return ::FormatPrice(PriceFormat(), keepLeadingBlanks, ticksOnly, price);
}

std::string TObjectView::DateToText(double date) const {
  if (const TChart* c = Chart()) return c->DateToText(date);
  return DateTimeToFileText(date);
}

int TObjectView::ColumnOf(double date) const {
  return IsCalendarDays() ? ChartView.ColumnOfX(date) : ChartView.ColumnOfBar(BarIndexOf(date));
}

// A date the scale cannot map gives 0.0 instead of an empty result.
double TObjectView::ColumnOfF(double date) const {
  return IsCalendarDays() ? Scale().XToColumnF(date).value_or(0.0)
                          : ChartView.ColumnFOfBar(BarIndexOf(date));
}

}  // namespace vx
