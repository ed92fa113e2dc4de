/*
 * Turns a list of pivots into the text and numbers of a sortable table, a histogram and a block of
 * statistics. The functions keep no state between calls but depend on the order of the pivot list:
 * SortPivotsByColumn sets it, ComputeBins takes its range from the two ends, and FindBinPivots,
 * BinLabel and BinClickMessage need that same order, sort column and kind along with the bins.
 * ComputeSwingStatistics re-sorts the list by date, so the graph of another column needs a new
 * sort and new bins after it.
 */
#include "studies/swinganalysis/SwingTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/chart/Charts.h"
#include "core/dates/DateFormat.h"
#include "core/text/NumberRounding.h"
#include "studies/swinganalysis/SwingStats.h"

namespace vx {

namespace {

using A = TCellAlign;

// Strips blanks only, not tabs. The early return matters: substr with npos as its start would
// throw on a string that is all blanks.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// Pads to five characters; a longer number keeps its digits, and the buffer holds the longest
// 32-bit value, eleven characters with the sign.
std::string Int5(int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%5d", v);
  return buf;
}

// The chart's own price format needs its bar list; without a chart or a list the price gets two
// decimals.
std::string Price(const TChart* chart, bool keepBlanks, float price) {
  if (chart && chart->BarList) return chart->FormatPrice(keepBlanks, false, price);
  return FormatFixed(price, 0, 2);
}

// The shortest text that reads back as the value.
std::string Plain(float value) {
  // to_chars writes no terminating zero, so the end pointer sets the length of the string.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

bool OfKind(const TPivotInfo& p, bool advances) { return advances ? p.IsHigh() : p.IsLow(); }

// The bin of a key value; 1 where it cannot be computed as a 32-bit number.
int BinOf(double key, const TSwingBins& bins) {
  // With Lo 2, Hi 12 and 5 bins the scale is 0.5: key 7 gives 2.5, cut to 2, so bin 3. Key 12
  // gives 5, which would be bin 6 and is pulled back to bin 5. A descending list works too, as the
  // scale and the distance are then both negative. Equal ends give scale 0 and put finite keys in
  // bin 1.
  const double scale = bins.Hi != bins.Lo ? bins.Requested / (bins.Hi - bins.Lo) : 0.0;
  const double raw = std::trunc((key - bins.Lo) * scale);
  // Tested before the cast, because converting a double out of int range is undefined. Refusing
  // the largest int itself keeps the + 1 below from overflowing.
  if (!std::isfinite(raw) || raw < std::numeric_limits<int32_t>::min() ||
      raw >= double(std::numeric_limits<int32_t>::max()))
    return 1;
  const int bin = int(raw) + 1;
  return bin > bins.Requested ? bins.Requested : bin;
}

// A pivot's value in the sort column's terms, as the graph's labels and message show it.
std::string ValueText(const TPivotInfo& p, int sortColumn, const TChart* chart) {
  // Knows the visible columns 5 to 8 only; the hidden key columns 11 and 12 give an empty text.
  switch (sortColumn) {
    case 5: return Price(chart, false, p.Change);
    case 6: return FormatFixed(p.PercentChange, 8, 2) + "%";
    case 7: return Int5(p.Days);
    case 8: return Int5(p.Bars);
  }
  return {};
}

}  // namespace

// The position in this table is the column number used in the whole file, so the order must match
// the cells SwingTableRow fills. The last two entries have width 0 and carry the raw sort keys of
// columns 5 and 6.
const TSwingTableColumn kSwingTableColumnSpecs[kSwingTableColumns] = {
    {"", 36, A::Right, false},          {"Day", 36, A::Left, false},
    {"Pivot Date ", 90, A::Right, true}, {"Price ", 63, A::Right, false},
    {"H/L", 36, A::Left, false},        {"PRange ", 54, A::Right, true},
    {"Swing% ", 54, A::Right, true},    {"CDs ", 36, A::Right, true},
    {"Bars ", 36, A::Right, true},      {"CD Roc ", 54, A::Right, false},
    {"Bar Roc ", 54, A::Right, false},  {"", 0, A::Right, true},
    {"", 0, A::Right, true},
};

int SwingTableSortKeyColumn(int column) {
  if (column == 5) return 11;
  if (column == 6) return 12;
  // The range is tested first, so that column -1 or 13 never indexes the table.
  if (column < 0 || column >= kSwingTableColumns || !kSwingTableColumnSpecs[column].Sortable)
    return -1;
  return column;
}

std::string SortedByText(int sortColumn) {
  switch (sortColumn) {
    case 2: return "Pivot Date";
    case 5: return "Price Range";
    case 6: return "% Price Change";
    case 7: return "CDs";
    case 8: return "Bars";
  }
  return {};
}

std::string SwingsUsedText(int choice) {
  return choice == 1 ? "Bull" : choice == 2 ? "Bear" : "All";
}

std::vector<std::string> SwingTableRow(const TPivotInfo& p, const TChart* chart) {
  std::vector<std::string> row(kSwingTableColumns);
  row[0] = std::to_string(p.Index);
  row[1] = " " + FormatDateTime("ddd", p.Date);
  row[2] = FormatDateTime("m/d/yyyy", p.Date);
  // Midnight counts as "no time of day", so a pivot at 0:00 shows its date alone and one at 9:30
  // gets " 9:30" added.
  if (FormatDateTime("hh:nn", p.Date) != "00:00") row[2] += " " + FormatDateTime("h:nn", p.Date);
  row[3] = Price(chart, true, p.Price);
  row[4] = " " + p.KindText();
  row[5] = Price(chart, false, p.Change);
  row[6] = p.PercentChangeText();
  row[7] = std::to_string(p.Days);
  row[8] = std::to_string(p.Bars);
  row[9] = p.ChangePerDayText();
  row[10] = p.ChangePerBarText();
  // The unrounded numbers, kept beside the formatted cells 5 and 6 so that sorting does not work
  // on display text.
  row[11] = Plain(p.Change);
  row[12] = Plain(p.PercentChange);
  return row;
}

void SortPivotsByColumn(TPivotInfoList& list, int sortColumn) {
  switch (sortColumn) {
    case 5: case 11: list.SortByChange(); break;
    case 6: case 12: list.SortByPercentChange(); break;
    case 7: list.SortByDays(); break;
    case 8: list.SortByBars(); break;
    default: list.SortByDate();
  }
}

TSwingBins ComputeBins(const TPivotInfoList& list, int sortColumn, int binCount, bool advances) {
  TSwingBins bins;
  if (sortColumn == 2) {
    // Bin 0 stays unused, so the pivot at position 0 goes to bin 1. With 612 pivots, 500 are
    // stored, Beeps becomes 112 and Count is still 612.
    for (int32_t k = 0; k < list.Count(); ++k) {
      if (k + 1 > kMaxBins) {
        ++bins.Beeps;
        continue;
      }
      bins.Bins[std::size_t(k + 1)] = list.Info(k).PercentChange;
    }
    bins.Count = list.Count();
    bins.BinCount = std::min(list.Count(), kMaxBins);
    return bins;
  }
  // Requested stays uncapped because the scale is built from it. Asked for 600 bins, pivots
  // falling in 501 to 600 raise Beeps and Count but are not stored.
  bins.Requested = binCount;
  bins.BinCount = std::min(binCount, kMaxBins);
  int32_t first = -1, last = -1;
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (!OfKind(list.Info(i), advances)) continue;
    if (first < 0) first = i;
    last = i;
  }
  // With no pivot of the kind, Lo and Hi stay 0 and the bins stay empty.
  if (first < 0) return bins;
  bins.Lo = list.KeyValue(first);
  bins.Hi = list.KeyValue(last);
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (!OfKind(list.Info(i), advances)) continue;
    const int bin = BinOf(list.KeyValue(i), bins);
    // Keeps the write inside the array. Bin 0 comes up, for example, when no bins are requested: a
    // finite key is then capped to 0 and counted in Beeps.
    if (bin > kMaxBins || bin < 1)
      ++bins.Beeps;
    else
      bins.Bins[std::size_t(bin)] += 1;
    ++bins.Count;
  }
  return bins;
}

