/*
 * Projects future dates from the time between clicked dates or swing pivots and draws them as
 * groups of vertical time lines. Each tool keeps its lines in one set: the fixed lines come first,
 * and PlaceRatioLines rebuilds the ratio lines behind them whenever the mouse moves. While the
 * user is still clicking, the group is only an XOR preview, which has to be erased before its
 * lines change and drawn again after. The last click hands the set over, either to the chart or to
 * the report builder's target set together with the bar numbers.
 */
#include "tools/timetools/FibTimeTools.h"

#include <algorithm>
#include <cmath>

#include "core/services/MessagePrompt.h"
#include "core/settings/Vxini.h"
#include "core/swings/SwingsManager.h"
#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/TimeLine.h"

namespace vx {

const char* const kNotEnoughPivotsForFastFibTime = "Not enough pivots for Fast Fib Time";

namespace {

constexpr int32_t kRed = 255;

// A row takes part when it is ticked and not zero.
bool Counts(const TRatio& r) { return r.Enabled && r.Value != 0; }

}  // namespace

// ---- Shared ----

void TTimeProjectionTool::StartGroup(std::vector<std::unique_ptr<TTime>> fixed) {
  auto set = std::make_unique<TTimeLineSet>(&Objects());
  // The count is the border in the set: members below it are the clicked dates and stay, members
  // from it on are replaceable ratio lines.
  FixedCount = static_cast<int>(fixed.size());
  for (auto& t : fixed) set->Add(std::move(t));
  SetOwnSet(std::move(set));
}

TTime* TTimeProjectionTool::Fixed(int i) const {
  TLineSet* set = OwnSet();
  // Null without a set and for an index past its end; a negative index is not checked for.
  return set && i < set->Count() ? dynamic_cast<TTime*>(set->GetItem(i)) : nullptr;
}

void TTimeProjectionTool::PlaceRatioLines(float span, double from, double internalFrom,
                                          float labelPrice) {
  TLineSet* set = OwnSet();
  while (set->Count() > FixedCount) set->Remove(set->GetItem(set->Count() - 1));
  // New ratio lines start as copies of the first fixed line's point and only then get their own
  // date. The old ones were removed from the back, so the fixed lines keep their indexes.
  const TChartPoint anchor = Fixed(0)->Point1;
  for (const TRatioLine& r : RatioLines) {
    const std::optional<double> date =
        ProjectDate(r.Ratio, span, r.Internal ? internalFrom : from);
    // A ratio that gives no date is left out, so the set may hold fewer lines than RatioLines has
    // rows.
    if (!date) continue;
    auto line = CreateRatioTimeLine(anchor, r.Width, r.Color, r.Ratio);
    line->LabelType = r.Label;
    line->SetTime(*date);
    set->Add(std::move(line));
  }
  set->SetPrice2(labelPrice);
}

// Changes how the members look, so it has to run after the preview is erased and before the set is
// handed over.
void TTimeProjectionTool::Finish(bool longLines, bool showLabels) {
  TLineSet* set = OwnSet();
  for (int32_t i = 0; i < set->Count(); ++i) {
    TLine* member = set->GetItem(i);
    if (!longLines) member->Extension = 3;
    if (!showLabels) member->LabelType = ltFutureNoLabel;
  }
}

void TTimeProjectionTool::EraseGroup() { ShowXor(OwnSet(), false); }
void TTimeProjectionTool::DrawGroup() { ShowXor(OwnSet(), true); }

// ---- Two dates ----

TFibTime2Tool::TFibTime2Tool(IToolPane& pane)
    : TTimeProjectionTool(pane), Ratios(TRatioList::CreateTime2()) {
  CursorNumber = crFibT2;
  ApplyCursor();
}

// Both fixed lines start at the clicked point; the second one then follows the mouse. The ratio
// rows are copied once here, so later moves need only RatioLines.
void TFibTime2Tool::BuildProjections(const TChartPoint& point) {
  std::vector<std::unique_ptr<TTime>> fixed;
  fixed.push_back(CreateTimeLine(point, Ratios.LineColor));
  fixed.back()->LabelType = ltDateTCR;
  fixed.push_back(CreateTimeLine(point, Ratios.LineColor));
  fixed.back()->LabelType = ltDate;
  StartGroup(std::move(fixed));
  RatioLines.clear();
  for (int i = 0; i < Ratios.Count(); ++i) {
    const TRatio& r = Ratios.Items(i);
    if (!Counts(r)) continue;
    // Rows from index 12 on project into the span only when UseInternal is set; without it they
    // are treated like the first twelve.
    const bool internal = i > 11 && Ratios.UseInternal;
    RatioLines.push_back({r.Value, r.Width, r.Color,
                          static_cast<uint8_t>(internal ? ltRatio : ltRatioShortDate), internal});
  }
  LongLines = Ratios.UseLongLines;
  SetLineRef(Moving());
}

TLineToolState TFibTime2Tool::FirstClick(TChartPoint point) {
  // Returning the current state ignores the click, and the tool goes on waiting for the same one.
  if (IsPastLastBar(point)) return State;
  BuildProjections(point);
  ShowXor(Anchor(), true);
  GroupDrawn = false;
  return tsSecondClick;
}

void TFibTime2Tool::MoveAfterFirstClick(TChartPoint point) {
  if (!OwnSet()) return;
  // Either the anchor alone or the whole group is on screen, and GroupDrawn tells which. It must
  // be read for the erase before it is set anew for the drawing.
  if (GroupDrawn)
    EraseGroup();
  else
    ShowXor(Anchor(), false);
  GroupDrawn = IsFarFromAnchor(*Anchor(), point);
  if (GroupDrawn) Update(point);
  if (GroupDrawn)
    DrawGroup();
  else
    ShowXor(Anchor(), true);
}

void TFibTime2Tool::Update(const TChartPoint& point) {
  Moving()->SetTime(point.Date);
  const double a = Anchor()->Date1(), m = Moving()->Date1();
  // Whichever date the user clicked first: the ratios go beyond the later one and the internal
  // ratios into the span from the earlier one, in bars as in calendar days.
  const float span = std::fabs(TimeSpan(m, a));
  // With clicks on the 20th and then the 10th, counted in calendar days, the span is 10, the outer
  // ratios start from the 20th and the internal ones from the 10th.
  PlaceRatioLines(span, std::max(a, m), std::min(a, m), point.Price);
}

void TFibTime2Tool::OrderByDate() {
  // Afterwards the member at index 0 is the earlier date, whichever was clicked first. This has to
  // follow Update, which writes the clicked date into the moving line.
  if (Moving()->Date1() < Anchor()->Date1()) OwnSet()->SwapMembers(0, 1);
}

TLineToolState TFibTime2Tool::SecondClick(TChartPoint point) {
  if (!OwnSet() || IsPastLastBar(point)) return State;
  EraseGroup();
  Update(point);
  OrderByDate();
  Finish(LongLines, Ratios.ShowLabels);
  // The reference to the moving line is cleared before the set that owns this line leaves the
  // tool.
  ClearLine();
  CommitLine(TakeOwnSet());
  Pane().Repaint();
  return tsFinished;
}

// ---- Three dates ----

TFibTime3Tool::TFibTime3Tool(IToolPane& pane)
    : TTimeProjectionTool(pane), Ratios(TRatioList::CreateTime3()) {
  CursorNumber = crFibT3;
  ApplyCursor();
}

void TFibTime3Tool::BuildProjections(const TChartPoint& point) {
  std::vector<std::unique_ptr<TTime>> fixed;
  // The order is first, second and third date; the third line is the one the projections start
  // from.
  for (uint8_t label : {ltDate, ltDate, ltDateATP}) {
    fixed.push_back(CreateTimeLine(point, Ratios.LineColor));
    fixed.back()->LabelType = label;
  }
  StartGroup(std::move(fixed));
  RatioLines.clear();
  for (int i = 0; i < Ratios.Count(); ++i) {
    const TRatio& r = Ratios.Items(i);
    if (Counts(r)) RatioLines.push_back({r.Value, r.Width, r.Color, ltRatioShortDate, false});
  }
  LongLines = Ratios.UseLongLines;
  SetLineRef(Third());
}

// Until the second click GroupDrawn means that the second line is on screen, and from then on that
// the whole group is.
void TFibTime3Tool::ShowFirstTwo(bool on) {
  ShowXor(First(), on);
  ShowXor(Second(), on && GroupDrawn);
}

TLineToolState TFibTime3Tool::FirstClick(TChartPoint point) {
  if (IsPastLastBar(point)) return State;
  BuildProjections(point);
  ShowXor(First(), true);
  GroupDrawn = false;
  return tsSecondClick;
}

void TFibTime3Tool::MoveAfterFirstClick(TChartPoint point) {
  if (!OwnSet()) return;
  // Both lines go before the second one moves, so that it is erased where it was drawn.
  ShowFirstTwo(false);
  OwnSet()->SetPrice2(point.Price);
  Second()->MoveAnchorTo(point);
  // The second line shows only right of the first.
  GroupDrawn = First()->PixelOffsetTo(point) > 2;
  ShowFirstTwo(true);
}

TLineToolState TFibTime3Tool::SecondClick(TChartPoint point) {
  if (!OwnSet() || IsPastLastBar(point)) return State;
  // The flag changes its meaning here. Left true, the next move would erase a whole group that was
  // never drawn, instead of the two single lines.
  GroupDrawn = false;
  return tsThirdClick;
}

void TFibTime3Tool::Update(const TChartPoint& point) {
  Third()->SetTime(point.Date);
  // A second date left of the first projects the same distance as one right of it.
  const float span = std::fabs(TimeSpan(Second()->Date1(), First()->Date1()));
  // There are no internal ratios with three dates, so the third date serves as both starting
  // points.
  PlaceRatioLines(span, Third()->Date1(), Third()->Date1(), point.Price);
}

void TFibTime3Tool::MoveAfterSecondClick(TChartPoint point) {
  if (!OwnSet()) return;
  if (GroupDrawn) {
    EraseGroup();
  } else {
    ShowXor(First(), false);
    ShowXor(Second(), false);
  }
  // Closer than five pixels to the second line, or left of it, only the first two lines show and
  // the ratio lines are not rebuilt.
  GroupDrawn = Second()->PixelOffsetTo(point) >= 5;
  if (GroupDrawn) {
    Update(point);
    DrawGroup();
  } else {
    ShowXor(First(), true);
    ShowXor(Second(), true);
  }
}

TLineToolState TFibTime3Tool::ThirdClick(TChartPoint point) {
  if (!OwnSet() || IsPastLastBar(point)) return State;
  EraseGroup();
  Update(point);
  Finish(LongLines, Ratios.ShowLabels);
  ClearLine();
  CommitLine(TakeOwnSet());
  Pane().Repaint();
  return tsFinished;
}

// ---- Fast Fib time ----

TAutoFibTimeTool::TAutoFibTimeTool(IToolPane& pane) : TTimeProjectionTool(pane) {
  CursorNumber = crFibAuto;
  ApplyCursor();
}

void TAutoFibTimeTool::Project(const TRatioList& list, double first, double second,
                               double third, float price, float labelPrice, bool labels) {
  // First and Second give the length, Third the date it is projected from. When Third equals
  // Second the group gets two fixed lines instead of two on the same date. A list without a
  // counting row adds nothing to the chart, not even the fixed lines.
  RatioLines.clear();
  for (int i = 0; i < list.Count(); ++i) {
    const TRatio& r = list.Items(i);
    if (Counts(r))
      RatioLines.push_back({r.Value, r.Width, r.Color,
                            static_cast<uint8_t>(labels ? ltRatioShortDate : ltFutureNoLabel),
                            false});
  }
  if (RatioLines.empty()) return;
  std::vector<std::unique_ptr<TTime>> fixed;
  std::vector<double> dates = {first, second};
  if (third != second) dates.push_back(third);
  for (double date : dates) {
    auto line = CreateTimeLine({date, price, View->DateToColumn(date), View->PriceToRow(price)},
                               list.LineColor);
    line->Extension = 3;
    line->LabelType = labels ? ltDate : ltFutureNoLabel;
    fixed.push_back(std::move(line));
  }
  StartGroup(std::move(fixed));
  PlaceRatioLines(std::fabs(TimeSpan(second, first)), third, third, labelPrice);
  TLineSet* set = OwnSet();
  // The ratio lines came after the loop above had set the fixed ones, so the whole set is gone
  // through once more.
  for (int32_t i = 0; i < set->Count(); ++i) set->GetItem(i)->Extension = 3;
  set->SetPrice2(labelPrice);
  CommitLine(TakeOwnSet());
}

TLineToolState TAutoFibTimeTool::FirstClick(TChartPoint point) {
  TSwingsManager* swings =
      Objects().SwingsManagerSource ? Objects().SwingsManagerSource() : nullptr;
  const int32_t last =
      swings && swings->HasPrimary() ? swings->Pivots().GetLastPrimaryPivotIndex() : -1;
  // The pivots used run from last - 4 to last - 1, so a last index of 5 is the smallest allowed
  // and reads 1 to 4. Without primary swings the index is -1 and ends here too.
  if (last <= 4) {
    ShowMessageBox(kNotEnoughPivotsForFastFibTime);
    return tsFinished;
  }
  auto date = [swings](int32_t index) {
    TPivotRef ref;
    swings->Pivots().GetPrimaryPivot(index, ref);
    return ref.Bar.Date;
  };
  // The label rows a text line apart (as the chart's canvas measures "X"), above or below the
  // click as the last close lies.
  float step = View->RowToPrice(Pane().TextHeight("X") + 65) - View->RowToPrice(40);
  if (BarAtDate(LastBarDate()).Close < point.Price) step = -step;
  const float p = point.Price;
  const TRatioList app = TRatioList::CreateFibTimeAutoAPP();
  const TRatioList hhll = TRatioList::CreateFibTimeAutoHHLL();
  const TRatioList ret = TRatioList::CreateFibTimeAutoRET();
  // One setting switches the labels of all three groups.
  const bool labels = ReadIniBool("VxDesk.Ini", "FibTimeAutoHHLLRatios", "LabelsOn", true);
  try {
    // With a last index of 9, the first group measures pivots 6 to 7 and projects from 8, the
    // second measures 5 to 7 and projects from 7, and the third measures 7 to 8 and projects from
    // 8. Each group is committed by itself, so an exception in a later one leaves the earlier ones
    // on the chart.
    Project(app, date(last - 3), date(last - 2), date(last - 1), p - step, p, labels);
    Project(hhll, date(last - 4), date(last - 2), date(last - 2), p, p + step, labels);
    Project(ret, date(last - 2), date(last - 1), date(last - 1), p + step, p + 2 * step, labels);
  } catch (const std::exception&) {
    // A swing file without a pivot at one of the indexes draws what it could.
  }
  Pane().Repaint();
  return tsFinished;
}

// ---- The builder's tools ----

TTimeLineForCustomPriceReportTool::TTimeLineForCustomPriceReportTool(IToolPane& pane,
                                                                     int countKind,
                                                                     TLineSet& target,
                                                                     ICustomTimeBuilder& builder)
    : TTimeLineTool(pane), CountKind(countKind), target_(target), builder_(builder) {
  CursorNumber = crTimeC;
  ApplyCursor();
}

TLineToolState TTimeLineForCustomPriceReportTool::SecondClick(TChartPoint) {
  if (!Line()) return State;
  ForgetXorImage(*Line());
  std::unique_ptr<TLine> line = TakeLine();
  // Colours hold red in the lowest byte, as kRed does: 16711680 is FF0000 in hex, a blue, and
  // 32768 is 8000, a green.
  line->Color = CountKind == 9 ? 16711680 : 32768;
  TLine* added = target_.Add(std::move(line));
  Pane().Repaint();
  if (added) {
    // A single line has one date, so the same bar fills all three places. Nothing is offered when
    // the target did not take the line.
    const int32_t bar = BarIndexAtDate(added->Date1());
    builder_.OfferCustomTimeValue(bar, bar, bar, added, CountKind);
  }
  return tsFinished;
}

TTime2ForCustomPriceReportTool::TTime2ForCustomPriceReportTool(IToolPane& pane, TLineSet& target,
                                                               ICustomTimeBuilder& builder)
    : TFibTime2Tool(pane), target_(target), builder_(builder) {
  // Replaces the list the base constructor made.
  Ratios = TRatioList::CreateCT2();
}

void TTime2ForCustomPriceReportTool::BuildProjections(const TChartPoint& point) {
  std::vector<std::unique_ptr<TTime>> fixed;
  fixed.push_back(CreateTimeLine(point, kRed));
  fixed.back()->LabelType = ltDateTCR;
  fixed.push_back(CreateTimeLine(point, kRed));
  fixed.back()->LabelType = ltDate;
  StartGroup(std::move(fixed));
  RatioLines.clear();
  // Unlike the base tool, this one builds no lines beyond the later date: the first twelve rows
  // are skipped, and without UseInternal only the two fixed lines remain.
  if (Ratios.UseInternal)
    for (int i = 12; i < Ratios.Count(); ++i) {
      const TRatio& r = Ratios.Items(i);
      if (Counts(r)) RatioLines.push_back({r.Value, r.Width, r.Color, ltRatio, true});
    }
  LongLines = Ratios.UseLongLines;
  SetLineRef(Moving());
}

TLineToolState TTime2ForCustomPriceReportTool::SecondClick(TChartPoint) {
  if (!OwnSet()) return State;
  EraseGroup();
  // The bars are read before OrderByDate swaps the lines, so the builder gets them in the order of
  // the clicks, even when the second date is the earlier one.
  const int32_t first = BarIndexAtDate(Anchor()->Date1());
  const int32_t second = BarIndexAtDate(Moving()->Date1());
  OrderByDate();
  ClearLine();
  TLine* added = target_.Add(TakeOwnSet());
  Pane().Repaint();
  if (added) builder_.OfferCustomTimeValue(first, second, second, added, 6);
  return tsFinished;
}

TTime3ForCustomPriceReportTool::TTime3ForCustomPriceReportTool(IToolPane& pane, TLineSet& target,
                                                               ICustomTimeBuilder& builder)
    : TFibTime3Tool(pane), target_(target), builder_(builder) {}

void TTime3ForCustomPriceReportTool::BuildProjections(const TChartPoint& point) {
  std::vector<std::unique_ptr<TTime>> fixed;
  for (uint8_t label : {ltDate, ltDate, ltDateATP}) {
    fixed.push_back(CreateTimeLine(point, kRed));
    fixed.back()->LabelType = label;
  }
  StartGroup(std::move(fixed));
  // With no ratio rows, PlaceRatioLines adds no lines and only sets the label price, so the group
  // stays at its three dates.
  RatioLines.clear();
  LongLines = Ratios.UseLongLines;
  SetLineRef(Third());
}

TLineToolState TTime3ForCustomPriceReportTool::ThirdClick(TChartPoint point) {
  if (!OwnSet()) return State;
  EraseGroup();
  // Brings the third line to this click before its bar is read. All three bars are read while the
  // tool still owns the set, since First, Second and Third look into it.
  Update(point);
  const int32_t first = BarIndexAtDate(First()->Date1());
  const int32_t second = BarIndexAtDate(Second()->Date1());
  const int32_t third = BarIndexAtDate(Third()->Date1());
  ClearLine();
  TLine* added = target_.Add(TakeOwnSet());
  Pane().Repaint();
  if (added) builder_.OfferCustomTimeValue(first, second, third, added, 7);
  return tsFinished;
}

}  // namespace vx
