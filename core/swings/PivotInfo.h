// The measurements of each pivot of a selection of a swing set, as the swing statistics, the
// swing table, the anniversary statistics and the rhythm zones read them: price change, percent
// change, days and bars from the previous pivot and to the next one, and their texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vx {

class TSwingsManager;

struct TPivotInfo {
  int32_t Index = 0;  // the pivot's index in its swing set
  double Date = 0;
  float Price = 0;
  char Kind = 'H';
  float Change = 0;         // Price - the previous price; 0 without a previous pivot
  float NextChange = 0;     // the next price - Price; 0 without a next pivot
  float PercentChange = 0;  // Change x 100 / the previous price; 0 without one or when it is 0
  int32_t Days = 0;         // calendar days from the previous pivot (halves to even)
  int32_t Bars = 0;         // bars from the previous pivot
  char Periodicity = ' ';
  int32_t DaysToNext = 0, BarsToNext = 0;
  int32_t InnerDaysToNext = 0, InnerBarsToNext = 0;  // only with both neighbours

  TPivotInfo() = default;
  // Pivot Index of the degree and its neighbours, read through the manager.
  TPivotInfo(int32_t index, int32_t degree, TSwingsManager& manager);
  bool IsHigh() const { return Kind == 'H'; }
  bool IsLow() const { return Kind == 'L'; }

  // Intraday: "Tu10:30 5Jan05 ", "M 10:30 3Jan05 " (the weekday cut to one letter, two for the
  // days that start with T); otherwise "Jan-05-05 (Wed)".
  std::string DateText() const;
  // Intraday "5 J10:30", otherwise "5Jan05".
  std::string ShortDateText() const;
  std::string KindText() const;           // "High", "Low " or "??  "
  std::string PercentChangeText() const;  // "%8.2f%%"
  std::string ChangePerDayText() const;   // "%8.2f" of Change / Days (0 without days)
  std::string ChangePerBarText() const;   // "%8.2f" of Change / Bars (0 without bars)
  std::string DaysText() const;           // "%5d"
  std::string BarsText() const;
  std::string KeyText() const;  // "yyyy-mm-dd hh:mm"
};

// The pivots of a selection, each with the key text it was last sorted by. A new list is in the
// order it was filled; the sorts rewrite every key. Value sorts compare the numbers themselves
// and keep the order of equal values (a key text of "%12.2f" of value + 100000 would put a
// change below -100000 out of place); the key texts stay for what shows or bins them.
class TPivotInfoList {
 public:
  struct TItem {
    std::string Key;
    TPivotInfo Info;
  };

  // One entry for each pivot First + 1 .. Last of the degree (First raised to the set's first
  // index; the pivot First itself is not in the list).
  static TPivotInfoList Create(int32_t first, int32_t degree, TSwingsManager& manager,
                               int32_t last);
  // The primary pivots that end a primary swing lying wholly inside a swing of the reference set
  // from a reference low to the following pivot (bull) or from a high (bear), with the swing's
  // first pivot at or after First and its last at or before Last; latest first.
  static TPivotInfoList CreateInBullSwings(int32_t first, TSwingsManager& manager, int32_t last);
  static TPivotInfoList CreateInBearSwings(int32_t first, TSwingsManager& manager, int32_t last);

  int32_t FirstIndex = 0, LastIndex = 0;

  int32_t Count() const { return int32_t(items_.size()); }
  bool Empty() const { return items_.empty(); }
  const TPivotInfo& Info(int32_t i) const { return items_.at(std::size_t(i)).Info; }
  const std::string& Key(int32_t i) const { return items_.at(std::size_t(i)).Key; }
  // The number written in item I's key (dates: the date itself).
  double KeyValue(int32_t i) const;
  void Add(const TPivotInfo& info);
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  // The items with the earliest and the latest date (the earlier item on equal dates); nullptr
  // for an empty list.
  const TPivotInfo* FirstByDate() const;
  const TPivotInfo* LastByDate() const;
  std::string GetFirstDateText() const;  // ShortDateText of FirstByDate; empty without one
  std::string GetLastDateText() const;
  std::string GetDateRangeText() const;  // first "-" last

  void SortByDate();
  void SortByPercentChange();
  void SortByChange();
  void SortByDays();
  void SortByBars();
  // 0 by "hh:mm"; 1 by weekday (1 Sunday .. 7 Saturday) then "hh:mm"; other modes by
  // "mm-dd-yyyy hh:mm" (the day of the year first, years after).
  void SortByTimeOfDay(int mode);

 private:
  enum class TKeyKind { Date, Number, Text };
  template <class KeyOf, class Less>
  void Resort(TKeyKind kind, KeyOf keyOf, Less less);
  std::vector<TItem> items_;
  TKeyKind keyKind_ = TKeyKind::Date;
};

}  // namespace vx