// Works out each pivot's bin again with BinOf instead of storing it. The results are positions in
// the list, not pivot numbers, so a re-sort makes them stale.
void FindBinPivots(const TPivotInfoList& list, const TSwingBins& bins, int bin, bool advances,
                   int& minItem, int& maxItem) {
  minItem = maxItem = -1;
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (!OfKind(list.Info(i), advances) || BinOf(list.KeyValue(i), bins) != bin) continue;
    if (minItem < 0) minItem = i;
    maxItem = i;
  }
}

std::string BinLabel(const TPivotInfoList& list, const TSwingBins& bins, int sortColumn, int bin,
                     bool advances, const TChart* chart) {
  if (sortColumn == 2 || bins.Bins[std::size_t(bin)] <= 0) return {};
  const int n = bins.BinCount;
  // With 20 bins only 1, 10 and 20 get a label; with eight or fewer each filled bin does.
  if (n > 8 && bin != 1 && bin != n / 2 && bin != n) return {};
  int lo = -1, hi = -1;
  FindBinPivots(list, bins, bin, advances, lo, hi);
  if (lo < 0) return {};
  const TPivotInfo &a = list.Info(lo), &b = list.Info(hi);
  switch (sortColumn) {
    case 6: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%s-%s%%", FormatFixed(a.PercentChange, 5, 1).c_str(),
                    FormatFixed(b.PercentChange, 5, 1).c_str());
      return buf;
    }
    case 5: return Trim(Price(chart, false, a.Change)) + "-" + Trim(Price(chart, false, b.Change));
    case 7: return Trim(Int5(a.Days)) + "-" + Trim(Int5(b.Days));
    case 8: return Trim(Int5(a.Bars)) + "-" + Trim(Int5(b.Bars));
  }
  return {};
}

