/*
 * Draws a pitchfork from three clicks and commits it as one group. The first click starts the
 * median, the second fixes its far end for the moment and creates two parallels, and from then on
 * UpdateMedian re-aims the median and moves the parallels with the mouse. The third click takes
 * the three preview lines out of the overlay, and BuildGroup moves them into a group with the
 * ratio lines and outer channels. A refused click leaves the tool waiting for the same click.
 */
#include "tools/channels/AndrewsTool.h"

#include <cmath>

#include "core/settings/Vxdesk.h"
#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/Trend.h"
#include "tools/ToolHelpers.h"

namespace vx {

// With A on bar 10 at 100, B on bar 15 at 120, x 0.25 and slope 2, the exact place is bar 11.25 at
// 105. It rounds to bar 11, and the price follows the slope back to 104.5, so a parallel through
// the result still passes through the exact place.
TChartPoint FractionPoint(const TObjectView& view, const TChartPoint& a, const TChartPoint& b,
                          float x, double slope) {
  const int barA = view.BarIndexOf(a.Date), barB = view.BarIndexOf(b.Date);
  const double l = barA + static_cast<double>(x) * (barB - barA);
  const double n = std::nearbyint(l);
  TChartPoint p;
  p.Date = view.DateOfBar(static_cast<int>(n));
  p.Price = static_cast<float>(a.Price + static_cast<double>(x) * (b.Price - a.Price) +
                               (n - l) * slope);
  return p;
}

TAndrewsTool::TAndrewsTool(IToolPane& pane) : TLineTool(pane) {
  CursorNumber = crAndrewsLines;
  ApplyCursor();
  Tolerance = 500;
  const TAndrewsOptions options;
  LineColor = options.LineColor;
  ExtendFlag = options.Extend;
}

TAndrewsTool::~TAndrewsTool() = default;

TLineToolState TAndrewsTool::FirstClick(TChartPoint point) {
  point = SnapPrice(point);
  if (RefusesPastLastBar(point)) return State;
  // Both ends start on the click, and mouse moves then carry the second one. Pen style 2 marks the
  // line as provisional until the second click makes it solid.
  SetLine(TrendBetween(&Objects(), point, point, LineColor, 0, 1, 2))->DrawXor();
  Prompt2 = "Click the second point";
  return tsSecondClick;
}

void TAndrewsTool::MoveAfterFirstClick(TChartPoint point) {
  if (Line()) Line()->SetPoint2(SnapPrice(point));
}

TLineToolState TAndrewsTool::SecondClick(TChartPoint point) {
  point = SnapPrice(point);
  TLine* median = Line();
  if (!median || RefusesPastLastBar(point)) return tsSecondClick;
  // The line leaves the overlay before its style changes and returns afterwards, so that it is
  // erased with the look it was drawn with.
  median->EraseXor();
  median->PenStyle = 0;
  median->Extension = 1;
  median->DrawXor();
  median->SetPoint2(point);
  if (TAndrewsOptions().AutoSchiff) {
    median->EraseXor();
    // Needs the second point already set: prices 100 and 110 move the start to 105.
    median->Point1.Price = median->Point1.Price + median->PriceChange() / 2;
    median->DrawXor();
  }
  p1_ = point;
  // Both parallels start at the second click; the first stays there while the other follows the
  // mouse.
  second_ = ParallelAt(*median, point, LineColor, 1);
  third_ = ParallelAt(*median, point, LineColor, 1);
  second_->DrawXor();
  third_->DrawXor();
  Prompt2 = "Click the third point";
  return tsThirdClick;
}

// Needs the median, both parallels and p1_, so it may run only after the second click. It also
// records p2_, which BuildGroup uses later.
void TAndrewsTool::UpdateMedian(const TChartPoint& p2) {
  TLine& median = *Line();
  const TChartPoint p0 = median.Point1;
  const int b0 = BarIndexAtDate(p0.Date);
  const double f = (BarIndexAtDate(p2.Date) + BarIndexAtDate(p1_.Date)) / 2.0;
  const double m = (static_cast<double>(p1_.Price) + p2.Price) / 2;
  double g = b0 - f, h = p0.Price - m;
  // A midpoint between two bars: the end moves along the median onto a whole bar.
  const double fraction = f - std::trunc(f);
  if (std::fabs(fraction) > 0.25) {
    // The midpoint f is a whole or a half bar, so g cannot be zero here. With P0 on bar 10 at 100
    // and the midpoint at bar 22.5 and 112.5, g and h are both -12.5; they become -12, which ends
    // the median on bar 22 at 112 with its slope unchanged.
    h = h + (h / g) * fraction;
    g = std::ceil(g);
  }
  TChartPoint end;
  end.Date = View->DateOfBar(static_cast<int>(std::nearbyint(b0 - g)));
  end.Price = static_cast<float>(p0.Price - h);
  median.SetPoint2(end);
  p2_ = p2;
  second_->PlaceLike(median, p1_);
  third_->PlaceLike(median, p2);
}

void TAndrewsTool::MoveAfterSecondClick(TChartPoint point) {
  if (Line() && second_) UpdateMedian(SnapPrice(point));
}

TLineToolState TAndrewsTool::ThirdClick(TChartPoint point) {
  point = SnapPrice(point);
  if (!Line() || !second_ || RefusesPastLastBar(point)) return tsThirdClick;
  if (ExtendFlag) {
    second_->Extension = 2;
    third_->Extension = 2;
  }
  UpdateMedian(point);
  // The preview lines must leave the overlay before BuildGroup, which takes them out of the tool.
  ShowInOverlay(Line(), false);
  ShowInOverlay(second_.get(), false);
  ShowInOverlay(third_.get(), false);
  CommitLine(BuildGroup());
  RefreshChart();
  return tsFinished;
}

std::unique_ptr<TLineSet> TAndrewsTool::BuildGroup() {
  const TAndrewsOptions options;
  TObjectView* view = &Objects();
  const uint8_t extension = options.Extend ? 2 : 1;
  auto group = std::make_unique<TLineSet>(view);
  group->RangeMode = 1;
  std::unique_ptr<TLine> medianOwned = TakeLine();
  // The reference stays in use after the pointer moves into the group, which then owns the same
  // object.
  const TLine& median = *medianOwned;
  medianOwned->Extension = extension;
  group->Add(std::move(medianOwned));
  // The parallel through the third click goes first when the second click lies below it.
  if (third_->PriceOffsetOf(p1_) < 0) std::swap(second_, third_);
  group->Add(std::move(second_));
  group->Add(std::move(third_));
  group->Add(TrendBetween(view, p2_, p1_, LineColor, 0));
  // Relies on the order of adding: the median is member 0 and the two parallels are 1 and 2.
  TChartPoint A = group->GetItem(1)->Point1, B = group->GetItem(2)->Point1;
  const TChartPoint p0 = median.Point1;
  // The sign of the cross product tells which anchor lies on which side of P0. With P0 at 100, and
  // A at 110 and B at 90 both ten days later, it is -200, so they swap and A becomes the 90
  // anchor.
  const double dAdate = p0.Date - A.Date, dAprice = p0.Price - A.Price;
  const double dBdate = p0.Date - B.Date, dBprice = p0.Price - B.Price;
  // For a fork that opens to the right A becomes the lower anchor, B the upper.
  if (dAdate * dBprice - dBdate * dAprice < 0) std::swap(A, B);

  // The median's price change per bar; a median on one bar has none.
  const int span = BarIndexAtDate(median.Point2.Date) - BarIndexAtDate(median.Point1.Date);
  const double slope = span == 0 ? 0.0 : static_cast<double>(median.PriceChange()) / span;
  auto ratioLines = [&](const TChartPoint& x, const TChartPoint& y) {
    for (int i = 0; i < options.Count(); ++i) {
      const TRatio& row = options.Items(i);
      if (!row.Enabled || row.Value == 0) continue;
      group->Add(ParallelAt(median, FractionPoint(*view, x, y, row.Value, slope), row.Color,
                            extension, row.Width, 2));
    }
  };
  ratioLines(A, B);

  const TDisplacement d(Objects().Bars(), A, B);
  // Each channel uses up two counts, an even i for the centre and ratio lines and an odd i for the
  // outer boundary. A count of 3 thus gives one full channel and a second without its boundary.
  for (const int k : {-1, 1}) {
    const int32_t count = k < 0 ? options.LowerLineCount : options.UpperLineCount;
    TChartPoint a = A, b = B;
    for (int32_t i = 0; i < count; ++i) {
      if (i % 2 == 0) {
        // The factor runs 1, 2, 3 outward, negative for the lower side, and is applied to the
        // original A and B, so steps do not build on each other.
        const float c = static_cast<float>(k * (i / 2 + 1));
        a = Displaced(*view, A, d, c);
        b = Displaced(*view, B, d, c);
        group->Add(ParallelAt(median, FractionPoint(*view, a, b, 0.5f, slope), LineColor,
                              extension));
        ratioLines(a, b);
      } else {
        // Uses a and b from the pass before; the outer edge is a below the fork and b above it.
        group->Add(ParallelAt(median, k < 0 ? a : b, LineColor, extension));
      }
    }
  }
  return group;
}

}  // namespace vx
