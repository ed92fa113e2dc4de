/*
 * Projects earlier swings from one chosen pivot to find a retracement zone and an alternate zone
 * of prices, and the overlap of the two. The constructor reads the projection pivot, gathers the
 * pivots to use and runs Compute, which fills one list per zone, sorts them and derives the zones.
 * Draw and the text methods only read those results, apart from DetailsEnabled, which Draw sets
 * again. A zone's Lower, Upper and Median are dereferenced only after HasZone has said yes.
 */
#include "studies/swinganalysis/PRZReport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <pugixml.hpp>

#include "core/chart/Charts.h"
#include "core/swings/SwingsManager.h"

namespace vx {

namespace {

// A quotient that is 0 where the division fails.
double Div(double a, double b) { return b != 0 ? a / b : 0.0; }

double PrimaryDate(TSwingsManager& swings, int32_t index) {
  TPivotRef ref;
  swings.Pivots().GetPrimaryPivot(index, ref);
  return ref.Bar.Date;
}

}  // namespace

TPivotInfoList ZonePivotList(TSwingsManager& swings, TSwingsUsedKind used, int32_t firstPivot,
                             int32_t projectionPivot) {
  if (used == suBear) return TPivotInfoList::CreateInBearSwings(firstPivot, swings, projectionPivot);
  if (used == suBull) return TPivotInfoList::CreateInBullSwings(firstPivot, swings, projectionPivot);
  return TPivotInfoList::Create(firstPivot, swings.PrimaryDegree, swings, projectionPivot);
}

TPRZReport::TPRZReport(IAnalysisView& view, TSwingsManager& swings, TSwingsUsedKind swingsUsed,
                       uint8_t alternateMethod, uint8_t retracementMethod, int32_t zonePercent,
                       int32_t projectionPivot, int32_t firstPivot, IPriceStudyColumn* column)
    : TVxAnalysis(view),
      FirstPivot(firstPivot),
      ProjectionPivot(projectionPivot),
      ZonePercent(zonePercent),
      RetracementMethod(retracementMethod),
      AlternateMethod(alternateMethod),
      SwingsUsed(swingsUsed),
      swingFileName_(swings.GetPrimaryName()),
      column_(column) {
  PropertiesCaption = "PRZ Properties...";
  TPivotRef ref;
  swings.Pivots().GetPrimaryPivot(projectionPivot, ref);
  ProjectionDate = ref.Bar.Date;
  ProjectionBar = ref.BarNo;
  ProjectionKind = ref.Kind;
  PivotList = ZonePivotList(swings, swingsUsed, firstPivot, projectionPivot);
  // Needs ProjectionKind and PivotList set above, and creates the RetStats that the next line
  // reads.
  Compute(swings);
  DetailsEnabled = RetStats->HasZone();
}

void TPRZReport::Compute(TSwingsManager& swings) {
  RetStats = std::make_unique<TRZStatList>(ZonePercent);
  AltStats = std::make_unique<TRZStatList>(ZonePercent);
  RetStats->Retrace = true;
  RetStats->PercentMethod = RetracementMethod == 1;
  // The two method numbers are tested differently: retracements use percent only for 1, alternates
  // for everything except 2.
  AltStats->PercentMethod = AlternateMethod != 2;
  PivotList.SortByDate();
  const TPivotInfo proj(ProjectionPivot, swings.PrimaryDegree, swings);
  const bool lowProjection = ProjectionKind == 'L';
  for (const auto& item : PivotList) {
    const TPivotInfo& p = item.Info;
    // Only pivots before the projection pivot can serve as a pattern for what follows it.
    if (p.Index >= ProjectionPivot) continue;
    auto stat = std::make_unique<TPRZSwingStat>(View, p.Date, p.Index);
    stat->StartDate = PrimaryDate(swings, p.Index - 1);
    stat->EndDate = p.Date;
    if (p.Kind == ProjectionKind) {
      // The swing after P as a share of the swing into P, laid onto the projection swing.
      const double pointRatio = Div(p.NextChange, p.Change) * proj.Change;
      // With P at 100, a next change of 5 is 5%. Against a PercentChange of -10 and a projection
      // swing of -20%, that is 5 / -10 * -0.2 = 0.1, so a low at 80 projects to 88.
      const double percentRatio =
          Div(Div(100.0 * p.NextChange, p.Price), p.PercentChange) * (proj.PercentChange / 100.0);
      // Prices are projected up from a low and down from a high. The sign comes from here alone,
      // which is why the ratios go through fabs.
      const double sign = lowProjection ? 1.0 : -1.0;
      // A next change of 5 after a swing of -10, laid onto a projection swing of -20, gives 10: a
      // low at 80 projects to 90. If the swing into P is 0, Div gives 0 and the projection is the
      // pivot's own price.
      stat->PointProjection = float(proj.Price + sign * std::fabs(pointRatio));
      stat->PercentProjection = float((1 + sign * std::fabs(percentRatio)) * proj.Price);
      RetStats->Add(std::move(stat));
    } else {
      // The swing into P repeated from the projection pivot.
      const double sign = lowProjection ? 1.0 : -1.0;
      // P is of the opposite kind here, so the swing into it runs the way the projection should
      // go. A rise of 10 puts a low at 80 on 90.
      stat->PointProjection = float(proj.Price + sign * std::fabs(double(p.Change)));
      stat->PercentProjection =
          float((1 + sign * std::fabs(double(p.PercentChange)) / 100.0) * proj.Price);
      AltStats->Add(std::move(stat));
    }
  }
  // Each list is sorted by the kind of projection its method uses, and this comes before
  // ComputeZone.
  if (RetStats->PercentMethod)
    RetStats->SortByPercentProjection();
  else
    RetStats->SortByPointProjection();
  if (AltStats->PercentMethod)
    AltStats->SortByPercentProjection();
  else
    AltStats->SortByPointProjection();
  RetStats->ComputeZone();
  AltStats->ComputeZone();

  HasOverlap = false;
  if (RetStats->HasZone() && AltStats->HasZone()) {
    const float retLower = ZoneValue(*RetStats, *RetStats->Lower);
    const float retUpper = ZoneValue(*RetStats, *RetStats->Upper);
    const float altLower = ZoneValue(*AltStats, *AltStats->Lower);
    const float altUpper = ZoneValue(*AltStats, *AltStats->Upper);
    // Zones that only touch count as overlapping, with equal high and low. Zones of 90 to 95 and
    // 93 to 98 overlap from 93 to 95.
    if (altLower <= retUpper && altUpper >= retLower) {
      HasOverlap = true;
      OverlapHigh = std::min(retUpper, altUpper);
      OverlapLow = std::max(retLower, altLower);
    }
  }
}

void TPRZReport::WriteXml(pugi::xml_node) const {}

// Without a column all four edges are 0, so the area is empty.
int32_t TPRZReport::GetLeft() const { return column_ ? column_->PlotLeft() : 0; }
int32_t TPRZReport::GetTop() const { return column_ ? column_->PlotTop() : 0; }
int32_t TPRZReport::GetRight() const {
  return column_ ? column_->PlotLeft() + column_->PlotWidth() : 0;
}
int32_t TPRZReport::GetBottom() const {
  return column_ ? column_->PlotTop() + column_->PlotHeight() : 0;
}

void TPRZReport::Draw(TCanvas& canvas) {
  // Worked out again on each draw: a retracement zone alone enables the details, even when the
  // missing alternate zone or column means nothing is drawn.
  DetailsEnabled = false;
  if (!RetStats->HasZone()) return;
  DetailsEnabled = true;
  if (!AltStats->HasZone() || !column_) return;
  // A twentieth of an inch, 4 pixels at 96 per inch. With the middle at 50, the bars stand at 46
  // and 54 and their median ticks reach out to 42 and 58.
  const int t = canvas.PixelsPerInchX() / 20;
  const int c = (GetLeft() + GetRight()) / 2;
  auto row = [this](float price) { return column_->PriceToRow(price); };
  const auto retLower = row(ZoneValue(*RetStats, *RetStats->Lower));
  const auto retUpper = row(ZoneValue(*RetStats, *RetStats->Upper));
  const auto retMedian = row(ZoneValue(*RetStats, *RetStats->Median));
  const auto altLower = row(ZoneValue(*AltStats, *AltStats->Lower));
  const auto altUpper = row(ZoneValue(*AltStats, *AltStats->Upper));
  const auto altMedian = row(ZoneValue(*AltStats, *AltStats->Median));
  const TPen pen = canvas.Pen;
  const TBrush brush = canvas.Brush;
  const TFont font = canvas.Font;

  // Drawn first so that the bars lie over the box.
  if (HasOverlap) {
    const auto high = row(OverlapHigh), low = row(OverlapLow);
    if (high && low) {
      canvas.Pen = {clSilver, 1, TPenStyle::Solid, TPenMode::Copy};
      canvas.Brush = {clSilver, TBrushStyle::Solid};
      // Ordering the rows by min and max makes the box independent of which price lies higher on
      // screen, and the added 1 keeps it one row high when both prices share a row.
      canvas.Rectangle(c - t, std::min(*high, *low), c + t, std::max(*high, *low) + 1);
    }
  }
  auto bar = [&canvas](TColor color, int x, std::optional<int> lower, std::optional<int> upper,
                       int tickX, std::optional<int> median) {
    canvas.Pen = {color, 2, TPenStyle::Solid, TPenMode::Copy};
    // A price may have no row; the bar needs both ends, while the median tick is drawn on its own.
    if (lower && upper) {
      canvas.MoveTo(x, *lower);
      canvas.LineTo(x, *upper);
    }
    if (median) {
      canvas.MoveTo(tickX, *median);
      canvas.LineTo(x, *median);
    }
  };
  bar(clTeal, c - t, retLower, retUpper, c - 2 * t, retMedian);
  bar(clPurple, c + t, altLower, altUpper, c + 2 * t, altMedian);
  // The caller's pen, brush and font come back, except that the pen width is always left at 1.
  canvas.Pen = pen;
  canvas.Pen.Width = 1;
  canvas.Brush = brush;
  canvas.Font = font;
}

std::string TPRZReport::ChartName() const {
  const TChart* chart = View.Chart();
  return chart ? chart->GetName() : std::string();
}

std::string TPRZReport::SwingFileName() const { return swingFileName_; }

std::string TPRZReport::ProjectFromText() const {
  const TChart* chart = View.Chart();
  return (chart ? chart->GetBarLongDateText(ProjectionBar) : std::string()) + " " + ProjectionKind;
}

std::string TPRZReport::OverlapText() const {
  if (!HasOverlap) return "none";
  const std::string high = View.FormatPrice(OverlapHigh), low = View.FormatPrice(OverlapLow);
  // The edge nearer the projection pivot comes first: "93 - 95" above a low, "95 - 93" below a
  // high.
  return ProjectionKind == 'L' ? low + " - " + high : high + " - " + low;
}

std::string TPRZReport::StatValueText(const TRZStatList& list, const std::string& name) const {
  std::string upper;
  // The name matches in either case. The cast matters because toupper is undefined for negative
  // char values.
  for (char ch : name) upper += char(std::toupper(static_cast<unsigned char>(ch)));
  const TRZSwingStat* stat = upper == "MIN"   ? list.Min
                             : upper == "LWR" ? list.Lower
                             : upper == "MED" ? list.Median
                             : upper == "UPR" ? list.Upper
                             : upper == "MAX" ? list.Max
                                              : nullptr;
  // An unknown name or an unset statistic is shown as a price of 0.
  return View.FormatPrice(stat ? ZoneValue(list, *stat) : 0.0f);
}

}  // namespace vx
