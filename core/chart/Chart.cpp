// The chart: bars, dates, prices and their texts as every window, tool, study and report reads
// them.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "core/chart/BarPeriods.h"
#include "core/chart/Charts.h"
#include "platform/datetime/VxDateTime.h"
#include "core/settings/Vxdb.h"
#include "core/text/PriceFormatting.h"

namespace vx {

namespace {
constexpr std::size_t kMaxText = 20;

const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// The limit counts bytes, not characters.
std::string Cut(std::string text, std::size_t n = kMaxText) {
  if (text.size() > n) text.resize(n);
  return text;
}

struct Parts {
  int y, m, d, hour, minute, second, ms, weekday;
};

// Splits a date once for all the text methods. The weekday runs from 1 for Sunday and the month
// from 1 for January, so both name tables are read at the value less one.
Parts Split(double date) {
  Parts p{};
  vx::DecodeDate(date, p.y, p.m, p.d);
  vx::DecodeTime(date, p.hour, p.minute, p.second, p.ms);
  p.weekday = vx::DayOfWeek(date);
  return p;
}

std::string TwoDigits(int v) {
  // The second remainder keeps negative values within 0 to 99: 2024 gives 24, and -5 gives 95
  // rather than a character below '0'.
  v = ((v % 100) + 100) % 100;
  return std::string(1, char('0' + v / 10)) + char('0' + v % 10);
}

std::string HourMinute(const Parts& p) {
  return std::to_string(p.hour) + ":" + TwoDigits(p.minute);
}
std::string Month(const Parts& p) { return kMonthNames[p.m - 1]; }
std::string Weekday(const Parts& p) { return kDayNames[p.weekday - 1]; }

std::string TrimLeft(std::string s) {
  // For a text of blanks alone the search gives npos, and erasing that many characters leaves an
  // empty string.
  s.erase(0, s.find_first_not_of(' '));
  return s;
}
}  // namespace

// Two-letter months keep the intraday texts short. A month outside 1 to 12 gives an empty text
// instead of reading past the table.
std::string MonthCode(int32_t month) {
  static const char* const kCodes[] = {"Ja", "Fb", "Mr", "Ap", "My", "Jn",
                                       "Jl", "Ag", "Sp", "Oc", "Nv", "Dc"};
  return month >= 1 && month <= 12 ? kCodes[month - 1] : "";
}

float TickSizeOfFormat(int32_t priceFormat) {
  // Formats -1 to -8 are binary fractions, the negated format being the power of two: -3 gives 1/8
  // = 0.125 and -5 gives 1/32. Negating first keeps the shift count between 1 and 8.
  if (priceFormat <= -1 && priceFormat >= -8) return 1.0f / float(1 << -priceFormat);
  switch (priceFormat) {
    case -24:
      return 0.0005f;
    case 1:
      return 0.1f;
    case 2:
      return 0.01f;
    case 3:
      return 0.001f;
    case 4:
      return 0.0001f;
    case 100:
      return 100.0f;
    case 1000:
      return 1000.0f;
    default:
      return 1.0f;
  }
}

// The record is made before the bar list, because the list is handed this chart while it is still
// being constructed. If the record cannot be made, ok turns false and BarList stays null; that is
// one reason why the methods below test BarList before using it.
TChart::TChart(int32_t chartNo, const TBarListOptions& options, bool& ok) : ChartNo(chartNo) {
  try {
    ChartRec = std::make_unique<TChartRec>(TChartRec::CreateByKey(chartNo));
  } catch (...) {
    ok = false;
    return;
  }
  BarList = std::make_unique<TBarList>(this, options, ok);
}

std::unique_ptr<TChart> TChart::CreateEmpty() { return std::unique_ptr<TChart>(new TChart()); }

// The chart gets bars but no record, so its name, directory and vendor are empty and IsIntraday is
// false.
std::unique_ptr<TChart> TChart::CreateFromBar(double date, float open, float high, float low,
                                              float close, float volume, float openInterest) {
  std::unique_ptr<TChart> chart(new TChart());
  chart->BarList = TBarList::CreateTwoBars(date, open, high, low, close, volume, openInterest);
  return chart;
}

TChart::~TChart() = default;

std::string TChart::GetDisplayName() const {
  return ChartRec ? Cut(ChartRec->Name) : std::string();
}

std::string TChart::GetIntervalText() const {
  const char p = GetPeriodicity();
  return p ? std::string(1, p) : std::string();
}

std::string TChart::GetIntervalCaption() const {
  const std::string text = GetIntervalText();
  // An intraday chart shows its bar length in minutes, such as "5" in place of "I"; without a bar
  // list the letter itself remains.
  if (text == "I" && BarList) return std::to_string(BarList->GetBarIntervalMinutes());
  return text;
}

// A reload replaces every bar with the file's, a what-if bar on the chart with them: the mark
// goes too, or the next what-if command would edit the file's last bar and "Remove Bar" drop it.
// A reload that fails leaves the bars as they were, the what-if bar among them.
bool TChart::Reload() {
  // The old mark is kept aside so that the failure path, which also covers a chart without a bar
  // list, can put it back.
  const bool whatIf = std::exchange(ProvisionalBar, false);
  if (BarList && BarList->Reload()) return true;
  ProvisionalBar = whatIf;
  return false;
}
bool TChart::ReloadWithCount(int32_t count) {
  const bool whatIf = std::exchange(ProvisionalBar, false);
  if (BarList && BarList->ReloadWithCount(count)) return true;
  ProvisionalBar = whatIf;
  return false;
}

// The what-if mark belongs to the chart and the bars to the list, so the mark is put into the
// state here; otherwise restored bars could disagree with it.
TBarListState TChart::SaveBars() const {
  TBarListState bars = BarList ? BarList->State() : TBarListState{};
  bars.ProvisionalBar = ProvisionalBar;
  return bars;
}

void TChart::RestoreBars(TBarListState bars) {
  if (!BarList) return;
  // Read before the state is moved into the list, after which its contents can no longer be relied
  // on.
  ProvisionalBar = bars.ProvisionalBar;
  BarList->Restore(std::move(bars));
}

// Real bars come first in the list; the total also takes in the future bars after them, whose
// dates are already laid out.
int32_t TChart::GetRealBarCount() const { return BarList ? BarList->RealCount : 0; }
int32_t TChart::GetTotalBarCount() const { return BarList ? BarList->TotalCount : 0; }

void TChart::ThrowNoBars() { throw std::out_of_range("List index out of bounds (no bars)"); }

float TChart::GetMaxHigh() const { return BarList ? BarList->MaxHigh : 0.0f; }
// With no list the low is above the high, an inverted range that takes in no price.
float TChart::GetMinLow() const { return BarList ? BarList->MinLow : 100000000.0f; }
// The start date held in the load options, which need not be the date of bar 1.
double TChart::GetFirstDate() const { return BarList ? BarList->Options.StartDate : 0.0; }
double TChart::GetLastDate() const { return GetBar(BarList ? BarList->Count() : 1).Date; }

// Finds the bar nearest to the date by halving, which needs bars in rising date order. Dates at or
// before the start bar give startIndex, and those at or past the last bar, future bars included,
// give that last bar.
int32_t TChart::FindDateFrom(int32_t startIndex, double date) const {
  int32_t hi = GetTotalBarCount();
  if (GetBar(startIndex).Date >= date) return startIndex;
  if (GetBar(hi).Date <= date) return hi;
  int32_t lo = startIndex, mid = startIndex;
  // Keeps bar lo before the date and bar hi after it until they are neighbours. Fifty halvings are
  // more than a 32-bit index can need, so the bound only makes sure that the loop ends.
  for (int halvings = 0; hi - lo > 1 && halvings < 50; ++halvings) {
    mid = (lo + hi) / 2;
    const double d = GetBar(mid).Date;
    if (d > date)
      hi = mid;
    else if (d == date)
      return mid;
    else
      lo = mid;
  }
  // mid is now one of the two neighbours, and the sign of delta tells which. With bars on days 10,
  // 11, 14 and 15 and date 13, the probes are bars 2 and 3; delta is 13 - 14 = -1, bar 2 is 2 days
  // off, so bar 3 stays. A date exactly halfway keeps the bar probed last.
  const double delta = date - GetBar(mid).Date;
  if (delta > 0) return GetBar(mid + 1).Date - date < delta ? mid + 1 : mid;
  return date - GetBar(mid - 1).Date < -delta ? mid - 1 : mid;
}

int32_t TChart::IndexOfBarHolding(double date) const {
  const int32_t nearest = IndexOfDate(date);
  const TPeriodicity periodicity = GetPeriodicity();
  // Intraday and other charts take the nearest bar as it is. Daily charts need the check for dates
  // with a time: 18:00 lies nearer to the next midnight, so with bars dated at midnight nearest -
  // 1 brings back the right day.
  if (periodicity != 'D' && periodicity != 'W' && periodicity != 'M') return nearest;
  // The nearest bar by date is the period's own or one of its neighbours: a Monday lies nearer
  // the Friday before than the Friday that closes its week.
  for (int32_t i : {nearest, nearest + 1, nearest - 1})
    if (i >= 1 && i <= GetTotalBarCount() && InOnePeriod(periodicity, GetBar(i).Date, date))
      return i;
  // No bar holds the date, for instance in a gap or outside the chart, so the nearest one stands
  // in.
  return nearest;
}

std::pair<double, double> TChart::DatesHeld() const {
  const double first = GetBar(1).Date, last = GetBar(GetRealBarCount()).Date;
  const TPeriodicity periodicity = GetPeriodicity();
  if (periodicity != 'W' && periodicity != 'M') return {first, last};
  // A period's bar carries one date for many days, so both ends are widened: a first weekly bar
  // dated Friday 5 January 2024 gives Sunday 31 December 2023. Only real bars count.
  return {PeriodDays(periodicity, first).first, PeriodDays(periodicity, last).second};
}

float TChart::GetNetChange(int32_t index) const {
  // Bar 1 has no bar before it, so its change is measured from its own open.
  if (index == 1) return GetClose(1) - GetOpen(1);
  if (GetPeriodicity() == 'I') {
    const double day = std::floor(GetBar(index).Date);
    // An intraday change is measured against the last close of an earlier day, not the bar before:
    // every bar of a Tuesday is compared with Monday's final bar. The scan goes back through the
    // bars of the day, and on the chart's first day it finds none and bar 1's close serves.
    for (int32_t k = index - 1; k >= 1; --k)
      if (std::floor(GetBar(k).Date) < day) return GetClose(index) - GetClose(k);
    return GetClose(index) - GetClose(1);
  }
  return GetClose(index) - GetClose(index - 1);
}

bool TChart::RangeTouched(double date1, float price1, double date2, float price2) const {
  // Dates and prices are put in order first, so a caller may pass any two opposite corners of the
  // rectangle.
  if (date1 > date2) std::swap(date1, date2);
  const float pMax = std::max(price1, price2), pMin = std::min(price1, price2);
  const int32_t real = GetRealBarCount();
  for (int32_t i = IndexOfDate(date1); i < real && GetBar(i).Date <= date2; ++i) {
    const TBar& bar = GetBar(i);
    // Two ranges overlap when each starts no later than the other ends: for prices 10 to 12, a bar
    // from 11.5 to 13 touches, since 11.5 <= 12 and 13 >= 10. Equal edges count as a touch.
    if (bar.Low <= pMax && bar.High >= pMin) return true;
  }
  return false;
}

std::string TChart::GetName() const { return ChartRec ? Cut(ChartRec->Name, 24) : std::string(); }
std::string TChart::GetDir() const { return ChartRec ? ChartRec->Dir : std::string(); }
std::string TChart::GetFileName() const { return ChartRec ? ChartRec->File : std::string(); }
std::string TChart::GetVendor() const { return ChartRec ? ChartRec->Vendor : std::string(); }

TPeriodicity TChart::GetPeriodicity() const {
  // The list's own periodicity goes first, because a chart loaded as weeks or months is compressed
  // from daily data while the record keeps its own type.
  if (BarList && BarList->Periodicity) return BarList->Periodicity;
  return ChartRec ? ChartRec->Type : TPeriodicity(0);
}

// Goes by the record's type alone, unlike GetPeriodicity, so a chart without a record is never
// intraday and its dates take the daily form.
bool TChart::IsIntraday() const { return ChartRec && ChartRec->Type == 'I'; }

int32_t TChart::GetPriceFormat() const { return BarList ? BarList->PriceFormat : 0; }
int32_t TChart::GetPriceDenominator() const { return PriceFormatDenominator(GetPriceFormat()); }
// Formats -7 and -8 are the 1/128 and 1/256 ticks of TickSizeOfFormat.
bool TChart::IsFineFraction() const { return GetPriceFormat() == -7 || GetPriceFormat() == -8; }
float TChart::GetTickSize() const { return TickSizeOfFormat(GetPriceFormat()); }

std::string TChart::FormatPrice(bool keepLeadingBlanks, bool ticksOnly, float price) const {
  return vx::FormatPrice(GetPriceFormat(), keepLeadingBlanks, ticksOnly, price);
}

std::string TChart::GetOpenText(int32_t i) const {
  // Trimming the padding leaves exactly one blank between the letter and the price; the other
  // price texts are built the same way.
  return Cut("O " + TrimLeft(FormatPrice(false, false, GetOpen(i))));
}
std::string TChart::GetHighText(int32_t i) const {
  return Cut("H " + TrimLeft(FormatPrice(false, false, GetHigh(i))));
}
std::string TChart::GetLowText(int32_t i) const {
  return Cut("L " + TrimLeft(FormatPrice(false, false, GetLow(i))));
}
std::string TChart::GetCloseText(int32_t i) const {
  return Cut("C " + TrimLeft(FormatPrice(false, false, GetClose(i))));
}
std::string TChart::GetRangeText(int32_t i) const {
  return Cut("R " + TrimLeft(FormatPrice(false, false, GetRange(i))));
}
std::string TChart::GetNetChangeText(int32_t i) const {
  return Cut(TrimLeft(FormatPrice(false, false, GetNetChange(i))));
}

// 5 March 2024 gives "5Mar24" on a daily chart, and "5Mr9:30" on an intraday one at half past
// nine.
std::string TChart::DateToText(double date) const {
  if (IsIntraday()) return DateToIntradayText(date);
  const Parts p = Split(date);
  return Cut(std::to_string(p.d) + Month(p) + TwoDigits(p.y));
}

std::string TChart::DateToIntradayText(double date) const {
  const Parts p = Split(date);
  return Cut(std::to_string(p.d) + MonthCode(p.m) + HourMinute(p));
}

std::string TChart::DateToLongText(double date) const {
  const Parts p = Split(date);
  // Gives "5-Mar-24 Tue 9:30" for intraday charts and "Tue 5-Mar-2024" for the others. The longest
  // intraday form, such as "25-Mar-24 Tue 10:30", has 19 characters and so escapes the cut at 20.
  if (IsIntraday())
    return Cut(std::to_string(p.d) + "-" + Month(p) + "-" + TwoDigits(p.y) + " " + Weekday(p) +
               " " + HourMinute(p));
  return Cut(Weekday(p) + " " + std::to_string(p.d) + "-" + Month(p) + "-" + std::to_string(p.y));
}

std::string TChart::DateToMediumText(double date) const {
  const Parts p = Split(date);
  if (IsIntraday())
    return Cut(std::to_string(p.d) + "-" + Month(p) + "-" + TwoDigits(p.y) + " " + HourMinute(p));
  return Cut(Weekday(p) + " " + std::to_string(p.d) + "-" + Month(p) + "-" + TwoDigits(p.y));
}

// Gives the day form even on an intraday chart; GetBarDateText is the one that chooses by chart
// type.
std::string TChart::GetDateText(int32_t index) const {
  const Parts p = Split(GetBar(index).Date);
  return Cut(std::to_string(p.d) + Month(p) + TwoDigits(p.y));
}

std::string TChart::GetIntradayDateText(int32_t index) const {
  return DateToIntradayText(GetBar(index).Date);
}

std::string TChart::GetBarDateText(int32_t index) const {
  return IsIntraday() ? GetIntradayDateText(index) : GetDateText(index);
}

std::string TChart::GetBarLongDateText(int32_t index) const {
  return DateToLongText(GetBar(index).Date);
}

std::string TChart::GetBarDateTimeText(int32_t index) const {
  // Short date, and the time as h:mm when the time of day is not midnight.
  const double date = GetBar(index).Date;
  const Parts p = Split(date);
  std::string text = std::to_string(p.m) + "/" + std::to_string(p.d) + "/" + std::to_string(p.y);
  if (p.hour != 0 || p.minute != 0 || p.second != 0) text += " " + HourMinute(p);
  return Cut(text);
}

void TChart::AppendBar(float open, float high, float low, float close, float volume,
                       float openInterest, double date) {
  if (BarList) BarList->AppendBar(open, high, low, close, volume, openInterest, date);
}

void TChart::AppendCopyOfLastBar() {
  if (!BarList || GetRealBarCount() < 1) return;
  // A copy, not a reference, because appending changes the list that the bar lives in.
  const TBar last = GetLastRealBar();
  // The new bar takes the date laid out for the first bar after the real ones, so it has to be
  // read before AppendBar moves the real count on.
  const double next = GetBar(GetRealBarCount() + 1).Date;
  AppendBar(last.Open, last.High, last.Low, last.Close, last.Volume, last.OpenInterest, next);
}

bool TChart::AddProvisionalBar() {
  // There is at most one what-if bar at a time; a second call changes nothing and returns false.
  if (ProvisionalBar) return false;
  AppendCopyOfLastBar();
  ProvisionalBar = true;
  return true;
}

void TChart::RemoveProvisionalBar() {
  if (!ProvisionalBar) return;
  DeleteLastBar();
  ProvisionalBar = false;
}

void TChart::DeleteLastBar() {
  if (!BarList || BarList->RealCount < 1) return;
  --BarList->RealCount;
  BarList->RemoveLastBar();
  // The total is read back from the list once the bar is gone. The extremes follow last, since the
  // deleted bar may have held the chart's high or low.
  BarList->TotalCount = BarList->Count();
  BarList->UpdateExtremes();
}

void TChart::ReplaceLastBar(const TBar& bar) {
  if (GetRealBarCount() < 1) return;
  TBar& last = GetLastRealBar();
  last.Assign(bar);
  // Assign also copies the source's number, which belongs to another position, so the bar's own is
  // set again.
  last.Number = GetRealBarCount();
}

void TChart::SetLastClose(float price) {
  if (GetRealBarCount() < 1) return;
  TBar& last = GetLastRealBar();
  last.Close = price;
  // The range stretches to keep the close inside it: on a bar from 10 to 12, a price of 12.5
  // raises the high to 12.5 and leaves the low.
  last.Low = std::min(last.Low, price);
  last.High = std::max(last.High, price);
}

void TChart::FoldIntoLastBar(const TBar& day, bool latestDay) {
  if (GetRealBarCount() < 1) return;
  TBar& period = GetLastRealBar();
  if (latestDay) {
    FoldIntoPeriod(period, day);
  } else {
    // A day that is not the latest must not move the period's date or close, which belong to a
    // later day; only the range and volume take it in. Volume is added on each call, so the same
    // day folded in twice would count double.
    period.High = std::max(period.High, day.High);
    period.Low = std::min(period.Low, day.Low);
    period.Volume += day.Volume;
  }
  // BarList cannot be null here, because the real count is 0 without one.
  BarList->UpdateExtremes();
}

bool TChart::GetSwingAtBar(int32_t degree, int32_t barNo, int32_t& prevPivotBarNo,
                           int32_t& nextPivotBarNo) const {
  if (!SwingsManager) {
    // Both pivots are set to -1 as well, so a caller that ignores the result does not read unset
    // values.
    prevPivotBarNo = nextPivotBarNo = -1;
    return false;
  }
  return SwingsManager->GetSwingAtBar(degree, barNo, prevPivotBarNo, nextPivotBarNo);
}

int32_t TChart::GetPivotBarNoFromEnd(int32_t degree, int32_t n) const {
  // Without a swings manager the answer is -1, which cannot be a bar number because bars count
  // from 1.
  return SwingsManager ? SwingsManager->GetPivotBarNoFromEnd(degree, n) : -1;
}

}  // namespace vx
