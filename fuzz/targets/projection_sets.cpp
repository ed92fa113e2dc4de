// Projection set text: read as a set of every kind, range-checked and shaped, and projected by
// the engine from a chart with pivots (a cell it cannot read stops with the run's error); the
// scores summed, spread, filtered and graphed.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "tools/reports/Setscomn.h"
#include "tools/reports/TimeProjection.h"

using namespace vx;

namespace {

// Builds 400 dated bars of which 300 are real, so the last 100 dates lie past the data.
TProjectionChart Chart(bool calendar, char periodicity) {
  TProjectionChart c;
  c.CalendarDays = calendar;
  c.Periodicity = periodicity;
  // Integer division spreads five bars over seven days: i = 0 to 5 adds 0, 1, 2, 4, 5, 7. The
  // weekly term adds six more days a bar, and dates strictly rise either way.
  for (int i = 0; i < 400; ++i) c.Dates.push_back(45000 + i * 7 / 5 + (periodicity == 'W' ? 6 * i : 0));
  c.RealBars = 300;
  // Bar numbers count from 1 but Dates from 0, hence 10 beside index 9. The fourteenth pivot, a
  // high, falls on bar 270, where the projections below start.
  for (int i = 0; i < 14; ++i) c.Pivots.push_back({10 + i * 20, c.Dates[static_cast<size_t>(9 + i * 20)], i % 2 ? 'H' : 'L'});
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TGridRows rows = ParseGridCsv(text);
  const bool all[12] = {true, true, true, true, true, true, true, true, true, true, true, true};
  const bool combos[9] = {true, true, true, true, true, true, true, true, true};
  for (int kind = 0; kind < kSetKindCount; ++kind) {
    const TGridRows shaped = ShapeSetGrid(kind, rows);
    // Shaping may add rows but must not lose one.
    if (shaped.size() < rows.size()) std::abort();
    if (const auto cell = CheckRanges(kind, shaped))
      if (cell->Row < 1 || cell->Column < 1) std::abort();
  }
  for (const auto& [calendar, periodicity] : {std::pair{true, 'D'}, std::pair{false, 'W'}}) {
    const TProjectionChart chart = Chart(calendar, periodicity);
    TProjectionTable table(chart, ProjectionRange(chart, 270, 0, 66));
    const TPivotsBack pivots(chart, 270);
    // The first unreadable cell skips the remaining projections; rows already in the table are
    // still checked below. The engine gets the unshaped rows.
    try {
      LoadTCRSet(table, pivots, rows, combos);
      ProjectBLRSet(table, pivots, rows);
      ProjectCountSet(table, pivots, rows, "CD", all, 3, 14);
      ProjectCustomTimeValue(table, {20, 40, 60, 7, "x.ct3"}, rows, true);
      ProjectCustomTimeValue(table, {20, 40, 60, 8, "x.ctc"}, rows, false);
    } catch (const EReportError&) {
    }
    for (const TProjectionRow& r : table.Rows)
      if (r.Target < table.Range.Begin || r.Target > table.Range.End || r.TargetBar < 1)
        std::abort();
    TScoreHistogram histogram(chart);
    histogram.Build(table.Rows);
    // The limit is inclusive: a score of exactly 5 must go too.
    histogram.RemoveScoresAtOrBelow(5);
    for (const THistogramRow& h : histogram.Rows())
      if (h.Score <= 5) std::abort();
    const TScoreGraph graph = FillGraph(histogram.Rows());
    if (graph.Bars.size() != histogram.Rows().size()) std::abort();
  }
  return 0;
}
