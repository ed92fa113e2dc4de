// Charts over TXT data files in a laid-out test root: rows of the chart table pointing at files
// the test writes.
#pragma once

#include <string>
#include <vector>

#include "core/tests/TestRoot.h"

namespace vx::charttest {

struct DayBar {
  std::string date;  // yyyymmdd
  std::string time;  // hhmm, empty for daily data
  double open, high, low, close, volume;
};

// Writes NAME.txt with its descriptor (comma-separated, CCYYMMDD and HHMM columns) in the folder.
void WriteTxt(const std::string& folder, const std::string& name, const std::vector<DayBar>& bars);
struct DayClose {
  std::string date;  // yyyymmdd
  double close;
};
// Writes NAME.txt of closes alone, as vendors' sample files are ("Date,Close" above lines of a
// MM/DD/CCYY date and a close), with a descriptor that names no other price and no format.
void WriteCloses(const std::string& folder, const std::string& name,
                 const std::vector<DayClose>& closes);
// Adds a chart row for the file and returns its chart number.
int AddChartRow(const std::string& folder, const std::string& name, char type);
// Daily bars on consecutive weekdays from a yyyymmdd date, close 100 + i.
std::vector<DayBar> Weekdays(const std::string& from, int count);

}  // namespace charttest
