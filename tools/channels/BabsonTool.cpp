#include "tools/channels/BabsonTool.h"

#include <vector>

#include "core/settings/Vxdesk.h"
#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/Trend.h"
#include "tools/ToolHelpers.h"

namespace vx {

TBabsonTool::TBabsonTool(IToolPane& pane) : TLineTool(pane) {
  CursorNumber = crBabsonLines;
  ApplyCursor();
  LineColor = TBabsonOptions().LineColor;
}

TBabsonTool::~TBabsonTool() = default;

TLineToolState TBabsonTool::FirstClick(TChartPoint point) {
  point = SnapPrice(point);
  if (RefusesPastLastBar(point)) return State;
  SetLine(TrendBetween(&Objects(), point, point, LineColor, 0))->DrawXor();
  Prompt2 = "Click base line's end";
  return tsSecondClick;
}

void TBabsonTool::MoveAfterFirstClick(TChartPoint point) {
  if (Line()) Line()->SetPoint2(SnapPrice(point));
}

TLineToolState TBabsonTool::SecondClick(TChartPoint point) {
  point = SnapPrice(point);
  if (!Line() || RefusesPastLastBar(point)) return tsSecondClick;
  Line()->EraseXor();
  Line()->Extension = 1;
  Line()->DrawXor();
  Line()->SetPoint2(point);
  std::unique_ptr<TLine> base = TakeLine();
  base_.reset(static_cast<TTrend*>(base.release()));
  SetLine(ParallelAt(*base_, point, LineColor, 1))->DrawXor();
  Prompt2 = "Click to place parallel";
  return tsThirdClick;
}

void TBabsonTool::MoveAfterSecondClick(TChartPoint point) {
  if (Line() && base_) Line()->PlaceLike(*base_, SnapPrice(point));
}

TLineToolState TBabsonTool::ThirdClick(TChartPoint point) {
  if (!Line() || !base_) return State;
  Line()->PlaceLike(*base_, SnapPrice(point));
  ShowInOverlay(base_.get(), false);
  ShowInOverlay(Line(), false);
  std::unique_ptr<TLineSet> group = BuildGroup(TakeLine());
  CommitLine(std::move(group));
  RefreshChart();
  return tsFinished;
}

std::unique_ptr<TLineSet> TBabsonTool::BuildGroup(std::unique_ptr<TLine> parallel) {
  const TBabsonOptions options;
  TObjectView* view = &Objects();
  const uint8_t extension = options.Extend ? 2 : 1;
  if (options.Extend) {
    base_->Extension = 2;
    parallel->Extension = 2;
  }
  // Every further line takes the base line's shape.
  const TLine& shape = *base_;
  std::unique_ptr<TLine> upper(base_.release()), lower = std::move(parallel);
  // Member 0 is the line whose first point is the higher.
  if (lower->PriceOffsetOf(upper->Point1) < 0) std::swap(upper, lower);
  const TDisplacement down(Objects().Bars(), upper->Point1, lower->Point1);

  // The group stands by its members: the highest line, which comes first, may begin before the
  // first bar or end on future bars, and a group judged by it alone would not be drawn at all.
  auto group = std::make_unique<TLineSet>(view);
  group->RangeMode = 0;
  std::vector<TChartPoint> above;
  TChartPoint at = upper->Point1;
  for (int32_t i = 0; i < options.UpperLineCount; ++i) above.push_back(at = Displaced(*view, at, down, -1));
  for (size_t i = above.size(); i-- > 0;)
    group->Add(ParallelAt(shape, above[i], LineColor, extension));
  at = lower->Point1;
  group->Add(std::move(upper));
  group->Add(std::move(lower));
  for (int32_t i = 0; i < options.LowerLineCount; ++i)
    group->Add(ParallelAt(shape, at = Displaced(*view, at, down), LineColor, extension));

  // Division lines between each two neighbouring parallels, at fraction r of the spacing above
  // the lower one.
  const int32_t parallels = group->Count();
  for (int32_t k = 0; k + 1 < parallels; ++k) {
    const TChartPoint top = group->GetItem(k)->Point1;
    for (int i = 0; i < options.Count(); ++i) {
      const TRatio& row = options.Items(i);
      if (!row.Enabled || row.Value == 0) continue;
      group->Add(ParallelAt(shape, Displaced(*view, top, down, 1 - row.Value), row.Color,
                            extension, row.Width, 2));
    }
  }
  return group;
}

}  // namespace vx
