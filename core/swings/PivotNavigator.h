// The pivot queries of a swings manager: the pivot nearest a bar, before or after it, counted
// from the end, and the swing a bar lies in. Bar and marker count by their dates. Every answer
// is read through the manager's degrees, so it holds for manual files and ATR degrees alike.
#pragma once

#include <cstdint>

namespace vx {

class TBar;
class TSwingsManager;
struct TPivotRef;

class TPivotNavigator {
 public:
  explicit TPivotNavigator(TSwingsManager& manager) : m_(manager) {}

  // The pivot nearest in date (the earlier on a tie); 0 when none lies within 10000 days.
  int32_t NearestPivotIndex(int32_t degree, const TBar& bar);
  // The last pivot dated strictly before the bar, never below the first index.
  int32_t PivotIndexBefore(int32_t degree, const TBar& bar);
  // The first pivot dated strictly after the bar, never above the last index.
  int32_t PivotIndexAfter(int32_t degree, const TBar& bar);
  // From the first pivot, the last one dated before the marker; 1 when the first is not.
  int32_t LastPivotIndexBefore(int32_t degree, const TBar& marker);
  // The first of the trailing run of pivots dated after the marker; the last index when the
  // last pivot is not after it.
  int32_t FirstPivotIndexAfter(int32_t degree, const TBar& marker);
  bool IsValidPivotIndex(int32_t degree, int32_t index);
  // Ref is left alone when the side has no swings or no pivot at the index.
  void GetPrimaryPivot(int32_t index, TPivotRef& ref);
  void GetReferencePivot(int32_t index, TPivotRef& ref);
  int32_t GetFirstPrimaryPivotIndex();
  int32_t GetLastPrimaryPivotIndex();
  void GetFirstPrimaryPivot(TPivotRef& ref) { GetPrimaryPivot(GetFirstPrimaryPivotIndex(), ref); }
  void GetLastPrimaryPivot(TPivotRef& ref) { GetPrimaryPivot(GetLastPrimaryPivotIndex(), ref); }
  int32_t NearestPrimaryPivotIndex(const TBar& bar);
  void GetNearestPrimaryPivot(const TBar& bar, TPivotRef& ref);
  int32_t PrimaryPivotIndexBefore(const TBar& bar);
  int32_t PrimaryPivotIndexAfter(const TBar& marker);
  void GetPrimaryPivotBefore(const TBar& marker, TPivotRef& ref);
  void GetPrimaryPivotAfter(const TBar& marker, TPivotRef& ref);
  // N = 1: the primary pivot after the marker, 2 the one before it, and so on; false when there
  // is no such pivot.
  bool GetPrimaryPivotBarBack(const TBar& marker, int32_t n, TBar& bar);
  // The pivot at GetLastPivotIndex - N (std::out_of_range when there is none).
  void GetPivotFromEnd(int32_t degree, int32_t n, TPivotRef& ref);
  char GetPivotKindFromEnd(int32_t degree, int32_t n);
  // The bar number of that pivot; -1 when there is none.
  int32_t GetPivotBarNoFromEnd(int32_t degree, int32_t n);
  // Whether the bar lies in an up swing, with the bar numbers of the pivots around it (next -1
  // after the last pivot); false with Prev -1 for a degree of fewer than two pivots.
  bool GetSwingAtBar(int32_t degree, int32_t barNo, int32_t& prevPivotBarNo,
                     int32_t& nextPivotBarNo);
  // The pivots before and after the bar; false (outputs untouched) when there are not both.
  bool GetSwingAround(int32_t degree, int32_t barNo, TBar& prevPivotBar, bool& prevIsHigh,
                      TBar& nextPivotBar, bool& prevIsLow);
  bool GetPrimarySwingAround(int32_t barNo, TBar& prevPivotBar, bool& prevIsHigh,
                             TBar& nextPivotBar, bool& prevIsLow);

 private:
  double PivotDate(int32_t degree, int32_t index);

  TSwingsManager& m_;
};

}  // namespace vx
