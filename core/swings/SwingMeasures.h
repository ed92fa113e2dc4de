// What the swings of a manager measure: ratios of swings in price and time, the size of the
// swing holding a bar, the smallest swing of a degree and the pivot lists of the swing
// statistics. Never infinite or not-a-number.
#pragma once

#include <cstdint>
#include <memory>

namespace vx {

class TBar;
class TPivotInfoList;
class TSwingsManager;

class TSwingMeasures {
 public:
  explicit TSwingMeasures(TSwingsManager& manager) : m_(manager) {}

  // Pivot lists of the swing statistics: kind 0 all pivots, 1 inside bull and 2 inside bear
  // reference swings, over the visible pivots (WithinReference: those between the first and the
  // last visible reference pivot); nullptr without a primary degree. The caller owns the list.
  std::unique_ptr<TPivotInfoList> CreatePivotInfoList(int32_t kind, bool withinReference);
  // Price and time of swing (Start1, End1) over swing (Start2, End2), counted back from the first
  // primary pivot at or after the bar (End 0 = the bar itself); false when the pivots are not
  // there or the second swing has no length.
  bool GetSwingRatios(const TBar& bar, bool inCalendarDays, bool useCloses, int32_t start1,
                      int32_t end1, int32_t start2, int32_t end2, float& priceRatio,
                      float& timeRatio);
  // The swing holding the bar over the one before it, and over the one before that; both start
  // at 0 and keep what was computed when a pivot is missing or a swing has no length.
  void GetLastSwingRatios(int32_t degree, int32_t barNo, double& ratioToPrevious,
                          double& ratioToSwingBeforePrevious);
  // Whether the degree's swings run on closes (only the primary and the reference may).
  bool GetDegreeUseCloses(int32_t degree);
  // The size in percent of the swing holding the bar (0 when it cannot be had). Ends the mouse
  // mode in which a swing is picked: the display state's mouse mode becomes the arrow.
  double GetSwingPercentAtDegree(int32_t degree, int32_t barNo);
  double GetSwingPercentAt(bool isPrimary, int32_t barNo);
  // The fewest bars and smallest percent of the degree's swings (the last, provisional one left
  // out); 50 and 50.0 when there is none. The percent is taken to the nearest hundredth.
  void GetSmallestSwing(int32_t degree, int32_t& minBars, double& minPercent);

 private:
  TSwingsManager& m_;
};

}  // namespace vx
