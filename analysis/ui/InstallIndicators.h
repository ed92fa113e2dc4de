// The programs connect the chart windows to the technical indicators at start: the analyses made
// from workspace elements, the histogram of a report, the option dialogs, the least-squares fit
// of the regression channels, and the average true range of the automatic swings (without it
// each degree falls back to two end pivots).
#pragma once

namespace vx {

void InstallIndicatorServices();

}  // namespace vx
