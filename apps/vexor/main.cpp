// vexor: the main program. The indicators, and through them the automatic swings' average true
// range, are connected to the chart windows before anything opens.
#include "analysis/ui/InstallIndicators.h"
#include "charts/shell/ui/ProgramStart.h"

using namespace vx;

int main(int argc, char** argv) {
  vx::InstallIndicatorServices();
  return vx::RunVexor(argc, argv);
}
