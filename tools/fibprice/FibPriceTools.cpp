/*
 * Runs the retracement, expansion and alternate projection tools as one click sequence over a
 * shared group of lines. The first click snaps the point and BuildGroup fills the group, reference
 * lines first and levels after them; mouse moves reprice it through UpdateProjections and
 * PlaceLevels, and Finish trims it and hands it over. Derived classes supply the rule, the ratio
 * section and the snapping, and APP adds a second line and a third click. The line pointers are
 * borrowed from the group and are cleared when it is finished. Automatic mode finds the pivots and
 * replays these same steps from one click.
 */
#include "tools/fibprice/FibPriceTools.h"

#include "core/services/MessagePrompt.h"
#include "core/settings/Vxdesk.h"
#include "core/swings/SwingsManager.h"
#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/PriceLevel.h"

namespace vx {

const char* const kPivotTooCloseToEnd = "Chosen pivot is too close to end of Swing File.";
const char* const kPivotTooCloseToBeginning =
    "Chosen pivot is too close to the beginning of Swing File.";
const char* const kPrimarySwingsRequired = "Primary swings are required";

namespace {

// The label kinds of the reference lines and of the levels, and the type the grid shows.
struct TKindLabels {
  uint8_t Reference, Level;
  const char* Type;
};

TKindLabels LabelsOf(TFibKind kind) {
  switch (kind) {
    case TFibKind::App:
      return {16, 17, " App"};
    case TFibKind::Exp:
      return {18, 19, " Exp"};
    default:
      return {20, 21, " Ret"};
  }
}

std::unique_ptr<TLineSet> GroupOf(TFibKind kind, TObjectView* view) {
  switch (kind) {
    case TFibKind::App:
      return std::make_unique<TFibAppLineSet>(view);
    case TFibKind::Exp:
      return std::make_unique<TFibExpLineSet>(view);
    default:
      return std::make_unique<TFibRetLineSet>(view);
  }
}

}  // namespace

// ---- The shared steps ----

TFibPriceTool::TFibPriceTool(IToolPane& pane, ICPPGridForm* reportGrid, int32_t color,
                             bool report, bool automatic)
    : TProjectionTool(pane, reportGrid, color, report), Automatic(automatic) {
  CursorNumber = crFibP;
  ApplyCursor();
}

TChartPoint TFibPriceTool::Snap(const TChartPoint& point, char how, bool closes) const {
  // Closes override the requested extreme, whichever letter the rule gives.
  if (closes) return PointAtClose(point);
  if (how == 'N') return PointAtNearestExtreme(point).first;
  return PointAtKind(point, how);
}

void TFibPriceTool::BuildGroup(TChartPoint p1) {
  // Read again for each projection, so edited ratios and switches take effect at the next first
  // click.
  const TRatioList list = TRatioList::CreateFibPrice(Section());
  ShowLabels = list.ShowLabels;
  ShowReferenceLines = list.ShowReferenceLines;
  Trim = !list.ShowAllProjections;
  UsePercent = list.UsePercent;
  UseCloses = list.UseCloses;
  // The caller has already snapped P1 to a high or low, because UseCloses is known only now.
  if (UseCloses) p1 = PointAtClose(p1);
  const TFibToolRule rule = Rule();
  const TKindLabels labels = LabelsOf(rule.Kind);
  labelKind_ = ShowLabels ? labels.Level : 0;
  SetOwnSet(GroupOf(rule.Kind, &Objects()));
  // The group owns the line; the returned pointer is valid only as long as the line stays in the
  // group.
  auto reference = [&] {
    auto line = TPrice::CreateAt(&Objects(), p1);
    line->Color = LineColor;
    line->LabelType = ShowLabels ? labels.Reference : 0;
    return static_cast<TPrice*>(OwnSet()->Add(std::move(line)));
  };
  // The order matters: the anchor is member 0, APP's second line member 1, and the moving line the
  // last before the levels. ReferenceCount and the loops that start from it rely on this.
  anchor_ = reference();
  second_ = rule.Kind == TFibKind::App ? reference() : nullptr;
  moving_ = reference();
  for (int i = 0; i < list.Count(); ++i) {
    const TRatio& row = list.Items(i);
    // A ratio of 0 would only draw a level on the price the projection starts from.
    if (!row.Enabled || row.Value == 0) continue;
    auto level = TPrice::CreateAt(&Objects(), p1);
    // LevelValue keeps the ratio, from which PlaceLevels computes the price on each move; until
    // then the level lies at P1.
    level->LevelValue = row.Value;
    level->UsePercent = UsePercent;
    level->UseClose = UseCloses;
    level->Color = row.Color;
    level->Width = row.Width;
    level->LabelType = labelKind_;
    AddLevel(std::move(level), labels.Type);
  }
  GroupDrawn = false;
}

void TFibPriceTool::PlaceLevels(const TFibSwing& swing, const TChartPoint& moving) {
  moving_->SetPrice(moving.Price);
  moving_->SetTime(moving.Date);
  const TFibToolRule rule = Rule();
  TLineSet& group = *OwnSet();
  for (int32_t i = ReferenceCount(); i < group.Count(); ++i) {
    auto* level = static_cast<TPrice*>(group.GetItem(i));
    level->SetPrice(FibLevel(rule.Kind, rule.Up, UsePercent, swing, level->LevelValue));
    level->SetTime(moving.Date);
  }
}

void TFibPriceTool::ShowLevels(bool on) {
  TLineSet& group = *OwnSet();
  // Starts one before the levels to take in the moving line: at index 2 for APP, whose anchor and
  // second line stay as they are.
  for (int32_t i = ReferenceCount() - 1; i < group.Count(); ++i) Show(group.GetItem(i), on);
}

bool TFibPriceTool::AutomaticPoints(const TChartPoint& click, int count, TChartPoint* points) {
  TSwingsManager* swings = Swings();
  if (!swings || !swings->HasPrimary()) {
    ShowMessageBox(kPivotTooCloseToEnd);
    return false;
  }
  const TBar bar = SwingBarAt(click.Date);
  const int n = swings->Pivots().PrimaryPivotIndexAfter(bar);
  // Keeps the last pivot out of the projection. With last index 20 and three points, n may be at
  // most 18, which takes pivots 17, 18 and 19.
  if (n > swings->Pivots().GetLastPrimaryPivotIndex() - (count - 1)) {
    ShowMessageBox(kPivotTooCloseToEnd);
    return false;
  }
  // Before the first pivot there is no swing to take.
  if (n - 1 < swings->Pivots().GetFirstPrimaryPivotIndex()) {
    ShowMessageBox(kPivotTooCloseToBeginning);
    return false;
  }
  for (int k = 0; k < count; ++k) {
    TPivotRef ref;
    if (!PrimaryPivot(n - 1 + k, ref)) {
      ShowMessageBox(kPivotTooCloseToEnd);
      return false;
    }
    // Only the date comes from the pivot. The price is the click's, so callers must snap each
    // point before using it.
    points[k] = PointAt(ref.Bar.Date, click.Price);
  }
  return true;
}

TLineToolState TFibPriceTool::FirstClick(TChartPoint point) {
  if (IsPastLastBar(point)) return State;
  const TFibToolRule rule = Rule();
  const TChartPoint p1 = Snap(point, rule.P1, false);
  if (ReportFlag) {
    PivotSource = false;
    Sources[0] = {rule.Report[0], p1};
  }
  BuildGroup(p1);
  Show(anchor_, true);
  return tsSecondClick;
}

void TFibPriceTool::MoveAfterFirstClick(TChartPoint point) {
  if (!anchor_) return;
  // Hides what the previous move showed before any price changes; GroupDrawn remembers whether
  // that was the group or just the anchor. The cast gives both arms of the conditional one type.
  Show(GroupDrawn ? static_cast<TLine*>(OwnSet()) : anchor_, false);
  GroupDrawn = IsFarFromAnchor(*anchor_, point);
  if (GroupDrawn) UpdateProjections(point);
  Show(GroupDrawn ? static_cast<TLine*>(OwnSet()) : anchor_, true);
}

// Does not reprice anything: the levels stay where the last mouse move put them, so automatic mode
// must call the move step first.
TLineToolState TFibPriceTool::SecondClick(TChartPoint point) {
  if (IsPastLastBar(point)) return tsSecondClick;
  if (!OwnSet()) return tsFirstClick;
  if (ReportFlag) {
    // The second and third sources are the same point: the swing's end, projected from.
    const char kind = Rule().Report[1];
    Sources[1] = Sources[2] = {kind, PointAtKind(point, kind)};
  }
  return Finish();
}

void TFibPriceTool::RemovePassedProjections(TLineSet& group) {
  // Bars count from 1 here, so the real bar count is also the last real bar's index.
  const TBarValues last = Objects().Bar(Objects().RealBarCount());
  if (Rule().Up)
    group.RemovePriceLinesBelow(last.Low);
  else
    group.RemovePriceLinesAbove(last.High);
}

TLineToolState TFibPriceTool::Finish() {
  // Trimming comes before FinishGroup, so passed levels are neither reported nor committed.
  if (Trim) RemovePassedProjections(*OwnSet());
  TPrice* references[] = {anchor_, second_, moving_};
  if (TLineSet* group = FinishGroup(); group && !ShowReferenceLines)
    for (TPrice* line : references)
      if (line) group->Remove(line);
  // The group is no longer the tool's. Null pointers also make the move handlers do nothing until
  // the next first click, and ReferenceCount depends on second_.
  anchor_ = second_ = moving_ = nullptr;
  GroupDrawn = false;
  RefreshChart();
  return tsFirstClick;
}

// ---- RET ----

TFibToolRule TFibRetDnTool::Rule() const {
  // From a low of 100 to a high of 110, ratio 0.382 projects down to 110 - 3.82 = 106.18.
  return {TFibKind::Ret, false, 'L', 'H', 0, {'L', 'H', 'H'}};
}

// The swing ends at a low: its report projects from that low.
TFibToolRule TFibRetUpTool::Rule() const {
  return {TFibKind::Ret, true, 'H', 'L', 0, {'H', 'L', 'L'}};
}

std::string TFibRetDnTool::Section() const {
  return Automatic ? kAutoFibPriceRetSection : kFibPriceRetSection;
}

TLineToolState TFibRetDnTool::FirstClick(TChartPoint point) {
  if (IsPastLastBar(point)) return State;
  if (!Automatic) return TFibPriceTool::FirstClick(point);
  // The up tool finishes here with its own message; the down tool goes on to AutomaticPoints,
  // which tests the swings itself and leaves the tool waiting for another click.
  if (Rule().Up && !HasPrimarySwings()) {
    ShowMessageBox(kPrimarySwingsRequired);
    return tsFinished;
  }
  TChartPoint points[2];
  if (!AutomaticPoints(point, 2, points)) return tsFirstClick;
  const TLineToolState s = TFibPriceTool::FirstClick(points[0]);
  if (s != tsSecondClick) return s;
  // Must follow FirstClick, which reads UseCloses from the section.
  const TChartPoint p2 = Snap(points[1], Rule().P2, UseCloses);
  MoveAfterFirstClick(PointAt(p2.Date, p2.Price));
  return SecondClick(PointAt(p2.Date, p2.Price));
}

void TFibRetDnTool::UpdateProjections(const TChartPoint& point) {
  const TChartPoint p2 = Snap(point, Rule().P2, UseCloses);
  // The third price is unused: FibLevel reads P3 for APP only.
  PlaceLevels({anchor_->Price1(), p2.Price, 0}, p2);
}

// ---- EXP ----

TFibToolRule TFibExpDnTool::Rule() const {
  // FibLevel ignores Up for EXP, so the points alone decide the direction: from 110 to 100, ratio
  // 0.618 gives 100 - 6.18 = 93.82. Up still chooses the side that trimming removes.
  return {TFibKind::Exp, false, 'H', 'N', 0, {'H', 'L', 'L'}};
}

// The swing ends at a high: its report projects from that high.
TFibToolRule TFibExpUpTool::Rule() const {
  return {TFibKind::Exp, true, 'L', 'N', 0, {'L', 'H', 'H'}};
}

std::string TFibExpDnTool::Section() const { return kFibPriceExpSection; }

void TFibExpDnTool::UpdateProjections(const TChartPoint& point) {
  const TFibToolRule rule = Rule();
  TChartPoint p2;
  uint8_t kind = 19;
  if (UseCloses) {
    p2 = PointAtClose(point);
  } else if (ReportFlag) {
    // A report needs the fixed extreme, so that the levels agree with the source SecondClick
    // records.
    p2 = PointAtKind(point, rule.Report[1]);
  } else {
    const auto [extreme, which] = PointAtNearestExtreme(point);
    p2 = extreme;
    const bool firstLow = rule.Report[0] == 'L';
    // The label tells which extremes the swing joins: low to low 34, low to high 35, high to low
    // 36, high to high 37.
    kind = firstLow ? (which == 'L' ? 34 : 35) : (which == 'L' ? 36 : 37);
  }
  PlaceLevels({anchor_->Price1(), p2.Price, 0}, p2);
  if (!ShowLabels || ReportFlag) return;
  TLineSet& group = *OwnSet();
  // Set on each move, because the nearest extreme can change from high to low as the mouse moves.
  for (int32_t i = ReferenceCount(); i < group.Count(); ++i) group.GetItem(i)->LabelType = kind;
}

// ---- APP ----

TFibToolRule TFibAppDnTool::Rule() const {
  // Projects the first swing from the third point: with 110, 100 and 106, ratio 1 gives 106 - 10 =
  // 96.
  return {TFibKind::App, false, 'H', 'L', 'H', {'H', 'L', 'H'}};
}

TFibToolRule TFibAppUpTool::Rule() const {
  return {TFibKind::App, true, 'L', 'H', 'L', {'L', 'H', 'L'}};
}

std::string TFibAppDnTool::Section() const {
  return Automatic ? kAutoFibPriceAppSection : kFibPriceAppSection;
}

TLineToolState TFibAppDnTool::FirstClick(TChartPoint point) {
  if (IsPastLastBar(point)) return State;
  if (!Automatic) return TFibPriceTool::FirstClick(point);
  TChartPoint points[3];
  if (!AutomaticPoints(point, 3, points)) return tsFirstClick;
  TLineToolState s = TFibPriceTool::FirstClick(points[0]);
  if (s != tsSecondClick) return s;
  const TFibToolRule rule = Rule();
  const TChartPoint p2 = Snap(points[1], rule.P2, UseCloses);
  MoveAfterFirstClick(PointAt(p2.Date, p2.Price));
  s = SecondClick(PointAt(p2.Date, p2.Price));
  // Anything but tsThirdClick means the second point was not taken, so there is nothing to project
  // from.
  if (s != tsThirdClick) return s;
  const TChartPoint p3 = Snap(points[2], rule.P3, UseCloses);
  MoveAfterSecondClick(PointAt(p3.Date, p3.Price));
  return ThirdClick(PointAt(p3.Date, p3.Price));
}

// Moves only the second line; the anchor stays shown, and the levels wait for the third point.
// Near the anchor the second line stays hidden.
void TFibAppDnTool::MoveAfterFirstClick(TChartPoint point) {
  if (!anchor_) return;
  if (GroupDrawn) Show(second_, false);
  const TChartPoint p2 = Snap(point, Rule().P2, UseCloses);
  GroupDrawn = IsFarFromAnchor(*anchor_, p2);
  if (!GroupDrawn) return;
  second_->SetPrice(p2.Price);
  second_->SetTime(p2.Date);
  Show(second_, true);
}

TLineToolState TFibAppDnTool::SecondClick(TChartPoint point) {
  if (IsPastLastBar(point)) return tsSecondClick;
  if (!OwnSet()) return tsFirstClick;
  if (ReportFlag) {
    const char kind = Rule().Report[1];
    Sources[1] = {kind, PointAtKind(point, kind)};
  }
  // From here GroupDrawn stands for the levels, not the second line. Left true, it would make the
  // next move hide levels that were not shown yet.
  GroupDrawn = false;
  return tsThirdClick;
}

void TFibAppDnTool::MoveAfterSecondClick(TChartPoint point) {
  if (!second_) return;
  if (GroupDrawn) ShowLevels(false);
  GroupDrawn = IsFarFromAnchor(*second_, point);
  if (!GroupDrawn) return;
  UpdateProjections(point);
  ShowLevels(true);
}

void TFibAppDnTool::UpdateProjections(const TChartPoint& point) {
  const TChartPoint p3 = Snap(point, Rule().P3, UseCloses);
  // The first two prices are read back from their lines, so they are the snapped ones, closes
  // included.
  PlaceLevels({anchor_->Price1(), second_->Price1(), p3.Price}, p3);
}

TLineToolState TFibAppDnTool::ThirdClick(TChartPoint point) {
  if (IsPastLastBar(point)) return tsThirdClick;
  if (!OwnSet()) return tsFirstClick;
  // Unlike RET and EXP, APP records a third source of its own, at the point it projects from.
  if (ReportFlag) {
    const char kind = Rule().Report[2];
    Sources[2] = {kind, PointAtKind(point, kind)};
  }
  return Finish();
}

}  // namespace vx
