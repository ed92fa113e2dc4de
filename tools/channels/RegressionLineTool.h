// The regression channel tool: the first click fixes the channel's first bar and the mouse
// stretches a line to the right; the second click fits the least-squares line of the chosen price
// over the bars between them and shows it with its deviation bands; the third click (anywhere)
// extends them to the right and commits the group. With "Auto Update" one click commits a
// channel from that bar to the last visible one, which keeps itself fitted as bars come.
#pragma once

#include <memory>

#include "core/settings/Vxdesk.h"
#include "tools/LineTool.h"

namespace vx {

class TTrend;

class TRegressionLineTool : public TLineTool {
 public:
  // Cursor 27; the options of [RegressionOptions] for the tool's life.
  explicit TRegressionLineTool(IToolPane& pane);
  ~TRegressionLineTool() override;

  TLineToolState FirstClick(TChartPoint point) override;
  void MoveAfterFirstClick(TChartPoint point) override;
  // The fit runs over the bars the rubber band spans (the click's own place is not used). When
  // no line can be fitted (a single bar) the fit has said why, nothing is built and the tool
  // waits for another second click.
  TLineToolState SecondClick(TChartPoint point) override;
  void MoveAfterSecondClick(TChartPoint) override {}
  TLineToolState ThirdClick(TChartPoint point) override;
  // The fitted channel on screen is kept when another tool or the arrow takes over.
  void KeepFinishedDrawing() override;

  TRegressionOptions Options;
  // The fit of the last second click: price change per bar, the fitted value at the first bar
  // and the deviation.
  float Slope = 0, StartValue = 0, Deviation = 0;
  // The fitted line while the group waits for the third click.
  TTrend* RegressionLine() const { return regression_.get(); }

 private:
  std::unique_ptr<TTrend> regression_;
};

}  // namespace vx
