// The bases of the charts and bar lists whose bars come from a live feed.
#pragma once

#include "core/chart/Charts.h"

class TChartLive : public TChart {
 protected:
  TChartLive() = default;
};

class TBarListLive : public TBarList {};
