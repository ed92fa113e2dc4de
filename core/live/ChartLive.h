// The bases of the charts and bar lists whose bars come from a live feed.
#pragma once

#include <string>

#include "core/chart/Charts.h"

namespace vx {

class TChartLive : public TChart {
 public:
  // How many of the real bars, from the first, are the live source's own records. The source's
  // records are the chart's bars: bars of another feed stand after them, and give way to the
  // source's own bar of their period when it comes.
  virtual int32_t SourceBarCount() const = 0;
  // What the chart refused of its source since it was last told (a record it cannot show, or
  // one out of date order), as the status line tells it; empty when nothing new was refused.
  virtual std::string TakeRefusalText() = 0;

 protected:
  TChartLive() = default;
};

class TBarListLive : public TBarList {};

}  // namespace vx
