// The four measures of the swing that ends at a pivot (size in percent, retracement by the next
// swing, time, time retracement) and the sorted lists the statistics read their minimum, lower
// quantile, median, upper quantile and maximum from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/swings/PivotInfo.h"

namespace vx {

struct TSwingStat {
  float SwingPct = 0;        // the swing's size in percent (positive for alternating pivots)
  float RetracePct = 0;      // the next swing as a percent of this one
  int32_t Time = 0;          // calendar days, bars on intraday swings
  float TimeRetracePct = 0;  // the next swing's time as a percent of this one's

  TSwingStat() = default;
  explicit TSwingStat(const TPivotInfo& pivot);
  std::string SwingPctText() const;  // "%6.1f"
  std::string RetracePctText() const;
  std::string TimeText() const;  // "%4d"
  std::string TimeRetracePctText() const;
};

// Swing measures in order of one of them; equal values keep the order they came in. Percent is
// the lower quantile's percent, clipped to 1..100.
class TSwStatList {
 public:
  explicit TSwStatList(float percent);
  float Percent() const { return percent_; }

  // Adds the stat in order of SwingPct (the list's first order), keyed by SwingPctText.
  void Add(const TSwingStat& stat);
  int32_t Count() const { return int32_t(items_.size()); }
  const TSwingStat& Stat(int32_t i) const {
    Order();
    return items_.at(std::size_t(i)).Stat;
  }
  const std::string& Key(int32_t i) const {
    Order();
    return items_.at(std::size_t(i)).Key;
  }

  void SortByRetracePct();
  void SortByTime();
  void SortByTimeRetracePct();

  // The keys of the quantile items in the current order; empty on an empty list.
  std::string MinText() const;
  std::string LowerText() const;
  std::string MedianText() const;
  std::string UpperText() const;
  std::string MaxText() const;
  // Their indexes: Lower Trunc((Count + 1) x (Percent / 100 as a single)) - 1 clipped to the
  // list, Upper the same with 100 - Percent, Median (Count + 1) div 2 - 1.
  int32_t LowerIndex() const;
  int32_t UpperIndex() const;
  int32_t MedianIndex() const;

 private:
  struct TItem {
    std::string Key;
    TSwingStat Stat;
  };
  int32_t QuantileIndex(float percent) const;
  std::string KeyAt(int32_t i) const;
  // Puts the items added out of order into SwingPct order (equal values as they were added),
  // once, before they are read or sorted again: one sort instead of an insertion per item.
  void Order() const;
  float percent_;
  mutable std::vector<TItem> items_;
  mutable bool unordered_ = false;
};

}  // namespace vx
