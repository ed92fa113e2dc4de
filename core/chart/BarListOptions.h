// What a chart load asks of its bar list, as one value that travels whole from the open-chart
// dialog (or a workspace) through the price pane to the bar list.
#pragma once

#include <cstdint>
#include <string>

#include "core/chart/Mktdata.h"

namespace vx {

// 'D' daily, 'W' weekly, 'M' monthly, 'A' annual, 'I' intraday; 0 before any load.
using TPeriodicity = char;
// '*', '+', '-' or '/'; any other character gives the main series scaled alone.
using TSpreadOperation = char;

// The second series of a spread and how it combines with the main one: Factor1 x (main x
// Factor2 <operation> second x Factor3).
struct TSpreadSpec {
  bool IsSpread = false;
  std::string Dir, File, ChartName, Vendor;
  TSpreadOperation Operation = ' ';
  double Factor1 = 1, Factor2 = 1, Factor3 = 1;
};

// Periodicity wanted, tick-bar options, which records to load and the second series of a spread.
struct TBarListOptions {
  TPeriodicity RequestedPeriodicity = 0;  // 'W' or 'M' compress daily data
  TTickBarOptions TickBars;
  TBarLoadMode LoadMode = lmFirstBars;
  int32_t MaxBars = 0;
  double StartDate = 0;
  TSpreadSpec Spread;
};

}  // namespace vx
