// The formulas as the program's services: the formula lists of the Formulas folder behind the
// chart windows' "Alerts" and "My Alerts" menus, and the formula study behind the set-up menu's
// "My Alerts...".
#pragma once

#include <memory>

#include "core/services/FormulaListService.h"

namespace vx {

class IFormulaStudies;
class TStudyCatalogue;
struct TServices;

class TProgramFormulas {
 public:
  // Studies (not owned) answers the formulas' bar tests and day studies.
  explicit TProgramFormulas(const IFormulaStudies& studies);
  ~TProgramFormulas();
  TProgramFormulas(const TProgramFormulas&) = delete;
  TProgramFormulas& operator=(const TProgramFormulas&) = delete;
  // The formula lists into Services and the formula study into Catalogue; this object must
  // outlive both.
  void Provide(TServices& services, TStudyCatalogue& catalogue);

 private:
  const IFormulaStudies& studies_;
  std::unique_ptr<IFormulaList> formulas_, myAlerts_;
};

}  // namespace vx
