/*
 * Builds the trend, time and price line tools on the base click sequence, plus a one-click bar
 * pick. Trend and time lines live in the drag overlay between the first and second click and are
 * committed on the second; a price level is committed on the first, so its second click just
 * resets the state. These line tools go back to expecting a first click and can draw again, while
 * the bar pick finishes. The price variants change the level's price and label through two virtual
 * methods and share the rest.
 */
#include "tools/LineTools.h"

#include <cmath>
#include <cstdlib>

#include "objects/view/ChartView.h"
#include "objects/PaneObjects.h"
#include "objects/PriceLevel.h"
#include "objects/TimeLine.h"
#include "objects/Trend.h"
#include "core/settings/Vxdesk.h"

namespace vx {

using vx::TChartPoint;

namespace {
constexpr int32_t kSilver = 12632256;
}

// ---- Trend ----

uint8_t TrendEndStyle(const std::string& extension) {
  if (extension == "Both") return 2;
  if (extension == "Right") return 1;
  if (extension == "Arrow") return 5;
  return 0;
}

TTrendTool::TTrendTool(IToolPane& pane) : TLineTool(pane) {
  CursorNumber = crTrendLine;
  // The base constructor has already applied its default cursor, so a derived tool must set its
  // number and apply it again.
  ApplyCursor();
  const TTrendOptions options;
  EndStyle = TrendEndStyle(options.Extension);
  LineColor = options.LineColor;
}

void TTrendTool::MoveBeforeFirstClick(TChartPoint point) { Prompt1 = PriceText(point.Price); }

TLineToolState TTrendTool::FirstClick(TChartPoint point) {
  auto trend = vx::TTrend::CreateAt(&Objects(), point);
  trend->Color = LineColor;
  // Only the arrow shows while the line is drawn; the extensions come with the second click.
  trend->Extension = EndStyle == 5 ? 5 : 0;
  SetLine(std::move(trend))->DrawXor();
  return tsSecondClick;
}

void TTrendTool::MoveAfterFirstClick(TChartPoint point) {
  // The snapped point feeds both the line and the prompt, so the price shown is the one a click at
  // this spot would store.
  point = SnapPrice(point);
  if (Line()) Line()->SetPoint2(point);
  Prompt1 = PriceText(point.Price);
}

TLineToolState TTrendTool::SecondClick(TChartPoint point) {
  if (!Line()) return State;
  point = SnapPrice(point);
  Line()->SetPoint2(point);
  // The full end style must be set before TakeLine, which clears Line().
  Line()->Extension = EndStyle;
  CommitLine(TakeLine());
  ClearLine();
  Pane().Repaint();
  Prompt1 = PriceText(point.Price);
  return tsFirstClick;
}

// ---- Time line ----

TTimeLineTool::TTimeLineTool(IToolPane& pane) : TLineTool(pane) {
  CursorNumber = crTimeLine;
  ApplyCursor();
}

std::unique_ptr<vx::TTime> TTimeLineTool::CreateTimeLine(const TChartPoint& point,
                                                         int32_t color) {
  auto t = vx::TTime::CreateAt(&Objects(), point);
  t->Color = color;
  t->LabelType = vx::ltFutureNoLabel;
  return t;
}

std::unique_ptr<vx::TTime> TTimeLineTool::CreateRatioTimeLine(const TChartPoint& point,
                                                              int32_t width, int32_t color,
                                                              float ratio) {
  auto t = vx::TTime::CreateAt(&Objects(), point);
  t->Value = ratio;
  t->Color = color;
  t->Width = width;
  t->LabelType = vx::ltRatioDate;
  return t;
}

float TTimeLineTool::TimeSpan(double movingDate, double anchorDate) const {
  if (IsCalendarDayMode()) return static_cast<float>(movingDate - anchorDate);
  // From bar 52 back to bar 40 and from 40 on to 52 both give 12, so the direction is lost in this
  // mode; calendar days keep the sign.
  return static_cast<float>(std::abs(BarIndexAtDate(movingDate) - BarIndexAtDate(anchorDate)));
}

std::optional<double> TTimeLineTool::ProjectDate(float ratio, float span, double fromDate) const {
  const float d = ratio * span;
  if (IsCalendarDayMode()) return std::nearbyint(fromDate + d);
  // Ratio 0.5 with a span of 25 gives 12.5, which rounds to 12, so bar 40 leads to bar 52. Bars
  // count from 1, and the check below must come before the date lookup. Calendar mode has no such
  // limit.
  const long bar = BarIndexAtDate(fromDate) + std::lrint(static_cast<double>(d));
  if (bar < 1 || bar > Objects().TotalBarCount()) return std::nullopt;
  return View->DateOfBar(static_cast<int>(bar));
}

TLineToolState TTimeLineTool::FirstClick(TChartPoint point) {
  SetLine(CreateTimeLine(point, 0))->DrawXor();
  return tsSecondClick;
}

void TTimeLineTool::MoveAfterFirstClick(TChartPoint point) {
  if (!Line()) return;
  // The image leaves the overlay at the old date, and the line goes back in after the move, so the
  // overlay never shows it at a stale place.
  Line()->EraseXor();
  Line()->MoveAnchorTo(point);
  Line()->DrawXor();
}

// The click's own point is unused: the line stays where the last mouse move put it. Silver
// replaces the drawing colour 0 once the line is committed.
TLineToolState TTimeLineTool::SecondClick(TChartPoint) {
  if (!Line()) return State;
  vx::TLine* line = CommitLine(TakeLine());
  ClearLine();
  line->Color = kSilver;
  Pane().Repaint();
  return tsFirstClick;
}

// ---- Price lines ----

TPriceLineTool::TPriceLineTool(IToolPane& pane) : TLineTool(pane) {
  CursorNumber = crPriceLine;
  ApplyCursor();
}

void TPriceLineTool::UpdatePrompts(const TChartPoint& point) {
  Prompt1 = PriceText(LevelPoint(point).Price);
  Prompt2.clear();
}

void TPriceLineTool::MoveBeforeFirstClick(TChartPoint point) {
  UpdatePrompts(point);
  // The axis marks the price under the mouse, while the prompt gives the level's price. For the
  // high kind with the mouse at 11 on a bar whose high is 12, the axis shows 11 and the prompt 12.
  ShowPriceCursor(point.Price);
}

TLineToolState TPriceLineTool::FirstClick(TChartPoint point) {
  // Tested before LevelPoint, so this click reads no bar prices for a future date; the state stays
  // and the next click tries again.
  if (IsPastLastBar(point)) return State;
  point = LevelPoint(point);
  auto level = vx::TPrice::CreateAt(&Objects(), point);
  if (const uint8_t label = LevelLabel()) level->LabelType = label;
  // The level stands where it is drawn from this click on: the second click adds nothing to it,
  // and a level that looks placed must not vanish when the user picks another tool first.
  CommitLine(std::move(level));
  // A plain repaint would not do, because a new level can bring in the price-label column and so
  // need a new layout.
  RefreshChart();
  return tsSecondClick;
}

TLineToolState TPriceLineTool::SecondClick(TChartPoint) { return tsFirstClick; }

TOpenLineTool::TOpenLineTool(IToolPane& pane) : TPriceLineTool(pane) {
  CursorNumber = crOpenLine;
  ApplyCursor();
}

THighLineTool::THighLineTool(IToolPane& pane) : TPriceLineTool(pane) {
  CursorNumber = crHighLine;
  ApplyCursor();
}

TLowLineTool::TLowLineTool(IToolPane& pane) : TPriceLineTool(pane) {
  CursorNumber = crLowLine;
  ApplyCursor();
}

TCloseLineTool::TCloseLineTool(IToolPane& pane) : TPriceLineTool(pane) {
  CursorNumber = crCloseLine;
  ApplyCursor();
}

// ---- Training cut-off ----

TTrainingModeCutoffTool::TTrainingModeCutoffTool(IToolPane& pane) : TLineTool(pane) {
  CursorNumber = crCutoff;
  ApplyCursor();
}

TLineToolState TTrainingModeCutoffTool::FirstClick(TChartPoint point) {
  // The bar is kept in the tool, so it must be read before the finished tool is freed.
  CutoffBar = BarIndexAtDate(point.Date);
  return tsFinished;
}

}  // namespace vx
