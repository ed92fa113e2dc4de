/*
 * Turns two picked bar numbers into a row of text cells by way of a three-step state. Start fixes
 * the chart, the mode and the layout, then calls Clear, which sizes the cells to the column count
 * so that PickBar can write them by index. The first pick stores a bar and its date text; the
 * second fills in the differences and ends in Done, where picks have no effect until Clear or
 * Start.
 */
#include "tools/dates/TimeBetweenDates.h"

#include <charconv>
#include <cmath>

#include "core/chart/Charts.h"

namespace vx {

TTimeBetweenDatesLayout TimeBetweenDatesLayout(bool calendarDays, bool intraday) {
  TTimeBetweenDatesLayout l;
  l.Columns = calendarDays ? 6 : 3;
  l.Width = calendarDays ? 466 : 238;
  l.Captions = {intraday ? "1st Date-Time" : "1st Date", intraday ? "2nd Date-Time" : "2nd Date",
                "Bars"};
  if (calendarDays) l.Captions.insert(l.Captions.end(), {"CDs", "Weeks", "Months"});
  return l;
}

std::string OneDecimal(double value) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 1);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

void TTimeBetweenDates::Start(const TChart* chart, bool calendarDays) {
  chart_ = chart;
  calendarDays_ = calendarDays;
  Layout = TimeBetweenDatesLayout(calendarDays, chart && chart->IsIntraday());
  Clear();
}

void TTimeBetweenDates::Clear() {
  Prompt = "Click on first bar.";
  Cells.assign(static_cast<size_t>(Layout.Columns), std::string());
  Step = ExpectFirst;
  FirstBar = SecondBar = 0;
}

void TTimeBetweenDates::PickBar(int barNumber) {
  if (!chart_ || !chart_->BarList || Step == Done) return;
  if (Step == ExpectFirst) {
    FirstBar = barNumber;
    Cells[0] = chart_->GetBarDateText(barNumber);
    Prompt = "Click on second bar.";
    Step = ExpectSecond;
    return;
  }
  SecondBar = barNumber;
  Cells[1] = chart_->GetBarDateText(barNumber);
  Prompt.clear();
  // Signed, second minus first: picking the later bar first gives negative results.
  Cells[2] = std::to_string(SecondBar - FirstBar);
  if (calendarDays_ && Cells.size() >= 6) {
    // The difference is held in single precision, as the dates of the bars are compared.
    const float d =
        static_cast<float>(chart_->GetBar(SecondBar).Date - chart_->GetBar(FirstBar).Date);
    Cells[3] = std::to_string(static_cast<long long>(std::nearbyint(d)));
    // Four days give 4 / 7 = 0.571, written "0.6", and 4 / 30 = 0.133, written "0.1".
    Cells[4] = OneDecimal(d / 7.0);
    Cells[5] = OneDecimal(d / 30.0);
  }
  Step = Done;
}

}  // namespace vx
