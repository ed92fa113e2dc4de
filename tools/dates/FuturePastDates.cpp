/*
 * Start binds a chart and a mode and empties the fields; after it, SetReferenceBar and SetUnits
 * recompute both dates from the stored bar and number. Nothing is computed without a chart with a
 * bar list and a reference bar of at least 1.
 */
#include "tools/dates/FuturePastDates.h"

#include "core/chart/Charts.h"

namespace vx {

std::string TimeUnitLabel(char periodicity, bool calendarDays) {
  switch (periodicity) {
    case 'D':
      return calendarDays ? "CDs" : "Bars";
    case 'M':
      return "Months";
    case 'W':
      return "Weeks";
    default:
      return "Bars";
  }
}

void TFuturePastDates::Start(const TChart* chart, bool calendarDays) {
  chart_ = chart;
  calendarDays_ = calendarDays;
  UnitLabel = TimeUnitLabel(chart ? static_cast<char>(chart->GetPeriodicity()) : 'D',
                            calendarDays);
  ReferenceDate.clear();
  DateBefore.clear();
  DateAfter.clear();
  // 0 means no bar chosen yet, so SetUnits only stores its number. Units itself survives a new
  // Start.
  ReferenceBar = 0;
}

void TFuturePastDates::SetReferenceBar(int barNumber) {
  ReferenceBar = barNumber;
  Recompute();
}

void TFuturePastDates::SetUnits(int units) {
  Units = units;
  if (ReferenceBar > 0) Recompute();
}

void TFuturePastDates::Recompute() {
  if (!chart_ || !chart_->BarList || ReferenceBar < 1) return;
  ReferenceDate = chart_->GetBarLongDateText(ReferenceBar);
  const int n = Units;
  if (calendarDays_) {
    // No trading-day adjustment: the date may fall on a weekend or a holiday.
    const double x = chart_->GetBar(ReferenceBar).Date;
    DateAfter = chart_->DateToMediumText(x + n);
    DateBefore = chart_->DateToMediumText(x - n);
    return;
  }
  const int after = ReferenceBar + n, before = ReferenceBar - n;
  // Bars count from 1, and a date off either end becomes empty: from bar 5 with 7 units, before is
  // -2 and DateBefore is cleared.
  DateAfter = after <= chart_->GetTotalBarCount() ? chart_->GetBarLongDateText(after) : "";
  DateBefore = before > 0 ? chart_->GetBarLongDateText(before) : "";
}

}  // namespace vx
