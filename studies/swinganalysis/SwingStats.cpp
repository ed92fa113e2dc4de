/*
 * Measures the swing ending at a pivot against the one that follows, then ranks many such measures
 * to read off quantiles. Stats are added first, and the list falls into SwingPct order lazily,
 * when it is first read or re-sorted. Each further sort also rewrites the item keys, so the text
 * getters return whichever measure was sorted last. Positions, not interpolated values, define the
 * quantiles.
 */
#include "studies/swinganalysis/SwingStats.h"

#include <algorithm>
#include <cmath>

#include "core/text/NumberRounding.h"

namespace vx {

namespace {

// A ratio in percent; 0 when the divisor is 0 (never an infinity).
float Ratio(double numerator, double denominator) {
  return denominator != 0 ? float(numerator * 100.0 / denominator) : 0.0f;
}

}  // namespace

TSwingStat::TSwingStat(const TPivotInfo& p) {
  // The signs are turned so that alternating pivots give positive values: a high with Change 10
  // and NextChange -4 retraces 40 percent, as does a low with -10 and 4.
  if (p.IsHigh()) {
    SwingPct = p.PercentChange;
    RetracePct = Ratio(-double(p.NextChange), p.Change);
  } else {
    SwingPct = -p.PercentChange;
    RetracePct = Ratio(p.NextChange, -double(p.Change));
  }
  int32_t next = 0;
  if (p.Periodicity == 'I') {
    Time = p.Bars;
    next = p.BarsToNext;
  } else {
    Time = p.Days;
    next = p.DaysToNext;
  }
  // A swing of 4 followed by one of 3 gives 75; a swing of no length gives 0.
  TimeRetracePct = Ratio(next, Time);
}

std::string TSwingStat::SwingPctText() const { return FormatFixed(SwingPct, 6, 1); }
std::string TSwingStat::RetracePctText() const { return FormatFixed(RetracePct, 6, 1); }
std::string TSwingStat::TimeRetracePctText() const { return FormatFixed(TimeRetracePct, 6, 1); }

std::string TSwingStat::TimeText() const {
  std::string s = std::to_string(Time);
  if (s.size() < 4) s.insert(0, 4 - s.size(), ' ');
  return s;
}

TSwStatList::TSwStatList(float percent)
    : percent_(percent < 1 ? 1.0f : percent > 100 ? 100.0f : percent) {}

void TSwStatList::Add(const TSwingStat& stat) {
  // Comparing with the last item suffices while the list is in SwingPct order, so add the stats
  // before calling any of the SortBy methods. Input that arrives in order never needs a sort.
  if (!items_.empty() && stat.SwingPct < items_.back().Stat.SwingPct) unordered_ = true;
  items_.push_back({stat.SwingPctText(), stat});
}

void TSwStatList::Order() const {
  if (!unordered_) return;
  std::stable_sort(items_.begin(), items_.end(), [](const TItem& a, const TItem& b) {
    return a.Stat.SwingPct < b.Stat.SwingPct;
  });
  unordered_ = false;
}

void TSwStatList::SortByRetracePct() {
  // Settles the pending order first, so ties follow SwingPct. It also clears the flag; left set,
  // the next read would put the list back into SwingPct order.
  Order();
  for (TItem& item : items_) item.Key = item.Stat.RetracePctText();
  // Compares the numbers, not the keys, whose one decimal would hide small differences. Ties keep
  // the order of the preceding sort.
  std::stable_sort(items_.begin(), items_.end(), [](const TItem& a, const TItem& b) {
    return a.Stat.RetracePct < b.Stat.RetracePct;
  });
}

void TSwStatList::SortByTime() {
  Order();
  for (TItem& item : items_) item.Key = item.Stat.TimeText();
  std::stable_sort(items_.begin(), items_.end(),
                   [](const TItem& a, const TItem& b) { return a.Stat.Time < b.Stat.Time; });
}

void TSwStatList::SortByTimeRetracePct() {
  Order();
  for (TItem& item : items_) item.Key = item.Stat.TimeRetracePctText();
  std::stable_sort(items_.begin(), items_.end(), [](const TItem& a, const TItem& b) {
    return a.Stat.TimeRetracePct < b.Stat.TimeRetracePct;
  });
}

int32_t TSwStatList::QuantileIndex(float percent) const {
  // The product in single precision: 10 x 0.9f is 9.0, where double arithmetic gives 8.99...
  const float fraction = percent / 100.0f;
  const float product = float(Count() + 1) * fraction;
  // Nine items at 90 percent give 10 x 0.9 = 9, so index 8, the last; at 10 percent they give
  // index 0.
  int32_t index = int32_t(std::trunc(product)) - 1;
  if (index < 0) index = 0;
  // Coming after the lower bound, this leaves -1 for an empty list, which KeyAt catches before
  // indexing.
  if (index >= Count()) index = Count() - 1;
  return index;
}

int32_t TSwStatList::LowerIndex() const { return QuantileIndex(percent_); }
int32_t TSwStatList::UpperIndex() const { return QuantileIndex(100.0f - percent_); }
// An even count takes the lower middle item, index 3 of eight; an empty list gives -1.
int32_t TSwStatList::MedianIndex() const { return (Count() + 1) / 2 - 1; }

std::string TSwStatList::KeyAt(int32_t i) const {
  Order();
  // The empty check precedes at(), which would throw for the -1 that the index methods return on
  // an empty list.
  return items_.empty() ? std::string() : items_.at(std::size_t(i)).Key;
}

std::string TSwStatList::MinText() const { return KeyAt(0); }
std::string TSwStatList::LowerText() const { return KeyAt(LowerIndex()); }
std::string TSwStatList::MedianText() const { return KeyAt(MedianIndex()); }
std::string TSwStatList::UpperText() const { return KeyAt(UpperIndex()); }
std::string TSwStatList::MaxText() const { return KeyAt(Count() - 1); }

}  // namespace vx
