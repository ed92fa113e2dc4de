// The programs connect the chart windows to the technical indicators at start: the analyses made
// from workspace elements, the histogram of a report and the option dialogs.
#pragma once

namespace vx {

void InstallIndicatorServices();

}  // namespace vx
