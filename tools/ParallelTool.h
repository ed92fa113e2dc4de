// The parallel line tool. New-line mode: two clicks draw a base line, the mouse carries a parallel
// to it, the third click places the parallel and commits both. Pick mode: the first click picks a
// trend line, the second places the parallel. Copy mode (the object menu's copy and move): a clone
// of a given line sits in the chart at once and one click places it. The tool then ends.
#pragma once

#include "tools/LineTool.h"
#include "core/settings/Vxdesk.h"

namespace vx {

class TParallelTool : public TLineTool {
 public:
  // Cursor 6; the mode and colour of [ParallelOptions].
  explicit TParallelTool(IToolPane& pane);
  // Copy mode: cursor 49, waiting for the one placing click; the clone is in the owner list.
  static std::unique_ptr<TParallelTool> CreateCopy(IToolPane& pane, const vx::TLine& line);
  ~TParallelTool() override;

  TLineToolState FirstClick(vx::TChartPoint point) override;
  void MoveAfterFirstClick(vx::TChartPoint point) override;
  TLineToolState SecondClick(vx::TChartPoint point) override;
  void MoveAfterSecondClick(vx::TChartPoint point) override;
  TLineToolState ThirdClick(vx::TChartPoint point) override;

  // The line the parallel is measured from: the base line, the picked line, or the tool's own
  // copy of the copied line's geometry (the original may be freed meanwhile).
  const vx::TLine* SourceLine() const { return source_; }
  const TParallelOptions* Options() const { return options_.get(); }
  bool CopyMode() const { return copy_; }

 private:
  struct CopyTag {};
  TParallelTool(IToolPane& pane, CopyTag);
  // The parallel: a trend line at the point shaped like the source, extended to the right.
  TLineToolState StartParallel(const vx::TChartPoint& point);
  // Copy mode: the clone is still in the chart (an undo or erase may have freed it).
  bool CloneInChart() const;

  std::unique_ptr<TParallelOptions> options_;
  bool copy_ = false;
  const vx::TLine* source_ = nullptr;
  std::unique_ptr<vx::TLine> baseLine_;  // new-line mode, until committed
  std::unique_ptr<vx::TLine> sourceCopy_;  // pick and copy modes
};

}  // namespace vx
