// What the portfolio editor asks of the market data library: the items of a data folder (or of
// the chosen TC2000 chart list) as charts not stored yet, a chart's periodicity, and the TC2000
// chart lists.
#pragma once

#include <string>
#include <vector>

#include "core/settings/Vxdb.h"

namespace vx {

// Every item the library lists for the data type in the folder, in its order: TChartRec
// CreateFromItem(display name, folder, code, item key). A failing list gives the items listed
// before the failure (none when the folder cannot be read).
std::vector<TChartRec> GetMarketItemList(const std::string& Code, const std::string& Folder);

// 'D' for TC2000 v4 charts, 'I' for GenTick charts; otherwise the file is opened and closed at
// once and its periodicity is taken ('D', 'I' also for tick data, or the vendor's letter); 0 when
// the file cannot be opened.
char GetChartPeriodicity(const TChartRec& Chart);

// Connects to the TC2000 server; false when it is not there.
bool OpenTC2000();
// The server's chart lists in its order: list name, " - ", the list type's name.
std::vector<std::string> GetTC2000ChartLists();
// The list (1-based) whose charts a later item list of "TC4" or "TC4S" gives.
void SetTC2000ListNumber(int ListNumber);

}  // namespace vx
