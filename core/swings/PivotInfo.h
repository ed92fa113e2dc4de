// The measurements of each pivot of a selection of a swing set, as the swing statistics and the
// swings manager read them: price change, percent change, days and bars from the previous pivot.
#pragma once

#include <cstdint>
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

  // Pivot Index of the degree and its neighbours, read through the manager.
  TPivotInfo(int32_t index, int32_t degree, TSwingsManager& manager);
  bool IsHigh() const { return Kind == 'H'; }
  bool IsLow() const { return Kind == 'L'; }
};

class TPivotInfoList {
 public:
  // One entry for each pivot First + 1 .. Last of the degree (First raised to the first index).
  static TPivotInfoList Create(int32_t first, int32_t degree, TSwingsManager& manager,
                               int32_t last);
  int32_t FirstIndex = 0, LastIndex = 0;
  std::vector<TPivotInfo> Items;  // in the order filled
  int32_t Count() const { return int32_t(Items.size()); }
};

}  // namespace vx
