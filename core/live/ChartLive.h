// The bases of the charts and bar lists whose bars come from a live feed.
#pragma once

#include "core/chart/Charts.h"

namespace vx {

class TChartLive : public TChart {
 protected:
  TChartLive() = default;
};

class TBarListLive : public TBarList {};

}  // namespace vx
