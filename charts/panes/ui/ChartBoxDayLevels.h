// Day levels on intraday charts: the previous day's open, close, low and high ("ldProjPrice")
// and the daily pivot levels R1, S1, R2, S2 ("pdl"), as price-level objects of the pane's root
// set rebuilt from the desk settings (VxDesk.Ini).
#pragma once

#include "charts/panes/DayLevels.h"
#include "platform/canvas/Canvas.h"

#include <string>

namespace vx {

class TVxChartBox;

class TChartBoxDayLevels {
 public:
  explicit TChartBoxDayLevels(TVxChartBox& box) : box_(box) {}

  void AddLastDayProjection();
  void ClearLastDayProjection();
  void AddDailyPivotLevels();
  void ClearDailyPivotLevels();
  void AddDayLevel(bool isPivotLevel, int bar, float price, bool printLabels, int labelKind,
                   TColor colour, bool thick);
  // The day before the calendar day of the last real bar; false without a chart or when the
  // real bars all lie in one day.
  bool PreviousDayRange(TPreviousDayRange& range) const;

 private:
  std::string DeskSettingsPath() const;

  TVxChartBox& box_;
};

}  // namespace vx
