// The price values the price axis labels and the price pane draws its grid lines at: one
// computation shared by both panes, so neither paints the other.
#pragma once

#include <vector>

namespace vx {

// The finest label step of fractional price formats: an eighth.
inline constexpr double kFinestFractionLabelStep = 0.125;

// The label step for a pane showing valueSpan: a decade p, divided by 1, 2, 5, 10, 20 or 50 as
// the span fills it; for fractional price formats whole multiples of 1/2, 1/4 or 1/8.
double PriceLabelStep(double valueSpan, bool fractional, double* decade = nullptr);

// Label values from the first multiple of the decade at or below the pane's bottom, kept a quarter
// of a text line inside the top and bottom edges. At most maxLabels values (a tiny step next to a
// large price would otherwise run very long).
std::vector<double> PriceLabelValues(double topValue, double valueSpan, int textHeight,
                                     int controlHeight, bool fractional, int maxLabels = 1000);

}  // namespace vx
