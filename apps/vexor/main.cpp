// vexor: the main program. The indicators, and through them the automatic swings' average true
// range, and the set-up studies of the "Setups" menu are connected to the chart windows before
// anything opens.
#include "analysis/ui/InstallIndicators.h"
#include "charts/shell/ui/ProgramStart.h"
#include "core/studies/StudyCatalogue.h"
#include "studies/setups/ui/InstallSetupStudies.h"

using namespace vx;

int main(int argc, char** argv) {
  vx::InstallIndicatorServices();
  vx::InstallSetupStudies(vx::StudyCatalogue());
  return vx::RunVexor(argc, argv);
}