std::string BinClickMessage(const TPivotInfoList& list, const TSwingBins& bins, int sortColumn,
                            int index, bool advances, const TChart* chart) {
  const int bin = index + 1;
  // Bars count from 0 and bins from 1; the range test protects the array access below.
  if (sortColumn == 2 || bin < 1 || bin > kMaxBins) return {};
  int lo = -1, hi = -1;
  FindBinPivots(list, bins, bin, advances, lo, hi);
  const double height = bins.Bins[std::size_t(bin)];
  double total = 0;
  // The share is taken of the pivots in the drawn bins, leaving out those counted in Beeps.
  // Heights 3, 5 and 2 give the second bar 5 * 100 / 10, or "50.00%"; a total of 0 gives "0.00%"
  // instead of a division by zero.
  for (int i = 1; i <= bins.BinCount; ++i) total += bins.Bins[std::size_t(i)];
  char share[32];
  std::snprintf(share, sizeof share, "%.2f%%", total != 0 ? height * 100 / total : 0.0);
  std::string text = "Bin " + std::to_string(bin) + " has " +
                     std::to_string(int64_t(RoundHalfEven(height))) + " \"" +
                     SortedByText(sortColumn) + "\" values";
  text += "\r\nMin value = " + (lo >= 0 ? ValueText(list.Info(lo), sortColumn, chart) : "");
  text += "\r\nMax value = " + (hi >= 0 ? ValueText(list.Info(hi), sortColumn, chart) : "");
  text += "\r\n% of total = " + std::string(share);
  return text;
}

std::string GraphSwingsUsedText(int choice, int sortColumn, bool advances, int count) {
  std::string text = SwingsUsedText(choice);
  // Date order plots highs and lows together, so a kind would mean nothing there. Otherwise choice
  // 1 with advances and 42 pivots reads "Bull adv (42)".
  if (sortColumn != 2) text += advances ? " adv" : " dec";
  return text + " (" + std::to_string(count) + ")";
}

std::string StatTimeHeading(bool advances, bool intraday) {
  return std::string(advances ? "Advance" : "Decline") + (intraday ? " in Bars" : " in CDs");
}

TSwingStatistics ComputeSwingStatistics(TPivotInfoList& list, float lowerPercent) {
  TSwingStatistics out;
  TSwStatList advances(lowerPercent), declines(lowerPercent);
  // Changes the caller's list, which stays in date order afterwards; DateRange needs its first and
  // last pivot.
  list.SortByDate();
  if (!list.Empty())
    out.DateRange =
        list.Info(0).ShortDateText() + "-" + list.Info(list.Count() - 1).ShortDateText();
  for (const auto& item : list) {
    const TPivotInfo& p = item.Info;
    const bool intraday = p.Periodicity == 'I';
    out.Intraday = out.Intraday || intraday;
    // An intraday swing can begin and end on the same day, so zero days rule out only the other
    // swings.
    if (p.NextChange == 0 || (!intraday && p.DaysToNext == 0) || p.BarsToNext == 0) continue;
    if (p.IsHigh())
      advances.Add(TSwingStat(p));
    else if (p.IsLow())
      declines.Add(TSwingStat(p));
  }
  // five() reads the list in its order at that moment, so each row of Values must be filled
  // straight after its own sort and before the next one.
  auto fill = [](TSwStatList& stats, TSwingStatBlock& block) {
    char buf[32];
    block.Count = stats.Count();
    std::snprintf(buf, sizeof buf, "%g%%", double(stats.Percent()));
    block.LowerHeading = buf;
    // The two headings add up to 100, and %g drops needless zeros: 10 gives "10%" and "90%", 12.5
    // gives "12.5%" and "87.5%".
    std::snprintf(buf, sizeof buf, "%g%%", double(100 - stats.Percent()));
    block.UpperHeading = buf;
    auto five = [&stats] {
      return std::array<std::string, 5>{stats.MinText(), stats.LowerText(), stats.MedianText(),
                                        stats.UpperText(), stats.MaxText()};
    };
    block.Values[0] = five();
    stats.SortByRetracePct();
    block.Values[1] = five();
    stats.SortByTime();
    block.Values[2] = five();
    stats.SortByTimeRetracePct();
    block.Values[3] = five();
  };
  fill(advances, out.Advances);
  fill(declines, out.Declines);
  return out;
}

std::vector<std::string> SwingTableTextLines(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> lines;
  for (const auto& row : rows) {
    std::string line;
    // Leaves out the index in column 0 and the hidden keys in 11 and 12. A row with fewer cells
    // just gives a shorter line.
    for (int c = 1; c <= 10 && c < int(row.size()); ++c) line += row[std::size_t(c)] + " ";
    lines.push_back(line);
  }
  return lines;
}

}  // namespace vx
