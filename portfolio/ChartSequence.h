// The numbering of chart rows: VX.INI [sequence] "charts" holds the last number given out. Both
// programs number under the tables' lock, so a number is never given twice and never reused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/Vxdb.h"

namespace vx {

// At start: "charts" becomes the larger of its value and the highest ChartNo of the chart table
// (it is never lowered, so the numbers of deleted charts are not given again). Returns it.
int32_t RaiseChartSequence();

int32_t ReadChartSequence();
void WriteChartSequence(int32_t Number);

// Appends the charts as new rows of the open chart table Table, numbered on from the larger of
// [sequence] "charts" and the table's last key, and writes the last number to "charts" before the
// caller (holding the tables' lock) saves the table: a save that fails then wastes numbers and
// never repeats them. Returns the numbers in the charts' order.
std::vector<int32_t> AppendNumberedRows(DataSet& Table, const std::vector<TChartRec*>& Charts);

}  // namespace vx
