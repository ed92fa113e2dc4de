// "Time Between Dates" without its widgets: two bars clicked on the chart (mouse mode 5) and the
// time between them in bars, and in calendar-day mode in calendar days, weeks and months.
#pragma once

#include <string>
#include <vector>

namespace vx {

class TChart;

// The result grid: 6 columns 466 pixels wide in calendar-day mode, else 3 columns 238 wide;
// date-time captions on intraday charts.
struct TTimeBetweenDatesLayout {
  int Columns = 3;
  int Width = 238;
  std::vector<std::string> Captions;
};
TTimeBetweenDatesLayout TimeBetweenDatesLayout(bool calendarDays, bool intraday);

// A number of days as "%.1f" always writes it, whatever the user's locale: "0.6".
std::string OneDecimal(double value);

class TTimeBetweenDates {
 public:
  enum TStep { ExpectFirst = 1, ExpectSecond = 2, Done = 3 };

  // The window shows for a chart, in calendar-day mode or not: its layout, then Clear.
  void Start(const TChart* chart, bool calendarDays);
  // "Clear": the prompt "Click on first bar.", empty results, the first bar expected.
  void Clear();
  // A bar clicked in mouse mode 5; ignored unless a bar is expected.
  void PickBar(int barNumber);

  TTimeBetweenDatesLayout Layout;
  std::string Prompt;
  std::vector<std::string> Cells;  // one per column
  TStep Step = ExpectFirst;
  int FirstBar = 0, SecondBar = 0;

 private:
  const TChart* chart_ = nullptr;
  bool calendarDays_ = false;
};

}  // namespace vx
