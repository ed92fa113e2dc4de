// vexor: the main program. The indicators, and through them the automatic swings' average true
// range, and the formulas are connected to the chart windows before anything opens.
#include "analysis/formulas/ui/InstallFormulas.h"
#include "analysis/ui/InstallIndicators.h"
#include "charts/shell/ui/ProgramStart.h"

using namespace vx;

int main(int argc, char** argv) {
  vx::InstallIndicatorServices();
  vx::InstallFormulaServices();
  return vx::RunVexor(argc, argv);
}
