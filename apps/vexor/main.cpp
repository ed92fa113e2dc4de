// vexor: the main program. The indicators, and through them the automatic swings' average true
// range, the set-up studies of the "Setups" menu and the formulas are connected to the chart
// windows before anything opens.
#include "analysis/formulas/ui/InstallFormulas.h"
#include "analysis/ui/InstallIndicators.h"
#include "charts/shell/ui/ProgramStart.h"
#include "core/studies/StudyCatalogue.h"
#include "studies/setups/SetupFormulaStudies.h"
#include "studies/setups/ui/InstallSetupStudies.h"

using namespace vx;

int main(int argc, char** argv) {
  vx::InstallIndicatorServices();
  vx::InstallSetupStudies(vx::StudyCatalogue());
  vx::InstallFormulaServices(vx::SetupFormulaStudies());
  return vx::RunVexor(argc, argv);
}
