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
#include "core/live/ui/QuoteStatusWindow.h"
#include "core/studies/StudyCatalogue.h"
#include "core/swings/ui/frmSwingUpdate.h"
#include "core/ui/QtMessagePrompt.h"
#include "core/ui/ReportingApplication.h"
#include "studies/setups/SetupFormulaStudies.h"
#include "studies/setups/ui/InstallSetupStudies.h"
#include "studies/swinganalysis/ui/SwingStudyWindows.h"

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
  vx::TReportingApplication app(argc, argv);
  // Every part reaches the user through the program's own message windows.
  vx::TQtMessagePrompt prompt;
  const vx::TMessagePromptScope usePrompt(prompt);

  vx::TServices services;
  // The program-wide settings of VX.INI ("Snap to bar", the snap weight, live bar count, ...).
  services.Settings.Load();
  // The quote service's connection-status window, made at the start-up step of the main window
  // (and going after it, whose quote records use its client).
  vx::TQuoteStatusWindow quoteStatus;
  services.QuoteStatus = &quoteStatus;
  vx::TSwingWindows swingWindows;
  swingWindows.Provide(services);
  vx::TSwingStudyWindows swingStudies;
  swingStudies.Provide(services);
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
