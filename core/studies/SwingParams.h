#pragma once
// The parameters of a new swing file, filled by the swing dialogs and the automatic swings and
// copied into a new row of the swing table.
#include <cstdint>

namespace vx {

struct TSwingParams {
  int32_t MinBars = 0;        // fewest bars from a pivot to the bar that confirms the next swing
  int32_t TriggerBars = 0;    // stored with the swing file
  float SwingPct = 0;         // smallest swing in percent
  float UpdatePct = 0;        // percent used when the file is extended to new bars
  int32_t UpdateMinBars = 0;  // min bars used when the file is extended
  bool UseCloses = false;     // pivots on closes instead of highs and lows
  bool isATR = false;         // made by the ATR finder
  int32_t ATRLength = 0;      // bars of the average true range
  double ATRFactor = 0;       // multiple of the average true range a swing must exceed
};

}  // namespace vx
