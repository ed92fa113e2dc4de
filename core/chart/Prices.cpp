/*
 * Copies runs of chart bars into float buffers, picking or computing one value per bar by price
 * type. The single series and the group of series both get their values from one selector, so a
 * type means the same in either. Elements count from 1 while the vectors count from 0, hence the
 * "- 1" at each access. Extremes are searched only in the part of a series from its first valid
 * element on.
 */
#include "core/chart/Prices.h"

#include <algorithm>

#include "core/chart/Charts.h"

namespace vx {

namespace {

float PriceOf(const TBar& bar, TPriceType type) {
  switch (type) {
    case ptHigh:
      return bar.High;
    case ptLow:
      return bar.Low;
    case ptClose:
      return bar.Close;
    case ptOpenInterest:
      return bar.OpenInterest;
    case ptVolume:
      return bar.Volume;
    case ptMidpoint:
      return (bar.Low + bar.High) * 0.5f;
    case ptTypical:
      return (bar.Low + bar.High + bar.Close) / 3.0f;
    default:
      return bar.Open;
  }
}

}  // namespace

float PriceOfBar(const TChart& chart, int32_t barIndex, TPriceType type) {
  return PriceOf(chart.GetBar(barIndex), type);
}

// A negative count becomes 0, so the derived classes can size their vectors from Count without a
// huge unsigned value.
TVxArray::TVxArray(int32_t count) : Capacity(std::max(count, 0)), Count(std::max(count, 0)) {}

// Count + 1 is the mark for "no valid element" that NoValidData compares with, so larger indexes
// are cut to it: with 5 elements, 9 is stored as 6.
void TVxArray::SetFirstValid(int32_t index) { FirstValid = std::min(index, Count + 1); }

TPriceArray::TPriceArray(int32_t count) : TVxArray(count), Data(std::size_t(Count)) {
  AllocatedBytes = int32_t(Count * sizeof(float));
}

TPriceArray::TPriceArray(const TChart& chart, int32_t count, int32_t startBar, TPriceType type)
    : TPriceArray(count) {
  Fill(chart, startBar, type);
}

void TPriceArray::Fill(const TChart& chart, int32_t startBar, TPriceType type) {
  StartBar = startBar;
  for (int32_t i = 1; i <= Count; ++i)
    Data[std::size_t(i - 1)] = PriceOf(chart.GetBar(startBar + i - 1), type);
}

bool TPriceArray::ClampRange(int32_t& from, int32_t& to) const {
  if (to < from) return false;
  from = std::max({from, FirstValid, 1});  // a first valid below 1 never reaches before the data
  // With 5 elements and FirstValid 3, a request for 1..9 becomes 3..5. If FirstValid is 6, from
  // ends above to and the range counts as empty.
  to = std::min(to, Count);
  return from <= to;
}

float TPriceArray::MaxValue(int32_t from, int32_t to) {
  Max = 0;
  if (!ClampRange(from, to)) return Max;
  // Starting from an element rather than from 0 gives the right maximum when the whole range is
  // negative.
  Max = Data[std::size_t(from - 1)];
  for (int32_t i = from + 1; i <= to; ++i) Max = std::max(Max, Data[std::size_t(i - 1)]);
  return Max;
}

float TPriceArray::MinValue(int32_t from, int32_t to) {
  Min = 0;
  if (!ClampRange(from, to)) return Min;
  Min = Data[std::size_t(from - 1)];
  for (int32_t i = from + 1; i <= to; ++i) Min = std::min(Min, Data[std::size_t(i - 1)]);
  return Min;
}

TPriceArrayGroup::TPriceArrayGroup(TPriceType first, TPriceType last, int32_t count)
    : first_(first), last_(last) {
  arrays_.reserve(std::size_t(last - first + 1));
  for (int t = first; t <= last; ++t) arrays_.emplace_back(count);
}

void TPriceArrayGroup::Fill(const TChart& chart, int32_t startBar) {
  // One walk over the bars fills every series (the bars of a large chart are read once).
  for (auto& a : arrays_) a.StartBar = startBar;
  // The constructor gives the arrays one common count, so the first one's serves for the whole
  // group.
  const int32_t count = arrays_.empty() ? 0 : arrays_.front().Count;
  for (int32_t i = 1; i <= count; ++i) {
    const TBar& bar = chart.GetBar(startBar + i - 1);
    for (int t = first_; t <= last_; ++t)
      arrays_[std::size_t(t - first_)].Data[std::size_t(i - 1)] = PriceOf(bar, TPriceType(t));
  }
}

TPriceArray& TPriceArrayGroup::Series(TPriceType type) {
  // The clamped type minus first_ is the array's position. In a group of types 1 to 3, type 0 is
  // clamped to 1 and reads position 0, the highs.
  return arrays_[std::size_t(std::clamp<int>(type, first_, last_) - first_)];
}

THLArray::THLArray(int32_t count) : high_(count), low_(count) {}
THLArray::THLArray(const TChart& chart, int32_t count, int32_t startBar) : THLArray(count) {
  Fill(chart, startBar);
}
void THLArray::Fill(const TChart& chart, int32_t startBar) {
  high_.Fill(chart, startBar, ptHigh);
  low_.Fill(chart, startBar, ptLow);
}
float THLArray::GetValue(TPriceType type, int32_t index) const {
  // Types other than ptLow read the highs, not just ptHigh.
  return type == ptLow ? low_.GetValue(index) : high_.GetValue(index);
}

TTrendArray::TTrendArray(int32_t count) : TVxArray(count), Data(std::size_t(Count)) {
  AllocatedBytes = Count;
}

}  // namespace vx
