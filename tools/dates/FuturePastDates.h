// "Future and Past Dates" without its widgets: the dates a number of time units before and
// after a reference bar clicked on the chart (mouse mode 6): calendar days in calendar-day mode,
// else bars (future bars included).
#pragma once

#include <string>

namespace vx {

class TChart;

// The unit of the number by the chart's periodicity: "CDs" on a daily chart in calendar-day mode,
// "Months", "Weeks", else "Bars".
std::string TimeUnitLabel(char periodicity, bool calendarDays);

class TFuturePastDates {
 public:
  // The window shows: the unit label, the three date fields emptied.
  void Start(const TChart* chart, bool calendarDays);
  // A bar clicked in mouse mode 6.
  void SetReferenceBar(int barNumber);
  // The entered number changed (0 to 99999).
  void SetUnits(int units);

  std::string UnitLabel;
  std::string ReferenceDate, DateBefore, DateAfter;
  int ReferenceBar = 0;
  int Units = 1;

 private:
  void Recompute();
  const TChart* chart_ = nullptr;
  bool calendarDays_ = false;
};

}  // namespace vx
