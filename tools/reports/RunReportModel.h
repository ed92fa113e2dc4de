// The time-projection report window without its widgets: the report kind, the projection range
// from the marker, the sets each kind uses (their choosers and groups), the enable flags of the
// custom time projection, the run over the chart's pivots, and the saving of the histogram.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/studies/AnalysisPanes.h"
#include "tools/reports/Setscomn.h"
#include "tools/reports/StoredHistograms.h"
#include "tools/reports/TimeProjection.h"

namespace vx {

class TChart;
class TSwingsManager;

// The chart as a report reads it: its bars (future bars included), whether it is counted in
// calendar days, and its primary pivots. An empty chart without swings.
TProjectionChart ProjectionChartOf(const TChart& chart, TSwingsManager* swings, bool calendarDays);

// "Vexic time projection", "Fib time blitz", "Custom time projection", "Custom price projection".
std::string ReportKindName(int kind);

// The drop-down list of one kind of set.
struct TSetChooser {
  std::vector<std::string> Names;  // the kind's files in the sets folder
  int Selected = -1;               // the remembered set's entry; -1 when it is not there
  bool Enabled = false;
};

class TRunReportModel : public IScoreGrid {
 public:
  TRunReportModel();

  // ---- Set by the report manager and the custom projection builder ----
  int ReportKind = 0;  // 0 VXP, 1 FTB, 2 CTP
  int PaneIndex = 0;
  bool ComboEnabled[9] = {};
  bool TDPivotEnabled[12] = {};
  bool CDPivotEnabled[12] = {};
  std::vector<TCustomTimeValue> CustomValues;
  // The value with the kind's remembered set (the set in use when it was added).
  void AddCustomTimeValue(int32_t barA, int32_t barB, int32_t barC, int setKind);
  void ClearCustomTimeValues() { CustomValues.clear(); }

  // ---- The inputs ----
  // What the fields hold: Start bars past the marker, Length bars from there (both three digits).
  static constexpr int32_t kMaxStart = 999;
  static constexpr int32_t kMinLength = 1;
  static constexpr int32_t kMaxLength = 999;
  int32_t Start = 0;
  int32_t Length = 66;
  int32_t ShowScoresAbove = 0;
  bool Unsaved = false;

  // ---- The chart ----
  // The chart, its swings and mode, and the marker; the range follows. Each returns the message
  // of HoldToLimits when Start no longer fits from the projection point.
  std::vector<std::string> SetChart(const TChart* chart, TSwingsManager* swings, bool calendarDays,
                                    int32_t markerBar);
  // A chart given as the engine reads it (no texts).
  std::vector<std::string> SetProjectionChart(TProjectionChart chart, int32_t markerBar);
  // The marker moved.
  std::vector<std::string> SetMarker(int32_t markerBar);
  const TChart* Chart() const { return chart_; }
  const TProjectionChart& ProjectionChart() const { return projection_; }
  int32_t MarkerBar() const { return marker_; }
  // The marker stands on a bar and the chart has primary pivots to count back from it; without
  // them a run would project from the first bar of the chart.
  bool HasProjectionPivot() const { return marker_ >= 1 && !projection_.Pivots.empty(); }
  bool IsDailyChart() const { return projection_.IsDaily(); }
  // Begin bar = marker + Start; end bar = begin + Length, lowered to the chart's last future bar.
  void UpdateProjectionRange();
  // The most Start may be: the begin bar stays on the chart (a chart ends 300 future bars after
  // its last real bar). Length is held by nothing but its field: the range ends where the chart
  // does.
  int32_t StartLimit() const;
  // A Start or Length the user typed. A Start that puts the begin bar past the chart's last bar,
  // or a value outside its field, is refused with the message naming the field, the value and
  // the range it takes, and the field keeps what it held; the other field never changes.
  // Nothing when it is taken. The range follows.
  std::optional<std::string> SetStart(int32_t start);
  std::optional<std::string> SetLength(int32_t length);
  // From a new projection point (the marker moved, the swings or the chart changed) a Start
  // that would put the begin bar past the chart's last bar is set down to its limit, and said:
  // the field, what it held, what it takes and what it holds now. Length never changes: the
  // range ends at the chart's last bar. Nothing changes without a projection pivot: there is no
  // range then to hold the field to.
  std::vector<std::string> HoldToLimits();
  const TProjectionRange& Range() const { return range_; }
  // The long date texts of the marker's bar, the begin and end bars, and "begin - end"; all
  // empty without a projection pivot (a range from no marker is no range).
  std::string ProjectFromText() const;
  std::string BeginText() const;
  std::string EndText() const;
  std::string RangeText() const {
    return HasProjectionPivot() ? BeginText() + " - " + EndText() : std::string();
  }

