/*
 * Draws a fan from a pivot P0 through points measured along the swing from P1 to P2. In automatic
 * mode one click takes three successive pivots from the swing file; otherwise three clicks set the
 * points, with temporary lines as a guide. Both ways fill P0, P1 and P2 before BuildFan makes the
 * lines as the tool's own set, and Commit then clears the guides and hands the set over.
 */
#include "tools/gann/RetAnglesTool.h"

#include "core/services/MessagePrompt.h"
#include "core/settings/Vxdesk.h"
#include "core/swings/SwingsManager.h"
#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/Trend.h"
#include "tools/ToolHelpers.h"

namespace vx {

const char* const kLoadSwingFile = "Load a Swing File and try again.";
const char* const kPivotTooCloseToSwingEnd = "Chosen pivot is too close to end of Swing File.";

namespace {
constexpr int32_t kGreen = 32768;
}

TRetAnglesTool::TRetAnglesTool(IToolPane& pane) : TLineTool(pane) {
  CursorNumber = crRetracementAngles;
  ApplyCursor();
  const TRatioList options = TRatioList::CreateRetAngle();
  UseCloses = options.UseCloses;
  Automatic = options.Automatic;
  Snap = options.Snap;
}

TRetAnglesTool::~TRetAnglesTool() = default;

TChartPoint TRetAnglesTool::PivotPoint(int index) const {
  TPivotRef ref;
  PaneSwings(Objects())->Pivots().GetPrimaryPivot(index, ref);
  const TBarValues bar = BarAtDate(ref.Bar.Date);
  TChartPoint p;
  p.Date = ref.Bar.Date;
  // The pivot gives only the date and kind; the price is read from the chart's bar on that date.
  // UseCloses overrides the kind, and a kind other than 'H' takes the low.
  p.Price = UseCloses ? bar.Close : ref.Kind == 'H' ? bar.High : bar.Low;
  return p;
}

void TRetAnglesTool::BuildFan() {
  TObjectView* view = &Objects();
  auto set = std::make_unique<TLineSet>(view);
  // P2 on its bar exactly: the swing from P1 to P2 in whole bars.
  const TChartPoint p2 = Displaced(*view, P1, TDisplacement(view->Bars(), P1, P2));
  const TDisplacement swing(view->Bars(), P1, p2);
  // Made anew for each fan, while UseCloses, Automatic and Snap keep the values the constructor
  // copied.
  const TRatioList rows = TRatioList::CreateRetAngle();
  for (int i = 0; i < rows.Count(); ++i) {
    const TRatio& r = rows.Items(i);
    if (!r.Enabled || r.Value == 0) continue;
    // The ratio picks the point to aim at, not the slope: with P1 at 110 and P2 at 100, ratio 0.5
    // sends the line from P0 through 105.
    set->Add(TrendBetween(view, P0, Displaced(*view, P1, swing, r.Value), r.Color, 1, r.Width));
  }
  SetOwnSet(std::move(set));
}

TLineToolState TRetAnglesTool::FirstClick(TChartPoint point) {
  if (!Automatic) {
    P0 = UseCloses ? PointAtClose(point) : SnapPrice(point);
    SetLine(TrendBetween(&Objects(), P0, P0, LineColor, 0, 1, 2))->DrawXor();
    return tsSecondClick;
  }
  TSwingsManager* swings = PaneSwings(Objects());
  if (!swings || !swings->HasPrimary()) {
    ShowMessageBox(kLoadSwingFile);
    return State;
  }
  TBar bar;
  const TBarValues at = BarAtDate(point.Date);
  bar.Number = at.Number;
  bar.Date = at.Date;
  const int n = swings->Pivots().NearestPrimaryPivotIndex(bar);
  if (n < swings->Pivots().GetFirstPrimaryPivotIndex()) return State;  // no pivot at all
  // The last pivot is not confirmed yet: the fan takes two pivots after n, both before it.
  if (n > swings->Pivots().GetLastPrimaryPivotIndex() - 3) {
    ShowMessageBox(kPivotTooCloseToSwingEnd);
    return State;
  }
  // If the last primary pivot is 9, n can be 6 at most, and the fan then uses pivots 6, 7 and 8.
  P0 = PivotPoint(n);
  P1 = PivotPoint(n + 1);
  P2 = PivotPoint(n + 2);
  BuildFan();
  return Commit();
}

TLineToolState TRetAnglesTool::SecondClick(TChartPoint point) {
  P1 = Snap ? SnapPrice(point) : point;
  // Starts with no length at P0; MoveAfterSecondClick stretches it with the unsnapped mouse point,
  // and only ThirdClick applies Snap to P2.
  guide_ = TrendBetween(&Objects(), P0, P0, kGreen, 1, 1, 2);
  guide_->DrawXor();
  return tsThirdClick;
}

void TRetAnglesTool::MoveAfterSecondClick(TChartPoint point) {
  if (guide_) guide_->SetPoint2(point);
}

TLineToolState TRetAnglesTool::ThirdClick(TChartPoint point) {
  P2 = Snap ? SnapPrice(point) : point;
  BuildFan();
  return Commit();
}

TLineToolState TRetAnglesTool::Commit() {
  ClearLine();
  guide_.reset();
  if (OwnSet() && OwnSet()->Count() > 0)
    CommitLine(TakeOwnSet());
  else
    TakeOwnSet();
  RefreshChart();
  // Back to the first click rather than finished, so another fan can follow at once.
  return tsFirstClick;
}

}  // namespace vx
