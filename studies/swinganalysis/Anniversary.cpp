/*
 * Counts a chart's primary pivots by month, weekday or minute of the day and turns the counts into
 * the text of labels, hints and table rows. The bin count goes into CountPivots, which asks
 * AnnBinOf for the bin of each pivot it finds; the label and hint functions then use the same bin
 * number. Bins are numbered from 1. Start minute and bin width must be the same for counting and
 * labelling, or a label names other times than those counted.
 */
#include "studies/swinganalysis/Anniversary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/chart/Charts.h"
#include "core/dates/DateFormat.h"
#include "core/dates/DateHelpers.h"
#include "core/swings/PivotInfo.h"
#include "core/swings/SwingsManager.h"
#include "core/text/NumberRounding.h"
#include "platform/datetime/VxDateTime.h"

namespace vx {

const char* const kAnnTableHeadings[10] = {"",      " Pivot Date", "Price ", "H/L",     "PRange ",
                                           "Swing% ", "CDs ",       "Bars ",  "CD Roc ", "Bar Roc "};

int ComputeTimeBins(int startMinute, int endMinute, int binMinutes) {
  if (binMinutes <= 0) return 0;
  const int span = endMinute - startMinute;
  // From 570 to 960 in bins of 30 the span of 390 gives 13 bins. A span of 391 leaves one minute
  // over and stays at 13, while 392 gives 14.
  return span / binMinutes + (span % binMinutes > 1 ? 1 : 0);
}

int AnnBinCount(TAnnMode mode, int timeBins) {
  return mode == amTimeOfDay ? timeBins : mode == amDayOfWeek ? 5 : 12;
}

double TAnnCounts::Average() const {
  return BinCount > 0 ? double(TotalHighs + TotalLows) / BinCount : 0.0;
}

std::string TAnnCounts::AverageTitle() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "Ave. %.2f", Average());
  return buf;
}

int AnnBinOf(TAnnMode mode, double date, int startMinute, int binMinutes, int binCount) {
  if (mode == amMonth) return MonthOfDate(date);
  if (mode == amDayOfWeek) {
    const int weekday = DayOfWeek(date);  // 1 Sunday .. 7 Saturday
    return weekday == 1 ? 1 : weekday == 7 ? 5 : weekday - 1;
  }
  int hour, minute, second, msec;
  DecodeTime(date, hour, minute, second, msec);
  // With start 570 and bins of 30, 10:05 is minute 605, so 35 / 30 + 1 gives bin 2. The upper
  // bound below is at least 1 because std::clamp needs its low bound not above its high one.
  const int bin = binMinutes > 0 ? (hour * 60 + minute - startMinute) / binMinutes + 1 : 1;
  // A pivot at the last minute (or one outside the bars' hours) counts in a bin that is drawn.
  return std::clamp(bin, 1, std::max(binCount, 1));
}

TAnnCounts CountPivots(TSwingsManager& swings, int32_t first, int32_t last, TAnnMode mode,
                       int startMinute, int binMinutes, int binCount) {
  TAnnCounts counts;
  counts.BinCount = binCount;
  // At least 13 elements, so a month number fits whatever binCount is, and bin 1 exists even when
  // binCount is 0.
  counts.Bins.assign(std::size_t(std::max(binCount, 12) + 1), TAnnBin{});
  for (int32_t i = first + 1; i <= last; ++i) {
    TPivotRef ref;
    // Preset to -1, so a lookup that leaves BarNo untouched is skipped below.
    ref.BarNo = -1;
    swings.Pivots().GetPrimaryPivot(i, ref);
    if (ref.BarNo < 0) continue;
    const int bin = AnnBinOf(mode, ref.Bar.Date, startMinute, binMinutes, binCount);
    TAnnBin& b = counts.Bins[std::size_t(bin)];
    ++b.Total;
    if (ref.IsHigh())
      ++b.Highs;
    else
      ++b.Lows;
  }
  for (const TAnnBin& b : counts.Bins) {
    counts.TotalHighs += b.Highs;
    counts.TotalLows += b.Lows;
  }
  return counts;
}

std::string AnnBinLabel(TAnnMode mode, int bin, int startMinute, int binMinutes, int shift) {
  static constexpr const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri"};
  if (mode == amMonth) return ShortMonthName(bin);
  if (mode == amDayOfWeek) return bin >= 1 && bin <= 5 ? kDays[bin - 1] : "";
  // The % operator keeps the sign, so minute -5, shifted back past midnight, needs the added day
  // to become 1435.
  auto time = [](int m) { return MinutesToTimeText(((m % 1440) + 1440) % 1440); };
  const int start = (bin - 1) * binMinutes + startMinute - shift;
  const int end = bin * binMinutes + startMinute - shift - 1;
  return time(start) + "\n" + time(end);
}

std::string AnnBinHint(const TAnnCounts& counts, int bin, TAnnMode mode, const std::string& label) {
  if (bin < 1 || bin >= int(counts.Bins.size())) return {};
  const TAnnBin& b = counts.Bins[std::size_t(bin)];
  // Lows are measured against all lows and highs against all highs, not against the bin: 3 of 12
  // lows give 25.0%.
  auto share = [](int part, int whole) { return whole > 0 ? part * 100.0 / whole : 0.0; };
  const int total = counts.TotalHighs + counts.TotalLows;
  char buf[256];
  std::snprintf(buf, sizeof buf, "  low: %d, %.1f%% of %d\n high: %d, %.1f%% of %d\ntotal: %d, %.1f%% of %d",
                b.Lows, share(b.Lows, counts.TotalLows), counts.TotalLows, b.Highs,
                share(b.Highs, counts.TotalHighs), counts.TotalHighs, b.Total,
                share(b.Total, total), total);
  std::string text = buf;
  if (mode == amTimeOfDay) {
    std::string range = label;
    const auto at = range.find('\n');
    if (at != std::string::npos) range.replace(at, 1, " - ");
    text += "\n" + range;
  }
  return text;
}

std::vector<std::string> AnnTableRow(const TPivotInfo& p, const TChart* chart) {
  auto price = [chart](float v) {
    // Without a chart or its bars to take the price format from, two decimals are used.
    return chart && chart->BarList ? chart->FormatPrice(false, false, v) : FormatFixed(v, 0, 2);
  };
  return {std::to_string(p.Index) + " ",
          " " + p.DateText() + " ",
          price(p.Price) + " ",
          p.KindText(),
          price(p.Change) + " ",
          p.PercentChangeText() + " ",
          p.DaysText() + " ",
          p.BarsText() + " ",
          p.ChangePerDayText() + " ",
          p.ChangePerBarText() + " "};
}

}  // namespace vx
