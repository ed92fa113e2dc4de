// The swing finders: they turn a chart's real bars into an alternating list of pivots. The
// percent finder confirms a swing when price has moved more than a percentage from the current
// pivot after a number of bars; the ATR finder when the move exceeds a multiple of the average
// true range, or when price breaks beyond the previous opposite pivot.
#pragma once

#include <cstdint>
#include <memory>

#include "core/swings/Pivots.h"

namespace vx {

class TATRSeriesProvider;
class TChart;
class TPriceArray;
class TSwings;
struct TSwingParams;

class TSwingsTool {
 public:
  explicit TSwingsTool(const TChart& chart);
  virtual ~TSwingsTool();

  // Does the bar confirm an up swing from the low pivot (a down swing from the high pivot)?
  virtual bool IsUpSwing(const TBar& bar, const TPivot& lowPivot);
  virtual bool IsDownSwing(const TBar& bar, const TPivot& highPivot);
  // Walks bars FromBar to the last real bar from the current pivot, appending confirmed pivots
  // to List. With AddCurrent the pivot is handed in and appended when a swing leaves it; without,
  // Pivot is null and the current pivot is List's last one, updated in place.
  virtual void ScanBars(TPivotList& list, int32_t fromBar, bool addCurrent,
                        std::unique_ptr<TPivot> pivot);
  // The pivots of the whole chart (empty without real bars).
  virtual std::unique_ptr<TPivotList> Run(const TSwingParams& params);
  // Continues the file's pivots over the bars after its last pivot (nothing without pivots, or
  // when the last pivot lies before the first loaded bar).
  virtual void Extend(TSwings& swings);

  // Bar index of the first up (down) confirmation from bar 1; the real bar count when none.
  int32_t FirstUpConfirmation();
  int32_t FirstDownConfirmation();
  // The first up confirmation comes strictly before the first down confirmation. Both are
  // walked together and the walk stops at the first of them.
  bool StartsWithLow();

  float MinPercent = 0.0f;  // a fraction: 0.05 = 5 %
  int32_t MinBars = 1;
  bool UseCloses = false;

 protected:
  const TChart& Chart;
  int32_t RealCount() const;
  // The starting pivot on bar 1 and the scan from bar 2.
  std::unique_ptr<TPivotList> RunFromFirstBar();
  // The update rule of the file and its last pivot placed on the loaded bars; false without
  // pivots or when the last one is dated before the first loaded bar. The scan then runs from
  // StartIndex.
  bool PrepareExtension(TSwings& swings, int32_t& startIndex);
  // Whether no bar strictly between the pivot and the bar goes beyond the bar (above its high,
  // or its close for an on-close pivot, for an up swing; below for a down swing). The extremes
  // are kept as running values since the pivot, so a scan costs one step per bar.
  bool NothingBeyondUp(const TBar& bar, const TPivot& pivot);
  bool NothingBeyondDown(const TBar& bar, const TPivot& pivot);

 private:
  struct Between {
    int32_t PivotBar = -1;  // bars PivotBar + 1 .. Upto are in the extremes
    int32_t Upto = -1;
    float MaxHigh = 0, MaxClose = 0, MinLow = 0, MinClose = 0;
    bool Any = false;
  };
  // Extremes of the bars since the pivot: one set for up tests, one for down tests, so the two
  // confirmations of StartsWithLow can walk together.
  Between& Reach(Between& b, const TPivot& pivot, int32_t barNo);
  Between up_, down_;
};

class TATRSwingsTool : public TSwingsTool {
 public:
  // Series: the average true range the finder works with (none: the end pivots only).
  TATRSwingsTool(const TChart& chart, TATRSeriesProvider* series);
  ~TATRSwingsTool() override;

  bool IsUpSwing(const TBar& bar, const TPivot& lowPivot) override;
  bool IsDownSwing(const TBar& bar, const TPivot& highPivot) override;
  void ScanBars(TPivotList& list, int32_t fromBar, bool addCurrent,
                std::unique_ptr<TPivot> pivot) override;
  std::unique_ptr<TPivotList> Run(const TSwingParams& params) override;
  void Extend(TSwings& swings) override;
  // A low pivot on bar 1 and a high pivot on the last real bar when the last close is above the
  // first, else a high then a low.
  void AddEndPivots(TPivotList& list);

  double ATRFactor = 1.0;
  int32_t ATRLength = 1;

 private:
  bool ComputeATR();
  TATRSeriesProvider* series_;
  std::unique_ptr<TPriceArray> atr_;
};

}  // namespace vx
