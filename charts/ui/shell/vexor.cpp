// vexor: the main program. The indicators and the automatic swings' average true range are
// connected to the chart windows before anything opens.
#include "InstallIndicators.h"
#include "ProgramStart.h"
#include "SwingsATR.h"

int main(int argc, char** argv) {
  vx::InstallIndicatorServices();
  InstallSwingsATRSeries();
  return vx::RunVexor(argc, argv);
}
