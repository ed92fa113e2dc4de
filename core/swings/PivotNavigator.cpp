/*
 * Finds pivots of a swing set by bar, by index or by distance from the end, reading everything
 * through the swings manager. One pair of searches takes the nearest pivot and steps once to the
 * wanted side; another walks in from an end of the set until it passes the marker's date. Both
 * rely on pivots being in date order and fall back to the first or last index, so a result may not
 * lie on the side asked for. The primary and reference lookups check the index before reading and
 * otherwise leave the caller's pivot unchanged.
 */
#include "core/swings/PivotNavigator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/swings/SwingsManager.h"

namespace vx {

namespace {

// A pivot must be closer than this to count as nearest; at exactly 10000 days it is already
// ignored.
constexpr double kNearestLimitDays = 10000.0;

}  // namespace

double TPivotNavigator::PivotDate(int32_t degree, int32_t index) {
  TPivotRef ref;
  m_.GetPivot(degree, index, ref);
  return ref.Bar.Date;
}

// Returns 0 when no pivot is close enough, which the callers below treat as none. On a tie the
// earlier pivot wins: with pivots on days 10 and 20, a bar on day 15 gives the one on day 10.
int32_t TPivotNavigator::NearestPivotIndex(int32_t degree, const TBar& bar) {
  double best = kNearestLimitDays;
  int32_t result = 0;
  const int32_t last = m_.GetLastPivotIndex(degree);
  for (int32_t i = m_.GetFirstPivotIndex(degree); i <= last; ++i) {
    const double d = std::fabs(bar.Date - PivotDate(degree, i));
    if (d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}

int32_t TPivotNavigator::PivotIndexBefore(int32_t degree, const TBar& bar) {
  const int32_t first = m_.GetFirstPivotIndex(degree);
  int32_t n = NearestPivotIndex(degree, bar);
  if (n == 0) return first;
  // With pivots on days 10, 20 and 30, a bar on day 27 has day 30 as nearest and steps back to 20.
  // A bar on day 20 steps back to 10, as the result has to be strictly earlier. One step is enough
  // because no other pivot lies between the bar and its nearest.
  if (PivotDate(degree, n) >= bar.Date) --n;
  return std::max(n, first);
}

int32_t TPivotNavigator::PivotIndexAfter(int32_t degree, const TBar& bar) {
  const int32_t last = m_.GetLastPivotIndex(degree);
  int32_t n = NearestPivotIndex(degree, bar);
  if (n == 0) return last;
  // The mirror case: a bar on day 23 has day 20 as nearest and steps on to 30. Past the last pivot
  // the minimum returns that last one, though it is not after the bar.
  if (PivotDate(degree, n) <= bar.Date) ++n;
  return std::min(n, last);
}

// Has no distance limit, unlike PivotIndexBefore. It returns the first index both when no pivot is
// earlier and when the set is empty, so callers test the index before reading a pivot.
int32_t TPivotNavigator::LastPivotIndexBefore(int32_t degree, const TBar& marker) {
  const int32_t first = m_.GetFirstPivotIndex(degree);
  const int32_t last = m_.GetLastPivotIndex(degree);
  int32_t result = first;
  for (int32_t i = first; i <= last && PivotDate(degree, i) < marker.Date; ++i) result = i;
  return result;
}

int32_t TPivotNavigator::FirstPivotIndexAfter(int32_t degree, const TBar& marker) {
  const int32_t first = m_.GetFirstPivotIndex(degree);
  const int32_t last = m_.GetLastPivotIndex(degree);
  int32_t result = last;
  // Walks back from the end and stops at the first pivot on or before the marker, so a pivot on
  // the marker's own date is not counted as after it.
  for (int32_t i = last; i >= first && PivotDate(degree, i) > marker.Date; --i) result = i;
  return result;
}

bool TPivotNavigator::IsValidPivotIndex(int32_t degree, int32_t index) {
  // An empty set, with its last index below its first, rejects every index.
  return m_.GetFirstPivotIndex(degree) <= index && index <= m_.GetLastPivotIndex(degree);
}

// A file of the side may hold no pivot at the index (none at all, none within 10000 days of a
// bar): the side then answers nothing, as it does without a file.
void TPivotNavigator::GetPrimaryPivot(int32_t index, TPivotRef& ref) {
  if (m_.HasPrimary() && IsValidPivotIndex(m_.PrimaryDegree, index))
    m_.GetPivot(m_.PrimaryDegree, index, ref);
}

void TPivotNavigator::GetReferencePivot(int32_t index, TPivotRef& ref) {
  if (m_.HasReference() && IsValidPivotIndex(m_.ReferenceDegree, index))
    m_.GetPivot(m_.ReferenceDegree, index, ref);
}

void TPivotNavigator::GetNearestPrimaryPivot(const TBar& bar, TPivotRef& ref) {
  GetPrimaryPivot(NearestPrimaryPivotIndex(bar), ref);
}

void TPivotNavigator::GetPrimaryPivotBefore(const TBar& marker, TPivotRef& ref) {
  // The side is tested here as well because the index search already reads the degree before
  // GetPrimaryPivot can check it.
  if (m_.HasPrimary()) GetPrimaryPivot(LastPivotIndexBefore(m_.PrimaryDegree, marker), ref);
}

void TPivotNavigator::GetPrimaryPivotAfter(const TBar& marker, TPivotRef& ref) {
  if (m_.HasPrimary()) GetPrimaryPivot(FirstPivotIndexAfter(m_.PrimaryDegree, marker), ref);
}

bool TPivotNavigator::GetPrimaryPivotBarBack(const TBar& marker, int32_t n, TBar& bar) {
  try {
    if (!m_.HasPrimary()) return false;
    // n = 2 is the last pivot before the marker, n = 1 the one following it and n = 3 the one
    // preceding it: with index 7 found, these give 7, 8 and 6.
    const int32_t index = LastPivotIndexBefore(m_.PrimaryDegree, marker) + 2 - n;
    if (!IsValidPivotIndex(m_.PrimaryDegree, index)) return false;
    TPivotRef ref;
    m_.GetPivot(m_.PrimaryDegree, index, ref);
    bar = ref.Bar;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// n = 0 is the last pivot. The index is not checked here, so n must stay below the number of
// pivots.
void TPivotNavigator::GetPivotFromEnd(int32_t degree, int32_t n, TPivotRef& ref) {
  m_.GetPivot(degree, m_.GetLastPivotIndex(degree) - n, ref);
}

char TPivotNavigator::GetPivotKindFromEnd(int32_t degree, int32_t n) {
  TPivotRef ref;
  GetPivotFromEnd(degree, n, ref);
  return ref.Kind;
}

int32_t TPivotNavigator::GetPivotBarNoFromEnd(int32_t degree, int32_t n) {
  try {
    const int32_t index = m_.GetLastPivotIndex(degree) - n;
    if (index <= 0) return -1;
    TPivotRef ref;
    m_.GetPivot(degree, index, ref);
    return ref.BarNo;
  } catch (const std::exception&) {
    return -1;
  }
}

// The result tells whether the swing rises from a low, not whether one was found. A falling swing
// and a failure both return false; only prevPivotBarNo = -1 marks the failure, and nextPivotBarNo
// may then keep its old value.
bool TPivotNavigator::GetSwingAtBar(int32_t degree, int32_t barNo, int32_t& prevPivotBarNo,
                                    int32_t& nextPivotBarNo) {
  try {
    if (m_.GetLastPivotIndex(degree) < 2 || !m_.Chart) {
      prevPivotBarNo = -1;
      return false;
    }
    // A bar on a pivot belongs to the swing ending there: with pivots on bars 5, 12 and 20, bar 12
    // gives 5 and 12. Bar 25 gives 20 and -1, the swing still being open.
    const int32_t i = LastPivotIndexBefore(degree, m_.ChartBar(barNo));
    TPivotRef prev;
    m_.GetPivot(degree, i, prev);
    prevPivotBarNo = prev.BarNo;
    nextPivotBarNo = -1;
    if (i + 1 <= m_.GetLastPivotIndex(degree)) {
      TPivotRef next;
      m_.GetPivot(degree, i + 1, next);
      nextPivotBarNo = next.BarNo;
    }
    return prev.IsLow();
  } catch (const std::exception&) {
    prevPivotBarNo = -1;
    return false;
  }
}

bool TPivotNavigator::GetSwingAround(int32_t degree, int32_t barNo, TBar& prevPivotBar,
                                     bool& prevIsHigh, TBar& nextPivotBar, bool& prevIsLow) {
  try {
    if (m_.GetLastPivotIndex(degree) < 2 || !m_.Chart) return false;
    const int32_t i = PivotIndexBefore(degree, m_.ChartBar(barNo));
    // Here the result means success and both pivots must exist, so a bar after the last pivot
    // gives false. The outputs are written only once both pivots are read.
    if (!IsValidPivotIndex(degree, i) || !IsValidPivotIndex(degree, i + 1)) return false;
    TPivotRef prev, next;
    m_.GetPivot(degree, i, prev);
    m_.GetPivot(degree, i + 1, next);
    prevPivotBar = prev.Bar;
    prevIsHigh = prev.IsHigh();
    prevIsLow = !prevIsHigh;
    nextPivotBar = next.Bar;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The primary wrappers from here on pass the degree straight through and do not test HasPrimary
// first, unlike GetPrimaryPivot.
int32_t TPivotNavigator::GetFirstPrimaryPivotIndex() {
  return m_.GetFirstPivotIndex(m_.PrimaryDegree);
}

int32_t TPivotNavigator::GetLastPrimaryPivotIndex() {
  return m_.GetLastPivotIndex(m_.PrimaryDegree);
}

int32_t TPivotNavigator::NearestPrimaryPivotIndex(const TBar& bar) {
  return NearestPivotIndex(m_.PrimaryDegree, bar);
}

int32_t TPivotNavigator::PrimaryPivotIndexBefore(const TBar& bar) {
  return PivotIndexBefore(m_.PrimaryDegree, bar);
}

int32_t TPivotNavigator::PrimaryPivotIndexAfter(const TBar& marker) {
  return PivotIndexAfter(m_.PrimaryDegree, marker);
}

bool TPivotNavigator::GetPrimarySwingAround(int32_t barNo, TBar& prevPivotBar, bool& prevIsHigh,
                                            TBar& nextPivotBar, bool& prevIsLow) {
  return GetSwingAround(m_.PrimaryDegree, barNo, prevPivotBar, prevIsHigh, nextPivotBar, prevIsLow);
}

}  // namespace vx
