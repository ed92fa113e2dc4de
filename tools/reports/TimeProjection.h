// The time-projection engine: from the primary swing pivots counted back from the chart's marker,
// every ratio of a ratio set is applied to the time between two pivots and laid off from a third,
// and every count of a count set is laid off from a pivot. A projection that lands in the chosen
// range becomes a row of the report table with a score from its set row's weight; the scores are
// summed per day (or bar) and spread to the neighbours by the row's distribution.
//
// Everything here works on numbers: dates are days since 1899-12-30, bars are 1-based numbers,
// and the views format the texts.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/grid/GridCsv.h"

namespace vx {

// ---- The chart ----

struct TProjectionPivot {
  int32_t Bar = 0;
  double Date = 0;
  char Kind = 'H';  // 'H' or 'L'
};

// The bars and primary pivots of a chart as the engine reads them.
struct TProjectionChart {
  std::vector<double> Dates;  // the date of bar n at n - 1, future bars included
  int32_t RealBars = 0;
  char Periodicity = 'D';
  bool CalendarDays = false;               // the chart is counted in calendar days
  std::vector<TProjectionPivot> Pivots;    // in date order

  int32_t TotalBars() const { return static_cast<int32_t>(Dates.size()); }
  bool IsDaily() const { return Periodicity == 'D'; }
  // The date of bar n, n lowered to the total bar count and raised to 1 (0 without bars).
  double DateOfBar(int32_t bar) const;
  // The x value of a bar: its date in calendar-day mode, else its number, as a single.
  float X(int32_t bar) const;
  // The kind of the pivot nearest in date to the bar (the earlier one on a tie); 'H' when there
  // is none within 10000 days.
  char NearestPivotKind(int32_t bar) const;
};

// The bars of pivots 1, 2, ... counted back from the marker: pivot 1 is the pivot at the marker
// or the first after it, pivot 2 the last one before it, and so on.
class TPivotsBack {
 public:
  TPivotsBack(const TProjectionChart& chart, int32_t markerBar);
  // The bar of pivot n; 0 when there is none.
  int32_t Bar(int n) const;

