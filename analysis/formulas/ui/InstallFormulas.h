// The programs connect the formulas at start: the formula lists of the Formulas folder behind
// the chart windows' "Alerts" and "My Alerts" menus, and the formula study behind the set-up
// menu's "My Alerts...". Studies (not owned) answers the formulas' bar tests and day studies.
#pragma once

namespace vx {

class IFormulaStudies;

void InstallFormulaServices(const IFormulaStudies& studies);

}  // namespace vx
