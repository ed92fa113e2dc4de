// The previous trading day of an intraday chart and the levels taken from it: its open, close,
// high and low, and the daily pivot levels R1, S1, R2, S2.
#pragma once

#include "objects/view/ChartBars.h"

namespace vx {

struct TPreviousDayRange {
  int FirstBar = 0, LastBar = 0;  // the day's first and last bar
  int HighBar = 0, LowBar = 0;    // the bars of its high and low (the latest on ties)
  float High = 0, Low = 0;
};

// The day before the calendar day of the last real bar. False when the real bars all lie in one
// day (there is no previous day); a previous day of one bar is that bar.
bool PreviousDayRange(const IChartBars& bars, TPreviousDayRange& range);

struct TDailyPivotLevels {
  double X = 0, P = 0, R1 = 0, S1 = 0, R2 = 0, S2 = 0;
};

// From the previous day's high and low and the close and open of its last bar: X = 2H + L + C
// when C > O, H + 2L + C when C < O, else H + L + 2C; P = X / 4; R1 = 2P - L, S1 = 2P - H,
// R2 = P + (H - L), S2 = P - (H - L).
TDailyPivotLevels DailyPivotLevels(double high, double low, double close, double open);

}  // namespace vx
