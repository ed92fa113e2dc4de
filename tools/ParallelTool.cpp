#include "tools/ParallelTool.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/Trend.h"

namespace vx {

using vx::TChartPoint;
using vx::TLine;

TParallelTool::TParallelTool(IToolPane& pane) : TLineTool(pane) {
  CursorNumber = crParallelLines;
  ApplyCursor();
  options_ = std::make_unique<TParallelOptions>();
  LineColor = options_->LineColor;
}

TParallelTool::TParallelTool(IToolPane& pane, CopyTag) : TLineTool(pane) {
  CursorNumber = crMoveLine;
  ApplyCursor();
  copy_ = true;
}

std::unique_ptr<TParallelTool> TParallelTool::CreateCopy(IToolPane& pane, const TLine& line) {
  std::unique_ptr<TParallelTool> tool(new TParallelTool(pane, CopyTag{}));
  tool->State = tsThirdClick;
  tool->sourceCopy_ = line.Clone();
  tool->source_ = tool->sourceCopy_.get();
  if (auto clone = line.Clone()) {
    TLine* placed = tool->OwnerList->Add(std::move(clone));
    tool->SetLineRef(placed);
    placed->DrawXor();
  }
  return tool;
}

TParallelTool::~TParallelTool() {
  // The unfinished base line and the parallel go; a copy's clone stays in the chart.
  if (copy_ && CloneInChart()) ForgetXorImage(*Line());
}

bool TParallelTool::CloneInChart() const {
  // The clone stays in the drag overlay until it is placed, and leaves it when freed; an object
  // made later where it was (an undo reads the chart's objects back) is never in it.
  const std::vector<TLine*>& dragged = Objects().XorObjects();
  return Line() && std::find(dragged.begin(), dragged.end(), Line()) != dragged.end() &&
         OwnerList->FindOwnerSet(Line()) != nullptr;
}

TLineToolState TParallelTool::FirstClick(TChartPoint point) {
  point = SnapPrice(point);
  if (options_ && options_->NewLine) {
    auto base = vx::TTrend::CreateAt(&Objects(), point);
    base->Color = LineColor;
    base->PenStyle = 0;
    base->Extension = 0;
    SetLine(std::move(base))->DrawXor();
    return tsSecondClick;
  }
  // Pick mode: a trend line within the snap weight (in pixels) of the click.
  if (OwnerList->Count() == 0) return State;
  int best = Tolerance + 1;
  TLine* hit = OwnerList->HitTest(point.X, point.Y, best);
  if (!hit || best > Tolerance) return State;
  // Levels, time lines and bar labels are trend lines by kind but have no slope to copy.
  if (typeid(*hit) != typeid(vx::TTrend) && typeid(*hit) != typeid(vx::TRegression)) return State;
  // Its geometry, in case the picked line goes before the parallel is placed.
  sourceCopy_ = hit->Clone();
  if (!sourceCopy_) return State;
  source_ = sourceCopy_.get();
  return StartParallel(hit->Point2);
}

void TParallelTool::MoveAfterFirstClick(TChartPoint point) {
  if (Line()) Line()->SetPoint2(SnapPrice(point));
}

TLineToolState TParallelTool::SecondClick(TChartPoint point) {
  if (!Line()) return State;
  point = SnapPrice(point);
  TLine* base = Line();
  base->EraseXor();
  base->Extension = 1;
  base->DrawXor();
  base->SetPoint2(point);
  baseLine_ = TakeLine();
  source_ = baseLine_.get();
  return StartParallel(point);
}

TLineToolState TParallelTool::StartParallel(const TChartPoint& point) {
  auto parallel = vx::TTrend::CreateAt(&Objects(), point);
  parallel->Color = LineColor;
  parallel->CopyVectorFrom(*source_, point);
  parallel->Extension = 1;
  SetLine(std::move(parallel))->DrawXor();
  return tsThirdClick;
}

void TParallelTool::MoveAfterSecondClick(TChartPoint point) {
  if (copy_ && !CloneInChart()) return;
  if (Line() && source_) Line()->PlaceLike(*source_, SnapPrice(point));
}

TLineToolState TParallelTool::ThirdClick(TChartPoint point) {
  if (copy_ && !CloneInChart()) return tsFinished;
  if (!Line() || !source_) return tsFinished;
  point = SnapPrice(point);
  Line()->PlaceLike(*source_, point);
  if (copy_) {
    // The clone already sits in the owner list.
    ForgetXorImage(*Line());
    SetLineRef(nullptr);
  } else if (baseLine_) {
    CommitLine(std::move(baseLine_));
    source_ = nullptr;
    ForgetXorImage(*Line());
    OwnerList->Add(TakeLine());
  } else {
    source_ = nullptr;
    CommitLine(TakeLine());
  }
  ClearLine();
  Pane().Repaint();
  return tsFinished;
}

}  // namespace vx
