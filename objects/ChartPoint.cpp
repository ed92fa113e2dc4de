/*
 * Turns mouse positions into chart points and moves points by whole bars and a price difference.
 * Dates go through bar indexes, so a shift counts bars rather than days and lands on a bar's own
 * date.
 */
#include "objects/ChartPoint.h"

#include <algorithm>
#include <cmath>

#include "objects/view/ChartBars.h"
#include "objects/Line.h"
#include "objects/ObjectView.h"

namespace vx {

TSPointTool TSPointTool::CreateFromPixel(const TObjectView& view, int x, int y, bool snap) {
  TChartPoint p;
  p.Price = view.RowToPrice(y);
  const int bar = view.BarIndexOf(view.DateOfColumn(x));
  p.Date = view.Bar(bar).Date;
  const IObjectSwings* swings = view.Swings();
  if (snap && swings && swings->HasPrimarySwings()) {
    const int pivotBar = swings->NearestPrimaryPivotBar(view.Bar(bar));
    // Only a positive bar number moves the date; otherwise the bar under the mouse stays.
    if (pivotBar > 0) p.Date = view.Bar(pivotBar).Date;
  }
  p.X = x;
  p.Y = y;
  return TSPointTool(view.Bars(), p);
}

void TSPointTool::Displace(const TDisplacement& d) {
  if (Chart) Point.Date = Chart->Bar(Chart->IndexOfDate(Point.Date) + d.BarDelta).Date;
  Point.Price += d.PriceDelta;
}

TDisplacement::TDisplacement(const IChartBars* chart, const TChartPoint& a, const TChartPoint& b)
    : Chart(chart), PriceDelta(b.Price - a.Price) {
  if (chart) BarDelta = chart->IndexOfDate(b.Date) - chart->IndexOfDate(a.Date);
}

int32_t TDisplacement::Scale(float factor) {
  PriceDelta = PriceDelta * factor;
  // Under the default rounding mode, half of 5 bars is 2.5 and becomes 2, while half of 7 is 3.5
  // and becomes 4.
  BarDelta = static_cast<int32_t>(std::nearbyint(static_cast<double>(factor) * BarDelta));
  return BarDelta;
}

void ShiftDateByBars(double& date, int n, const TObjectView& view) {
  // With 100 bars in total, moving bar 98 by 5 stops at bar 100.
  date = view.DateOfBar(std::min(view.BarIndexOf(date) + n, view.TotalBarCount()));
}

void ShiftLineByBars(TLine& line, int n, float priceDelta) {
  ShiftDateByBars(line.Point1.Date, n, *line.View);
  ShiftDateByBars(line.Point2.Date, n, *line.View);
  line.Point1.Price += priceDelta;
  line.Point2.Price += priceDelta;
}

}  // namespace vx
