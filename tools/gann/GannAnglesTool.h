// The Gann angle fan: lines from one origin whose price change over the 1x1's time is a ticked
// multiple of the 1x1's price change. The mouse stretches the 1x1 (or, with "UseTics", only its
// time: its price change is the ticks per bar times the bars); the second click commits the fan.
#pragma once

#include <memory>

#include "core/settings/Vxdesk.h"
#include "tools/LineTool.h"

namespace vx {

class TTrend;

class TGannAnglesTool : public TLineTool {
 public:
  explicit TGannAnglesTool(IToolPane& pane);  // cursor 19
  ~TGannAnglesTool() override;

  TLineToolState FirstClick(TChartPoint point) override;
  void MoveAfterFirstClick(TChartPoint point) override;
  TLineToolState SecondClick(TChartPoint point) override;
  // Every angle line ends at the 1x1's end date with its ratio times the 1x1's price change.
  virtual void UpdateAngles(TChartPoint point);

  // [GannOptions], read by the first click.
  std::unique_ptr<TRatioList> Options;
  // The 1x1 the angles follow; not a member of the fan.
  TTrend* DefiningLine() const { return defining_.get(); }

 private:
  std::unique_ptr<TTrend> defining_;
};

}  // namespace vx
