// The indicator series as the swing finders' average true range.
#pragma once

namespace vx {

// Installs the chart series AverageTrueRangeSeries as the ATR provider of the swing finders
// (once per program, before any automatic swings are built).
void InstallSwingsATRSeries();

}  // namespace vx
