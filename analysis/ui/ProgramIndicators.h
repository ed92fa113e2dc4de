// The indicators as the program's services: the analyses the chart windows make from workspace
// elements, the histogram of a report, the option dialogs, the least-squares fit of the
// regression channels, and the average true range of the automatic swings (without it each
// degree falls back to two end pivots).
#pragma once

#include "core/indicators/SwingsATR.h"
#include "core/services/IndicatorServices.h"

namespace vx {

struct TServices;

class TProgramIndicators {
 public:
  TProgramIndicators();
  // Fills the indicators' members of Services; this object must outlive them.
  void Provide(TServices& services);

 private:
  TIndicatorATRSeries atr_;
  TIndicatorServices indicators_;
};

}  // namespace vx
