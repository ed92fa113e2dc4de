// Babson lines: a base line of two clicks and a parallel placed by the third click, repeated at
// their spacing above and below, with dotted division lines at the ticked ratios of each spacing.
#pragma once

#include <memory>

#include "tools/LineTool.h"

namespace vx {

class TBabsonOptions;
class TTrend;

class TBabsonTool : public TLineTool {
 public:
  // Cursor 26; the line colour of [BabsonOptions].
  explicit TBabsonTool(IToolPane& pane);
  ~TBabsonTool() override;

  TLineToolState FirstClick(TChartPoint point) override;
  void MoveAfterFirstClick(TChartPoint point) override;
  TLineToolState SecondClick(TChartPoint point) override;
  void MoveAfterSecondClick(TChartPoint point) override;
  TLineToolState ThirdClick(TChartPoint point) override;

  // The finished first line (from the second click on).
  TTrend* BaseLine() const { return base_.get(); }

 private:
  // The group of the base line and the parallel being drawn, with the options read again.
  std::unique_ptr<TLineSet> BuildGroup(std::unique_ptr<TLine> parallel);
  std::unique_ptr<TTrend> base_;
};

}  // namespace vx
