// The formula language's day studies answered by the set-up studies: RD( .. RCD( make the day
// study of their kind with the degree given, silent and without an ini, and test it at the bar.
#pragma once

#include "core/studies/FormulaStudies.h"

namespace vx {

class TSetupFormulaStudies : public IFormulaStudies {
 public:
  // No value without swings on the chart; else whether the day study answers at the bar.
  std::optional<bool> IsDayStudyHit(TChart& chart, TDayStudyKind kind, int32_t degree,
                                    int32_t bar) const override;
};

// The one instance the programs hand to their formula tables.
const IFormulaStudies& SetupFormulaStudies();

}  // namespace vx
