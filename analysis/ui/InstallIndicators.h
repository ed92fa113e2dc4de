// The programs connect the chart windows to the technical indicators at start: the analyses made
// from workspace elements, the histogram of a report, the option dialogs and the least-squares fit
// of the regression channels.
#pragma once

namespace vx {

void InstallIndicatorServices();

}  // namespace vx
