// Histograms of times of day and the time template of intraday future bars. Times are carried
// in whole minutes of the day, so a template never holds two entries of one minute.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace vx {

class THistoBin {
 public:
  explicit THistoBin(int32_t minutes) : Minutes(minutes) {}
  void Increment() { ++Count; }
  double Time() const { return Minutes / 1440.0; }

  int32_t Count = 0;
  int32_t Minutes;  // hour x 60 + minute of the time it was made from (seconds dropped)
};

// A histogram of times of day keyed by "hh:mm".
class TBarListHisto {
 public:
  void AddSample(double time);
  void AddMinutes(int32_t minutes);
  bool Empty() const { return bins_.empty(); }
  // The minutes of the bin with the highest count; on a tie the earliest.
  int32_t GetMostFrequent() const;

 private:
  std::map<int32_t, THistoBin> bins_;
};

// The times of day of intraday future bars, sorted, each minute once, and the position of the
// next future bar.
class TVirBarTemplate {
 public:
  void AddTime(double time) { AddMinutes(MinutesOfTime(time)); }
  void AddMinutes(int32_t minutes);
  // The index of the first template time later than the time of day; 0 when there is none.
  int32_t IndexAfterTime(double time) const;
  // The date-time of the next future bar after Date: the template time at Index on Date's day,
  // or on the next trading day when Index is 0; Index moves on (back to 0 at the end).
  double NextBarTime(double date);

  int32_t Count() const { return int32_t(minutes_.size()); }
  int32_t MinutesAt(int32_t i) const { return minutes_[std::size_t(i)]; }
  double TimeAt(int32_t i) const { return minutes_[std::size_t(i)] / 1440.0; }

  int32_t Index = 0;

  static int32_t MinutesOfTime(double time);

 private:
  std::vector<int32_t> minutes_;
};

// Trading days: Monday to Friday and not in the holiday list.
bool IsTradingDay(double date);
// The next trading day after Date (its time dropped).
double NextTradingDay(double date);
// From day 31 down, the first existing day of the month that is a trading day; the last weekday
// of the month when every weekday is a holiday.
double LastTradingDayOfMonth(int32_t month, int32_t year);

}  // namespace vx
