/*
 * Runs a time projection report and holds its results for display and saving. The chart setters
 * turn a chart into plain dates and pivots, pull Start back within its limit and work out the
 * projection range. RunReport clears the last run, lets Project apply the chosen sets to the
 * pivots, and from the resulting table builds the histogram and then the graph. The set choosers
 * and the run meet through the remembered file of each set kind: choosing writes it, Project reads
 * it. Changing the chart, marker or range does not touch results already made; only a new run or
 * ClearRun does.
 */
#include "tools/reports/RunReportModel.h"

#include <algorithm>
#include <stdexcept>

#include "core/chart/Charts.h"
#include "core/services/MessagePrompt.h"
#include "core/settings/Folders.h"
#include "core/swings/SwingsManager.h"
#include "core/text/FileValues.h"
#include "core/text/NumberField.h"
#include "platform/fs/PathCase.h"

namespace vx {

const char* const kNoHitsMessage = "No hits within projection range.";
const char* const kNoPrimarySwingsMessage =
    "There are no primary swings to project from. Choose a primary degree or load a swing file "
    "and try again.";
const char* const kNothingToSaveMessage =
    "The histogram holds no score, so there is nothing to save. Run the report where it finds "
    "hits, or lower \"Show scores above\".";

std::string EmptyStoredHistogramMessage(const std::string& name) {
  return "The histogram \"" + name + "\" holds no score, so there is nothing to show.";
}

// Bars are numbered from 1, so Dates[0] is the date of bar 1. Without a bar list the result has no
// dates or pivots, and only the calendar-day choice is kept.
TProjectionChart ProjectionChartOf(const TChart& chart, TSwingsManager* swings,
                                   bool calendarDays) {
  TProjectionChart p;
  p.CalendarDays = calendarDays;
  if (!chart.BarList) return p;
  p.Periodicity = static_cast<char>(chart.GetPeriodicity());
  p.RealBars = chart.GetRealBarCount();
  const int32_t total = chart.GetTotalBarCount();
  p.Dates.reserve(static_cast<size_t>(std::max(total, 0)));
  for (int32_t i = 1; i <= total; ++i) p.Dates.push_back(chart.GetBar(i).Date);
  if (swings && swings->HasPrimary()) {
    const int32_t last = swings->Pivots().GetLastPrimaryPivotIndex();
    for (int32_t i = swings->Pivots().GetFirstPrimaryPivotIndex(); i <= last; ++i) {
      TPivotRef ref;
      // Cleared first, so a pivot that is not filled in fails the BarNo test below. Pivots that
      // cannot be read are skipped, and the rest still count.
      ref.BarNo = 0;
      try {
        swings->Pivots().GetPrimaryPivot(i, ref);
      } catch (const std::exception&) {
        continue;
      }
      if (ref.BarNo > 0) p.Pivots.push_back({ref.BarNo, ref.Bar.Date, ref.Kind});
    }
  }
  return p;
}

std::string ReportKindName(int kind) {
  switch (kind) {
    case 0:
      return "Vexic time projection";
    case 1:
      return "Fib time blitz";
    case 2:
      return "Custom time projection";
    case 3:
      return "Custom price projection";
    default:
      return {};
  }
}

TRunReportModel::TRunReportModel() : histogram_(projection_) {}

// The set file is fixed when the value is added: choosing another set of the kind later changes
// only values added after that.
void TRunReportModel::AddCustomTimeValue(int32_t barA, int32_t barB, int32_t barC, int setKind) {
  CustomValues.push_back({barA, barB, barC, setKind, ReadLastSetFile(setKind)});
}

// ---- The chart ----

std::vector<std::string> TRunReportModel::SetChart(const TChart* chart, TSwingsManager* swings,
                                                   bool calendarDays, int32_t markerBar) {
  // The chart is not owned and must stand as long as this model shows its dates. The projection
  // and marker are set before HoldToLimits, which measures Start against both. A null chart leaves
  // an empty projection.
  chart_ = chart;
  projection_ = chart ? ProjectionChartOf(*chart, swings, calendarDays) : TProjectionChart{};
  marker_ = markerBar;
  return HoldToLimits();
}

std::vector<std::string> TRunReportModel::SetProjectionChart(TProjectionChart chart,
                                                             int32_t markerBar) {
  // With no live chart behind it, the projection still runs, but the long date texts are empty and
  // a histogram is saved under chart number 0.
  chart_ = nullptr;
  projection_ = std::move(chart);
  marker_ = markerBar;
  return HoldToLimits();
}

std::vector<std::string> TRunReportModel::SetMarker(int32_t markerBar) {
  marker_ = markerBar;
  return HoldToLimits();
}

int32_t TRunReportModel::StartLimit() const {
  // Start may not pass the last bar: 1000 bars with the marker at 766 leave 1000 - 766 = 234. A
  // marker beyond the last bar gives 0 and not a negative limit.
  return std::clamp(projection_.TotalBars() - marker_, 0, kMaxStart);
}

// range_ is derived from the marker, Start and Length, so code that changes one of them has to
// call this, or the next run uses the old range.
void TRunReportModel::UpdateProjectionRange() {
  range_ = ProjectionRange(projection_, marker_, Start, Length);
}

namespace {

// The value when the field takes it; else the refusal, the field left as it was.
std::optional<std::string> Take(int32_t& field, int32_t value, int32_t low, int32_t limit,
                                const char* name, bool bounded) {
  // Both ends are allowed. When bounded is false the value is taken unchecked.
  if (!bounded || (value >= low && value <= limit)) {
    field = value;
    return std::nullopt;
  }
  return NumberFieldRefusal(name, std::to_string(value),
                            {static_cast<double>(low), static_cast<double>(limit), true});
}

}  // namespace

// A chart without bars holds nothing to limit Start by.
std::optional<std::string> TRunReportModel::SetStart(int32_t start) {
  auto refusal =
      Take(Start, start, 0, StartLimit(), "Start projection", projection_.TotalBars() > 0);
  UpdateProjectionRange();
  return refusal;
}

std::optional<std::string> TRunReportModel::SetLength(int32_t length) {
  auto refusal =
      Take(Length, length, kMinLength, kMaxLength, "Length of projection range in bars:", true);
  UpdateProjectionRange();
  return refusal;
}

std::string TRunReportModel::ProjectFromText() const {
  // The date comes from the live chart and not from projection_, so a pivot alone is not enough;
  // BeginText and EndText follow the same rule.
  if (!HasProjectionPivot()) return {};
  return chart_ && chart_->BarList ? chart_->GetBarLongDateText(marker_) : std::string();
}

std::string TRunReportModel::BeginText() const {
  if (!HasProjectionPivot()) return {};
  return chart_ && chart_->BarList ? chart_->GetBarLongDateText(range_.BeginBar) : std::string();
}

std::string TRunReportModel::EndText() const {
  if (!HasProjectionPivot()) return {};
  return chart_ && chart_->BarList ? chart_->GetBarLongDateText(range_.EndBar) : std::string();
}

namespace {

// "Start projection: 250 is out of range from the new projection point (a whole number from 0 to
// 234); set to 234."
std::string HeldMessage(const char* field, int32_t was, int32_t low, int32_t now) {
  return FieldNameOf(field) + ": " + std::to_string(was) +
         " is out of range from the new projection point (" +
         NumberRangeText({static_cast<double>(low), static_cast<double>(now), true}) +
         "); set to " + std::to_string(now) + ".";
}

}  // namespace

std::vector<std::string> TRunReportModel::HoldToLimits() {
  std::vector<std::string> held;
  if (HasProjectionPivot() && projection_.TotalBars() > 0) {
    // Only Start depends on the marker; Length has fixed limits and is left alone. With a limit of
    // 234 a Start of 250 becomes 234 and one message is returned, while a Start of 234 stays and
    // nothing is said.
    if (const int32_t limit = StartLimit(); Start > limit) {
      held.push_back(HeldMessage("Start projection", Start, 0, limit));
      Start = limit;
    }
  }
  // Runs even when nothing was held, since the callers have just changed the marker or the chart.
  UpdateProjectionRange();
  return held;
}

// ---- The sets ----

bool TRunReportModel::IsKindEnabled(int setKind) const {
  // The calendar-day kinds (skCD, skBLC, skCTC) need a daily chart as well as the right report.
  // Report kind 3 enables none of the kinds.
  const bool daily = IsDailyChart();
  switch (setKind) {
    case skTCR:
    case skTD:
      return ReportKind == 0 || ReportKind == 2;
    case skCD:
      return (ReportKind == 0 || ReportKind == 2) && daily;
    case skBLR:
    case skBLT:
      return ReportKind == 1;
    case skBLC:
      return ReportKind == 1 && daily;
    case skCT2:
    case skCT3:
    case skCTT:
      return ReportKind == 2;
    case skCTC:
      return ReportKind == 2 && daily;
    default:
      return false;
  }
}

void TRunReportModel::FillSetChoosers() {
  for (const TSetKindInfo& k : SetKindTable()) {
    // Choosers is indexed by the kind's own number, so it must have a place for each kind in the
    // table.
    TSetChooser& c = Choosers[static_cast<size_t>(k.Kind)];
    c.Names = ListSetFiles(k.Kind);
    c.Enabled = IsKindEnabled(k.Kind);
    std::string remembered = ReadLastSetFile(k.Kind);
    // The remembered file may have a folder before it, with either slash, while the names in the
    // list are compared without one.
    if (const size_t slash = remembered.find_last_of("/\\"); slash != std::string::npos)
      remembered.erase(0, slash + 1);
    c.Selected = -1;
    // An exact match is looked for through the whole list before case is ignored, so of two names
    // that differ only in case the remembered one is chosen. Selected stays -1 when neither loop
    // finds it.
    for (size_t i = 0; i < c.Names.size() && c.Selected < 0; ++i)
      if (c.Names[i] == remembered) c.Selected = static_cast<int>(i);
    for (size_t i = 0; i < c.Names.size() && c.Selected < 0; ++i)
      if (SameTextAscii(c.Names[i], remembered)) c.Selected = static_cast<int>(i);
  }
}

void TRunReportModel::ChooseSet(int setKind, const std::string& name) {
  WriteLastSetFile(setKind, GetSetsFolder() + name);
  // Filling again takes the selection from the remembered file, so the chooser shows what the next
  // run will read.
  FillSetChoosers();
}

void TRunReportModel::SelectSetGroup(const std::string& group) {
  // Kinds that the present report does not use keep the set they had.
  for (const TSetKindInfo& k : SetKindTable())
    if (IsKindEnabled(k.Kind)) WriteLastSetFile(k.Kind, SetGroupFile(group, k.Kind));
  FillSetChoosers();
}

// ---- The run ----

void TRunReportModel::SetAllFlags() {
  std::fill(std::begin(ComboEnabled), std::end(ComboEnabled), true);
  std::fill(std::begin(TDPivotEnabled), std::end(TDPivotEnabled), true);
  std::fill(std::begin(CDPivotEnabled), std::end(CDPivotEnabled), true);
}

bool TRunReportModel::Project(std::string& error) {
  // The rows are gathered in a local table and moved to table_ only at the end, so a set that
  // fails halfway leaves no partial results.
  TProjectionTable t(projection_, range_);
  const TPivotsBack pivots(projection_, marker_);
  const bool daily = IsDailyChart();
  try {
    // A set is read only at the point of use, so a bad calendar-day set cannot stop a run on a
    // chart that is not daily.
    const auto set = [](int kind) { return ReadSetFile(LastSetPath(kind)); };
    if (ReportKind == 1) {
      ProjectBLRSet(t, pivots, set(skBLR));
      // The blitz count sets have their pivots in columns 3 to 14, twelve in all; the sets of the
      // other reports use columns 3 to 9, seven pivots.
      if (daily) ProjectCountSet(t, pivots, set(skBLC), "CD", CDPivotEnabled, 3, 14);
      ProjectCountSet(t, pivots, set(skBLT), "TD", TDPivotEnabled, 3, 14);
    } else {
      LoadTCRSet(t, pivots, set(skTCR), ComboEnabled);
      ProjectCountSet(t, pivots, set(skTD), "TD", TDPivotEnabled, 3, 9);
      if (daily) ProjectCountSet(t, pivots, set(skCD), "CD", CDPivotEnabled, 3, 9);
      if (ReportKind == 2 && !CustomValues.empty()) {
        // Read once, so that all the custom values of a run are treated alike.
        const bool useInternal = ReadCT2UseInternal();
        for (const TCustomTimeValue& v : CustomValues)
          ProjectCustomTimeValue(t, v, ReadSetFile(ResolveSetPath(v.SetFile)), useInternal);
      }
    }
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  table_ = std::move(t.Rows);
  return true;
}

void TRunReportModel::ClearRun() {
  table_.clear();
  histogram_.Clear();
  graph_ = {};
  // What an earlier run left unsaved is gone with its table.
  Unsaved = false;
}

bool TRunReportModel::RunReport() {
  // Cleared before anything can fail, so a refused run shows nothing and not the results of the
  // one before.
  ClearRun();
  // Report kinds 0 and 1 use all combinations and pivots; kind 2 keeps the flags as they stand.
  // The flags are really overwritten, so a kind 2 run made afterwards starts with all of them on.
  if (ReportKind == 0 || ReportKind == 1) SetAllFlags();
  if (!HasProjectionPivot()) {
    ShowMessageBox(kNoPrimarySwingsMessage);
    return false;
  }
  std::string error;
  if (!Project(error)) {
    ShowMessageBox(error);
    return false;
  }
  if (table_.empty()) {
    ShowMessageBox(kNoHitsMessage);
    return false;
  }
  SortTableByTarget();
  histogram_.Build(table_);
  // Low scores go before the graph is filled, so the graph matches the histogram; table_ keeps all
  // its rows. The run still returns true if no score is left, and Unsaved then depends on
  // HasHistogramToSave.
  histogram_.RemoveScoresAtOrBelow(ShowScoresAbove);
  graph_ = FillGraph(histogram_.Rows());
  Unsaved = HasHistogramToSave();
  return true;
}

// Descending order swaps the two sides and does not reverse the result, so rows with the same
// target keep their order either way.
void TRunReportModel::SortTableByTarget(bool ascending) {
  std::stable_sort(table_.begin(), table_.end(),
                   [ascending](const TProjectionRow& a, const TProjectionRow& b) {
                     return ascending ? a.Target < b.Target : b.Target < a.Target;
                   });
}

void TRunReportModel::SortTable(int column, bool ascending) {
  // The numeric columns share one key; a column without a case of its own sorts by target. Column
  // 4 sorts by the date of the bar projected from, not by its text. Type is text and is handled
  // apart below.
  const auto key = [this, column](const TProjectionRow& r) -> double {
    switch (column) {
      case 1:
        return r.Score;
      case 2:
        return r.Value;
      case 4:
        return projection_.DateOfBar(r.BarC);
      default:
        return r.Target;
    }
  };
  if (column == 3) {
    std::stable_sort(table_.begin(), table_.end(),
                     [ascending](const TProjectionRow& a, const TProjectionRow& b) {
                       return ascending ? a.Type < b.Type : b.Type < a.Type;
                     });
    return;
  }
  // A stable sort lets sorts be combined: by target and then by score leaves equal scores in
  // target order.
  std::stable_sort(table_.begin(), table_.end(),
                   [&](const TProjectionRow& a, const TProjectionRow& b) {
                     return ascending ? key(a) < key(b) : key(b) < key(a);
                   });
}

// The captions match TableCell's columns 0 to 11; the last one is blank and stands over the
// target's bar number.
const std::array<const char*, 12>& TRunReportModel::TableCaptions() {
  static const std::array<const char*, 12> captions = {
      "Target Date", "R.Score", "Ratio/Cnt", "Type", "Proj From", "HL",
      "1st Date",    "HL",      "2nd Date",  "HL",   "Dist",      ""};
  return captions;
}

std::string TRunReportModel::TableCell(size_t row, int column) const {
  if (row >= table_.size()) return {};
  const TProjectionRow& r = table_[row];
  const auto dateOf = [this](int32_t bar) { return ShortDateText(projection_.DateOfBar(bar)); };
  const auto kindOf = [this](int32_t bar) { return std::string(1, PivotKindAt(bar)); };
  switch (column) {
    case 0:
      return TargetDateText(r.Target);
    case 1:
      return std::to_string(r.Score);
    case 2:
      return ProjectionValueText(r);
    case 3:
      return r.Type;
    case 4:
      return dateOf(r.BarC);
    case 5:
      return kindOf(r.BarC);
    case 6:
      // Rows without a span have no first and second pivot to show, so columns 6 to 9 stay empty
      // for them.
      return r.HasSpan() ? dateOf(r.BarA) : std::string();
    case 7:
      return r.HasSpan() ? kindOf(r.BarA) : std::string();
    case 8:
      return r.HasSpan() ? dateOf(r.BarB) : std::string();
    case 9:
      return r.HasSpan() ? kindOf(r.BarB) : std::string();
    case 10:
      return std::to_string(r.Distribution);
    case 11:
      return std::to_string(r.TargetBar);
    default:
      return {};
  }
}

// Takes the first match in the table's present order, so the answer is the nearest date only while
// the table is sorted by target, ascending. -1 means that all targets are earlier or the table is
// empty.
int TRunReportModel::FirstRowOnOrAfter(double date) const {
  for (size_t i = 0; i < table_.size(); ++i)
    if (table_[i].Target >= date) return static_cast<int>(i);
  return -1;
}

// ---- Saving ----

std::vector<THistogramScore> TRunReportModel::Scores() const {
  std::vector<THistogramScore> scores;
  scores.reserve(Histogram().size());
  for (const THistogramRow& r : Histogram()) scores.push_back({r.Date, r.Score});
  return scores;
}

int32_t TRunReportModel::SaveHistogram(const std::string& name) {
  if (!HasHistogramToSave()) throw std::runtime_error(kNothingToSaveMessage);
  const int32_t chartNo = chart_ ? chart_->ChartNo : 0;
  // The vx:: is needed, since the member of the same name would hide the free function. The new
  // histogram is saved before the replaced ones are deleted, so a save that throws leaves the old
  // ones in place and Unsaved still set.
  const int32_t number = vx::SaveHistogram(chartNo, ReportKind, name, Scores());
  DeleteReplacedHistograms(chartNo, ReportKind, name, number);
  Unsaved = false;
  return number;
}

// Takes the column first, unlike TableCell. Row 0 is the caption row, so histogram entry 0 is row
// 1 and the last row equals the number of entries; anything outside gives an empty text.
std::string TRunReportModel::Cell(int column, int row) const {
  if (row == 0) {
    static const char* const captions[] = {"Day", "Target Date", "Score", ""};
    return column >= 0 && column < 4 ? captions[column] : "";
  }
  if (row < 1 || row > static_cast<int>(Histogram().size())) return {};
  const THistogramRow& h = Histogram()[static_cast<size_t>(row - 1)];
  switch (column) {
    case 0:
      return DayNameText(h.Date);
    case 1:
      return DateTimeToFileText(h.Date);
    case 2:
      return std::to_string(h.Score);
    case 3:
      return std::to_string(h.Bar);
    default:
      return {};
  }
}

}  // namespace vx