  // ---- The sets ----
  // Which kinds the report kind uses (CD, BLC and CTC only on daily charts).
  bool IsKindEnabled(int setKind) const;
  // "Use VX default sets" for FTB and CTP; the group list for VXP.
  bool UsesDefaultSetsButton() const { return ReportKind != 0; }
  bool UsesGroupList() const { return ReportKind == 0; }
  std::array<TSetChooser, kSetKindCount> Choosers;
  // Each kind's files and its remembered set.
  void FillSetChoosers();
  // A set chosen in a kind's list: remembered as its path in the sets folder.
  void ChooseSet(int setKind, const std::string& name);
  // Every enabled kind remembers the group's file (whether it exists or not).
  void SelectSetGroup(const std::string& group);

  // ---- The run ----
  // Reads the sets and projects; false with the message shown when there is no projection pivot
  // (no primary swings), no hit ("No hits within projection range.") or a set stops the run.
  // A run replaces the table, the histogram and the graph, also when it fails (they are empty
  // then); the unsaved mark stands only while the histogram holds a score.
  bool RunReport();
  // What the last run left (table, histogram, graph and the unsaved mark) goes.
  void ClearRun();
  const std::vector<TProjectionRow>& Table() const { return table_; }
  const std::vector<THistogramRow>& Histogram() const { return histogram_.Rows(); }
  const TScoreGraph& Graph() const { return graph_; }
  // The table in ascending target order (a click on a graph bar asks for it); the first row on
  // or after the date, -1 when none.
  void SortTableByTarget(bool ascending = true);
  // The table by a caption's column 0 to 4 (0 and 4 as dates, 1 and 2 as numbers, 3 as text).
  void SortTable(int column, bool ascending);
  // The texts of the table's twelve columns: the captions, then a row's cells ("Target Date",
  // "R.Score", "Ratio/Cnt", "Type", "Proj From", "HL", "1st Date", "HL", "2nd Date", "HL",
  // "Dist", and the target bar without caption).
  static const std::array<const char*, 12>& TableCaptions();
  std::string TableCell(size_t row, int column) const;
  int FirstRowOnOrAfter(double date) const;
  // The nearest pivot's kind letter of a bar.
  char PivotKindAt(int32_t bar) const { return projection_.NearestPivotKind(bar); }

  // ---- Saving ----
  // A histogram without a score (an empty run, or every score at or below "Show scores above")
  // is nothing to save.
  bool HasHistogramToSave() const { return !Histogram().empty(); }
  // The histogram under the name for the chart: replaces one of that name once saved; the unsaved
  // mark goes. Returns the new number. Throws the table's error, and kNothingToSaveMessage for a
  // histogram without a score.
  int32_t SaveHistogram(const std::string& name);
  std::vector<THistogramScore> Scores() const;

  // ---- IScoreGrid: row 0 the captions "Day", "Target Date", "Score" ----
  int RowCount() const override { return static_cast<int>(Histogram().size()) + 1; }
  std::string Cell(int column, int row) const override;

 private:
  void SetAllFlags();
  bool Project(std::string& error);

  const TChart* chart_ = nullptr;
  TProjectionChart projection_;
  int32_t marker_ = 1;
  TProjectionRange range_;
  std::vector<TProjectionRow> table_;
  TScoreHistogram histogram_;
  TScoreGraph graph_;
};

extern const char* const kNoHitsMessage;  // "No hits within projection range."
extern const char* const kNoPrimarySwingsMessage;  // "There are no primary swings to project ..."
extern const char* const kNothingToSaveMessage;    // "The histogram holds no score ..."
// A stored histogram without a score, named, when it is to be shown.
std::string EmptyStoredHistogramMessage(const std::string& name);

}  // namespace vx
