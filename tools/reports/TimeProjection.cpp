/*
 * Projects future dates from a chart's pivots or bars by the ratios and counts of the set grids,
 * and adds up where they fall. TPivotsBack numbers the pivots back from the marker, and the set
 * functions walk a grid and hand each live cell to a ratio or count projection. Those all end in
 * AddProjectionRow, which keeps only targets inside the table's range, so the range must be set
 * before a set is loaded. TScoreHistogram then sums the rows by date, spreading each score to its
 * neighbours, and FillGraph marks the highest sums. A cell that is not a number ends the load with
 * EReportError.
 */
#include "tools/reports/TimeProjection.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/text/ComUtils.h"
#include "platform/datetime/VxDateTime.h"
#include "tools/reports/Setscomn.h"

namespace vx {

namespace {

// Whole numbers nearest to x, halves to the even one.
int32_t Nearest(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

// The bar Offset bars (the nearest whole number) from bar From; none when the offset is not a
// number or the bar lies past what a bar number holds (a hand-edited set's huge ratio or count:
// no projection, as one past the chart is none).
std::optional<int32_t> BarFrom(int32_t from, double offset) {
  // Worked out in double, so the sum cannot overflow before the range test. Halves go to the even
  // number: from bar 100 an offset of 2.5 gives 102 and one of 3.5 gives 104.
  const double bar = static_cast<double>(from) + std::nearbyint(offset);
  if (!std::isfinite(bar) || bar < INT32_MIN || bar > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(bar);
}

// A score held in a bar's row: a hand-edited set's weights are not bounded.
int32_t Saturated(int64_t score) {
  return static_cast<int32_t>(std::clamp<int64_t>(score, INT32_MIN, INT32_MAX));
}

// A pivot this many days away or more is not considered near.
constexpr double kNearestPivotLimitDays = 10000;

// Rows of a set file may be short, so a cell outside the grid reads as empty. The static string
// keeps the returned reference valid.
const std::string& Cell(const TGridRows& grid, size_t row, size_t column) {
  static const std::string empty;
  if (row >= grid.size() || column >= grid[row].size()) return empty;
  return grid[row][column];
}

// An empty string counts as blank too.
bool IsBlank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Column 1 of a ratio row: a number with '.' or ','.
double RatioCell(const TGridRows& grid, size_t row) {
  // The conversion error is turned into EReportError, the same type ReportCellInteger throws, so
  // callers have one error to catch for a bad cell.
  try {
    return StrToFloatAnySep(Cell(grid, row, 1));
  } catch (const EConvertError& e) {
    throw EReportError(e.what());
  }
}

// Dates are matched by whole seconds (half a day is 43200), so two that differ only by rounding in
// the arithmetic share one histogram row.
int64_t KeyOf(double date) { return std::llround(date * 86400.0); }

}  // namespace

// ---- The chart ----

double TProjectionChart::DateOfBar(int32_t bar) const {
  // A bar outside the chart gets the date of the first or last bar. Callers that must not project
  // from such a bar have to test it first.
  if (Dates.empty()) return 0;
  return Dates[static_cast<size_t>(std::clamp(bar, 1, TotalBars()) - 1)];
}

// The unit of the projection arithmetic: days when the chart counts calendar days, otherwise bars.
// Differences of two X values are spans in that unit.
float TProjectionChart::X(int32_t bar) const {
  return CalendarDays ? static_cast<float>(DateOfBar(bar)) : static_cast<float>(bar);
}

char TProjectionChart::NearestPivotKind(int32_t bar) const {
  if (Pivots.empty()) return 'H';
  const double date = DateOfBar(bar);
  // The binary search needs the pivots sorted by date. It finds the first pivot on or after the
  // bar's date, so only that one and its predecessor can be nearest.
  const auto after = std::lower_bound(
      Pivots.begin(), Pivots.end(), date,
      [](const TProjectionPivot& p, double d) { return p.Date < d; });
  const TProjectionPivot* best = nullptr;
  double bestDistance = kNearestPivotLimitDays;
  // The one before first: an equal distance keeps the earlier pivot.
  if (after != Pivots.begin()) {
    const TProjectionPivot& p = *(after - 1);
    if (std::fabs(date - p.Date) < bestDistance) {
      bestDistance = std::fabs(date - p.Date);
      best = &p;
    }
  }
  // Strictly nearer is required: with pivots on days 10 and 14 and the bar on day 12, the one on
  // day 10 stays.
  if (after != Pivots.end() && std::fabs(after->Date - date) < bestDistance) best = &*after;
  return best ? best->Kind : 'H';
}

TPivotsBack::TPivotsBack(const TProjectionChart& chart, int32_t markerBar) {
  const int32_t count = static_cast<int32_t>(chart.Pivots.size());
  if (count == 0) return;
  // The last pivot dated before the marker (the first one when none is).
  const double marker = chart.DateOfBar(markerBar);
  // Indexes here are 1-based. The loop stops at the first pivot not before the marker, so it too
  // relies on date order.
  int32_t before = 1;
  for (int32_t i = 1; i <= count && chart.Pivots[static_cast<size_t>(i - 1)].Date < marker; ++i)
    before = i;
  // Pivot n is index before + 2 - n.
  for (int32_t n = 1; before + 2 - n >= 1; ++n) {
    // Pivot 1 is the one following the last pivot before the marker. With five pivots, three of
    // them before the marker, numbers 1 to 4 are indexes 4, 3, 2, 1. When all five lie before it,
    // pivot 1 would be index 6 and is stored as 0, which keeps the numbering of the others.
    const int32_t index = before + 2 - n;
    bars_.push_back(index <= count ? chart.Pivots[static_cast<size_t>(index - 1)].Bar : 0);
  }
}

// 0 means there is no such pivot; bar numbers start at 1, so it cannot be mistaken for a bar.
int32_t TPivotsBack::Bar(int n) const {
  return n >= 1 && n <= static_cast<int>(bars_.size()) ? bars_[static_cast<size_t>(n - 1)] : 0;
}

// ---- The report table ----

TProjectionRange ProjectionRange(const TProjectionChart& chart, int32_t markerBar, int32_t start,
                                 int32_t length) {
  TProjectionRange r;
  const int32_t total = chart.TotalBars();
  // Both ends stop at the last bar. With 100 bars, marker 95, start 2 and length 10, the range is
  // bars 97 to 100.
  r.BeginBar = total > 0 ? std::min(markerBar + start, total) : markerBar + start;
  r.EndBar = std::min(r.BeginBar + length, total);
  r.Begin = chart.DateOfBar(r.BeginBar);
  r.End = chart.DateOfBar(r.EndBar);
  return r;
}

// Tells whether AddProjectionRow takes the target from the calculated time or from the target bar.
// CD and CTC use the time on every chart, the listed types only on a daily one. The match is on
// the exact text, which for TCR sets comes from the grid's header cells.
bool IsCalendarRatioType(const std::string& type, bool dailyChart) {
  if (type == "CD" || type == "CTC") return true;
  if (!dailyChart) return false;
  static const char* const types[] = {"TR.1", "TR.3", "TR.5", "ATP1", "ATP2",  "ATP.1",
                                      "ATP.2", "C:C", "C",    "C:DC", "DC:C",  "TCR"};
  for (const char* t : types)
    if (type == t) return true;
  return false;
}

void AddProjectionRow(TProjectionTable& table, int32_t targetBar, const std::string& type,
                      double time, int32_t weight, float value, bool isCount, int32_t barA,
                      int32_t barB, int32_t barC, int32_t distribution) {
  const TProjectionChart& chart = table.Chart;
  // A hand-made set with a negative value points before the first bar: nothing to show there.
  if (targetBar < 1) return;
  double target;
  if (IsCalendarRatioType(type, chart.IsDaily())) {
    // A target by time may lie past the last bar, since it needs no bar to supply its date. It is
    // rounded to a whole day.
    target = std::nearbyint(time);
  } else {
    if (targetBar > chart.TotalBars()) return;
    target = chart.DateOfBar(targetBar);
  }
  // Both ends of the range belong to it.
  if (target < table.Range.Begin || target > table.Range.End) return;
  TProjectionRow& row = table.Rows.emplace_back();
  row.Target = target;
  row.TargetBar = targetBar;
  // Weights are scaled by ten so that the spread shares, which are rounded to whole numbers, stay
  // distinct: weight 3 scores 30.
  row.Score = Saturated(int64_t{weight} * 10);
  row.Value = value;
  row.IsCount = isCount;
  row.Type = type;
  row.BarA = barA;
  row.BarB = barB;
  row.BarC = barC;
  row.Distribution = distribution;
}

void ProjectRatioFromBars(TProjectionTable& table, const std::string& type, int32_t weight,
                          float ratio, int32_t barA, int32_t barB, int32_t barC,
                          int32_t distribution) {
  const TProjectionChart& chart = table.Chart;
  // The projection C + ratio x (B - A) is made twice, once in chart units for the time and once in
  // bars for the target bar. With A, B, C at bars 10, 20, 30 on days 100, 114, 128 and ratio 1.5,
  // the bar is 45 and the day 149. AddProjectionRow chooses between them by type.
  const float span = chart.X(barB) - chart.X(barA);
  const double time = static_cast<double>(ratio) * span + chart.X(barC);
  const std::optional<int32_t> target =
      BarFrom(barC, static_cast<double>(ratio) * (static_cast<double>(barB) - barA));
  if (!target) return;
  AddProjectionRow(table, *target, type, time, weight, ratio, false, barA, barB, barC,
                   distribution);
}

void ProjectRatioFromPivots(TProjectionTable& table, const TPivotsBack& pivots,
                            const std::string& type, int32_t weight, float ratio, int pivotA,
                            int pivotB, int pivotC, int32_t distribution) {
  const int32_t a = pivots.Bar(pivotA), b = pivots.Bar(pivotB), c = pivots.Bar(pivotC);
  // A combination that reaches further back than the chart has pivots yields no row.
  if (a == 0 || b == 0 || c == 0) return;
  ProjectRatioFromBars(table, type, weight, ratio, a, b, c, distribution);
}

void ProjectRatioFromBarIndexes(TProjectionTable& table, const std::string& type, int32_t weight,
                                float ratio, int32_t barA, int32_t barB, int32_t barC,
                                int32_t distribution) {
  const int32_t total = table.Chart.TotalBars();
  // Without this test DateOfBar would pull an outside bar to the first or last date and the span
  // would be wrong.
  for (int32_t bar : {barA, barB, barC})
    if (bar < 1 || bar > total) return;
  ProjectRatioFromBars(table, type, weight, ratio, barA, barB, barC, distribution);
}

void ProjectCountFromPivot(TProjectionTable& table, const TPivotsBack& pivots, int32_t count,
                           int32_t weight, const std::string& type, int pivot,
                           int32_t distribution) {
  const int32_t p = pivots.Bar(pivot);
  if (p == 0) return;
  const std::optional<int32_t> target = BarFrom(p, count);
  if (!target) return;
  // A CD count is added in the chart's own unit: on a calendar chart, 30 from a pivot on day 45000
  // gives day 45030. Other types count bars. The pivot fills all three bar fields of the row, as a
  // count has only one origin.
  const double time = type == "CD" ? static_cast<double>(table.Chart.X(p)) + count
                                   : static_cast<double>(table.Chart.X(*target));
  AddProjectionRow(table, *target, type, time, weight, static_cast<float>(count), true, p, p, p,
                   distribution);
}

void ProjectCountFromBar(TProjectionTable& table, const std::string& type, int32_t count,
                         int32_t weight, int32_t bar, int32_t distribution) {
  if (bar < 1 || bar > table.Chart.TotalBars()) return;
  const std::optional<int32_t> target = BarFrom(bar, count);
  if (!target) return;
  // CTC counts in the chart's unit as CD does for pivots; the other type counts bars.
  const double time = type == "CTC" ? static_cast<double>(table.Chart.X(bar)) + count
                                    : static_cast<double>(table.Chart.X(*target));
  AddProjectionRow(table, *target, type, time, weight, static_cast<float>(count), true, bar, bar,
                   bar, distribution);
}

// ---- The sets ----

int32_t ReportCellInteger(const TGridRows& grid, size_t row, size_t column) {
  // An empty cell reads as 0, which the callers treat as switched off; other text that is no whole
  // number ends the load.
  const std::optional<int> v = SetCellInteger(Cell(grid, row, column));
  if (!v) throw EReportError("Cell does not contain integer value");
  return *v;
}

void LoadTCRSet(TProjectionTable& table, const TPivotsBack& pivots, const TGridRows& set,
                const bool (&comboEnabled)[9]) {
  const auto& combos = TcrCombinations();
  // Column c belongs to flag and combination c - 3, so the grid's column order must match
  // TcrCombinations. Rows are added column by column.
  for (size_t c = 3; c <= 11; ++c) {
    if (!comboEnabled[c - 3]) continue;
    const std::string& type = Cell(set, 0, c);
    const TPivotCombination& combo = combos[c - 3];
    for (size_t r = 1; r < set.size(); ++r) {
      if (IsBlank(Cell(set, r, 1))) continue;
      const double ratio = RatioCell(set, r);
      if (ratio == 0) continue;
      const int32_t weight = ReportCellInteger(set, r, c);
      const int32_t distribution = ReportCellInteger(set, r, 2);
      // A weight or distribution of 0 turns the ratio off for this column.
      if (weight == 0 || distribution == 0) continue;
      ProjectRatioFromPivots(table, pivots, type, weight, static_cast<float>(ratio), combo.A,
                             combo.B, combo.C, distribution);
    }
  }
}

void ProjectBLRSet(TProjectionTable& table, const TPivotsBack& pivots, const TGridRows& set) {
  for (size_t r = 1; r < set.size(); ++r) {
    if (IsBlank(Cell(set, r, 1))) continue;
    const float ratio = static_cast<float>(RatioCell(set, r));
    if (ratio == 0) continue;
    const int32_t distribution = ReportCellInteger(set, r, 2);
    if (distribution == 0) continue;
    // Column 5 projects the span from pivot 3 to pivot 2 onward from pivot 1. Column 4 does the
    // same with the span from pivot 5 to pivot 4.
    if (const int32_t w = ReportCellInteger(set, r, 5))
      ProjectRatioFromPivots(table, pivots, Cell(set, 0, 5), w, ratio, 3, 2, 1, distribution);
    if (const int32_t w = ReportCellInteger(set, r, 4))
      ProjectRatioFromPivots(table, pivots, Cell(set, 0, 4), w, ratio, 5, 4, 1, distribution);
    // Column 3 takes every pair among the last 12 pivots, 66 in all, and extends each span from
    // its newer end. One ratio can therefore add up to 66 rows; pairs with a missing pivot drop
    // out.
    if (const int32_t w = ReportCellInteger(set, r, 3)) {
      const std::string& type = Cell(set, 0, 3);
      for (int i = 1; i <= 11; ++i)
        for (int j = i + 1; j <= 12; ++j)
          ProjectRatioFromPivots(table, pivots, type, w, ratio, j, i, i, distribution);
    }
  }
}

void ProjectCountSet(TProjectionTable& table, const TPivotsBack& pivots, const TGridRows& set,
                     const std::string& type, const bool (&flags)[12], int first, int last) {
  for (int i = first; i <= last; ++i) {
    if (!flags[i - 3]) continue;
    // The last column stands for pivot 1 and earlier columns for older pivots: with first 3 and
    // last 14, column 3 is pivot 12. The flags have 12 entries starting at column 3, so first must
    // be at least 3 and last at most 14.
    const int pivot = last + 1 - i;
    for (size_t r = 1; r < set.size(); ++r) {
      if (IsBlank(Cell(set, r, 1))) continue;
      const int32_t count = ReportCellInteger(set, r, 1);
      const int32_t weight = ReportCellInteger(set, r, static_cast<size_t>(i));
      const int32_t distribution = ReportCellInteger(set, r, 2);
      if (count == 0 || weight == 0 || distribution == 0) continue;
      ProjectCountFromPivot(table, pivots, count, weight, type, pivot, distribution);
    }
  }
}

// The result is more than a label: "CTC" makes the count run in chart units and the target come
// from the time. Any kind not named here gives "CTT".
std::string CustomTypeOf(int setKind) {
  switch (setKind) {
    case skCT2:
      return "CT2";
    case skCT3:
      return "CT3";
    case skCTC:
      return "CTC";
    default:
      return "CTT";
  }
}

void ProjectCustomTimeValue(TProjectionTable& table, const TCustomTimeValue& value,
                            const TGridRows& set, bool ct2UseInternal) {
  const std::string type = CustomTypeOf(value.SetKind);
  // Rows 13 on of a CT2 set are the Time2 tool's own internal ratios while it uses them.
  const size_t rows =
      value.SetKind == skCT2 && ct2UseInternal ? std::min<size_t>(set.size(), 13) : set.size();
  for (size_t r = 1; r < rows; ++r) {
    if (IsBlank(Cell(set, r, 1))) continue;
    const double v = RatioCell(set, r);
    if (v == 0) continue;
    const int32_t weight = ReportCellInteger(set, r, 3);
    const int32_t distribution = ReportCellInteger(set, r, 2);
    if (weight == 0 || distribution == 0) continue;
    // Ratio kinds need all three bars, count kinds only BarC. Counts are read as ratios and then
    // rounded, so 12.5 counts as 12; the magnitude test keeps the conversion to a whole number
    // within range.
    if (value.SetKind == skCT2 || value.SetKind == skCT3)
      ProjectRatioFromBarIndexes(table, type, weight, static_cast<float>(v), value.BarA,
                                 value.BarB, value.BarC, distribution);
    else if (std::isfinite(v) && std::fabs(v) <= INT32_MAX)
      ProjectCountFromBar(table, type, Nearest(v), weight, value.BarC, distribution);
  }
}

// ---- The histogram ----

double SpreadFactor(int32_t distribution, int k) {
  // Distribution 2 reaches one neighbour on each side, 3 two and 4 three. Distribution 1 scores
  // the target alone.
  static const double factors[3][3] = {{0.67, 0, 0}, {0.67, 0.33, 0}, {0.67, 0.33, 0.17}};
  if (distribution < 2 || distribution > 4 || k < 1 || k > 3) return 0;
  return factors[distribution - 2][k - 1];
}

// The index holds positions in the rows, so the two must be emptied together.
void TScoreHistogram::Clear() {
  rows_.clear();
  index_.clear();
}

void TScoreHistogram::AddScore(int32_t bar, int32_t score, double date) {
  double key;
  if (chart_->CalendarDays) {
    key = date;
  } else {
    // A spread past either end of the chart would pile onto its first or last bar.
    if (bar < 1 || bar > chart_->TotalBars()) return;
    key = chart_->DateOfBar(bar);
  }
  // The new row's position is entered before the row is appended, when the size is still that
  // position. Later scores on the same date add to the row, which keeps the bar it was made with.
  const auto [it, added] = index_.try_emplace(KeyOf(key), rows_.size());
  if (added)
    rows_.push_back({key, score, bar});
  else
    rows_[it->second].Score = Saturated(int64_t{rows_[it->second].Score} + score);
}

void TScoreHistogram::Build(const std::vector<TProjectionRow>& table) {
  Clear();
  const bool calendarDaily = chart_->CalendarDays && chart_->IsDaily();
  for (const TProjectionRow& row : table) {
    const int32_t i = row.TargetBar, s = row.Score;
    const double t = row.Target;
    AddScore(i, s, t);
    for (int k = 1; k <= 3; ++k) {
      // For a score of 30 with distribution 4 the shares are 20, 10 and 5 at distances 1, 2 and 3.
      // Shares that round to 0 and those of negative scores are not spread.
      const int32_t e = Nearest(s * SpreadFactor(row.Distribution, k));
      if (e <= 0) continue;
      // On a daily calendar chart the neighbours are the days before and after, whether or not a
      // bar exists there.
      if (calendarDaily) {
        AddScore(i - k, e, t - k);
        AddScore(i + k, e, t + k);
      } else {
        // Neighbouring bars, also when another chart is counted in calendar days.
        for (int32_t b : {i - k, i + k})
          if (b >= 1 && b <= chart_->TotalBars()) AddScore(b, e, chart_->DateOfBar(b));
      }
    }
  }
  Sort();
}

void TScoreHistogram::RemoveScoresAtOrBelow(int32_t threshold) {
  // A score equal to the threshold is removed as well.
  rows_.erase(std::remove_if(rows_.begin(), rows_.end(),
                             [threshold](const THistogramRow& r) { return r.Score <= threshold; }),
              rows_.end());
  // Removal shifts the remaining rows, so the index is rebuilt from nothing; old entries would
  // point at wrong or missing rows.
  index_.clear();
  for (size_t i = 0; i < rows_.size(); ++i) index_[KeyOf(rows_[i].Date)] = i;
}

void TScoreHistogram::Sort() {
  std::stable_sort(rows_.begin(), rows_.end(),
                   [](const THistogramRow& a, const THistogramRow& b) { return a.Date < b.Date; });
  // Sorting moves rows but neither adds nor removes dates, so overwriting every position is
  // enough.
  for (size_t i = 0; i < rows_.size(); ++i) index_[KeyOf(rows_[i].Date)] = i;
}

// ---- The graph ----

TScoreGraph FillGraph(const std::vector<THistogramRow>& histogram) {
  TScoreGraph g;
  int32_t most = 0;
  for (const THistogramRow& r : histogram) most = std::max(most, r.Score);
  // Bars at 90 percent of the highest score or more are marked: with a top score of 50 the cut is
  // 45. An empty histogram gives a cut of 0 and no bars.
  g.Cut = Nearest(most * 0.9);
  // Up to 66 bars are drawn 5 wide, from 67 on 3 wide.
  g.BarWidth = histogram.size() > 66 ? 3 : 5;
  g.Bars.reserve(histogram.size());
  for (const THistogramRow& r : histogram) g.Bars.push_back({r.Date, r.Score, r.Score >= g.Cut});
  return g;
}

// ---- Texts ----

std::string ProjectionValueText(const TProjectionRow& row) {
  // Counts are held as floats but shown whole, ratios with three decimals: 34 gives "34", 1.5
  // gives "1.500".
  char buf[32];
  if (row.IsCount)
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(row.Value));
  else
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(row.Value));
  return buf;
}

std::string ShortDateText(double date) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  char buf[32];
  // Month and day carry no leading zero, as in "3/5/2024" for the fifth of March.
  std::snprintf(buf, sizeof buf, "%d/%d/%04d", m, d, y);
  return buf;
}

std::string TargetDateText(double date) {
  std::string text = ShortDateText(date);
  int h, mi, s, ms;
  DecodeTime(date, h, mi, s, ms);
  // A time of exactly midnight is left out, so a pure date stays short. Otherwise hours and
  // minutes follow, as in "3/5/2024 9:05"; seconds are not shown.
  if (h || mi || s || ms) {
    char buf[16];
    std::snprintf(buf, sizeof buf, " %d:%02d", h, mi);
    text += buf;
  }
  return text;
}

std::string DayNameText(double date) {
  static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  // Shifts a day number of 1 to index 0, Sunday, and 7 to index 6, Saturday. Adding 6 instead of
  // subtracting 1 keeps the index from going negative.
  return names[(DayOfWeek(date) + 6) % 7];
}

}  // namespace vx
