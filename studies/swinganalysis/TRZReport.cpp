/*
 * Projects when the current swing may end, by laying the lengths of past swings off from the
 * projection pivot and from the pivot before it, and draws both zones. The live constructor sets
 * the two base pivots and PivotList, then Compute fills RetStats and AltStats, then UpdateDates
 * turns their counts into six dates; that order is needed. A report read from XML has the six
 * dates but no lists, so UpdateDates derives only its overlap. Draw calls UpdateDates each time,
 * so live dates follow the view's switch between calendar days and bars.
 */
#include "studies/swinganalysis/TRZReport.h"

#include <algorithm>
#include <pugixml.hpp>

#include "core/chart/Charts.h"
#include "core/dates/DateFormat.h"
#include "core/swings/SwingsManager.h"
#include "core/text/XmlUtils.h"
#include "studies/swinganalysis/PRZReport.h"

namespace vx {

namespace {

// The order must match the arrays in both WriteXml and ReadXml. The names are the stored format:
// after renaming one, dates saved under the old name would be read as the default 1.0.
constexpr const char* kDateNames[] = {"retraceMin",   "retraceMax",   "retraceMedian",
                                      "alternateMin", "alternateMax", "alternateMedian"};

}  // namespace

// Shared by the live and the XML path. The pane is kept as a plain pointer and used on each Draw,
// so it must outlive the report or be null.
TTRZReport::TTRZReport(IAnalysisView& view, IAnalysisPane* pane) : TVxAnalysis(view), pane_(pane) {
  PropertiesCaption.clear();
  DetailsCaption.clear();
}

TTRZReport::TTRZReport(IAnalysisView& view, TSwingsManager& swings, TSwingsUsedKind swingsUsed,
                       int32_t zonePercent, int32_t projectionPivot, int32_t firstPivot,
                       IAnalysisPane* pane)
    : TTRZReport(view, pane) {
  swingFileName_ = swings.GetPrimaryName();
  Live = true;
  FirstPivot = firstPivot;
  ProjectionPivot = projectionPivot;
  ZonePercent = zonePercent;
  SwingsUsed = swingsUsed;
  TPivotRef ref;
  swings.Pivots().GetPrimaryPivot(projectionPivot, ref);
  ProjectionDate = ref.Bar.Date;
  ProjectionBar = ref.BarNo;
  ProjectionKind = ref.Kind;
  PrevPivotDate = ProjectionDate;
  PrevPivotBar = 0;
  if (projectionPivot - 1 > 1) {
    TPivotRef prev;
    swings.Pivots().GetPrimaryPivot(projectionPivot - 1, prev);
    PrevPivotDate = prev.Bar.Date;
    PrevPivotBar = prev.BarNo;
  }
  PivotList = ZonePivotList(swings, swingsUsed, firstPivot, projectionPivot);
  Compute(swings);
  DetailsEnabled = UpdateDates();
}

std::unique_ptr<TTRZReport> TTRZReport::CreateFromXml(IAnalysisView& view,
                                                      const pugi::xml_node& element,
                                                      IAnalysisPane* pane) {
  // Uses new because make_unique cannot reach the private constructor.
  std::unique_ptr<TTRZReport> report(new TTRZReport(view, pane));
  report->ReadXml(element);
  report->Live = false;
  report->DetailsEnabled = false;
  return report;
}

// Measures past swings the way they will be laid off. Projecting from a high, each listed low
// gives the single swing into it, for RetStats. Each listed high whose next pivot is listed gives
// the pair of swings around it, for AltStats: with a high at index 5, from the low at 4 to the low
// at 6. That pair matches the span from the pivot before the projection pivot to the end being
// sought.
void TTRZReport::Compute(TSwingsManager& swings) {
  // Made before the test for an empty list, so both pointers are set after Compute even when there
  // is nothing to count.
  RetStats = std::make_unique<TRZStatList>(ZonePercent);
  AltStats = std::make_unique<TRZStatList>(ZonePercent);
  RetStats->Retrace = true;
  if (PivotList.Empty()) return;
  PivotList.SortByDate();
  // Asks the swings and not PivotList, because a neighbouring pivot may have been left out of the
  // list.
  auto dateOf = [&swings](int32_t index) {
    TPivotRef ref;
    swings.Pivots().GetPrimaryPivot(index, ref);
    return ref.Bar.Date;
  };
  // Searches the whole list for each pivot of the projection's kind, so the time taken grows with
  // the square of its length.
  auto listed = [this](int32_t index) {
    return std::any_of(PivotList.begin(), PivotList.end(),
                       [index](const auto& item) { return item.Info.Index == index; });
  };
  for (const auto& item : PivotList) {
    const TPivotInfo& p = item.Info;
    if (p.Kind != ProjectionKind) {
      // One swing, into a pivot of the other kind.
      auto stat = std::make_unique<TTRZSwingStat>(View, p.Date, p.Index);
      stat->StartDate = dateOf(p.Index - 1);
      stat->EndDate = p.Date;
      RetStats->Add(std::move(stat));
    } else if (listed(p.Index + 1)) {
      // Two swings, through a pivot of the projection's kind.
      auto stat = std::make_unique<TTRZSwingStat>(View, p.Date, p.Index);
      stat->StartDate = dateOf(p.Index - 1);
      stat->EndDate = dateOf(p.Index + 1);
      AltStats->Add(std::move(stat));
    }
  }
  RetStats->SortBySortKey();
  AltStats->SortBySortKey();
  RetStats->ComputeZone();
  AltStats->ComputeZone();
}

// Dates count days, so calendar mode simply adds the count. In bar mode a count of 8 from bar 120
// gives the date of bar 128. Without a chart that has bars, the count is taken as days.
double TTRZReport::DateFrom(double date, int32_t bar, int32_t count) const {
  if (View.IsCalendarDays()) return date + count;
  const TChart* chart = View.Chart();
  if (!chart || chart->GetTotalBarCount() < 1) return date + count;
  return chart->GetBar(bar + count).Date;
}

double TTRZReport::RetraceDate(int32_t count) const {
  return DateFrom(ProjectionDate, ProjectionBar, count);
}

double TTRZReport::AlternateDate(int32_t count) const {
  return DateFrom(PrevPivotDate, PrevPivotBar, count);
}

bool TTRZReport::UpdateDates() {
  // Only the overlap is derived, as the XML does not hold it. The result is false even so, which
  // keeps DetailsEnabled off for a report without lists.
  if (!Live) {
    OverlapEnd = std::min(RetraceMax, AlternateMax);
    OverlapStart = std::max(RetraceMin, AlternateMin);
    return false;
  }
  // When a list has no zone the dates keep their former values, and Draw paints nothing for a live
  // report.
  if (!RetStats || !AltStats || !RetStats->Lower || !RetStats->Upper || !AltStats->Lower ||
      !AltStats->Upper)
    return false;
  RetraceMin = RetraceDate(RetStats->Lower->GetCount());
  RetraceMax = RetraceDate(RetStats->Upper->GetCount());
  RetraceMedian = RetraceDate(RetStats->Median->GetCount());
  AlternateMin = AlternateDate(AltStats->Lower->GetCount());
  AlternateMax = AlternateDate(AltStats->Upper->GetCount());
  AlternateMedian = AlternateDate(AltStats->Median->GetCount());
  // The overlap runs from the later start to the earlier end. Zones 10 to 20 and 15 to 30 give 15
  // to 20; zones 10 to 12 and 15 to 30 give start 15 after end 12, which HasOverlap reports as
  // none.
  OverlapEnd = std::min(RetraceMax, AlternateMax);
  OverlapStart = std::max(RetraceMin, AlternateMin);
  return true;
}

int32_t TTRZReport::GetLeft() const { return pane_ ? pane_->PlotLeft() : 0; }
int32_t TTRZReport::GetTop() const { return pane_ ? pane_->PlotTop() : 0; }
int32_t TTRZReport::GetRight() const { return pane_ ? pane_->PlotLeft() + pane_->PlotWidth() : 0; }
int32_t TTRZReport::GetBottom() const {
  return pane_ ? pane_->PlotTop() + pane_->PlotHeight() : 0;
}

void TTRZReport::WriteXml(pugi::xml_node node) const {
  const double dates[] = {RetraceMin,   RetraceMax,   RetraceMedian,
                          AlternateMin, AlternateMax, AlternateMedian};
  for (int i = 0; i < 6; ++i) SetAttrFloat(node, kDateNames[i], dates[i]);
}

void TTRZReport::ReadXml(pugi::xml_node element) {
  double* dates[] = {&RetraceMin,   &RetraceMax,   &RetraceMedian,
                     &AlternateMin, &AlternateMax, &AlternateMedian};
  for (int i = 0; i < 6; ++i) *dates[i] = GetAttrFloat(element, kDateNames[i], 1.0);
}

void TTRZReport::Draw(TCanvas& canvas) {
  DetailsEnabled = UpdateDates();
  // The test of Live lets a report read from XML through, as its DetailsEnabled is always false
  // here.
  if (Live && !DetailsEnabled) return;
  if (!pane_) return;
  // A twentieth of an inch, 4 pixels at 96 per inch. The retrace bar then lies 4 above the middle
  // with its median tick up to 8, the alternate bar the same distances below, and the overlap box
  // fills the 8 pixels between them.
  const int t = canvas.PixelsPerInchY() / 20;
  const int m = (GetTop() + GetBottom()) / 2;
  // The column of a date; none when it has no pixel.
  auto column = [this, &canvas](double date) -> std::optional<int> {
    // MoveToValue moves the pen to find the pixel, so the pen's place is saved and put back; a
    // lookup leaves no trace for a later LineTo.
    const int x = canvas.PenX(), y = canvas.PenY();
    std::optional<int> out;
    if (pane_->MoveToValue(canvas, View.XOfDate(date), 0)) out = canvas.PenX();
    canvas.MoveTo(x, y);
    return out;
  };
  // Copies, put back at the end because the canvas is shared with the caller.
  const TPen pen = canvas.Pen;
  const TBrush brush = canvas.Brush;
  const TFont font = canvas.Font;
  const TChart* chart = View.Chart();
  auto text = [chart](double date) {
    return chart ? chart->DateToText(date) : FormatDateTime("dmmmyy", date);
  };

  canvas.Font = TFont{};
  canvas.Font.Name = "Tahoma";
  canvas.Font.Size = 7;
  canvas.Brush.Style = TBrushStyle::Clear;
  int x = GetLeft() + 7;
  const int y = GetTop();
  // Moves x on by the width of each piece, so the next one follows it in its own colour. The font
  // must be set before the first call, as the widths depend on it.
  auto write = [&canvas, &x, y](TColor color, const std::string& s) {
    canvas.Font.Color = color;
    canvas.TextOut(x, y, s);
    x += canvas.TextWidth(s);
  };
  write(clBlack, "TRZ  ");
  write(clPurple, text(RetraceMin) + "--" + text(RetraceMax));
  if (HasOverlap()) write(clBlack, "  " + text(OverlapStart) + "--" + text(OverlapEnd));
  write(clTeal, "  " + text(AlternateMin) + "--" + text(AlternateMax));

  // Drawn before the two bars so that they lie on top of the grey box. If either end has no pixel
  // the box is left out.
  if (HasOverlap()) {
    const auto start = column(OverlapStart), end = column(OverlapEnd);
    if (start && end) {
      canvas.Pen = {clSilver, 1, TPenStyle::Solid, TPenMode::Copy};
      canvas.Brush = {clSilver, TBrushStyle::Solid};
      canvas.Rectangle(*start, m - t, *end, m + t);
    }
  }
  // The bar needs both ends, the tick only the median, so either can appear without the other.
  auto line = [&](TColor color, double from, double to, double median, int y0, int tickY) {
    canvas.Pen = {color, 2, TPenStyle::Solid, TPenMode::Copy};
    const auto a = column(from), b = column(to), c = column(median);
    if (a && b) {
      canvas.MoveTo(*a, y0);
      canvas.LineTo(*b, y0);
    }
    if (c) {
      canvas.MoveTo(*c, y0);
      canvas.LineTo(*c, tickY);
    }
  };
  line(clPurple, RetraceMin, RetraceMax, RetraceMedian, m - t, m - 2 * t);
  line(clTeal, AlternateMin, AlternateMax, AlternateMedian, m + t, m + 2 * t);
  canvas.Pen = pen;
  // The pen goes back with width 1, whatever width it had before.
  canvas.Pen.Width = 1;
  canvas.Brush = brush;
  canvas.Font = font;
}

std::string TTRZReport::ChartName() const {
  const TChart* chart = View.Chart();
  return chart ? chart->GetName() : std::string();
}

std::string TTRZReport::SwingFileName() const { return swingFileName_; }

std::string TTRZReport::DateText(double date) const {
  const TChart* chart = View.Chart();
  if (View.IsCalendarDays() || !chart) return FormatDateTime("dd-mmm-yy", date);
  return chart->DateToMediumText(date);
}

// Without a chart the date is empty and only the blank and the kind remain, as in " H".
std::string TTRZReport::ProjectFromText() const {
  const TChart* chart = View.Chart();
  return (chart ? chart->GetBarLongDateText(ProjectionBar) : std::string()) + " " + ProjectionKind;
}

// The kind is worked out from ProjectionKind, not read from the pivot.
std::string TTRZReport::AlternateProjectFromText() const {
  const TChart* chart = View.Chart();
  return (chart ? chart->GetBarLongDateText(PrevPivotBar) : std::string()) + " " + OppositeKind();
}

}  // namespace vx
