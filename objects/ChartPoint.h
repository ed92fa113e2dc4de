// A point on a chart and the helpers through which drawing tools turn mouse positions into
// points, measure the distance between two points and shift points by bars.
#pragma once

#include <cstdint>

namespace vx {

class IChartBars;
class TLine;
class TObjectView;

struct TChartPoint {
  double Date = 0;  // days since 1899-12-30, time of day as the fraction
  float Price = 0;
  int32_t X = 0, Y = 0;  // the pixel at which the point was taken; objects never read it back
  bool operator==(const TChartPoint&) const = default;
};

class TDisplacement;

// A chart point taken from the mouse.
class TSPointTool {
 public:
  TSPointTool(const IChartBars* chart, const TChartPoint& point) : Point(point), Chart(chart) {}
  // The price of row Y and the date of the bar under column X; with Snap and primary swings on
  // the pane, the date of the nearest primary pivot's bar (the price stays).
  static TSPointTool CreateFromPixel(const TObjectView& view, int x, int y, bool snap);
  // Moves the point by the displacement's bars (clamped by the bar look-up) and price.
  void Displace(const TDisplacement& displacement);

  TChartPoint Point;
  const IChartBars* Chart = nullptr;  // not owned
};

// The distance from point A to point B: prices B - A, bar indexes B - A.
class TDisplacement {
 public:
  TDisplacement(const IChartBars* chart, const TChartPoint& a, const TChartPoint& b);
  static TDisplacement CreateCopy(const TDisplacement& other) { return other; }
  // Scales both deltas (the bar delta rounded, halves to even); the new bar delta.
  int32_t Scale(float factor);

  const IChartBars* Chart = nullptr;  // not owned
  float PriceDelta = 0;
  int32_t BarDelta = 0;
};

// Date := the date of bar min(bar of Date + N, total bar count).
void ShiftDateByBars(double& date, int n, const TObjectView& view);
// Both dates by N bars, both prices by PriceDelta.
void ShiftLineByBars(TLine& line, int n, float priceDelta);

}  // namespace vx
