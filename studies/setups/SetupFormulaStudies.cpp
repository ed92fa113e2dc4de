/*
 * Answers the formula language's day-study questions by making a fresh study for each call and
 * checking whether it gives a result at the bar.
 */
#include "studies/setups/SetupFormulaStudies.h"

#include "core/chart/Charts.h"
#include "studies/setups/DayStudies.h"

namespace vx {

std::optional<bool> TSetupFormulaStudies::IsDayStudyHit(TChart& chart, TDayStudyKind kind,
                                                        int32_t degree, int32_t bar) const {
  // No value is different from false, which means the study was tested and did not fit.
  if (!chart.HasSwings()) return std::nullopt;
  return MakeDayStudy(kind, degree)->Evaluate(chart, bar) != nullptr;
}

const IFormulaStudies& SetupFormulaStudies() {
  static const TSetupFormulaStudies studies;
  return studies;
}

}  // namespace vx
