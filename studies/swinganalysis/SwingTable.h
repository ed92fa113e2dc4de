// The swing table, graph and statistics of the active chart's primary swings, as plain data:
// the pivot table's rows and sorting, the bins of the graph with their labels and click
// message, the advance and decline statistics, and the text file the table is saved as.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/swings/PivotInfo.h"

namespace vx {

class TChart;
class TSwingsManager;

// ---- The table ----

enum class TCellAlign { Left, Center, Right };

struct TSwingTableColumn {
  const char* Heading;
  int Width;  // 0: hidden
  TCellAlign Align;
  bool Sortable;
};

constexpr int kSwingTableColumns = 13;
extern const TSwingTableColumn kSwingTableColumnSpecs[kSwingTableColumns];

// The column a click on a heading sorts by: column 5 by the hidden change (11), 6 by the hidden
// percent change (12), the others by themselves; -1 for a column that does not sort.
int SwingTableSortKeyColumn(int column);

// "Pivot Date", "Price Range", "% Price Change", "CDs", "Bars" for the columns 2, 5, 6, 7, 8;
// empty otherwise.
std::string SortedByText(int sortColumn);

// "Bull", "Bear" or "All" for the choices 1, 2 and 0.
std::string SwingsUsedText(int choice);

// The thirteen cells of a pivot's row.
std::vector<std::string> SwingTableRow(const TPivotInfo& pivot, const TChart* chart);

// Re-sorts the list by the sort column (5 by change, 6 by percent change, 7 by days, 8 by bars,
// any other by date).
void SortPivotsByColumn(TPivotInfoList& list, int sortColumn);

// ---- The graph ----

constexpr int kMaxBins = 500;

struct TSwingBins {
  std::array<double, kMaxBins + 1> Bins{};  // bins 1..500
  int Count = 0;                            // the pivots binned
  int BinCount = 0;                         // the bins drawn
  int Requested = 0;                        // the bins asked for (the scale's)
  int Beeps = 0;                            // values past the 500th bin
  double Lo = 0, Hi = 0;
};

// Date order (sort column 2): pivot k's percent change in bin k. Other columns: the pivots of
// the kind (advances: highs, declines: lows) counted into BinCount bins of their key values
// from the first to the last in sort order; a bin that cannot be computed is bin 1.
TSwingBins ComputeBins(const TPivotInfoList& list, int sortColumn, int binCount, bool advances);

// The pivots of the kind in bin Bin: the first and the last in sort order (-1: none).
void FindBinPivots(const TPivotInfoList& list, const TSwingBins& bins, int bin, bool advances,
                   int& minItem, int& maxItem);

// The label of a bar of the histogram: empty in date order, on an empty bin and, with more than
// eight bins, on every bin but the first, the middle (bins div 2) and the last.
std::string BinLabel(const TPivotInfoList& list, const TSwingBins& bins, int sortColumn, int bin,
                     bool advances, const TChart* chart);

// The message of a click on bar Index (0-based) of a histogram.
std::string BinClickMessage(const TPivotInfoList& list, const TSwingBins& bins, int sortColumn,
                            int index, bool advances, const TChart* chart);

// "Bull", "Bear" or "All", then " adv" or " dec" (not in date order), then " (" Count ")".
std::string GraphSwingsUsedText(int choice, int sortColumn, bool advances, int count);

// ---- The statistics ----

struct TSwingStatBlock {
  int Count = 0;
  std::string LowerHeading, UpperHeading;  // "10%", "90%"
  // Min, lower, median, upper, max of swing percent, price retracement, time, time retracement.
  std::array<std::array<std::string, 5>, 4> Values;
};

struct TSwingStatistics {
  std::string DateRange;
  TSwingStatBlock Advances, Declines;
  bool Intraday = false;  // times in bars ("Advance in Bars", "Decline in Bars")
};

// The heading of a block's time column: swing lengths in calendar days, or in bars on intraday
// charts ("Advance in CDs", "Decline in Bars").
std::string StatTimeHeading(bool advances, bool intraday);

// From the pivots in date order (the list is sorted by date) whose next swing has a change, a
// length in days (not asked of intraday swings) and in bars.
TSwingStatistics ComputeSwingStatistics(TPivotInfoList& list, float lowerPercent);

// ---- The text file ----

// One line per data row of the grid, in grid order: the cells of columns 1 to 10, each followed
// by a blank.
std::vector<std::string> SwingTableTextLines(const std::vector<std::vector<std::string>>& rows);

}  // namespace vx
