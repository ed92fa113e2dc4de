/*
 * Draws a fan of trend lines from one origin in two clicks. The first click makes a separate
 * defining line and one fan line for each usable ratio row; mouse moves and the second click then
 * run UpdateAngles, which derives the lines' end points from the defining line's span. The fan
 * stays in the tool's own set, shown in the overlay, until the second click commits it.
 */
#include "tools/gann/GannAnglesTool.h"

#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/Trend.h"
#include "tools/ToolHelpers.h"

namespace vx {

namespace {
constexpr int32_t kFuchsia = 16711935;
}

TGannAnglesTool::TGannAnglesTool(IToolPane& pane) : TLineTool(pane) {
  CursorNumber = crGannAngles;
  ApplyCursor();
}

TGannAnglesTool::~TGannAnglesTool() = default;

TLineToolState TGannAnglesTool::FirstClick(TChartPoint point) {
  if (IsPastLastBar(point)) return State;
  Options = std::make_unique<TRatioList>(TRatioList::CreateGann());
  auto set = std::make_unique<TLineSet>(&Objects());
  set->RangeMode = 2;
  // The lines snap their origin as trend lines do ("Snap to bar").
  defining_ = TTrend::CreateAt(&Objects(), point);
  defining_->Color = kFuchsia;
  defining_->Extension = Options->Extend ? 1 : 0;
  for (int i = 0; i < Options->Count(); ++i) {
    const TRatio& row = Options->Items(i);
    if (!row.Enabled || row.Value == 0) continue;
    auto angle = TTrend::CreateAt(&Objects(), point);
    // The ratio travels with the line because skipped rows make positions in the set differ from
    // positions in Options.
    angle->Value = row.Value;
    angle->Color = row.Color;
    angle->Width = row.Width;
    angle->Extension = defining_->Extension;
    set->Add(std::move(angle));
  }
  SetOwnSet(std::move(set));
  ShowInOverlay(OwnSet(), true);
  return tsSecondClick;
}

void TGannAnglesTool::MoveAfterFirstClick(TChartPoint point) {
  if (!defining_) return;
  defining_->Point2 = point;
  UpdateAngles(point);
}

void TGannAnglesTool::UpdateAngles(TChartPoint point) {
  if (!defining_ || !OwnSet()) return;
  // The mouse then supplies only the date. With a tick size of 0.25, 2 tics per bar, 10 bars and
  // DrawUp, the end lies 0.25 * 10 * 2 = 5 above the origin.
  if (Options->UseTics) {
    const TDisplacement d(Objects().Bars(), defining_->Point1, point);
    const float s = Options->DrawUp ? 1.0f : -1.0f;
    point.Price = defining_->Point1.Price +
                  s * (PaneTickSize(Objects()) * static_cast<float>(d.BarDelta) *
                       static_cast<float>(Options->TicsPerBar));
  }
  defining_->Point2 = point;
  const TDisplacement d(Objects().Bars(), defining_->Point1, defining_->Point2);
  for (int32_t i = 0; i < OwnSet()->Count(); ++i) {
    auto* angle = static_cast<TTrend*>(OwnSet()->GetItem(i));
    TChartPoint end = defining_->Point2;
    if (angle->Value != 1) {
      end = Displaced(Objects(), defining_->Point1, d, angle->Value);
      // The ratio is to change the price alone, so the date goes back to the one shared by the
      // whole fan.
      end.Date = defining_->Point2.Date;
    }
    angle->SetPoint2(end);
  }
}

TLineToolState TGannAnglesTool::SecondClick(TChartPoint point) {
  if (!OwnSet()) return State;
  UpdateAngles(point);
  ShowInOverlay(OwnSet(), false);
  // With no row ticked the fan is an empty group: nothing to see, nothing to keep or undo.
  if (OwnSet()->Count() > 0)
    CommitLine(TakeOwnSet());
  else
    TakeOwnSet();
  RefreshChart();
  return tsFinished;
}

}  // namespace vx
