/*
 * Turns two clicks into a group of price levels. The first click keeps a set of lines in the tool
 * and shows it in the overlay; the second takes it off the overlay, fixes where the levels lie and
 * commits the set. The count tool builds its group afresh at the second click, since direction and
 * repeats depend on it, while the percent tool creates its levels at the first click and then only
 * moves them.
 */
#include "tools/counts/PriceCountsTool.h"

#include "core/chart/Charts.h"
#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/PriceLevel.h"
#include "tools/ToolHelpers.h"

namespace vx {

namespace {

// Values for LabelType. The count tool passes 0 instead while its labels are switched off; the
// percent tool has no such switch.
enum : uint8_t { kStartLabel = 1, kCountLabel = 14, kPercentLabel = 15 };

std::unique_ptr<TPrice> Level(TObjectView* view, const TChartPoint& at, float price,
                              int32_t color, int32_t width, uint8_t label, float value) {
  TChartPoint p = at;
  p.Price = price;
  auto level = TPrice::CreateAt(view, p);
  level->Color = color;
  level->Width = width;
  level->LabelType = label;
  level->LevelValue = value;
  return level;
}

}  // namespace

// ---- Price counts ----

TPriceCountsTool::TPriceCountsTool(IToolPane& pane)
    : TPriceLineTool(pane), Counts(TCountsList::CreatePriceCounts()) {
  CursorNumber = crPriceC;
  ApplyCursor();
}

// A click past the last bar leaves the state as it was. An accepted one shows the start line
// alone, because the levels need the second click's direction.
TLineToolState TPriceCountsTool::FirstClick(TChartPoint point) {
  point = SnapPrice(point);
  if (IsPastLastBar(point)) return State;
  StartPoint = point;
  auto set = std::make_unique<TPriceLineSet>(&Objects());
  set->Add(Level(&Objects(), point, point.Price, Counts.LineColor, 1,
                 Counts.ShowLabels ? kStartLabel : 0, 0));
  SetOwnSet(std::move(set));
  ShowInOverlay(OwnSet(), true);
  return tsSecondClick;
}

void TPriceCountsTool::MoveAfterFirstClick(TChartPoint point) { Prompt1 = PriceText(point.Price); }

TLineToolState TPriceCountsTool::SecondClick(TChartPoint point) {
  if (!OwnSet()) return State;
  ShowInOverlay(OwnSet(), false);
  // The preview has to leave before BuildGroup puts the full group in its place. A second click at
  // exactly the start price counts as down.
  TakeOwnSet();
  BuildGroup(point.Price > StartPoint.Price ? 1 : -1);
  CommitLine(TakeOwnSet());
  RefreshChart();
  return tsFinished;
}

void TPriceCountsTool::BuildGroup(int direction) {
  ShowLabels = Counts.ShowLabels;
  const TChart* chart = Objects().Chart();
  const double high = chart ? chart->GetMaxHigh() : 0, low = chart ? chart->GetMinLow() : 0;
  const double reach = (high - low) * 0.25;
  // Levels may run a quarter of the chart's range past its end: with a low of 80 and a high of
  // 200, up stops at 230 and down at 50. Start at zero counts upwards, so it takes the upper limit
  // whichever side was clicked.
  const double limit = direction > 0 || Counts.StartAtZero ? high + reach : low - reach;
  double start = StartPoint.Price;
  if (Counts.StartAtZero) {
    start = 0;
    direction = 1;
  }
  auto set = std::make_unique<TPriceLineSet>(&Objects());
  set->Add(Level(&Objects(), StartPoint, static_cast<float>(start), Counts.LineColor, 1,
                 ShowLabels ? kStartLabel : 0, 0));
  const double tick = Counts.UseTics ? PaneTickSize(Objects()) : 1.0;
  for (int i = 0; i < Counts.Count(); ++i) {
    const TCount& row = Counts.Items(i);
    // A step of 0 would never reach the limit and would repeat up to the cap.
    if (!row.Enabled || row.Count <= 0) continue;
    const double step = row.Count * tick;
    // Each level from the start itself, so the steps do not add up their rounding.
    for (int64_t k = 1; set->Count() < kMaxCountLines; ++k) {
      // From 100 up with a step of 50 and a limit of 230 this gives 150 and 200, then stops at
      // 250. The cap counts the start line and the levels of earlier rows too.
      const double h = start + direction * static_cast<double>(k) * step;
      // A level exactly on the limit is left out; the negated comparisons also end the loop on a
      // NaN.
      if (direction > 0 ? !(h < limit) : !(h > limit)) break;
      set->Add(Level(&Objects(), StartPoint, static_cast<float>(h), row.Color, row.Width,
                     ShowLabels ? kCountLabel : 0, static_cast<float>(row.Count)));
      if (!Counts.RepeatEnabled) break;
    }
  }
  SetOwnSet(std::move(set));
}

// ---- Percent of price ----

TPricePctTool::TPricePctTool(IToolPane& pane) : TPriceLineTool(pane) {
  CursorNumber = crPricePct;
  ApplyCursor();
}

TLineToolState TPricePctTool::FirstClick(TChartPoint point) {
  point = SnapPrice(point);
  if (IsPastLastBar(point)) return State;
  // The ratios are created anew at each first click, whereas the count tool takes its list once,
  // when it is constructed.
  const TRatioList ratios = TRatioList::CreatePricePct();
  LineColor = ratios.LineColor;
  auto set = std::make_unique<TPriceLineSet>(&Objects());
  set->Add(Level(&Objects(), point, point.Price, LineColor, 1, kStartLabel, 0));
  for (int i = 0; i < ratios.Count(); ++i) {
    const TRatio& r = ratios.Items(i);
    if (!r.Enabled || !(r.Value > 0)) continue;
    // Every level starts at the clicked price and carries its percentage in LevelValue, from which
    // UpdatePercentLines works out its final price.
    set->Add(Level(&Objects(), point, point.Price, r.Color, r.Width, kPercentLabel, r.Value));
  }
  SetOwnSet(std::move(set));
  ShowInOverlay(OwnSet(), true);
  return tsSecondClick;
}

void TPricePctTool::MoveAfterFirstClick(TChartPoint point) { Prompt1 = PriceText(point.Price); }

TLineToolState TPricePctTool::SecondClick(TChartPoint point) {
  if (!OwnSet()) return State;
  ShowInOverlay(OwnSet(), false);
  // Must come before the commit, because it moves the lines of the tool's own set, which
  // TakeOwnSet gives away.
  UpdatePercentLines(point);
  CommitLine(TakeOwnSet());
  RefreshChart();
  return tsFinished;
}

// Item 0 is the start line and gives the base. With a base of 80 and 25 percent the distance is
// 20, so a point at 70 puts the level at 60 and one at 90 puts it at 100. The cast relies on the
// set holding only lines made by Level.
void TPricePctTool::UpdatePercentLines(const TChartPoint& point) {
  TLineSet* set = OwnSet();
  if (!set || set->Count() == 0) return;
  const float base = set->GetItem(0)->Price1();
  for (int32_t i = 1; i < set->Count(); ++i) {
    TLine* level = set->GetItem(i);
    const float e = base * static_cast<TPrice*>(level)->LevelValue / 100;
    level->SetPrice(point.Price <= base ? base - e : base + e);
  }
}

}  // namespace vx
