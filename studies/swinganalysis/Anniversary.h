// The anniversary statistics of the active chart's primary pivots: counts of highs, lows and
// both by month of the year, by weekday, or on intraday charts by bins of minutes of the day,
// with the bins' labels and hints, the average per bin, and the rows of the pivot table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx {

class TChart;
class TSwingsManager;
struct TPivotInfo;

enum TAnnMode : int { amTimeOfDay = 0, amDayOfWeek = 1, amMonth = 2 };

// Span div BinMinutes bins, one more when the span leaves more than a minute over; 0 for bins
// of no minutes.
int ComputeTimeBins(int startMinute, int endMinute, int binMinutes);
// The bins drawn: the time bins, five weekdays, twelve months.
int AnnBinCount(TAnnMode mode, int timeBins);

struct TAnnBin {
  int32_t Total = 0, Highs = 0, Lows = 0;
};

struct TAnnCounts {
  std::vector<TAnnBin> Bins;  // bins 1..BinCount (element 0 unused)
  int32_t TotalHighs = 0, TotalLows = 0;
  int BinCount = 0;
  // "Ave. %.2f" of all pivots over the bins.
  std::string AverageTitle() const;
  double Average() const;
};

// The bin of a pivot's date: the minute of the day from StartMinute in bins of BinMinutes
// (before the first bin the first, at or after the end the last drawn bin), Monday 1 to Friday
// 5 (Sunday counts as Monday, Saturday as Friday), the month.
int AnnBinOf(TAnnMode mode, double date, int startMinute, int binMinutes, int binCount);

// The primary pivots after First up to Last counted into the bins.
TAnnCounts CountPivots(TSwingsManager& swings, int32_t first, int32_t last, TAnnMode mode,
                       int startMinute, int binMinutes, int binCount);

// "Jan".."Dec", "Mon".."Fri", or the bin's first and last minute ("9:30" and "9:59" on two
// lines), moved back by Shift minutes (the bar interval less one with "Closing Bars").
std::string AnnBinLabel(TAnnMode mode, int bin, int startMinute, int binMinutes, int shift);

// The hint of a click on a bin: lows, highs and all with their shares of the totals; in
// time-of-day mode the bin's times too.
std::string AnnBinHint(const TAnnCounts& counts, int bin, TAnnMode mode, const std::string& label);

// The ten cells of a pivot's row of the table.
std::vector<std::string> AnnTableRow(const TPivotInfo& pivot, const TChart* chart);
extern const char* const kAnnTableHeadings[10];

}  // namespace vx
