/*
 * Runs the click sequence that the drawing tools share. A press or mouse move becomes a chart
 * point, the current state picks the handler, and the state a click handler returns decides which
 * handler the next press and moves reach. The object being drawn is reached through one pointer,
 * whether the tool owns it, its own group holds it or another holder does, and disposal depends on
 * which of these applies. Committing moves ownership to the pane's root group, after which the
 * tool must not free the object.
 */
#include "tools/LineTool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/Trend.h"
#include "core/settings/Vxrstate.h"

namespace vx {

using vx::TChartPoint;
using vx::TLine;
using vx::TLineSet;

// One slot serves the whole program, so a tool on one pane replaces a tool on another. It is
// returned by reference so that callers can fill or empty it.
std::unique_ptr<TLineTool>& CurrentLineTool() {
  static std::unique_ptr<TLineTool> tool;
  return tool;
}

void EndCurrentLineTool() {
  // This runs while the tool is still whole, since the reset below destroys it together with the
  // unfinished object it owns.
  if (TLineTool* tool = CurrentLineTool().get()) tool->KeepFinishedDrawing();
  CurrentLineTool().reset();
}

// Groups can hold groups, so the walk goes down through each level; forgetting the group alone
// would leave its members in the overlay.
void ForgetXorImage(TLine& object) {
  if (object.View) object.View->ForgetXor(object);
  if (auto* set = dynamic_cast<TLineSet*>(&object))
    for (int32_t i = 0; i < set->Count(); ++i) ForgetXorImage(*set->GetItem(i));
}

TLineTool::TLineTool(IToolPane& pane) : pane_(pane) {
  View = &pane.Objects().ChartView;
  Tolerance = pane.Objects().SnapWeight;
  OwnerList = &pane.Objects().RootSet;
  ApplyCursor();
}

TLineTool::~TLineTool() {
  // The line goes before the group because it may be a member of it: the lookup in DisposeLine
  // needs the group alive. A line that another holder owns is just let go.
  DisposeLine(line_);
  ownedLine_.reset();
  ownSet_.reset();
  // Only this tool's pane, and only the drawing-tool mode: the pick modes of the small date
  // windows stay.
  if (pane_.State().MouseMode == vx::mmDrawingTool) pane_.State().MouseMode = vx::mmArrow;
  if (ownMarker_) pane_.HideCrosshair();
  if (priceCursor_) pane_.ShowPriceCursor(std::nullopt);
}

void TLineTool::StartOwnMarker() {
  ownMarker_ = true;
  pane_.DrawCrosshair();
}

void TLineTool::ShowPriceCursor(float price) {
  priceCursor_ = true;
  pane_.ShowPriceCursor(price);
}

// ---- Dispatch ----

TChartPoint TLineTool::PointAtPixel(int x, int y, bool snap) const {
  return vx::TSPointTool::CreateFromPixel(Objects(), x, y, snap).Point;
}

// A handler that refuses a click returns the current State, so the same click stays expected.
// Pivot snapping needs both the caller's wish and the tool's own setting.
TLineToolState TLineTool::MouseDown(int x, int y, bool snapToPivot) {
  const TChartPoint p = PointAtPixel(x, y, pivotSnap_ && snapToPivot);
  switch (State) {
    case tsFirstClick:
      State = FirstClick(p);
      break;
    case tsSecondClick:
      State = SecondClick(p);
      break;
    case tsThirdClick:
      State = ThirdClick(p);
      break;
    default:
      break;
  }
  return State;
}

void TLineTool::MouseMove(int x, int y, bool snapToPivot) {
  const TChartPoint p = PointAtPixel(x, y, snapToPivot);
  // The column comes from the point's date and the height from the raw mouse pixel, so the
  // vertical hair stands on a bar while the horizontal one follows the mouse.
  if (DrawsOwnMarker()) pane_.MoveCrosshair(View->DateToColumn(p.Date), y);
  switch (State) {
    case tsFirstClick:
      MoveBeforeFirstClick(p);
      break;
    case tsSecondClick:
      MoveAfterFirstClick(p);
      break;
    case tsThirdClick:
      MoveAfterSecondClick(p);
      break;
    default:
      break;
  }
}

// ---- Base behaviour ----

void TLineTool::ApplyCursor() { pane_.SetCursor(DrawsOwnMarker() ? -1 : CursorNumber); }

void TLineTool::UpdatePrompts(const TChartPoint&) {
  Prompt1.clear();
  Prompt2.clear();
}

TLineToolState TLineTool::FirstClick(TChartPoint point) {
  SetLine(TLine::CreateAt(&Objects(), point))->DrawXor();
  return tsSecondClick;
}

// TakeLine empties the tool's hold before the commit, so ending the tool later cannot free an
// object that the root group now owns.
TLineToolState TLineTool::SecondClick(TChartPoint point) {
  if (!line_) return State;
  line_->SetPoint2(point);
  CommitLine(TakeLine());
  ClearLine();
  return tsFinished;
}

TLineToolState TLineTool::ThirdClick(TChartPoint) { return tsFinished; }

void TLineTool::MoveBeforeFirstClick(TChartPoint) {}

void TLineTool::MoveAfterFirstClick(TChartPoint point) {
  if (line_) line_->SetPoint2(point);
}

void TLineTool::MoveAfterSecondClick(TChartPoint point) {
  if (line_) line_->SetPoint2(point);
}

// ---- Helpers ----

const vx::TPaneObjects& TLineTool::Objects() const { return pane_.Objects(); }
vx::TPaneObjects& TLineTool::Objects() { return pane_.Objects(); }

// The pane's one calendar-or-trading-days predicate (its display state's flag).
bool TLineTool::IsCalendarDayMode() const { return Objects().IsCalendarDays(); }

bool TLineTool::IsIntraday() const { return Objects().IsIntraday(); }

int TLineTool::BarIndexAtDate(double date) const { return View->BarOfDate(date); }

vx::TBarValues TLineTool::BarAtDate(double date) const {
  return Objects().Bar(BarIndexAtDate(date));
}

double TLineTool::LastBarDate() const { return Objects().LastRealBarDate(); }

TChartPoint TLineTool::SnapPrice(const TChartPoint& point) const {
  if (!Objects().UseSnap()) return point;
  return vx::SnapToBar(point, Objects(), Tolerance);
}

TChartPoint TLineTool::PointAtOpen(TChartPoint point) const {
  point.Price = BarAtDate(point.Date).Open;
  return point;
}

TChartPoint TLineTool::PointAtHigh(TChartPoint point) const {
  point.Price = BarAtDate(point.Date).High;
  return point;
}

TChartPoint TLineTool::PointAtLow(TChartPoint point) const {
  point.Price = BarAtDate(point.Date).Low;
  return point;
}

TChartPoint TLineTool::PointAtClose(TChartPoint point) const {
  point.Price = BarAtDate(point.Date).Close;
  return point;
}

std::pair<TChartPoint, char> TLineTool::PointAtNearestExtreme(TChartPoint point) const {
  const vx::TBarValues bar = BarAtDate(point.Date);
  const float price = point.Price;
  bool high;
  // With a high of 12 and a low of 10, a price of 11.5 is 0.5 from the high and 1.5 from the low
  // and gives the high; 11 is 1 from both and gives the low.
  if (price >= bar.High)
    high = true;
  else if (price <= bar.Low)
    high = false;
  else
    high = std::fabs(bar.High - price) < std::fabs(price - bar.Low);
  point.Price = high ? bar.High : bar.Low;
  return {point, high ? 'H' : 'L'};
}

std::string TLineTool::PriceText(float price) const {
  return Objects().FormatPrice(false, false, price);
}

void TLineTool::SaveUndoSnapshot() { pane_.SaveUndoSnapshot(); }

TLine* TLineTool::CommitLine(std::unique_ptr<TLine> object) {
  if (!object) return nullptr;
  // The snapshot must come before the Add below, so that undoing returns to the chart without the
  // new object. A null object returns earlier and costs no undo step.
  SaveUndoSnapshot();
  ForgetXorImage(*object);
  return OwnerList->Add(std::move(object));
}

// Frees the current line through whichever holder the tool has for it, and clears the pointer in
// each case. Another object is freed just when it is found in the tool's own group; otherwise the
// call does nothing.
void TLineTool::DisposeLine(TLine* object) {
  if (!object) return;
  if (object == line_) {
    if (ownedLine_) {
      ownedLine_.reset();
    } else if (ownSet_ && ownSet_->FindOwnerSet(object)) {
      ownSet_->Remove(object);
    }
    // An object another holder owns (the copy tool's clone in the owner list) stays there.
    line_ = nullptr;
    return;
  }
  if (ownSet_ && ownSet_->FindOwnerSet(object)) ownSet_->Remove(object);
}

bool TLineTool::RefusesPastLastBar(const TChartPoint& point) {
  if (!IsPastLastBar(point)) return false;
  Prompt2 = "Not past the last bar";
  return true;
}

bool TLineTool::IsFarFromAnchor(const TLine& anchor, const TChartPoint& point) {
  // The offset is signed, so its size is compared: -7 counts as far, 4 does not, and exactly 5
  // does.
  return std::abs(anchor.PixelOffsetTo(point)) >= 5;
}

void TLineTool::RefreshChart() {
  View->InitDefaultMargins();
  // A new layout is asked for just when the need for the label column differs from what the window
  // shows; the repaint follows in both cases, so it uses the final layout.
  if (OwnerList->HasPriceLabel() != pane_.ShowsPriceLabels()) pane_.Relayout();
  pane_.Repaint();
}

TLine* TLineTool::SetLine(std::unique_ptr<TLine> line) {
  // The previous line is disposed of first, while ownedLine_ still tells whether the tool owns it.
  // The tool thus holds one current line at a time.
  DisposeLine(line_);
  ownedLine_ = std::move(line);
  line_ = ownedLine_.get();
  return line_;
}

void TLineTool::SetLineRef(TLine* line) {
  DisposeLine(line_);
  line_ = line;
}

std::unique_ptr<TLine> TLineTool::TakeLine() {
  // Both holds end here. For a line set by SetLineRef the result is null, and CommitLine then does
  // nothing.
  line_ = nullptr;
  return std::move(ownedLine_);
}

void TLineTool::ClearLine() {
  line_ = nullptr;
  ownedLine_.reset();
}

void TLineTool::ShowXor(TLine* object, bool on) {
  if (!object) return;
  if (auto* set = dynamic_cast<TLineSet*>(object)) {
    for (int32_t i = 0; i < set->Count(); ++i) ShowXor(set->GetItem(i), on);
    return;
  }
  const auto& overlay = Objects().XorObjects();
  const bool shown = std::find(overlay.begin(), overlay.end(), object) != overlay.end();
  // DrawXor works as a switch here, putting an object in the overlay or taking it out. It is
  // called just when the present state differs from the wanted one, so asking twice for the same
  // state changes nothing.
  if (shown != on) object->DrawXor();
}

void TLineTool::SetOwnSet(std::unique_ptr<TLineSet> set) { ownSet_ = std::move(set); }

std::unique_ptr<TLineSet> TLineTool::TakeOwnSet() { return std::move(ownSet_); }

}  // namespace vx
