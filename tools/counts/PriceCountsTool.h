// Price counts: levels a whole number of price units (or ticks) above or below a clicked price,
// optionally repeated through the chart's price range. The first click sets the start, the
// second the direction (above or below the start) and commits the group.
#pragma once

#include "core/settings/Vxdesk.h"
#include "tools/LineTools.h"

namespace vx {

// Lines one group of levels holds at most (a tiny step repeated over a wide range).
constexpr int32_t kMaxCountLines = 10000;

class TPriceCountsTool : public TPriceLineTool {
 public:
  // Cursor 28; the counts of [PriceCounts].
  explicit TPriceCountsTool(IToolPane& pane);

  TLineToolState FirstClick(TChartPoint point) override;
  void MoveAfterFirstClick(TChartPoint point) override;
  TLineToolState SecondClick(TChartPoint point) override;

  bool ShowLabels = false;
  TChartPoint StartPoint;
  TCountsList Counts;

 private:
  // The group from the start price: Direction +1 up, -1 down.
  void BuildGroup(int direction);
};

class TPricePctTool : public TPriceLineTool {
 public:
  explicit TPricePctTool(IToolPane& pane);  // cursor 29

  TLineToolState FirstClick(TChartPoint point) override;
  void MoveAfterFirstClick(TChartPoint point) override;
  TLineToolState SecondClick(TChartPoint point) override;
  // Each level its percentage of the starting price below the start when the point lies at or
  // below it, else above.
  virtual void UpdatePercentLines(const TChartPoint& point);
};

}  // namespace vx
