// Two swings of the primary swings set side by side, picked by a bar inside each: their dates,
// time, prices, price range and percent change, and the second over the first.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vx {

class TChart;
class TSwingsManager;

class TCompareSwings {
 public:
  static constexpr int kRows = 4, kColumns = 8;
  TCompareSwings() { Clear(); }

  // Headings ("CDs" while counting calendar days, else "Bars") and row titles.
  void SetHeadings(bool calendarDays);
  // The first step again: every value cell empty.
  void Clear();
  // The primary swing around the bar into the next row (while Step is 1 or 2); after the second
  // the ratios. False (nothing changes) when no swing lies around the bar.
  bool SelectSwingAtBar(TSwingsManager& swings, const TChart& chart, int32_t bar);

  int Step = 1;  // 1 waiting for the first swing, 2 for the second, 3 both done
  std::string Prompt;
  std::array<std::array<std::string, kColumns>, kRows> Cells;  // [row][column]
  bool CalendarDays = false;

 private:
  float range_[3] = {0, 0, 0}, percent_[3] = {0, 0, 0};
  bool hasPercent_[3] = {false, false, false};
};

}  // namespace vx
