/*
 * Builds rectangles divided by ratio lines, from two clicks or from one when price and time are
 * given. FirstClick makes a temporary outline, moves stretch it, and both click paths end in
 * Finish, which orders the prices, reads the ratio lists once and hands the corners to BuildSquare
 * or, for a repeated pattern, to Tile. BuildSquare adds the square and, if wanted, its mirror
 * through AddSquare, which creates the lines and counts the result in SquaresBuilt. Distances in
 * time are days in calendar-day mode and bars otherwise.
 */
#include "tools/gann/PTSquareTool.h"

#include <algorithm>
#include <cmath>

#include "core/chart/Charts.h"
#include "objects/LineSet.h"
#include "objects/PaneObjects.h"
#include "objects/PriceTimeSquare.h"
#include "objects/Trend.h"
#include "tools/ToolHelpers.h"

namespace vx {

namespace {

constexpr int32_t kRed = 255, kGreen = 32768;

// The busy cursor for as long as it lives.
class TBusy {
 public:
  explicit TBusy(IToolPane& pane) : pane_(pane) { pane_.BeginBusy(); }
  ~TBusy() { pane_.EndBusy(); }
  // A copy would call EndBusy a second time for a single BeginBusy.
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

 private:
  IToolPane& pane_;
};

bool Counts(const TRatio& row) { return row.Enabled && row.Value != 0; }

}  // namespace

struct TPTSquareTool::TLists {
  TRatioList Horizontal, Vertical, Angles;
};

TPTSquareTool::TPTSquareTool(IToolPane& pane, bool box)
    : TLineTool(pane), Options(TRatioList::CreatePTSquare()), BoxFlag(box) {
  CursorNumber = box ? crBox : crPTSquare;
  SnapFlag = Options.Snap;
  ApplyCursor();
  StartOwnMarker();
}

TChartPoint TPTSquareTool::Snapped(const TChartPoint& point) const {
  return SnapFlag ? SnapPrice(point) : point;
}

// The price follows from the bar count, so the mouse's own price is dropped. With 8 bars,
// PricePerTick 2, UseTics and a tick size of 0.25, d is 8 * 2 * 0.25 = 4: from 100 the corner goes
// to 104, or to 96 when drawing down. Left of the origin n is negative and the direction turns
// round.
TChartPoint TPTSquareTool::PricePerBarPoint(TChartPoint point) const {
  const TLine* object = Line();
  if (!object) return point;
  const int n = BarIndexAtDate(point.Date) - BarIndexAtDate(object->Point1.Date);
  float d = static_cast<float>(n) * static_cast<float>(Options.PricePerTick);
  if (Options.UseTics) d *= PaneTickSize(Objects());
  point.Price = Options.DrawDirectionUp ? object->Point1.Price + d : object->Point1.Price - d;
  return point;
}

void TPTSquareTool::MoveBeforeFirstClick(TChartPoint point) {
  Prompt1 = PriceText(Snapped(point).Price);
}

TLineToolState TPTSquareTool::FirstClick(TChartPoint point) {
  point = Snapped(point);
  auto outline = TrendBetween(&Objects(), point, point, 0, 0);
  outline->DrawAsBox = true;
  SetLine(std::move(outline));
  if (BoxFlag || Options.PricePerBar || !Options.SpecifiedRatio) {
    Line()->DrawXor();
    return tsSecondClick;
  }
  // Price and time given: the second corner is known and one click draws the square.
  float height = static_cast<float>(Options.Price);
  if (Options.UseTics) height *= PaneTickSize(Objects());
  TChartPoint corner = point;
  corner.Price = Options.DrawDirectionUp ? point.Price + height : point.Price - height;
  corner.Date = IsCalendarDayMode()
                    ? point.Date + Options.Time
                    : View->DateOfBar(BarIndexAtDate(point.Date) + Options.Time);
  Line()->Point2 = corner;
  // The corner is not snapped again: it was measured from a snapped point, and a second snap could
  // alter the given height. Finish leaves it as it is, since this path runs only without BoxFlag
  // and PricePerBar.
  return Finish(corner, false);
}

void TPTSquareTool::MoveAfterFirstClick(TChartPoint point) {
  if (!Line()) return;
  point = Snapped(point);
  if (Options.PricePerBar && !BoxFlag) point = PricePerBarPoint(point);
  Line()->SetPoint2(point);
  Prompt1 = PriceText(point.Price);
  Prompt2 = Line()->DeltaText(Options.UseTics);
}

TLineToolState TPTSquareTool::SecondClick(TChartPoint point) { return Finish(point, true); }

TLineToolState TPTSquareTool::Finish(TChartPoint corner, bool snap) {
  if (!Line()) return State;
  TBusy busy(Pane());
  const TLists lists{TRatioList::CreateRows("PTSquareHorizontalRatios", RowCount),
                     TRatioList::CreateRows("PTSquareVerticalRatios", RowCount),
                     TRatioList::CreatePTSquareAngles()};
  SaveUndoSnapshot();  // one for every square the click adds
  if (snap) corner = Snapped(corner);
  // After the snap, so the computed price is the final one and is not pulled to a bar's price.
  if (Options.PricePerBar && !BoxFlag) corner = PricePerBarPoint(corner);
  Line()->SetPoint2(corner);
  const TLine& o = *Line();
  // Only the prices are sorted: a is the lower and b the upper corner, but the dates keep the
  // click order, so b may lie left of a.
  const TChartPoint a{o.Point1.Date, std::min(o.Point1.Price, o.Point2.Price), 0, 0};
  const TChartPoint b{o.Point2.Date, std::max(o.Point1.Price, o.Point2.Price), 0, 0};
  SquaresBuilt = 0;
  ShowInOverlay(Line(), false);
  if (Options.Repeat && !BoxFlag)
    Tile(a, b, lists);
  else
    BuildSquare(a, b, false, lists);
  RefreshChart();
  return tsFinished;
}

bool TPTSquareTool::Reflects() const {
  return Options.Reflect && !BoxFlag && !Options.SpecifiedRatio && !Options.PricePerBar;
}

double TPTSquareTool::Shifted(double date, double step) const {
  if (IsCalendarDayMode()) return date + step;
  double shifted = date;
  ShiftDateByBars(shifted, static_cast<int>(step), Objects());
  return shifted;
}

void TPTSquareTool::BuildSquare(const TChartPoint& a, const TChartPoint& b, bool rangeTest,
                                const TLists& lists) {
  AddSquare(a, b, rangeTest, lists);
  // The mirror square stands to the right of the first: its diagonal falls where the first's
  // rises. It is considered also when the first was left out.
  if (!Reflects()) return;
  const double span = IsCalendarDayMode()
                          ? b.Date - a.Date
                          : static_cast<double>(BarIndexAtDate(b.Date) - BarIndexAtDate(a.Date));
  // The prices change places and the dates move on by one width. A square from bar 10 at 100 to
  // bar 20 at 110 gets a mirror from bar 20 at 110 to bar 30 at 100.
  const TChartPoint ma{b.Date, b.Price, 0, 0};
  const TChartPoint mb{Shifted(b.Date, span), a.Price, 0, 0};
  AddSquare(ma, mb, rangeTest, lists);
}

bool TPTSquareTool::AddSquare(const TChartPoint& a, const TChartPoint& b, bool rangeTest,
                              const TLists& lists) {
  if (rangeTest) {
    const TChart* chart = Objects().Chart();
    if (chart && !chart->RangeTouched(a.Date, a.Price, b.Date, b.Price)) return false;
  }
  TObjectView* view = &Objects();
  auto square = TPTSqrLineSet::Create(view, Options.UseTics ? 1 : 0);
  square->ShowLabel = BoxFlag ? false : Options.ShowLabels;
  square->DrawBorder = Options.DrawBorder;
  square->Point1 = a;
  square->Point2 = b;
  if (BoxFlag) {
    square->Color = kRed;
  } else {
    square->Color = Options.BoxColor;
    // Negative when a is the upper corner, as in mirrors and tiles, so ratios count from a's edge.
    // Ratio 0.25 between 100 and 120 gives 105 if a is at 100 and 115 if a is at 120.
    const double h = static_cast<double>(b.Price) - a.Price;
    const double w = b.Date - a.Date;
    const int barA = BarIndexAtDate(a.Date);
    const int wb = BarIndexAtDate(b.Date) - barA;
    const bool intraday = IsIntraday();
    auto priceAt = [&](float r) { return static_cast<float>(a.Price + r * h); };
    // Intraday, the ratio is taken over bar positions and rounded to a whole bar, so the line
    // falls on a bar's date. With 20 bars and ratio 0.33, 6.6 becomes bar 7 after a. Otherwise the
    // date itself is divided.
    auto timeAt = [&](float r) {
      return intraday ? View->DateOfBar(barA + static_cast<int>(std::nearbyint(r * wb)))
                      : a.Date + r * w;
    };
    auto line = [&](double d1, float p1, double d2, float p2, int32_t color, int32_t width) {
      square->Add(TrendBetween(view, {d1, p1, 0, 0}, {d2, p2, 0, 0}, color, 0, width));
    };
    for (int i = 0; i < lists.Horizontal.Count(); ++i) {
      const TRatio& r = lists.Horizontal.Items(i);
      if (Counts(r)) line(a.Date, priceAt(r.Value), b.Date, priceAt(r.Value), r.Color, r.Width);
    }
    for (int i = 0; i < lists.Vertical.Count(); ++i) {
      const TRatio& r = lists.Vertical.Items(i);
      if (Counts(r)) line(timeAt(r.Value), a.Price, timeAt(r.Value), b.Price, r.Color, r.Width);
    }
    for (int i = 0; i < lists.Angles.Count(); ++i) {
      const TRatio& r = lists.Angles.Items(i);
      if (!Counts(r)) continue;
      // Red lines leave the corner at a, green ones the corner above or below it on the same date;
      // the price ends of both count from a.Price. From day 0 at 100 to day 40 at 120, ratio 0.25
      // gives red ends at day 40, 105 and day 10, 120, and green ends at day 40, 105 and day 10,
      // 100.
      line(a.Date, a.Price, b.Date, priceAt(r.Value), kRed, r.Width);
      line(a.Date, a.Price, timeAt(r.Value), b.Price, kRed, r.Width);
      line(a.Date, b.Price, b.Date, priceAt(r.Value), kGreen, r.Width);
      line(a.Date, b.Price, timeAt(r.Value), a.Price, kGreen, r.Width);
    }
  }
  OwnerList->Add(std::move(square));
  ++SquaresBuilt;
  return true;
}

void TPTSquareTool::Tile(const TChartPoint& a, const TChartPoint& b, const TLists& lists) {
  const double h = static_cast<double>(b.Price) - a.Price;
  // Taken without sign, so the tiles advance to the right even when the second click lay left of
  // the first.
  double step = IsCalendarDayMode()
                    ? std::fabs(b.Date - a.Date)
                    : std::abs(BarIndexAtDate(b.Date) - BarIndexAtDate(a.Date));
  // A square and its mirror fill two widths, so the next pair must start after both.
  if (Reflects()) step *= 2;
  // A square without height or width cannot be repeated: the square alone.
  if (!(h > 0) || step == 0) {
    BuildSquare(a, b, false, lists);
    return;
  }
  float high = 0, low = 0;
  View->Host().VisiblePriceRange(View->FirstBar, View->LastBar, high, low);
  // The first row's upper price: the clicked low raised by whole heights to the highest high.
  const double raise = std::max(0.0, std::ceil((high - a.Price) / h));
  const double lastVisible = View->LastVisibleDate();
  // Tiles start at the clicked dates: none when those lie past the last visible date.
  if (std::min(a.Date, b.Date) >= lastVisible) return;
  int tiles = 0;
  // Rows run downwards. With a.Price 100, height 10 and visible prices from 95 to 127, raise is
  // ceil(2.7) = 3 and the upper edges are 130, 120, 110 and 100; 90 is below 95 and ends the loop.
  // Each edge is computed from k, so rounding does not pile up from row to row.
  for (double k = raise; tiles < kMaxSquareTiles; k -= 1) {
    const double upper = a.Price + k * h;
    if (upper < low) break;
    TChartPoint first{a.Date, static_cast<float>(upper), 0, 0};
    TChartPoint second{b.Date, static_cast<float>(upper - h), 0, 0};
    // From the clicked dates to the right, upper corner first: the horizontal ratios count
    // from each tile's upper edge.
    while (std::min(first.Date, second.Date) < lastVisible && tiles < kMaxSquareTiles) {
      // Counted before the range test, so tiles that get left out also use up the limit, and a
      // mirrored pair counts once.
      ++tiles;
      BuildSquare(first, second, true, lists);
      const double d1 = Shifted(first.Date, step), d2 = Shifted(second.Date, step);
      // At the end of the bars the dates stop: the row is done.
      if (std::min(d1, d2) <= std::min(first.Date, second.Date)) break;
      first.Date = d1;
      second.Date = d2;
    }
  }
}

}  // namespace vx
