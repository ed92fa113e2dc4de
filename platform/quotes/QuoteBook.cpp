/*
 * Applies bars, ticks, revisions and trades to the records of a symbol and makes its quote again
 * after each. PushBar, Tick, Revise and Trade share one path: find the series, change its records,
 * add what changed to the caller's list, let FollowDaily carry a daily change into the weekly and
 * monthly records made from it, and last call DeriveQuote. DeriveCalendarSeries needs the daily
 * series in place before it runs. TradeOrderFault and BarOrderFault put in words why a time does
 * not fit, and change no records. Records are numbered from 1 for callers, fields from 0.
 */
#include "platform/quotes/QuoteBook.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "platform/datetime/VxDateTime.h"
#include "platform/quotes/SeriesSteps.h"

namespace vx::quotes {

namespace {

// Stands for a value that is not there. Comparisons with it by <, >, <= and == are false, so the
// code below tests std::isnan or words its conditions to suit.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The cast matters: std::toupper is undefined for a negative char, which a byte above 127 is where
// char is signed.
std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool SameText(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

// The whole text must be one finite number: "1.5x" stops before the end and fails, and so do
// "inf", "nan", an empty text and a leading space or plus sign. The value may have been written
// even when the result is false.
bool ParseDouble(const std::string& text, double& value) {
  const char* b = text.data();
  const char* e = b + text.size();
  auto r = std::from_chars(b, e, value);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(value);
}

// A field of -1, which FieldIndex gives for an absent name, reads as NaN, so callers may pass an
// index on unchecked.
double Get(const TBookRecord& r, int field) {
  return field >= 0 && std::size_t(field) < r.Values.size() ? r.Values[std::size_t(field)] : kNaN;
}

// A field the symbol does not have is passed over. Trade relies on it when it fills a new record
// through indexes that may be -1.
void Set(TBookRecord& r, int field, double v) {
  if (field >= 0 && std::size_t(field) < r.Values.size()) r.Values[std::size_t(field)] = v;
}

// The price a record trades at: its close, else its open.
double CloseOf(const TBookSymbol& s, const TBookRecord& r) {
  const double c = Get(r, s.FieldIndex("Close"));
  return std::isnan(c) ? Get(r, s.FieldIndex("Open")) : c;
}

// The distance of bid and ask from the last price in DeriveQuote. Types 1 to 6 are halves down to
// sixty-fourths: type 3 gives 1 / (1 << 3) = 0.125. Types not listed, 0 among them, step by 0.01.
double PriceStep(int type) {
  switch (type) {
    case 11:
      return 0.1;
    case 13:
      return 0.001;
    case 14:
    case 16:
      return 0.0001;
    case 37:
      return 1.0 / 32;
    default:
      if (type >= 1 && type <= 6) return 1.0 / double(1 << type);
      return 0.01;
  }
}

// The period of minutes a time lies in: the milliseconds since 1899-12-30 of its start, the latest
// of the series' steps at or before its time of day (the times of day its records stand at, and
// whole numbers of its minutes from the time of day most of them are counted from), or the day's
// midnight before the first step. A series without records counts its minutes from midnight.
int64_t PeriodMillis(const TBookSeries& series, double time) {
  const int64_t at = MillisOf(time);
  const int64_t ofDay = MillisOfDay(at);
  const std::vector<int64_t>& steps = DaySteps(series);
  if (steps.empty()) {
    // At least one minute, so the division below cannot be by zero. With 5 minutes, 09:33 is
    // 34380000 ms; divided by 300000 that is 114 whole periods, 34200000 ms or 09:30.
    const int64_t length = int64_t(std::max(series.Minutes, 1)) * 60000;
    return at - ofDay + ofDay / length * length;
  }
  // The first step after the time of day; the one before it is at or before that time, so a time
  // exactly on a step starts that step's own period. With first steps 09:30 and 09:35, 09:33 gives
  // 09:30, 09:35 gives itself and 09:10 gives midnight. The search needs the steps in ascending
  // order.
  const auto after = std::upper_bound(steps.begin(), steps.end(), ofDay);
  return at - ofDay + (after == steps.begin() ? 0 : *std::prev(after));
}

// The date a record of the series gets for a trade at Time: the start of its period.
double PeriodStart(const TBookSeries& series, double time) {
  // A weekly or monthly record also gets the trade's own day, not the first day of its period:
  // such records are dated by the last day they hold.
  if (series.Kind != 'I') return std::floor(time);
  return TimeOfMillis(PeriodMillis(series, time));
}

// True when two dates lie in one day, week (Sunday to Saturday) or month, whichever comes first.
bool SameCalendarPeriod(char kind, double a, double b) {
  switch (kind) {
    case 'D':
      return std::floor(a) == std::floor(b);
    case 'W':
      // Going back by the day of the week brings the days of one week to the same date. Friday 15
      // and Saturday 16 March 2024 meet there; Sunday 17 March begins the next week.
      return std::floor(a) - DayOfWeek(a) == std::floor(b) - DayOfWeek(b);
    case 'M': {
      int y1, m1, d1, y2, m2, d2;
      DecodeDate(a, y1, m1, d1);
      DecodeDate(b, y2, m2, d2);
      // The year counts too, or March 2023 and March 2024 would be one period.
      return y1 == y2 && m1 == m2;
    }
  }
  return false;
}

// True when the trade time falls into the period of the record dated Newest.
bool SamePeriod(const TBookSeries& series, double newest, double time) {
  if (series.Kind == 'I') return PeriodMillis(series, time) == PeriodMillis(series, newest);
  // The newest record's own day is in its week: a day of its week before that one is none of it.
  if (series.Kind == 'W' && std::floor(time) < std::floor(newest)) return false;
  return SameCalendarPeriod(series.Kind, newest, time);
}

// How a series takes a trade at Time: into its newest record, as a new record after it, or not at
// all (a trade before the period of its newest record).
enum class TTaking { Newest, Next, None };

// A series without records answers Next, so its first trade starts it. None therefore implies that
// there is a newest record, which TradeOrderFault relies on.
TTaking Taking(const TBookSeries& series, double time) {
  const auto& recs = series.Records;
  if (recs.empty()) return TTaking::Next;
  if (SamePeriod(series, recs.back().Time, time)) return TTaking::Newest;
  // The same period is ruled out above, so the order of the periods or days decides. With a weekly
  // record dated Friday 15 March, a trade of Wednesday 13 March is not later and gives None.
  const bool later = series.Kind == 'I'
                         ? PeriodMillis(series, time) > PeriodMillis(series, recs.back().Time)
                         : std::floor(time) > std::floor(recs.back().Time);
  return later ? TTaking::Next : TTaking::None;
}

// A time of day as the control writes it: "0930", or "093015" with its seconds; a day before or
// after is taken round the clock.
std::string ClockText(int64_t millisOfDay) {
  const int64_t s = MillisOfDay(millisOfDay) / 1000;
  char text[16];
  // The division has dropped the milliseconds, so half a second past 09:30 is still written
  // "0930".
  if (s % 60)
    std::snprintf(text, sizeof text, "%02d%02d%02d", int(s / 3600), int(s / 60 % 60), int(s % 60));
  else
    std::snprintf(text, sizeof text, "%02d%02d", int(s / 3600), int(s / 60 % 60));
  return text;
}

// A record's date as the control writes it: "20240315", with " 1550" (or " 155030") for a record
// of minutes.
std::string RecordDateText(const TBookSeries& series, double time) {
  if (series.Kind == 'I') return ControlDateTimeText(time);
  int y, m, d;
  DecodeDate(time, y, m, d);
  return std::to_string(y * 10000LL + m * 100 + d);
}

}  // namespace

std::string ControlDateTimeText(double time) {
  // Date and clock are both taken from this one count of milliseconds, so they cannot disagree
  // about the day next to midnight.
  const int64_t at = MillisOf(time);
  const int64_t ofDay = MillisOfDay(at);
  int y, m, d;
  DecodeDate(double((at - ofDay) / kMillisPerDay), y, m, d);
  return std::to_string(y * 10000LL + m * 100 + d) + " " + ClockText(ofDay);
}

bool ParseInterval(const std::string& text, char& kind, int& minutes) {
  const std::string t = Upper(Trim(text));
  // Stays 0 for days, weeks and months. FindSeries compares kind and minutes together, so a
  // calendar series must hold 0 there as well.
  minutes = 0;
  if (t == "DAILY")
    kind = 'D';
  else if (t == "WEEKLY")
    kind = 'W';
  else if (t == "MONTHLY")
    kind = 'M';
  else {
    // At most four digits and nothing else, which keeps std::stoi from throwing on a text that is
    // no number or is too large.
    if (t.empty() || t.size() > 4 ||
        !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    minutes = std::stoi(t);
    // A day has 1440 minutes, the longest interval of this kind; "0" and "1441" are refused.
    if (minutes < 1 || minutes > 1440) return false;
    kind = 'I';
  }
  return true;
}

// Cuts at the first comma and drops what follows a colon: "ES,5:1" gives "ES" and "5". The
// interval is not checked here, that is left to ParseInterval, and the outputs may be written even
// when the result is false.
bool SplitRecordSetName(const std::string& name, std::string& symbol, std::string& interval) {
  const auto comma = name.find(',');
  if (comma == std::string::npos) return false;
  symbol = Trim(name.substr(0, comma));
  std::string rest = name.substr(comma + 1);
  const auto colon = rest.find(':');
  if (colon != std::string::npos) rest.resize(colon);
  interval = Trim(rest);
  return !symbol.empty() && !interval.empty();
}

std::string FormatQuoteValue(int type, double value) {
  // NaN and infinity have no text: a value that is not known shows as empty.
  if (!std::isfinite(value)) return {};
  int decimals = -1;
  switch (type) {
    case 11:
      decimals = 1;
      break;
    case 12:
    case 15:
      decimals = 2;
      break;
    case 13:
      decimals = 3;
      break;
    case 14:
    case 16:
      decimals = 4;
      break;
  }
  // Never the process locale: the texts always have '.' decimals.
  char buf[400];
  // The buffer takes the longest case: the largest double has 309 digits before the point, to
  // which come a sign, the point and at most six decimals. So the result of to_chars needs no
  // check for lack of room.
  if (decimals >= 0) {
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
  }
  // Fractions and untyped values: up to six decimals, trailing zeros dropped.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
  // With six decimals there is a point in the text, so dropping zeros ends there at the latest:
  // "100.000000" becomes "100." and then "100", not "1".
  std::string s(buf, r.ptr);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative value such as -0.0000001 rounds to "-0.000000", which has shrunk to "-0" by
  // now.
  return s == "-0" ? "0" : s;
}

int QuoteFieldIndex(const std::string& name) {
  static const std::pair<const char*, int> kNames[] = {
      {"OPEN", qfOpen},
      {"HIGH", qfHigh},
      {"LOW", qfLow},
      {"LAST", qfLast},
      {"YCLOSE", qfYesterdayClose},
      {"BID", qfBid},
      {"ASK", qfAsk},
      {"VOLUME", qfVolume},
      {"OI", qfOpenInterest},
      {"TRADESIZE", qfTradeSize},
      {"BIDSIZE", qfBidSize},
      {"ASKSIZE", qfAskSize},
      {"TIME", qfTradeTime},
      {"TICK", qfTick},
      {"NET", qfNet},
      {"NETPCT", qfNetPercent},
      {"SETTLE", qfSettle},
  };
  const std::string n = Upper(Trim(name));
  for (const auto& [text, index] : kNames)
    if (n == text) return index;
  // Not one of the names, so the text must be a number from end to end; "3x" and an empty text
  // give -1.
  int index = -1;
  auto r = std::from_chars(n.data(), n.data() + n.size(), index);
  if (r.ec != std::errc() || r.ptr != n.data() + n.size()) return -1;
  // SetQuote refuses the same indexes; the two checks must stay alike, or a field found here could
  // not be set there.
  if (index < 0 || index >= kQuoteFieldCount || index == 32 || index == 33) return -1;
  return index;
}

void DateOfStamp(int64_t stamp, int& year, int& month, int& day) {
  // Rounds down for times before 1970, where plain division would round towards zero: stamp -1
  // gives (-1 - 86399) / 86400 = -1, the last day of 1969, and -86400 gives -1 as well.
  const int64_t days = (stamp >= 0 ? stamp : stamp - 86399) / 86400;
  CivilFromDayNumber(days + DayNumberFromCivil(1970, 1, 1), year, month, day);
}

void TimeOfStamp(int64_t stamp, int& hour, int& minute, int& second) {
  int64_t s = stamp % 86400;
  // The remainder of a negative stamp is negative: -1 becomes 86399, 23:59:59, which fits the day
  // that DateOfStamp gives for it.
  if (s < 0) s += 86400;
  hour = int(s / 3600);
  minute = int(s / 60 % 60);
  second = int(s % 60);
}

// The reverse of DateOfStamp and TimeOfStamp together: 01:00:00 on 2 January 1970 is 1 * 86400 +
// 3600 = 90000. The parts are taken as they come, without a range check.
int64_t StampOf(int year, int month, int day, int hour, int minute, int second) {
  return (DayNumberFromCivil(year, month, day) - DayNumberFromCivil(1970, 1, 1)) * 86400 +
         hour * 3600 + minute * 60 + second;
}

std::string TradeTimeText(int64_t stamp) {
  int hh, mm, ss;
  TimeOfStamp(stamp, hh, mm, ss);
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", hh, mm, ss);
  return time;
}

// The index found here serves Fields, PriceTypes and the Values of the symbol's records alike, so
// these must keep one order. Case does not matter, and the first match wins.
int TBookSymbol::FieldIndex(const std::string& name) const {
  for (std::size_t i = 0; i < Fields.size(); ++i)
    if (SameText(Fields[i], name)) return int(i);
  return -1;
}

// Compares what the text means, not the text: "5" and "05" find the same series. The pointer leads
// into the Series vector and holds until a series is added there.
const TBookSeries* TBookSymbol::FindSeries(const std::string& interval) const {
  char kind;
  int minutes;
  if (!ParseInterval(interval, kind, minutes)) return nullptr;
  for (const auto& s : Series)
    if (s.Kind == kind && s.Minutes == minutes) return &s;
  return nullptr;
}

TBookSeries* TBookSymbol::FindSeries(const std::string& interval) {
  return const_cast<TBookSeries*>(std::as_const(*this).FindSeries(interval));
}

int TBookSymbol::PriceType() const {
  int f = FieldIndex("Open");
  if (f < 0) f = FieldIndex("Close");
  return f >= 0 && std::size_t(f) < PriceTypes.size() ? PriceTypes[std::size_t(f)] : 0;
}

double TBookSymbol::NewestTime() const {
  // The test below is worded as "not at or before" because it is true against NaN, so the first
  // series with records is taken. A series is judged by its last record alone, which relies on its
  // records being in order of time.
  double newest = kNaN;
  for (const auto& series : Series)
    if (!series.Records.empty() && !(series.Records.back().Time <= newest))
      newest = series.Records.back().Time;
  return newest;
}

TBookSymbol& TQuoteBook::AddSymbol(const std::string& symbol, const std::string& nameText,
                                   const std::vector<std::string>& fields, int priceType) {
  TBookSymbol& s = symbols_.emplace_back();
  // Stored trimmed and in upper case, the very form FindSymbol brings its key to; a symbol stored
  // otherwise would not be found.
  s.Symbol = Upper(Trim(symbol));
  s.NameText = nameText;
  s.Title = s.Symbol;
  s.Fields = fields;
  // Volume and open interest are counts, not prices: type 0 has FormatQuoteValue write them
  // without a fixed number of decimals.
  for (const auto& f : fields)
    s.PriceTypes.push_back(SameText(f, "Volume") || SameText(f, "OpenInt") ? 0 : priceType);
  return s;
}

TBookSymbol* TQuoteBook::FindSymbol(const std::string& symbol) {
  const std::string key = Upper(Trim(symbol));
  for (auto& s : symbols_)
    if (s.Symbol == key) return &s;
  return nullptr;
}

const TBookSymbol* TQuoteBook::FindSymbol(const std::string& symbol) const {
  return const_cast<TQuoteBook*>(this)->FindSymbol(symbol);
}

TBookSeries* TQuoteBook::FindSeries(const std::string& recordSetName, TBookSymbol** symbol) {
  std::string sym, interval;
  if (!SplitRecordSetName(recordSetName, sym, interval)) return nullptr;
  TBookSymbol* s = FindSymbol(sym);
  if (!s) return nullptr;
  // Set as soon as the symbol is known, even if it has no such series; with an unknown symbol or a
  // bad name the caller's pointer keeps its value.
  if (symbol) *symbol = s;
  return s->FindSeries(interval);
}

namespace {

// The record of a week or month made from the daily records [First, Last) of it: the first one's
// open, the highest high, the lowest low, the last one's close, date-time and open interest, and
// the volumes summed.
TBookRecord CalendarRecord(const TBookSymbol& symbol, const std::vector<TBookRecord>& days,
                           std::size_t first, std::size_t last) {
  const int h = symbol.FieldIndex("High"), l = symbol.FieldIndex("Low"),
            c = symbol.FieldIndex("Close"), v = symbol.FieldIndex("Volume"),
            oi = symbol.FieldIndex("OpenInt");
  // Starts as a copy of the first day, which is where the open comes from. The range must hold at
  // least one record.
  TBookRecord p = days[first];
  for (std::size_t i = first + 1; i < last; ++i) {
    const TBookRecord& r = days[i];
    p.Time = r.Time;
    // std::fmax passes over a NaN on one side, so a day without a readable high does not spoil the
    // period's; std::fmin does the same for the low.
    if (h >= 0) Set(p, h, std::fmax(Get(p, h), Get(r, h)));
    if (l >= 0) Set(p, l, std::fmin(Get(p, l), Get(r, l)));
    if (c >= 0) Set(p, c, Get(r, c));
    if (v >= 0) Set(p, v, Get(p, v) + Get(r, v));
    if (oi >= 0) Set(p, oi, Get(r, oi));
  }
  return p;
}

// The series made from the daily one take daily record Record (appended or revised) into the
// record of its week and of its month, made again from the daily records of that period.
void FollowDaily(TBookSymbol& symbol, int record, std::vector<TSeriesChange>& changes) {
  const TBookSeries* daily = symbol.FindSeries("Daily");
  // Record is numbered from 1, so the daily record meant is days[record - 1]. Without a daily
  // series, or with a number outside it, nothing is done.
  if (!daily || record < 1 || record > daily->Newest()) return;
  const std::vector<TBookRecord>& days = daily->Records;
  const double day = days[std::size_t(record - 1)].Time;
  for (TBookSeries& series : symbol.Series) {
    if (!series.FromDaily) continue;
    // The range [first, last) begins as the one changed record and grows both ways to the whole
    // period. Making the period again from its days lets a revised value go down as well as up,
    // which stretching the old high and low could not do.
    std::size_t first = std::size_t(record - 1), last = std::size_t(record);
    while (first > 0 && SameCalendarPeriod(series.Kind, days[first - 1].Time, day)) --first;
    while (last < days.size() && SameCalendarPeriod(series.Kind, days[last].Time, day)) ++last;
    // A record of the series is dated by the last day of its period: the first dated on or after
    // this period's first day is this period's, when there is one.
    auto& records = series.Records;
    // Say a week has daily records for 11 to 13 March and its weekly record is dated the 13th.
    // When the 14th is added, the search from the 11th finds that record, it is of the same week,
    // and it is replaced by one dated the 14th.
    const auto at = std::lower_bound(
        records.begin(), records.end(), days[first].Time,
        [](const TBookRecord& r, double time) { return r.Time < time; });
    const bool held = at != records.end() && SameCalendarPeriod(series.Kind, at->Time, day);
    TBookRecord made = CalendarRecord(symbol, days, first, last);
    if (held) {
      *at = std::move(made);
      changes.push_back({symbol.Symbol, series.Interval, int(at - records.begin()) + 1, false});
    } else if (at == records.end()) {
      // Reached when no record is dated on or after the period's first day, so appending keeps the
      // records in order of date.
      records.push_back(std::move(made));
      changes.push_back({symbol.Symbol, series.Interval, series.Newest(), true});
    }
  }
}

}  // namespace

std::string FromDailyFault(const TBookSymbol& symbol, const TBookSeries& series,
                           const std::string& what) {
  if (!series.FromDaily) return {};
  const std::string daily = symbol.Symbol + ",Daily";
  return "the records of " + symbol.Symbol + "," + series.Interval + " are made from those of " +
         daily + ": " + what + " goes into " + daily;
}

void TQuoteBook::DeriveCalendarSeries(TBookSymbol& symbol) {
  // Room for the two derived series first: adding them must not move the daily one.
  symbol.Series.reserve(symbol.Series.size() + 2);
  const TBookSeries* daily = symbol.FindSeries("Daily");
  if (!daily) return;
  auto derive = [&](char kind, const char* name) {
    // A series that is there already, such as one the data file gives, is left as it is and keeps
    // taking its own bars. A second call therefore adds nothing.
    if (symbol.FindSeries(name)) return;
    TBookSeries out;
    out.Interval = name;
    out.Kind = kind;
    out.FromDaily = true;
    const std::vector<TBookRecord>& days = daily->Records;
    // Cuts the days into runs of one period. The record at first belongs to its own period, so
    // last moves on by at least one and the loop comes to an end.
    for (std::size_t first = 0, last = 0; first < days.size(); first = last) {
      while (last < days.size() && SameCalendarPeriod(kind, days[last].Time, days[first].Time))
        ++last;
      out.Records.push_back(CalendarRecord(symbol, days, first, last));
    }
    symbol.Series.push_back(std::move(out));
  };
  derive('W', "Weekly");
  derive('M', "Monthly");
}

void TQuoteBook::DeriveQuote(TBookSymbol& s) {
  const TBookSeries* finest = nullptr;
  for (const auto& series : s.Series) {
    if (series.Records.empty()) continue;
    // The series with the fewest minutes wins and also replaces a daily one met earlier; the daily
    // series serves when no series of minutes has records. Of Daily, 15 and 5, the 5-minute one is
    // taken. Weekly and monthly series are not used.
    if (series.Kind == 'I' && (!finest || finest->Kind != 'I' || series.Minutes < finest->Minutes))
      finest = &series;
    else if (series.Kind == 'D' && !finest)
      finest = &series;
  }
  // Without records in a series of minutes or days the quote stays as it was.
  if (!finest) return;
  const int o = s.FieldIndex("Open"), h = s.FieldIndex("High"), l = s.FieldIndex("Low"),
            v = s.FieldIndex("Volume"), oi = s.FieldIndex("OpenInt");
  const auto& recs = finest->Records;
  const TBookRecord& newest = recs.back();
  // The records of the newest record's day, and the close before them.
  std::size_t first = recs.size() - 1;
  // Of a daily series the newest record alone is the day, so first stays on it.
  if (finest->Kind == 'I')
    while (first > 0 && std::floor(recs[first - 1].Time) == std::floor(newest.Time)) --first;
  // Prices start as NaN so that the day's first record sets them; the volume is a sum and starts
  // at 0, and records with an unreadable volume add nothing to it.
  double dayOpen = kNaN, dayHigh = kNaN, dayLow = kNaN, dayVolume = 0;
  for (std::size_t i = first; i < recs.size(); ++i) {
    const TBookRecord& r = recs[i];
    const double close = CloseOf(s, r);
    if (std::isnan(dayOpen)) dayOpen = o >= 0 ? Get(r, o) : close;
    const double hi = h >= 0 ? Get(r, h) : close, lo = l >= 0 ? Get(r, l) : close;
    dayHigh = std::isnan(dayHigh) ? hi : std::fmax(dayHigh, hi);
    dayLow = std::isnan(dayLow) ? lo : std::fmin(dayLow, lo);
    if (v >= 0 && !std::isnan(Get(r, v))) dayVolume += Get(r, v);
  }
  const double last = CloseOf(s, newest);
  // The close of the record just before the day's first. When the series begins with this day, its
  // open stands in, and the net change is counted from there.
  const double yclose = first > 0 ? CloseOf(s, recs[first - 1]) : dayOpen;

  const int pt = s.PriceType();
  auto put = [&](int field, int type, double value) {
    s.Quote[field] = {type, value, FormatQuoteValue(type, value)};
  };
  // Looked up before the puts below write the new last price over it, as the tick compares the
  // two: from 101.25 to 101.50 gives "+". An unchanged price keeps the tick it had.
  const auto old = s.Quote.find(qfLast);
  std::string tick = s.Quote.count(qfTick) ? s.Quote[qfTick].Text : std::string();
  if (old != s.Quote.end() && !std::isnan(last)) {
    s.PreviousLast = old->second.Value;
    if (last > old->second.Value)
      tick = "+";
    else if (last < old->second.Value)
      tick = "-";
  }
  put(qfOpen, pt, dayOpen);
  put(qfHigh, pt, dayHigh);
  put(qfLow, pt, dayLow);
  put(qfLast, pt, last);
  put(qfYesterdayClose, pt, yclose);
  put(qfBid, pt, last - PriceStep(pt));
  put(qfAsk, pt, last + PriceStep(pt));
  put(qfVolume, 0, dayVolume);
  put(qfOpenInterest, 0, oi >= 0 ? Get(newest, oi) : 0);
  // Tick and Trade store the size of their trade before they call here, so it must not be
  // overwritten; zero is put in only when there is no size yet.
  if (!s.Quote.count(qfTradeSize)) put(qfTradeSize, 0, 0);
  put(qfBidSize, 0, 10);
  put(qfAskSize, 0, 10);
  // The time of the newest trade while it is in the newest record; a record pushed or revised
  // by itself is traded at its own date-time.
  const double traded = s.LastTrade >= newest.Time ? s.LastTrade : newest.Time;
  int y, m, d, hh, mm, ss, ms;
  DecodeDate(traded, y, m, d);
  DecodeTime(traded, hh, mm, ss, ms);
  const int64_t stamp = StampOf(y, m, d, hh, mm, ss);
  s.Quote[qfTradeTime] = {0, double(stamp), TradeTimeText(stamp)};
  s.Quote[qfTick] = {0, 0, tick};
  put(qfNet, pt, last - yclose);
  // Guards the division when the earlier close is 0. From 200 to 201 the change is 1 / 200 * 100 =
  // 0.5, written "0.50" by type 12.
  put(qfNetPercent, 12, yclose != 0 ? (last - yclose) / yclose * 100 : 0);
  put(qfSettle, pt, yclose);
}

bool TQuoteBook::PushBar(const std::string& name, const TBookRecord& record,
                         std::vector<TSeriesChange>& changes, std::string& error) {
  TBookSymbol* s = nullptr;
  TBookSeries* series = FindSeries(name, &s);
  // The comma expression sets the error text and then returns false; the other refusals here use
  // the same form.
  if (!series) return error = "no series " + name, false;
  if (const std::string fault = FromDailyFault(*s, *series, "a bar"); !fault.empty())
    return error = fault, false;
  // Values are reached by the index of their field, so a record must have just as many as the
  // symbol has fields.
  if (record.Values.size() != s->Fields.size())
    return error =
               "a record of " + s->Symbol + " has " + std::to_string(s->Fields.size()) + " fields",
           false;
  // Appended as given, without a look at its date; whether it is the next record of its series is
  // what BarOrderFault tells.
  series->Records.push_back(record);
  changes.push_back({s->Symbol, series->Interval, series->Newest(), true});
  // The daily change is on the list already, so a reader of the list meets it before the weekly
  // and monthly changes that come from it.
  if (series->Kind == 'D') FollowDaily(*s, series->Newest(), changes);
  DeriveQuote(*s);
  return true;
}

bool TQuoteBook::Tick(const std::string& name, double price, double volume,
                      std::vector<TSeriesChange>& changes, std::string& error) {
  TBookSymbol* s = nullptr;
  TBookSeries* series = FindSeries(name, &s);
  if (!series) return error = "no series " + name, false;
  if (const std::string fault = FromDailyFault(*s, *series, "a tick"); !fault.empty())
    return error = fault, false;
  // A tick has no time from which a new record could be dated, so there must be one to take it.
  if (series->Records.empty()) return error = name + " has no records", false;
  TBookRecord& r = series->Records.back();
  const int h = s->FieldIndex("High"), l = s->FieldIndex("Low"), c = s->FieldIndex("Close"),
            v = s->FieldIndex("Volume");
  if (c >= 0) Set(r, c, price);
  // A record with high 101 and low 99 that takes 102 gets high 102 and keeps low 99. A NaN high or
  // low becomes the price.
  if (h >= 0) Set(r, h, std::fmax(Get(r, h), price));
  if (l >= 0) Set(r, l, std::fmin(Get(r, l), price));
  if (v >= 0 && volume != 0) Set(r, v, (std::isnan(Get(r, v)) ? 0 : Get(r, v)) + volume);
  changes.push_back({s->Symbol, series->Interval, series->Newest(), false});
  if (series->Kind == 'D') FollowDaily(*s, series->Newest(), changes);
  s->Quote[qfTradeSize] = {0, volume, FormatQuoteValue(0, volume)};
  DeriveQuote(*s);
  return true;
}

bool TQuoteBook::Revise(const std::string& name, int record, const std::map<int, double>& values,
                        std::vector<TSeriesChange>& changes, std::string& error) {
  TBookSymbol* s = nullptr;
  TBookSeries* series = FindSeries(name, &s);
  if (!series) return error = "no series " + name, false;
  if (const std::string fault = FromDailyFault(*s, *series, "a revision"); !fault.empty())
    return error = fault, false;
  // In an empty series the newest number is 0 too, and the range check below refuses it.
  if (record == 0) record = series->Newest();
  if (record < 1 || record > series->Newest())
    return error = "no record " + std::to_string(record) + " in " + name, false;
  TBookRecord& r = series->Records[std::size_t(record - 1)];
  for (const auto& [field, value] : values) {
    if (field < 0 || std::size_t(field) >= r.Values.size())
      return error = "no field " + std::to_string(field), false;
    Set(r, field, value);
  }
  changes.push_back({s->Symbol, series->Interval, record, false});
  if (series->Kind == 'D') FollowDaily(*s, record, changes);
  DeriveQuote(*s);
  return true;
}

bool TQuoteBook::Trade(const std::string& symbol, double time, double price, double volume,
                       std::vector<TSeriesChange>& changes, std::string& error) {
  TBookSymbol* s = FindSymbol(symbol);
  if (!s) return error = "no symbol " + symbol, false;
  const int o = s->FieldIndex("Open"), h = s->FieldIndex("High"), l = s->FieldIndex("Low"),
            c = s->FieldIndex("Close"), v = s->FieldIndex("Volume");
  // Stays 0 when there is no daily series or the trade is before its newest record; FollowDaily is
  // then not called.
  int day = 0;  // the daily record the trade went into
  for (auto& series : s->Series) {
    if (series.FromDaily) continue;  // made from the daily record below
    auto& recs = series.Records;
    const TTaking taking = Taking(series, time);
    if (taking == TTaking::Newest) {
      TBookRecord& r = recs.back();
      // Weekly and monthly records are dated by the last day they hold, so the date moves on with
      // the trade. Records of days and minutes keep the start of their period.
      if (series.Kind == 'W' || series.Kind == 'M') r.Time = std::floor(time);
      if (c >= 0) Set(r, c, price);
      if (h >= 0) Set(r, h, std::fmax(Get(r, h), price));
      if (l >= 0) Set(r, l, std::fmin(Get(r, l), price));
      if (v >= 0) Set(r, v, (std::isnan(Get(r, v)) ? 0 : Get(r, v)) + volume);
      changes.push_back({s->Symbol, series.Interval, series.Newest(), false});
    } else if (taking == TTaking::Next) {
      TBookRecord r;
      r.Time = PeriodStart(series, time);
      r.Values.assign(s->Fields.size(), 0.0);
      // The first trade of a period is its open, high, low and close at once. Fields the symbol
      // lacks have index -1, which Set passes over.
      for (int f : {o, h, l, c}) Set(r, f, price);
      Set(r, v, volume);
      const int oi = s->FieldIndex("OpenInt");
      // A trade says nothing of open interest, so the previous record's is carried on. It must be
      // read before the push below, after which back() would be the new record.
      if (oi >= 0 && !recs.empty()) Set(r, oi, Get(recs.back(), oi));
      recs.push_back(std::move(r));
      changes.push_back({s->Symbol, series.Interval, series.Newest(), true});
    }
    if (series.Kind == 'D' && taking != TTaking::None) day = series.Newest();
  }
  if (day) FollowDaily(*s, day, changes);
  s->Quote[qfTradeSize] = {0, volume, FormatQuoteValue(0, volume)};
  // Set before DeriveQuote, which takes the quote's time from it unless the newest record is
  // later.
  s->LastTrade = time;
  DeriveQuote(*s);
  return true;
}

std::string TQuoteBook::TradeOrderFault(const std::string& symbol, double time) const {
  const TBookSymbol* s = FindSymbol(symbol);
  if (!s) return {};
  for (const auto& series : s->Series)
    if (Taking(series, time) == TTaking::None)
      return "is before the last record of " + s->Symbol + "," + series.Interval + " (" +
             RecordDateText(series, series.Records.back().Time) + ")";
  return {};
}

std::string TQuoteBook::BarOrderFault(const std::string& name, double time) const {
  TBookSymbol* s = nullptr;
  // FindSeries has no const form; the series it gives is used here through a pointer to const.
  const TBookSeries* series = const_cast<TQuoteBook*>(this)->FindSeries(name, &s);
  if (!series || series->Records.empty()) return {};
  const double newest = series->Records.back().Time;
  const std::string seriesName = s->Symbol + "," + series->Interval;
  const std::string last =
      "the last record of " + seriesName + " (" + RecordDateText(*series, newest) + ")";
  if (series->Kind != 'I') {
    // Asked before the order of days, so a bar of an earlier day in the newest record's week is
    // told to be of that week, not before it.
    if (SameCalendarPeriod(series->Kind, newest, time)) {
      const char* period = series->Kind == 'D' ? "day" : series->Kind == 'W' ? "week" : "month";
      return "is of the " + std::string(period) + " of " + last;
    }
    return std::floor(time) < std::floor(newest) ? "is before " + last : std::string();
  }
  // Compared in whole milliseconds: as fractions of a day, two doubles for the same moment may
  // differ in their last bits.
  const int64_t at = MillisOf(time), newestAt = MillisOf(newest);
  if (at < newestAt) return "is before " + last;
  if (at == newestAt) return "is at " + last;
  const std::vector<int64_t> steps = DaySteps(*series);
  const int64_t ofDay = MillisOfDay(at);
  // A bar after the newest record and on one of the steps is the next one, whatever number of
  // steps lies between them. The binary search needs the steps sorted.
  if (std::binary_search(steps.begin(), steps.end(), ofDay)) return {};
  // The bars on both sides are for the message: 15:52 in a 5-minute series falls between 1550 and
  // 1555. ClockText takes a time outside the day round the clock.
  const auto [before, after] = StepsAround(steps, ofDay);
  return "falls between the " + std::to_string(series->Minutes) + "-minute bars of " +
         seriesName + " (" + ClockText(before) + " and " + ClockText(after) + ")";
}

bool TQuoteBook::SetQuote(const std::string& symbol, const std::map<int, std::string>& fields,
                          std::string& error) {
  TBookSymbol* s = FindSymbol(symbol);
  if (!s) return error = "no symbol " + symbol, false;
  for (const auto& [field, text] : fields) {
    if (field < 0 || field >= kQuoteFieldCount || field == 32 || field == 33)
      return error = "no quote field " + std::to_string(field), false;
    TQuoteValue& q = s->Quote[field];
    double value;
    // The tick is kept as text even when it looks like a number; a text that is no number is
    // stored as it is, with the value 0.
    if (field != qfTick && ParseDouble(text, value)) {
      const bool price = field <= qfAsk || field == qfNet || field == qfSettle;
      // A price field that has neither type nor text yet takes the symbol's price type, so its
      // text gets the usual decimals. A type set earlier stays.
      if (q.Type == 0 && q.Text.empty() && price) q.Type = s->PriceType();
      q.Value = value;
      // The limit keeps std::llround well inside int64_t and below 2^53, up to which a double
      // holds whole numbers exactly. 34200 becomes "09:30:00"; a larger number is written as a
      // plain value.
      q.Text = field == qfTradeTime && std::fabs(value) < 9e15
                   ? TradeTimeText(std::llround(value))
                   : FormatQuoteValue(q.Type, value);
    } else {
      q.Value = 0;
      q.Text = text;
    }
  }
  // DeriveQuote is not called, so the values stand as given until the next change of the symbol's
  // records, which sets the derived fields again.
  return true;
}

}  // namespace vx::quotes
