/*
 * Fills a small text table with two picked swings and the ratios of the second to the first. Each
 * successful pick fills the row numbered by Step and moves Step on, from 1 to 3; the second pick
 * also fills the ratio row. Clear must run before another pair can be picked. Ranges and percents
 * are kept as numbers beside the cells, because the ratios need them unformatted.
 */
#include "studies/swinganalysis/CompareSwings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/chart/Charts.h"
#include "core/swings/SwingsManager.h"
#include "core/text/NumberRounding.h"

namespace vx {

namespace {

std::string Ratio3(double value) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f", value);
  return buf;
}

}  // namespace

void TCompareSwings::SetHeadings(bool calendarDays) {
  // Decides how later picks count time; rows already filled keep the time they were given.
  CalendarDays = calendarDays;
  Cells[0] = {"", "1st Pivot", "2nd Pivot", calendarDays ? "CDs" : "Bars",
              "1st Price", "2nd Price", "P Range", "P% Chg"};
  Cells[1][0] = "Swing 1";
  Cells[2][0] = "Swing 2";
  Cells[3][0] = "Sw 2/1";
}

void TCompareSwings::Clear() {
  Prompt = "Click on bar to select first swing.";
  // Starts at row 1 and column 1 to spare the titles. The kept ranges and percents need no reset,
  // as both picks overwrite them before a ratio is taken.
  for (int r = 1; r < kRows; ++r)
    for (int c = 1; c < kColumns; ++c) Cells[std::size_t(r)][std::size_t(c)].clear();
  Step = 1;
  SetHeadings(CalendarDays);
}

bool TCompareSwings::SelectSwingAtBar(TSwingsManager& swings, const TChart& chart, int32_t bar) {
  if (Step != 1 && Step != 2) return false;
  TBar first, second;
  bool firstIsHigh = false, firstIsLow = false;
  if (!swings.Pivots().GetPrimarySwingAround(bar, first, firstIsHigh, second, firstIsLow))
    return false;
  const int row = Step;
  Prompt = Step == 1 ? "Click on bar to select second swing." : "";
  ++Step;
  auto& cells = Cells[std::size_t(row)];
  cells[1] = chart.GetDateText(first.Number);
  cells[2] = chart.GetDateText(second.Number);
  // Dates are rounded before subtracting, which gives whole days: 100.4 and 103.3 give 3.
  const int32_t time = CalendarDays ? int32_t(RoundHalfEven(second.Date) - RoundHalfEven(first.Date))
                                    : second.Number - first.Number;
  cells[3] = std::to_string(time);
  const float start = firstIsHigh ? first.High : first.Low;
  const float end = firstIsHigh ? second.Low : second.High;
  const float range = end - start;
  cells[4] = chart.FormatPrice(false, false, start);
  cells[5] = chart.FormatPrice(false, false, end);
  cells[6] = chart.FormatPrice(false, false, range);
  // A start price of 0 (a spread) has no percent change: the cell stays empty.
  hasPercent_[row] = start != 0;
  if (hasPercent_[row]) {
    percent_[row] = range / start * 100;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f%%", double(percent_[row]));
    cells[7] = buf;
  } else {
    percent_[row] = 0;
    cells[7].clear();
  }
  range_[row] = range;
  if (Step == 3) {
    auto& ratios = Cells[3];
    // The times are read back from their cells, as no field holds them. Times of 10 and 15 give
    // "1.500"; a zero in the first swing leaves its ratio cell empty.
    const int t1 = std::atoi(Cells[1][3].c_str()), t2 = std::atoi(Cells[2][3].c_str());
    if (t1 != 0) ratios[3] = Ratio3(double(t2) / t1);
    if (range_[1] != 0) ratios[6] = Ratio3(double(range_[2]) / range_[1]);
    if (hasPercent_[1] && hasPercent_[2] && percent_[1] != 0)
      ratios[7] = Ratio3(double(percent_[2]) / percent_[1]);
  }
  return true;
}

}  // namespace vx
