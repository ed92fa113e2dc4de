// vexor: the main program. Its command line is read first; then the application object, the
// program-wide settings and the services, each made by the layer that implements it, which the
// main window hands down to every window it opens.
#include <cstdlib>
#include <cstring>

#include "analysis/alerts/ui/ProgramAlerts.h"
#include "analysis/formulas/ui/ProgramFormulas.h"
#include "analysis/ui/ProgramIndicators.h"
#include "charts/shell/ui/ProgramStart.h"
#include "core/services/Services.h"
#include "core/settings/Folders.h"
#include "core/settings/VxGlobals.h"
#include "core/studies/StudyCatalogue.h"
#include "core/swings/ui/frmSwingUpdate.h"
#include "core/ui/ReportingApplication.h"
#include "studies/setups/SetupFormulaStudies.h"
#include "studies/setups/ui/InstallSetupStudies.h"

namespace {

vx::TVexorOptions ReadOptions(int argc, char** argv) {
  vx::TVexorOptions o;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--root") == 0 && hasValue)
      o.Root = argv[++i];
    else if (std::strncmp(argv[i], "--root=", 7) == 0)
      o.Root = argv[i] + 7;
    else if (std::strcmp(argv[i], "--screenshot") == 0 && hasValue)
      o.Screenshot = QString::fromLocal8Bit(argv[++i]);
    else if (std::strcmp(argv[i], "--after-ms") == 0 && hasValue)
      o.AfterMs = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--menu") == 0 && hasValue)
      o.Menu = QString::fromLocal8Bit(argv[++i]);
    else if (std::strcmp(argv[i], "--action") == 0 && hasValue)
      o.Action = QString::fromLocal8Bit(argv[++i]);
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const vx::TVexorOptions options = ReadOptions(argc, argv);
  vx::InitRootFolder(options.Root);
  // The program-wide settings of VX.INI ("Snap to bar", the snap weight, live bar count, ...).
  vx::LoadGlobalSettings();
  vx::TReportingApplication app(argc, argv);

  vx::TServices services;
  vx::TSwingWindows swingWindows;
  swingWindows.Provide(services);
  vx::TProgramIndicators indicators;
  indicators.Provide(services);
  vx::TStudyCatalogue studies;
  vx::InstallSetupStudies(studies);
  vx::TProgramFormulas formulas(vx::SetupFormulaStudies());
  formulas.Provide(services, studies);
  services.Studies = &studies;
  vx::TProgramAlerts alerts(vx::SetupFormulaStudies(), services.MyAlerts);
  services.Alerts = &alerts;
  return vx::RunVexor(options, services);
}
