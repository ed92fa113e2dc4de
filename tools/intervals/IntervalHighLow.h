// The interval high-low table: for the visible bars of a daily chart, one row per week or month
// with its opening (or first close), its high and low with their dates and its close (or last
// close). Rows are a pure function of the chart and the visible range.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/grid/GridCsv.h"

namespace vx {

class TChart;

enum class TIntervalKind { Weekly, Monthly };

// "Open Date", "Open", "High Date", "High", "Low Date", "Low", "Close Date", "Close"; with
// "Use Closes" "First Date", "First", ..., "Last Date", "Last".
const std::array<const char*, 8>& IntervalCaptions(bool useCloses);

struct TIntervalRow {
  std::string StartDate, Start, HighDate, High, LowDate, Low, LastDate, Last;
  bool operator==(const TIntervalRow&) const = default;
};

// The rows of the bars firstBar..lastBar, cut at the last real bar (future bars only repeat the
// last close). A week is a Sunday-started calendar week, a month a month of a year: a gap in the
// bars never joins two of them. High and low start from the interval's first bar; of equal
// extremes the first keeps its date. Dates are the bars' long date texts, prices in the chart's
// price format.
std::vector<TIntervalRow> BuildIntervalRows(const TChart& chart, int firstBar, int lastBar,
                                            TIntervalKind kind, bool useCloses);

// The grid as saved: the caption row, then the rows.
TGridRows IntervalGrid(const std::vector<TIntervalRow>& rows, bool useCloses);

}  // namespace vx