 private:
  std::vector<int32_t> bars_;  // pivot n at n - 1
};

// ---- The report table ----

struct TProjectionRow {
  double Target = 0;      // the target date T
  int32_t TargetBar = 0;  // the target bar number
  int32_t Score = 0;      // weight x 10
  float Value = 0;        // the ratio or the count
  bool IsCount = false;
  std::string Type;
  int32_t BarA = 0, BarB = 0, BarC = 0;  // C is the bar the projection is laid off from
  int32_t Distribution = 0;
  // The count types leave the first and second date of their row empty.
  bool HasSpan() const { return !IsCount; }
};

// The projection range: from the begin bar (marker + Start) to the end bar (begin + Length),
// both lowered to the total bar count, with their dates.
struct TProjectionRange {
  int32_t BeginBar = 0, EndBar = 0;
  double Begin = 0, End = 0;
};
TProjectionRange ProjectionRange(const TProjectionChart& chart, int32_t markerBar, int32_t start,
                                 int32_t length);

// The report table the row builders append to.
struct TProjectionTable {
  TProjectionTable(const TProjectionChart& chart, const TProjectionRange& range)
      : Chart(chart), Range(range) {}
  const TProjectionChart& Chart;
  TProjectionRange Range;
  std::vector<TProjectionRow> Rows;
};

// Laid off in calendar days: "CD" and "CTC" always, and on daily charts the ratio types "TR.1",
// "TR.3", "TR.5", "ATP1", "ATP2" (also written "ATP.1", "ATP.2"), "C:C", "C", "C:DC", "DC:C" and
// "TCR". Every other type is laid off in bars.
bool IsCalendarRatioType(const std::string& type, bool dailyChart);

// The row builders: each appends at most one row.
void AddProjectionRow(TProjectionTable& table, int32_t targetBar, const std::string& type,
                      double time, int32_t weight, float value, bool isCount, int32_t barA,
                      int32_t barB, int32_t barC, int32_t distribution);
void ProjectRatioFromBars(TProjectionTable& table, const std::string& type, int32_t weight,
                          float ratio, int32_t barA, int32_t barB, int32_t barC,
                          int32_t distribution);
// Pivots A, B and C by their numbers back from the marker; nothing when one is missing.
void ProjectRatioFromPivots(TProjectionTable& table, const TPivotsBack& pivots,
                            const std::string& type, int32_t weight, float ratio, int pivotA,
                            int pivotB, int pivotC, int32_t distribution);
// Bars A, B and C by number (the custom values); nothing when one lies outside the chart.
void ProjectRatioFromBarIndexes(TProjectionTable& table, const std::string& type, int32_t weight,
                                float ratio, int32_t barA, int32_t barB, int32_t barC,
                                int32_t distribution);
void ProjectCountFromPivot(TProjectionTable& table, const TPivotsBack& pivots, int32_t count,
                           int32_t weight, const std::string& type, int pivot,
                           int32_t distribution);
void ProjectCountFromBar(TProjectionTable& table, const std::string& type, int32_t count,
                         int32_t weight, int32_t bar, int32_t distribution);

// ---- The sets ----

// A cell that stops a run: "Cell does not contain integer value", or the number conversion
// error of a ratio, or "Cannot open file " and the set's name.
class EReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A whole-number cell (an empty one reads as 0). Throws EReportError.
int32_t ReportCellInteger(const TGridRows& grid, size_t row, size_t column);

// The projections of a TCR set: for each weight column 3..11 enabled in ComboEnabled, in column
// order, every data row with a ratio, a weight and a distribution, from that column's pivots.
void LoadTCRSet(TProjectionTable& table, const TPivotsBack& pivots, const TGridRows& set,
                const bool (&comboEnabled)[9]);
// A BLR set: the two alternate combinations and every pair of the last twelve pivots.
void ProjectBLRSet(TProjectionTable& table, const TPivotsBack& pivots, const TGridRows& set);
// A count set: column i (First..Last) enabled by flags[i - 3] stands for pivot Last + 1 - i.
void ProjectCountSet(TProjectionTable& table, const TPivotsBack& pivots, const TGridRows& set,
                     const std::string& type, const bool (&flags)[12], int first, int last);

// A value the custom time projection builder recorded: the bars the user clicked and the set.
struct TCustomTimeValue {
  int32_t BarA = 0, BarB = 0, BarC = 0;
  int SetKind = 6;  // 6 CT2, 7 CT3, 8 CTC, 9 CTT
  std::string SetFile;
};
// "CT2", "CT3", "CTC" or "CTT".
std::string CustomTypeOf(int setKind);
// One custom value with its set read: ratios (CT2, CT3) from bars A, B, C, counts (CTC, CTT)
// from bar C. A CT2 set uses rows 1 to 12 only while UseInternal is on.
void ProjectCustomTimeValue(TProjectionTable& table, const TCustomTimeValue& value,
                            const TGridRows& set, bool ct2UseInternal);

// ---- The histogram ----

struct THistogramRow {
  double Date = 0;     // the day (or the bar's date) the scores add up on
  int32_t Score = 0;
  int32_t Bar = 0;     // the bar of the first score added
};

// The scores of a run by day (calendar days) or by bar (bars); the same day adds up.
class TScoreHistogram {
 public:
  explicit TScoreHistogram(const TProjectionChart& chart) : chart_(&chart) {}
  // A score at a target (bar i, date T): keyed by T in calendar-day mode, else by bar i's date.
  void AddScore(int32_t bar, int32_t score, double date);
  // Every row of the table with its spread: distribution 2 to 4 spreads 0.67, 0.33 and 0.17 of
  // the score (rounded, halves to even) one, two and three days (bars) either side.
  void Build(const std::vector<TProjectionRow>& table);
  // Rows scoring at or below the threshold go.
  void RemoveScoresAtOrBelow(int32_t threshold);
  // In date order.
  void Sort();
  const std::vector<THistogramRow>& Rows() const { return rows_; }
  void Clear();

 private:
  const TProjectionChart* chart_;
  std::vector<THistogramRow> rows_;
  std::unordered_map<int64_t, size_t> index_;
};

// The spread factor of a distribution at k days (bars) away.
double SpreadFactor(int32_t distribution, int k);

// ---- The graph ----

struct TGraphBar {
  double Date = 0;
  int32_t Score = 0;
  bool Red = false;  // at or above the cut
};
struct TScoreGraph {
  std::vector<TGraphBar> Bars;
  int32_t Cut = 0;     // 90 % of the largest score, rounded
  int32_t BarWidth = 5;  // 3 pixels past 66 bars
};
TScoreGraph FillGraph(const std::vector<THistogramRow>& histogram);

// ---- Texts of the views ----

// "0.618", "1.000" for ratios; the count for counts.
std::string ProjectionValueText(const TProjectionRow& row);
// "M/d/yyyy", and " h:nn" when the date has a time of day.
std::string TargetDateText(double date);
// "M/d/yyyy".
std::string ShortDateText(double date);
// "Sun" .. "Sat".
std::string DayNameText(double date);

}  // namespace vx
