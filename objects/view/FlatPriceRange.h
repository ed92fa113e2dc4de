// The price range a pane shows when every visible price is the same (a suspended share, a fixed
// rate, close-only bars, a ratio of a chart to itself): that price in the middle with a margin
// either side in whole price steps of the chart's format.
#pragma once

namespace vx {

struct TFlatPriceRange {
  double High = 0, Low = 0;
  // The low of a log scale: as far below the price in log units as High is above it, so the
  // price stands mid-pane on that scale too (above 0 for a price above 0, where Low may not be).
  double LogLow = 0;
};

// A margin of about a hundredth of the price, and at least five price steps (two of the axis's
// eighths for fractions): wide enough for the axis to label distinct prices either side.
TFlatPriceRange FlatPriceRange(double price, int priceFormat);

}  // namespace vx
