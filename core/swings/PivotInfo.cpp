#include "core/swings/PivotInfo.h"

#include <algorithm>

#include "core/text/NumberRounding.h"
#include "core/swings/SwingsManager.h"

namespace vx {

TPivotInfo::TPivotInfo(int32_t index, int32_t degree, TSwingsManager& manager) : Index(index) {
  TPivotRef ref;
  manager.GetPivot(degree, index, ref);
  Date = ref.Bar.Date;
  Price = ref.Price;
  Kind = ref.Kind;
  Periodicity = manager.GetPeriodicity(degree);
  const bool hasPrev = index > manager.GetFirstPivotIndex(degree);
  const bool hasNext = index < manager.GetLastPivotIndex(degree);
  if (hasPrev) {
    TPivotRef prev;
    manager.GetPivot(degree, index - 1, prev);
    Change = Price - prev.Price;
    if (prev.Price != 0) PercentChange = static_cast<float>(double(Change) * 100.0 / prev.Price);
    Days = int32_t(RoundHalfEven(Date - prev.Bar.Date));
    Bars = ref.BarNo - prev.BarNo;
  }
  if (hasNext) {
    TPivotRef next;
    manager.GetPivot(degree, index + 1, next);
    NextChange = next.Price - Price;
    DaysToNext = int32_t(RoundHalfEven(next.Bar.Date - Date));
    BarsToNext = next.BarNo - ref.BarNo;
    if (hasPrev) {
      InnerDaysToNext = DaysToNext;
      InnerBarsToNext = BarsToNext;
    }
  }
}

TPivotInfoList TPivotInfoList::Create(int32_t first, int32_t degree, TSwingsManager& manager,
                                      int32_t last) {
  TPivotInfoList list;
  first = std::max(first, manager.GetFirstPivotIndex(degree));
  for (int32_t i = first + 1; i <= last; ++i) list.Items.emplace_back(i, degree, manager);
  list.FirstIndex = first;
  list.LastIndex = last;
  return list;
}

}  // namespace vx
